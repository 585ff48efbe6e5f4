/*
 * Routes each way the program talks to the user (a plain message, a yes/no question, a one-line
 * input and a modal run of a dialog) to the installed Responder when one is set, and otherwise
 * builds and runs the real Qt box. The responder pointer and the count of wait cursors pushed live
 * in function-local statics that every caller in the process shares. setWaitCursor(false) only
 * undoes a push that setWaitCursor(true) made, and WaitCursor ties one such pair to an object's
 * lifetime.
 */
#include "widgets/window_facade.h"

#include "core/settings.h"

#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace darvel::ui {

namespace {
// A function-local static, so the pointer is null until setResponder is called, whatever order
// globals are built in.
Responder*& current() {
    static Responder* r = nullptr;
    return r;
}
// Counts the override cursors this file pushed and has not yet restored.
int& cursorDepth() {
    static int depth = 0;
    return depth;
}
} // namespace

void setResponder(Responder* r) {
    current() = r;
}
Responder* responder() {
    return current();
}

QString defaultTitle() {
    return QStringLiteral("Darvel");
}

void message(const QString& text, const QString& title) {
    if (current()) {
        current()->message(text, title);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, title.isEmpty() ? defaultTitle() : title, text, QMessageBox::Ok);
    box.exec();
}

bool askYesNo(const QString& text, const QString& title) {
    if (current())
        return current()->askYesNo(text, title);
    QMessageBox box(QMessageBox::Question, title.isEmpty() ? defaultTitle() : title, text,
                    QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) {
    if (current())
        return current()->inputBox(prompt, title, defaultText);
    QInputDialog dlg;
    dlg.setWindowTitle(title.isEmpty() ? defaultTitle() : title);
    dlg.setLabelText(prompt);
    dlg.setTextValue(defaultText);
    // Cancelling returns an empty but non-null string, so a caller cannot use isEmpty to tell a
    // cancel from an accepted empty entry.
    if (dlg.exec() != QDialog::Accepted)
        return QString(QLatin1String(""));
    return dlg.textValue();
}

int showModal(QDialog* dialog) {
    if (current())
        return current()->showModal(dialog);
    return dialog->exec();
}

bool blockedByModalWindow(const QWidget* widget) {
    const QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !widget)
        return false;
    // The modal window itself, and the windows it owns, stay reachable.
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w == modal)
            return false;
    return true;
}

void setWaitCursor(bool on) {
    // Without a QApplication, for example under a plain core application, nothing is pushed and
    // the depth stays unchanged.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    if (on) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++cursorDepth();
    } else if (cursorDepth() > 0) {
        QApplication::restoreOverrideCursor();
        --cursorDepth();
    }
}

WaitCursor::WaitCursor() {
    setWaitCursor(true);
}
WaitCursor::~WaitCursor() {
    setWaitCursor(false);
}

} // namespace darvel::ui
