#include "core/desktop.h"

#include "core/keyboard.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QUrl>

namespace darvel {

void UseArabicKeyboard() {
    switchKeyboardLayout(KeyboardLayout::Arabic);
}

void UseEnglishKeyboard() {
    switchKeyboardLayout(KeyboardLayout::English);
}

bool UseQtArabicTexts() {
    // Kept for the whole run: the application holds on to it.
    static QTranslator* qtTexts = nullptr;
    if (qtTexts)
        return true;
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QLocale(QLocale::Arabic, QLocale::Egypt), QStringLiteral("qtbase"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    qtTexts = translator;
    return true;
}

qint16 OpenInBrowser(const QString& address) {
    const QUrl url = QUrl::fromUserInput(address);
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return 0;
    return OpenWebAddress(url) ? 33 : 0;
}

} // namespace darvel
