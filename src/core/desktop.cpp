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
    // Qt's own folder of translations, else the one beside the program (where the Windows installer puts
    // them: Qt's folder is then outside the program's).
    const QStringList folders{QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                              QCoreApplication::applicationDirPath() + QStringLiteral("/translations")};
    for (const QString& folder : folders) {
        if (translator->load(QLocale(QLocale::Arabic, QLocale::Egypt), QStringLiteral("qtbase"),
                             QStringLiteral("_"), folder)) {
            QCoreApplication::installTranslator(translator);
            qtTexts = translator;
            return true;
        }
    }
    delete translator;
    return false;
}

qint16 OpenInBrowser(const QString& address) {
    const QUrl url = QUrl::fromUserInput(address);
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return 0;
    return OpenWebAddress(url) ? 33 : 0;
}

} // namespace darvel
