#pragma once
// The administrators' window for the service flags and the announced version.

#include "core/flags_store.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace darvel {

class FormControls : public QDialog {
    Q_OBJECT
  public:
    // Shows the flags this client holds now.
    explicit FormControls(const ServiceFlags& flags, QWidget* parent = nullptr);

    // The flags as read again after the last store: what this client goes by from now on.
    const ServiceFlags& flags() const { return m_flags; }

  public slots:
    void storeFlags();

  private:
    ServiceFlags m_flags;
    QLineEdit* m_version;
    QCheckBox* m_write;
    QCheckBox* m_read;
    QCheckBox* m_newAccounts;
};

} // namespace darvel
