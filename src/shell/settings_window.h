#pragma once
// The connection settings of this computer's user: the server, the database and the account fields of
// the network's mode. A connection is tried with them before they are saved, so that a file is written
// only with values that reach the server.

#include "core/settings.h"

#include <QDialog>

class QLabel;
class QLineEdit;

namespace darvel {

class FormSettings : public QDialog {
    Q_OBJECT
  public:
    // Shows the settings in use now.
    explicit FormSettings(QWidget* parent = nullptr);

    // Whether the settings were saved (and are the ones in use from now on).
    bool saved() const { return m_saved; }

  public slots:
    // Tries a connection with the values typed and says how it went.
    void testConnection();
    // Tries a connection and, when it opens, saves the values and closes the window.
    void save();

  private:
    // The values typed over the settings in use; `problem` receives what is wrong with them.
    Settings typed(QString& problem) const;
    // The values typed, into `s`, and a connection tried with them: "" when it opened, otherwise what to
    // show.
    QString tryTyped(Settings& s) const;

    Settings m_shown;
    QLineEdit* m_host;
    QLineEdit* m_port;
    QLineEdit* m_database;
    QLineEdit* m_user = nullptr;
    QLineEdit* m_password = nullptr;
    QLineEdit* m_ca = nullptr;
    bool m_saved = false;
};

} // namespace darvel
