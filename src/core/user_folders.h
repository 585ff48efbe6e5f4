#pragma once
// Where the program keeps what is the pharmacist's own (the settings, the table exports) and where it
// finds the drug data file. One implementation per platform: user_folders_posix.cpp and
// user_folders_windows.cpp.

#include <QString>

namespace darvel {

// The folder of the settings file and of what this computer keeps per account: on Linux the user's
// configuration folder's Darvel/, on Windows %APPDATA%\Darvel.
QString SettingsFolder();
// Makes the pharmacist's own folder the current one, where the table exports are written. On Linux the
// start wrapper of the package has done that already (~/.local/share/Darvel), and a program started
// by hand works where it was started; on Windows it is Documents\Darvel, never the program's folder.
void EnterUserFolder();
// The drug data file the program reads: KVB.Dll of the current folder; on Windows, where the current
// folder has none, the one installed beside the program.
QString DrugFilePath();

} // namespace darvel
