#include "core/settings.h"

#include "core/user_folders.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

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

QString loadSettings() {
    Settings s;
    const QString path = settingsFilePath();
    const QFileInfo info(path);
    if (info.exists()) {
        QFile probe(path);
        if (!info.isFile() || !probe.open(QIODevice::ReadOnly)) {
            appSettings() = s;
            return QStringLiteral("لا يمكن قراءة ملف الاعدادات، سيستخدم البرنامج اعداداته الاصلية") +
                   QStringLiteral("\r\n") + path;
        }
    }
    QSettings ini(path, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError) {
        appSettings() = s;
        return QStringLiteral("ملف الاعدادات غير سليم، سيستخدم البرنامج اعداداته الاصلية") +
               QStringLiteral("\r\n") + path;
    }
    ini.beginGroup(QStringLiteral("database"));
    s.host = iniText(ini, QStringLiteral("host"), s.host);
    const QVariant port = ini.value(QStringLiteral("port"), s.port);
    bool portOk = false;
    s.port = port.toString().trimmed().toInt(&portOk);
    if (!portOk)
        s.port = 0; // reported by SettingsProblem when connecting
    s.database = iniText(ini, QStringLiteral("name"), s.database);
    s.user = iniText(ini, QStringLiteral("user"), s.user);
    s.password = iniText(ini, QStringLiteral("password"), s.password);
    const QString accounts = iniText(ini, QStringLiteral("accounts"), QStringLiteral("shared")).trimmed();
    s.memberAccounts = accounts == QLatin1String("members");
    // A mode misspelt is not taken for the shared account: it is reported when connecting.
    s.accountsUnknown = !s.memberAccounts && accounts != QLatin1String("shared");
    s.caFile = iniText(ini, QStringLiteral("ca"), s.caFile).trimmed();
    ini.endGroup();
    ini.beginGroup(QStringLiteral("organisation"));
    s.webPage = iniText(ini, QStringLiteral("webpage"), s.webPage);
    s.organisation = iniText(ini, QStringLiteral("title"), s.organisation);
    ini.endGroup();
    appSettings() = s;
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
