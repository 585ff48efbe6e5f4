#pragma once
// Every window talks to the user through these calls instead of QMessageBox, QInputDialog or exec(),
// so that tests can install a responder that records the messages and answers the prompts.

#include <QString>

class QDialog;
class QWidget;

namespace darvel::ui {

// Plain message box: OK button only, no icon, the program's title unless one is given.
void message(const QString& text, const QString& title = QString());
// Yes/No question; true for Yes. Every question the program asks is before something that cannot be
// undone, so No is the default button: Enter or Escape answers No.
bool askYesNo(const QString& text, const QString& title = QString());
// One-line input box; "" when cancelled.
QString inputBox(const QString& prompt, const QString& title = QString(),
                 const QString& defaultText = QString());
// Shows a window modally and returns its result code.
int showModal(QDialog* dialog);
// True while a modal window is open that `widget` is not part of: the user cannot reach the widget,
// and neither may an assistive technology's action on it (a second board stacked on the first).
bool blockedByModalWindow(const QWidget* widget);

// The hourglass pointer for as long as the object lives.
class WaitCursor {
  public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};
void setWaitCursor(bool on);

// What a test installs in place of the real boxes and modal loops.
class Responder {
  public:
    virtual ~Responder() = default;
    virtual void message(const QString& text, const QString& title) = 0;
    virtual bool askYesNo(const QString& text, const QString& title) = 0;
    virtual QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) = 0;
    virtual int showModal(QDialog* dialog) = 0;
};
// nullptr restores the real boxes.
void setResponder(Responder* responder);
Responder* responder();

// The title used when a message names none.
QString defaultTitle();

} // namespace darvel::ui
