#include "core/file_replace.h"

#include <QFile>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace darvel {

int ReplaceWithWrittenFile(QTemporaryFile& written, const QString& target) {
    errno = 0;
    if (::fsync(written.handle()) != 0 || std::rename(QFile::encodeName(written.fileName()).constData(),
                                                      QFile::encodeName(target).constData()) != 0)
        return errno;
    // Renamed: nothing left for the temporary file to remove.
    written.setAutoRemove(false);
    return 0;
}

} // namespace darvel
