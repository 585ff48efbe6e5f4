/*
 * Reads and writes per-account values in an INI file of their own, each account under its own
 * group, through one QSettings owned by each AccountSettings.
 */
#include "core/account_settings.h"

#include "core/settings.h"

#include <QFileInfo>
#include <QSettings>

namespace darvel {

namespace {
const QString kLastVisit = QStringLiteral("lastVisit");
const QString kStampFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
} // namespace

QString accountSettingsFilePath() {
    return QFileInfo(settingsFilePath()).absolutePath() + QStringLiteral("/darvel-accounts.ini");
}

// Settings objects of one file share what was set within the run, whether or not it could be written.
AccountSettings::AccountSettings(const QString& accountId)
    : m_group(QStringLiteral("account-") + accountId.trimmed()),
      m_ini(std::make_unique<QSettings>(accountSettingsFilePath(), QSettings::IniFormat)) {}

AccountSettings::~AccountSettings() = default;

// Keys are "account-<trimmed id>/<name>": id " 42 " and lastVisit give "account-42/lastVisit",
// which the INI file keeps under group [account-42].
QString AccountSettings::key(const QString& name) const {
    return m_group + QLatin1Char('/') + name;
}

std::optional<QDateTime> AccountSettings::lastVisit() const {
    // A missing or unparseable stamp gives an invalid QDateTime and thus none.
    const QDateTime when = QDateTime::fromString(text(kLastVisit), kStampFormat);
    if (!when.isValid())
        return std::nullopt;
    return when;
}

void AccountSettings::setLastVisit(const QDateTime& when) {
    // Stored to the second in one fixed format, so lastVisit reads back what was written, without
    // milliseconds or time zone.
    setText(kLastVisit, when.toString(kStampFormat));
}

QString AccountSettings::text(const QString& name) const {
    return m_ini->value(key(name)).toString();
}

QStringList AccountSettings::list(const QString& name) const {
    return m_ini->value(key(name)).toStringList();
}

bool AccountSettings::has(const QString& name) const {
    return m_ini->contains(key(name));
}

void AccountSettings::setText(const QString& name, const QString& value) {
    m_ini->setValue(key(name), value);
}

void AccountSettings::setList(const QString& name, const QStringList& value) {
    m_ini->setValue(key(name), value);
}

void AccountSettings::remove(const QString& name) {
    m_ini->remove(key(name));
}

bool AccountSettings::save() {
    // sync writes pending changes and rereads the file; status then tells whether that failed.
    m_ini->sync();
    return m_ini->status() == QSettings::NoError;
}

} // namespace darvel
