#include "core/settings.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

namespace darvel {

namespace {

// Limits of the server's own names, with room to spare: a value past them is a mistake, and the
// connection string the driver reads must stay short.
constexpr int kMaxHostLength = 255;
constexpr int kMaxNameLength = 64;
constexpr int kMaxUserLength = 80;
constexpr int kMaxPasswordLength = 256;

bool hasControl(const QString& v) {
    for (const QChar c : v)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return true;
    return false;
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
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return dir + QStringLiteral("/Darvel/darvel.ini");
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
    s.host = ini.value(QStringLiteral("host"), s.host).toString();
    const QVariant port = ini.value(QStringLiteral("port"), s.port);
    bool portOk = false;
    s.port = port.toString().trimmed().toInt(&portOk);
    if (!portOk)
        s.port = 0; // reported by SettingsProblem when connecting
    s.database = ini.value(QStringLiteral("name"), s.database).toString();
    s.user = ini.value(QStringLiteral("user"), s.user).toString();
    s.password = ini.value(QStringLiteral("password"), s.password).toString();
    ini.endGroup();
    ini.beginGroup(QStringLiteral("organisation"));
    s.webPage = ini.value(QStringLiteral("webpage"), s.webPage).toString();
    s.organisation = ini.value(QStringLiteral("title"), s.organisation).toString();
    ini.endGroup();
    appSettings() = s;
    return QString();
}

QString SettingsProblem(const Settings& s) {
    // A host name, an IPv4 address or a bracketed IPv6 address; nothing that could end the
    // connection string's value or add a key of its own.
    static const QRegularExpression host(
        QStringLiteral("^(?:[A-Za-z0-9](?:[A-Za-z0-9._-]*[A-Za-z0-9])?|\\[[0-9A-Fa-f:.]+\\])$"));
    if (s.host.isEmpty() || s.host.size() > kMaxHostLength || !host.match(s.host).hasMatch())
        return invalid(QStringLiteral("host"));
    if (s.port < 1 || s.port > 65535)
        return invalid(QStringLiteral("port"));
    if (s.database.isEmpty() || s.database.size() > kMaxNameLength || hasControl(s.database))
        return invalid(QStringLiteral("name"));
    if (s.user.isEmpty() || s.user.size() > kMaxUserLength || hasControl(s.user))
        return invalid(QStringLiteral("user"));
    if (s.password.size() > kMaxPasswordLength || hasControl(s.password))
        return invalid(QStringLiteral("password"));
    return QString();
}

} // namespace darvel
