#include "core/desktop.h"

#include "core/keyboard.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QUrl>

namespace darvel {

void UseArabicKeyboard() {
    switchKeyboardLayout(KeyboardLayout::Arabic);
}

void UseEnglishKeyboard() {
    switchKeyboardLayout(KeyboardLayout::English);
}

bool FileCanBeOpened(const QString& path) {
    if (QFileInfo(path).isDir())
        return false;
    QFile f(path);
    const bool ok = f.open(QIODevice::ReadOnly);
    f.close();
    return ok;
}

void SelectAllText(QLineEdit* box, bool focus) {
    box->setSelection(0, int(box->text().size()));
    if (focus)
        box->setFocus();
}

qint16 OpenInBrowser(const QString& address) {
    const QUrl url = QUrl::fromUserInput(address);
    // Only web addresses: the setting must not be able to start a program.
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return 0;
    return QDesktopServices::openUrl(url) ? 33 : 0;
}

} // namespace darvel
