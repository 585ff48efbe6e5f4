#include "widgets/clickable_label.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace darvel {

namespace {
// The focus frame's two pixels and one of space between it and the text.
constexpr int kFocusRoom = 3;
} // namespace

ClickableLabel::ClickableLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
    // Reachable from the keyboard too: Space or Enter clicks it.
    setFocusPolicy(Qt::StrongFocus);
    // Room for the focus frame (paintEvent) around the text, so that it never covers a letter.
    setContentsMargins(kFocusRoom, kFocusRoom, kFocusRoom, kFocusRoom);
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(e);
}

void ClickableLabel::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton)
        emit doubleClicked();
    QLabel::mouseDoubleClickEvent(e);
}

void ClickableLabel::enterEvent(QEnterEvent* e) {
    emit hovered();
    QLabel::enterEvent(e);
}

void ClickableLabel::mouseMoveEvent(QMouseEvent* e) {
    emit hovered();
    QLabel::mouseMoveEvent(e);
}

void ClickableLabel::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        emit clicked();
        return;
    }
    QLabel::keyPressEvent(e);
}

void ClickableLabel::paintEvent(QPaintEvent* e) {
    QLabel::paintEvent(e);
    if (!hasFocus())
        return;
    // Where the keyboard is: a frame in the highlight colour around the label.
    QPainter p(this);
    p.setPen(QPen(palette().color(QPalette::Highlight), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}

} // namespace darvel
