#include "core/desktop.h"

#include "core/keyboard.h"

#include <QDesktopServices>
#include <QFile>
#include <QUrl>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace darvel {

void UseArabicKeyboard() {
    switchKeyboardLayout(KeyboardLayout::Arabic);
}

void UseEnglishKeyboard() {
    switchKeyboardLayout(KeyboardLayout::English);
}

bool FileCanBeOpened(const QString& path) {
    // Opened without waiting, and kept only when it is a regular file: a pipe or a device of that name
    // would otherwise hold the program before its first window.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    return regular;
}

qint16 OpenInBrowser(const QString& address) {
    const QUrl url = QUrl::fromUserInput(address);
    // Only web addresses: the setting must not be able to start a program.
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return 0;
    return QDesktopServices::openUrl(url) ? 33 : 0;
}

} // namespace darvel
