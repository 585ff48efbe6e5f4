#include "core/desktop.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <QUrl>
#include <windows.h>
// after windows.h, whose types it uses
#include <shellapi.h>

namespace darvel {

namespace {
const wchar_t* wide(const QString& text) {
    return reinterpret_cast<const wchar_t*>(text.utf16());
}
} // namespace

bool FileCanBeOpened(const QString& path) {
    // Opened for reading and closed at once; a folder does not open this way, and a device or a pipe of
    // that name is not a disk file.
    const QString native = QDir::toNativeSeparators(path);
    const HANDLE h = CreateFileW(wide(native), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    const bool regular = GetFileType(h) == FILE_TYPE_DISK;
    CloseHandle(h);
    return regular;
}

void AddProgramFonts() {
    const QDir fonts(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
    for (const QString& name : fonts.entryList({QStringLiteral("*.ttf")}, QDir::Files))
        QFontDatabase::addApplicationFont(fonts.filePath(name));
}

bool OpenWebAddress(const QUrl& url) {
    // The shell's "open" of the address in a normal window; above 32 is success.
    const QString address = url.toString(QUrl::FullyEncoded);
    const HINSTANCE result = ShellExecuteW(nullptr, L"open", wide(address), nullptr, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(result) > 32;
}

} // namespace darvel
