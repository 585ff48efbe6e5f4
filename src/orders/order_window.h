#pragma once
// The order window: one order for one drug of the network's drug list, with its quantity, the payment
// kind and a description; the window stays open for the next order.

#include "accounts/session.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace darvel {

class FormOrderus : public QDialog {
    Q_OBJECT
  public:
    explicit FormOrderus(const Session& session, QWidget* parent = nullptr);

    void Form_Load();
    void Command1_Click(); // place the order
    void Command2_Click(); // the order lookup

  private:
    const Session m_session;
    QComboBox* ComboDrugs;
    QLineEdit* tttQuant;
    QComboBox* ComboAgel;
    QPlainTextEdit* tttDetail;
    QPushButton* Command1;
    QPushButton* Command2;
    QLabel* Picture1;
};

} // namespace darvel
