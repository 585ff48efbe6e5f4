#pragma once
// The order window: one order for one drug of the network's drug list, with its quantity, the payment
// kind and a description; the window stays open for the next order.

#include "accounts/session.h"
#include "core/record_insert.h"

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

    void fillChoices();
    void placeOrder();
    void openOrderLookup();

  private:
    // Fills the drug list from the server; "" when it was read, otherwise what went wrong.
    QString loadDrugNames();

    const Session m_session;
    // Why the drug list could not be read; "" when it was.
    QString m_drugListFailure;
    QComboBox* ComboDrugs;
    QLineEdit* tttQuant;
    QComboBox* ComboAgel;
    QPlainTextEdit* tttDetail;
    QPushButton* m_place;
    QPushButton* m_lookup;
    QLabel* m_picture;
    // A send whose outcome stayed unknown (the connection went before the reply); sending the same again
    // finds the row it may have stored.
    UnsettledInsert m_unsettled;
};

} // namespace darvel
