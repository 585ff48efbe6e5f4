/*
 * Gives the POSIX answers: settings under the user's configuration folder, the current folder left
 * unchanged, and the drug file looked up relative to it.
 */
#include "core/user_folders.h"

#include <QStandardPaths>

namespace darvel {

QString SettingsFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Darvel");
}

// Does nothing, so exports go wherever the process was started.
void EnterUserFolder() {}

QString DrugFilePath() {
    return QStringLiteral("KVB.Dll");
}

} // namespace darvel
