#pragma once
// Where the client finds its database and the organisation's web page. The values live in one INI
// file; every key has the built-in value as its default.

#include <QString>

namespace darvel {

struct Settings {
    QString host = QStringLiteral("127.0.0.1");
    int port = 3306;
    QString database = QStringLiteral(DARVEL_DEFAULT_DB_NAME);
    QString user = QStringLiteral(DARVEL_DEFAULT_DB_USER);
    QString password = QStringLiteral(DARVEL_DEFAULT_DB_PASSWORD);
    QString webPage = QStringLiteral("https://www.darvel.example/");
    QString organisation = QStringLiteral("Darvel");
};

// The settings file: $DARVEL_SETTINGS when set, else darvel.ini in the user's configuration folder.
QString settingsFilePath();
// Reads the settings file (missing keys keep their defaults) into the process-wide settings.
void loadSettings();
// Writes the given settings to the file, readable by its owner only.
bool saveSettings(const Settings& s, const QString& path);
Settings& appSettings();

} // namespace darvel
