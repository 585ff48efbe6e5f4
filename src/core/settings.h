#pragma once
// Where the client finds its database and the organisation's web page. The values live in one INI
// file; every key has the built-in value as its default.

#include <QList>
#include <QString>
#include <QStringList>

namespace darvel {

// What the settings files gave: a server named in a file that could be read, none of the files, a file
// that could not be read, or files without the server's address ("host" in [database]).
enum class SettingsFileState { Complete, Missing, Unreadable, Incomplete };

struct Settings {
    // One server, or several "host:port" entries separated by commas (the nodes of a cluster, tried in
    // order); an entry without a port uses `port`.
    QString host = QStringLiteral("127.0.0.1");
    int port = 3306;
    QString database = QStringLiteral(DARVEL_DEFAULT_DB_NAME);
    QString user = QStringLiteral(DARVEL_DEFAULT_DB_USER);
    QString password = QStringLiteral(DARVEL_DEFAULT_DB_PASSWORD);
    // The network's mode ("accounts" key): false for the shared account above (older copies use it),
    // true for member accounts, where each pharmacist signs in to the server as m<number> with their
    // own password over TLS, reaching the tables through the members' database (MemberSchema), and the
    // shared account is never used.
    bool memberAccounts = false;
    bool accountsUnknown = false; // the "accounts" key names neither mode
    // The CA file ("ca" key) the server's certificate is verified against. Required for member
    // accounts; with a shared account it makes the connection use TLS too.
    QString caFile;
    // The gate account of member accounts: before sign-in, the sign-up and what the main window shows.
    QString gateUser = QStringLiteral(DARVEL_DEFAULT_GATE_USER);
    QString gatePassword = QStringLiteral(DARVEL_DEFAULT_GATE_PASSWORD);
    QString webPage = QStringLiteral("https://www.darvel.example/");
    QString organisation = QStringLiteral("Darvel");
    SettingsFileState file = SettingsFileState::Complete;
};

// The settings file: $DARVEL_SETTINGS when set, else darvel.ini in the user's configuration folder.
QString settingsFilePath();
// The computer's own settings files, which give every account on it the network's values before the
// user's file is read: Darvel/darvel.ini in each system configuration folder ($XDG_CONFIG_DIRS, on
// Debian /etc/xdg), the first named winning.
QStringList systemSettingsFiles();
// Reads the system files and then the settings file (missing keys keep their defaults) into the
// process-wide settings. Returns "" or, when the user's file exists but cannot be read or parsed, a
// message naming it (the built-in values are kept then).
QString loadSettings();

// What loadSettings found of the current settings.
SettingsFileState settingsFileState();
// Writes the connection values of `s` into the settings file, readable and writable by the user alone
// (it holds the password), and makes them the process-wide settings. Returns "" or what went wrong.
QString SaveSettings(const Settings& s);
// "" when the connection settings can be used; otherwise a message naming the first setting that is
// too long or malformed.
QString SettingsProblem(const Settings& s);
Settings& appSettings();
// The database a connection names: the network's, or with member accounts the members' database of
// definer views and procedures beside it (the network's name and "_members").
QString ConnectedDatabase(const Settings& s);
// Whether the current settings name the member-accounts mode.
bool MemberAccounts();

struct ServerAddress {
    QString host;
    int port = 0;
};
// The servers the host setting names, in order (an IPv6 address keeps its brackets). Assumes the
// setting passed SettingsProblem.
QList<ServerAddress> ServerList(const Settings& s);

} // namespace darvel
