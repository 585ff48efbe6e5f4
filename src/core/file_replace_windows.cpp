/*
 * Puts a finished temporary file in place of the target on Windows. Its buffers are flushed to
 * disk through the system handle, then the file is closed and moved over the target in one step.
 * Windows error codes come back as errno values.
 */
#include "core/file_replace.h"

#include <QDir>
#include <QTemporaryFile>
#include <cerrno>
#include <io.h>
#include <windows.h>

namespace darvel {

namespace {
// Codes not listed come back as EIO.
int errnoOf(DWORD error) {
    switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return EACCES;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return ENOENT;
    default:
        return EIO;
    }
}
// Points into the string's own data, so the string must outlive the call it is passed to.
const wchar_t* wide(const QString& text) {
    return reinterpret_cast<const wchar_t*>(text.utf16());
}
} // namespace

int ReplaceWithWrittenFile(QTemporaryFile& written, const QString& target) {
    const HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(written.handle()));
    if (h == INVALID_HANDLE_VALUE || !FlushFileBuffers(h))
        return errnoOf(GetLastError());
    // Windows renames no open file: closed first, the temporary name is kept for the move.
    const QString from = QDir::toNativeSeparators(written.fileName());
    written.close();
    if (!MoveFileExW(wide(from), wide(QDir::toNativeSeparators(target)),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return errnoOf(GetLastError());
    written.setAutoRemove(false);
    return 0;
}

} // namespace darvel
