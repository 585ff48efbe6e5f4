#pragma once
// A label that acts as a button: it reports clicks and double-clicks, and the mouse passing over it. It
// takes the keyboard's focus (Space or Enter clicks it) and shows it with a frame. Its accessible name is
// its text, whatever it is changed to.

#include <QLabel>

namespace darvel {

class ClickableLabel : public QLabel {
    Q_OBJECT
  public:
    explicit ClickableLabel(const QString& text = QString(), QWidget* parent = nullptr);

  signals:
    void clicked();
    void doubleClicked();
    void hovered();

  protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
};

} // namespace darvel
