#pragma once
// What this computer remembers for each pharmacist who signs in on it: when they last signed in here, and
// values a feature keeps for them (a saved job search). Kept in a settings file of the user's beside the
// program's own (darvel-accounts.ini in the folder of settingsFilePath()), never in the shared database,
// so that nothing another copy of the program reads changes. The program's own settings file is not
// written: it is the administrator's, and writing it would rewrite it whole.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QSettings;

namespace darvel {

// The file the per-account values are kept in.
QString accountSettingsFilePath();

class AccountSettings {
  public:
    // The values of the account with this membership number.
    explicit AccountSettings(const QString& accountId);
    ~AccountSettings();
    AccountSettings(const AccountSettings&) = delete;
    AccountSettings& operator=(const AccountSettings&) = delete;

    // When the pharmacist last signed in on this computer; none before the first time.
    std::optional<QDateTime> lastVisit() const;
    void setLastVisit(const QDateTime& when);

    // A text or a list a feature keeps under a name of its own ("" / empty when there is none).
    QString text(const QString& name) const;
    QStringList list(const QString& name) const;
    bool has(const QString& name) const;
    void setText(const QString& name, const QString& value);
    void setList(const QString& name, const QStringList& value);
    void remove(const QString& name);

    // Writes what was set to the file; false when it cannot be written (a folder without the right to
    // write, a full disk).
    bool save();

  private:
    QString key(const QString& name) const;

    QString m_group;
    std::unique_ptr<QSettings> m_ini;
};

} // namespace darvel
