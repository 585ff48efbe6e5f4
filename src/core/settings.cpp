#include "core/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace darvel {

Settings& appSettings() {
    static Settings s;
    return s;
}

QString settingsFilePath() {
    const QString fromEnv = qEnvironmentVariable("DARVEL_SETTINGS");
    if (!fromEnv.isEmpty())
        return fromEnv;
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return dir + QStringLiteral("/Darvel/darvel.ini");
}

void loadSettings() {
    Settings s;
    QSettings ini(settingsFilePath(), QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("database"));
    s.host = ini.value(QStringLiteral("host"), s.host).toString();
    s.port = ini.value(QStringLiteral("port"), s.port).toInt();
    s.database = ini.value(QStringLiteral("name"), s.database).toString();
    s.user = ini.value(QStringLiteral("user"), s.user).toString();
    s.password = ini.value(QStringLiteral("password"), s.password).toString();
    ini.endGroup();
    ini.beginGroup(QStringLiteral("organisation"));
    s.webPage = ini.value(QStringLiteral("webpage"), s.webPage).toString();
    s.organisation = ini.value(QStringLiteral("title"), s.organisation).toString();
    ini.endGroup();
    appSettings() = s;
}

bool saveSettings(const Settings& s, const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    {
        QSettings ini(path, QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("database"));
        ini.setValue(QStringLiteral("host"), s.host);
        ini.setValue(QStringLiteral("port"), s.port);
        ini.setValue(QStringLiteral("name"), s.database);
        ini.setValue(QStringLiteral("user"), s.user);
        ini.setValue(QStringLiteral("password"), s.password);
        ini.endGroup();
        ini.beginGroup(QStringLiteral("organisation"));
        ini.setValue(QStringLiteral("webpage"), s.webPage);
        ini.setValue(QStringLiteral("title"), s.organisation);
        ini.endGroup();
        ini.sync();
        if (ini.status() != QSettings::NoError)
            return false;
    }
    // The file holds the database password.
    return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace darvel
