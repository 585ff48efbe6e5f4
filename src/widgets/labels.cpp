#include "widgets/labels.h"

#include "widgets/clickable_label.h"

namespace darvel {

ClickableLabel* searchLabel(QWidget* parent, const QString& name, const QString& caption) {
    auto* l = new ClickableLabel(caption, parent);
    l->setObjectName(name);
    l->setAccessibleName(caption);
    l->setCursor(Qt::PointingHandCursor);
    l->setStyleSheet(QStringLiteral("color: #0b4f9c; text-decoration: underline;"));
    return l;
}

ClickableLabel* valueLabel(QWidget* parent, const QString& name, const QString& description) {
    auto* l = new ClickableLabel(QString(), parent);
    l->setObjectName(name);
    // A screen reader reads the value itself (a label's accessible name is its text) and says what it is
    // as the description.
    l->setAccessibleDescription(description);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->setWordWrap(true);
    l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return l;
}

} // namespace darvel
