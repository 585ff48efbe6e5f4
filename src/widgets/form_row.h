#pragma once
// One row of a form: a caption and the box it names.

#include <QString>

class QFormLayout;
class QLabel;
class QWidget;

namespace darvel {

// Adds `caption` and `box` as a row of `form`. The caption is the box's buddy, so that a click or a
// screen reader leads from the caption to the box; `labelName` becomes its object name.
QLabel* addFormRow(QFormLayout* form, const QString& caption, QWidget* box,
                   const QString& labelName = QString());

} // namespace darvel
