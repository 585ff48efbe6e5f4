#pragma once
// Where the client finds its database and the organisation's web page. The values live in one INI
// file; every key has the built-in value as its default.

#include <QList>
#include <QString>

namespace darvel {

struct Settings {
    // One server, or several "host:port" entries separated by commas (the nodes of a cluster, tried in
    // order); an entry without a port uses `port`.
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
// Reads the settings file (missing keys keep their defaults) into the process-wide settings. Returns ""
// or, when the file exists but cannot be read or parsed, a message naming it (the built-in values are
// kept then).
QString loadSettings();
// "" when the connection settings can be used; otherwise a message naming the first setting that is
// too long or malformed.
QString SettingsProblem(const Settings& s);
Settings& appSettings();

struct ServerAddress {
    QString host;
    int port = 0;
};
// The servers the host setting names, in order (an IPv6 address keeps its brackets). Assumes the
// setting passed SettingsProblem.
QList<ServerAddress> ServerList(const Settings& s);

} // namespace darvel
