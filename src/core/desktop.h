#pragma once
// Small wrappers around desktop services. What differs between platforms (opening a file, handing an
// address to the shell) lives in desktop_posix.cpp and desktop_windows.cpp, chosen at build time.

#include <QString>

class QUrl;

namespace darvel {

// Switch the keyboard to the desktop's Arabic or English layout when the desktop has both
// configured; otherwise nothing happens.
void UseArabicKeyboard();
void UseEnglishKeyboard();
// True when the file at the path is a regular file that can be opened for reading.
bool FileCanBeOpened(const QString& path);
// Opens the address in the desktop's default browser; 33 (as the shell reports success) or 0. Only web
// addresses (http, https) are opened: the setting must not be able to start a program.
qint16 OpenInBrowser(const QString& address);
// Loads Qt's own Arabic texts (qtbase_ar: the standard buttons and dialogs, "OK", "Cancel", "Yes", "No")
// from Qt's translations folder into the application; false when they are not installed (Debian:
// qt6-translations-l10n), and the standard texts then stay English.
bool UseQtArabicTexts();
// Makes the fonts installed beside the program known to it (Windows: the fonts/ folder of the program,
// for a system without an Arabic font of its own); Linux takes them from the system.
void AddProgramFonts();
// The platform's half of OpenInBrowser: hands a checked web address to the desktop shell.
bool OpenWebAddress(const QUrl& url);

} // namespace darvel
