#pragma once
// The administrators' window for the service flags and the announced version.

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace darvel {

class FormControls : public QDialog {
    Q_OBJECT
  public:
    explicit FormControls(QWidget* parent = nullptr);

  public slots:
    void Command1_Click();

  private:
    QLineEdit* m_version;
    QCheckBox* m_write;
    QCheckBox* m_read;
    QCheckBox* m_newAccounts;
};

} // namespace darvel
