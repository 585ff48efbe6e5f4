#include "core/desktop.h"

#include <QDesktopServices>
#include <QFile>
#include <QUrl>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace darvel {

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

void AddProgramFonts() {}

bool OpenWebAddress(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

} // namespace darvel
