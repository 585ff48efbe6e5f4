#include "core/settings.h"

#include "core/user_folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

namespace darvel {

namespace {

// Limits of the server's own names, with room to spare: a value past them is a mistake, and the
// connection string the driver reads must stay short.
constexpr int kMaxHostLength = 1024; // a list of servers
constexpr int kMaxNameLength = 64;
constexpr int kMaxUserLength = 80;
constexpr int kMaxPasswordLength = 256;
constexpr int kMaxPathLength = 1024;

bool hasControl(const QString& v) {
    for (const QChar c : v)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return true;
    return false;
}

// A host name, an IPv4 address or a bracketed IPv6 address, and an optional port: nothing that could
// end the connection string's value or add a key of its own.
const QRegularExpression& serverEntry() {
    static const QRegularExpression entry(QStringLiteral(
        "^([A-Za-z0-9](?:[A-Za-z0-9._-]*[A-Za-z0-9])?|\\[[0-9A-Fa-f:.]+\\])(?::([0-9]{1,5}))?$"));
    return entry;
}

// An INI value as the text it was written as: an unquoted value holding commas reads as a list.
QString iniText(const QSettings& ini, const QString& key, const QString& fallback) {
    const QVariant v = ini.value(key, fallback);
    return v.typeId() == QMetaType::QStringList ? v.toStringList().join(QLatin1Char(',')) : v.toString();
}

QString invalid(const QString& key) {
    return QStringLiteral("قيمة الاعداد \"%1\" في ملف الاعدادات غير صالحة او طويلة جدا").arg(key) +
           QStringLiteral("\r\n") + settingsFilePath();
}

} // namespace

Settings& appSettings() {
    static Settings s;
    return s;
}

QString settingsFilePath() {
    const QString fromEnv = qEnvironmentVariable("DARVEL_SETTINGS");
    if (!fromEnv.isEmpty())
        return fromEnv;
    return SettingsFolder() + QStringLiteral("/darvel.ini");
}

namespace {

// The group of that name whatever its case: "[Database]" written by hand is still the database section.
QString groupNamed(const QSettings& ini, const QString& name) {
    for (const QString& g : ini.childGroups())
        if (g.compare(name, Qt::CaseInsensitive) == 0)
            return g;
    return name;
}

// Reads the keys one file holds over `s`; true when it names the server.
bool readFile(const QString& path, Settings& s) {
    QSettings ini(path, QSettings::IniFormat);
    ini.beginGroup(groupNamed(ini, QStringLiteral("database")));
    const bool namesServer = ini.contains(QStringLiteral("host"));
    s.host = iniText(ini, QStringLiteral("host"), s.host);
    const QVariant port = ini.value(QStringLiteral("port"), s.port);
    bool portOk = false;
    s.port = port.toString().trimmed().toInt(&portOk);
    if (!portOk)
        s.port = 0; // reported by SettingsProblem when connecting
    s.database = iniText(ini, QStringLiteral("name"), s.database);
    s.user = iniText(ini, QStringLiteral("user"), s.user);
    s.password = iniText(ini, QStringLiteral("password"), s.password);
    const QString accounts = iniText(ini, QStringLiteral("accounts"),
                                     s.memberAccounts ? QStringLiteral("members") : QStringLiteral("shared"))
                                 .trimmed();
    s.memberAccounts = accounts == QLatin1String("members");
    // A mode misspelt is not taken for the shared account: it is reported when connecting.
    s.accountsUnknown = !s.memberAccounts && accounts != QLatin1String("shared");
    s.caFile = iniText(ini, QStringLiteral("ca"), s.caFile).trimmed();
    ini.endGroup();
    ini.beginGroup(groupNamed(ini, QStringLiteral("organisation")));
    s.webPage = iniText(ini, QStringLiteral("webpage"), s.webPage);
    s.organisation = iniText(ini, QStringLiteral("title"), s.organisation);
    ini.endGroup();
    return namesServer;
}

bool readable(const QString& path) {
    QFile probe(path);
    return QFileInfo(path).isFile() && probe.open(QIODevice::ReadOnly) &&
           QSettings(path, QSettings::IniFormat).status() == QSettings::NoError;
}

} // namespace

QStringList systemSettingsFiles() {
    QStringList files;
    QStringList folders = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    if (!folders.isEmpty())
        folders.removeFirst(); // the user's own
    for (const QString& folder : folders) {
        const QString path = folder + QStringLiteral("/Darvel/darvel.ini");
        if (QFileInfo::exists(path))
            files.append(path);
    }
    return files;
}

SettingsFileState settingsFileState() {
    return appSettings().file;
}

QString loadSettings() {
    Settings s;
    bool namesServer = false;
    bool found = false;
    // The system files in reverse, so that the first folder named wins, then the user's own file.
    const QStringList system = systemSettingsFiles();
    for (auto it = system.crbegin(); it != system.crend(); ++it) {
        if (!readable(*it))
            continue;
        found = true;
        namesServer = readFile(*it, s) || namesServer;
    }
    const QString path = settingsFilePath();
    const QFileInfo info(path);
    if (info.exists()) {
        QFile probe(path);
        if (!info.isFile() || !probe.open(QIODevice::ReadOnly)) {
            appSettings() = Settings();
            appSettings().file = SettingsFileState::Unreadable;
            return QStringLiteral("لا يمكن قراءة ملف الاعدادات، سيستخدم البرنامج اعداداته الاصلية") +
                   QStringLiteral("\r\n") + path;
        }
        if (QSettings(path, QSettings::IniFormat).status() != QSettings::NoError) {
            appSettings() = Settings();
            appSettings().file = SettingsFileState::Unreadable;
            return QStringLiteral("ملف الاعدادات غير سليم، سيستخدم البرنامج اعداداته الاصلية") +
                   QStringLiteral("\r\n") + path;
        }
        found = true;
        namesServer = readFile(path, s) || namesServer;
    }
    s.file = !found ? SettingsFileState::Missing
                    : (namesServer ? SettingsFileState::Complete : SettingsFileState::Incomplete);
    appSettings() = s;
    return QString();
}

QString SaveSettings(const Settings& s) {
    const QString path = settingsFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    // The file exists with the owner's permissions before the password is written: the settings' own
    // write replaces it by a copy that keeps them.
    if (!QFileInfo::exists(path)) {
        QFile created(path);
        if (!created.open(QIODevice::WriteOnly))
            return created.errorString();
        created.close();
    }
    if (!QFile::setPermissions(path, ownerOnly))
        return QStringLiteral("تعذر جعل ملف الاعدادات خاصا بك") + QStringLiteral("\r\n") + path;
    {
        QSettings ini(path, QSettings::IniFormat);
        // A section written by hand in another case is replaced by the one the program reads.
        const QString existing = groupNamed(ini, QStringLiteral("database"));
        if (existing != QLatin1String("database"))
            ini.remove(existing);
        ini.beginGroup(QStringLiteral("database"));
        ini.setValue(QStringLiteral("host"), s.host);
        ini.setValue(QStringLiteral("port"), s.port);
        ini.setValue(QStringLiteral("name"), s.database);
        ini.setValue(QStringLiteral("accounts"),
                     s.memberAccounts ? QStringLiteral("members") : QStringLiteral("shared"));
        if (s.memberAccounts) {
            ini.setValue(QStringLiteral("ca"), s.caFile);
        } else {
            ini.setValue(QStringLiteral("user"), s.user);
            ini.setValue(QStringLiteral("password"), s.password);
            if (s.caFile.isEmpty())
                ini.remove(QStringLiteral("ca"));
            else
                ini.setValue(QStringLiteral("ca"), s.caFile);
        }
        ini.endGroup();
        ini.sync();
        if (ini.status() != QSettings::NoError)
            return QStringLiteral("تعذر حفظ ملف الاعدادات") + QStringLiteral("\r\n") + path;
    }
    QFile::setPermissions(path, ownerOnly);
    appSettings() = s;
    appSettings().file = SettingsFileState::Complete;
    return QString();
}

QString SettingsProblem(const Settings& s) {
    if (s.host.isEmpty() || s.host.size() > kMaxHostLength)
        return invalid(QStringLiteral("host"));
    for (const QString& entry : s.host.split(QLatin1Char(','))) {
        const QRegularExpressionMatch m = serverEntry().match(entry.trimmed());
        if (!m.hasMatch())
            return invalid(QStringLiteral("host"));
        if (m.hasCaptured(2) && (m.captured(2).toInt() < 1 || m.captured(2).toInt() > 65535))
            return invalid(QStringLiteral("host"));
    }
    if (s.accountsUnknown)
        return invalid(QStringLiteral("accounts"));
    if (s.port < 1 || s.port > 65535)
        return invalid(QStringLiteral("port"));
    // Member accounts send passwords to the server: only over TLS to a server the CA vouches for.
    if ((s.memberAccounts && s.caFile.isEmpty()) || s.caFile.size() > kMaxPathLength ||
        hasControl(s.caFile) || s.caFile.contains(QLatin1Char('}')))
        return invalid(QStringLiteral("ca"));
    if (s.database.isEmpty() || s.database.size() > kMaxNameLength - (s.memberAccounts ? 8 : 0) ||
        hasControl(s.database))
        return invalid(QStringLiteral("name"));
    if (s.user.isEmpty() || s.user.size() > kMaxUserLength || hasControl(s.user))
        return invalid(QStringLiteral("user"));
    if (s.password.size() > kMaxPasswordLength || hasControl(s.password))
        return invalid(QStringLiteral("password"));
    return QString();
}

QString ConnectedDatabase(const Settings& s) {
    return s.memberAccounts ? s.database + QStringLiteral("_members") : s.database;
}

bool MemberAccounts() {
    return appSettings().memberAccounts;
}

QList<ServerAddress> ServerList(const Settings& s) {
    QList<ServerAddress> servers;
    for (const QString& entry : s.host.split(QLatin1Char(','))) {
        const QRegularExpressionMatch m = serverEntry().match(entry.trimmed());
        if (m.hasMatch())
            servers.append({m.captured(1), m.hasCaptured(2) ? m.captured(2).toInt() : s.port});
    }
    return servers;
}

} // namespace darvel
