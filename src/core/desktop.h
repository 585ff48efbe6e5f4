#pragma once
// Small wrappers around desktop services.

#include <QString>

namespace darvel {

// Switch the keyboard to the desktop's Arabic or English layout when the desktop has both
// configured; otherwise nothing happens.
void UseArabicKeyboard();
void UseEnglishKeyboard();
// True when the file at the path can be opened for reading.
bool FileCanBeOpened(const QString& path);
// Opens the address in the desktop's default browser; 33 (as the shell reports success) or 0.
qint16 OpenInBrowser(const QString& address);

} // namespace darvel
