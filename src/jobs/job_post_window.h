#pragma once
// Posting a job notice: one kind from the fixed list and a free text, stamped with the signed-in
// pharmacist's name, address, telephone, e-mail and today's date.

#include "accounts/session.h"
#include "core/record_insert.h"

#include <QDialog>

class QComboBox;
class QPlainTextEdit;
class QPushButton;

namespace darvel {

// Appends the kinds of notice, in their order and starting with the empty entry, to the end of the
// list (it is not emptied first). Both job windows offer the same list.
void FillWorkTypes(QComboBox* box);

class FormWorkWrite : public QDialog {
    Q_OBJECT
  public:
    explicit FormWorkWrite(const Session& session, QWidget* parent = nullptr);

    void publish();

  private:
    const Session m_session;
    QComboBox* ComboWorkType;
    QPlainTextEdit* tttDetail;
    QPushButton* m_publish;
    // A send whose outcome stayed unknown (the connection went before the reply); sending the same again
    // finds the row it may have stored.
    UnsettledInsert m_unsettled;
};

} // namespace darvel
