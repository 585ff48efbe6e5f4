#include "core/desktop.h"

#include "core/keyboard.h"

#include <QUrl>

namespace darvel {

void UseArabicKeyboard() {
    switchKeyboardLayout(KeyboardLayout::Arabic);
}

void UseEnglishKeyboard() {
    switchKeyboardLayout(KeyboardLayout::English);
}

qint16 OpenInBrowser(const QString& address) {
    const QUrl url = QUrl::fromUserInput(address);
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return 0;
    return OpenWebAddress(url) ? 33 : 0;
}

} // namespace darvel
