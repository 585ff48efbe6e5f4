#include "core/user_folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace darvel {

QString SettingsFolder() {
    // The roaming application data of the user (%APPDATA%), which follows the user to another computer
    // of the pharmacy's network; never the program's folder, which a user may not write.
    QString base = qEnvironmentVariable("APPDATA");
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir::fromNativeSeparators(base) + QStringLiteral("/Darvel");
}

void EnterUserFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        return;
    const QString folder = documents + QStringLiteral("/Darvel");
    if (QDir().mkpath(folder))
        QDir::setCurrent(folder);
}

QString DrugFilePath() {
    // A drug data file of another supplier put in the pharmacist's folder is used instead of the
    // installed one.
    const QString own = QStringLiteral("KVB.Dll");
    if (QFileInfo::exists(own))
        return own;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/KVB.Dll");
}

} // namespace darvel
