#pragma once
// The two kinds of label the listing windows are made of.

#include <QString>

class QWidget;

namespace darvel {

class ClickableLabel;

// A label that starts a search or an action when clicked: underlined, with a hand pointer.
ClickableLabel* searchLabel(QWidget* parent, const QString& name, const QString& caption);
// A label that shows one value of the record in the detail panel. It wraps, so that a long name cannot
// widen the panel and squeeze the grid. Screen readers hear the value, with `description` as what it is.
ClickableLabel* valueLabel(QWidget* parent, const QString& name, const QString& description);

} // namespace darvel
