#pragma once
// The posting window: one "I Have" / "I Need" post on the drug exchange board.

#include "accounts/session.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace darvel {

class ClickableLabel;

class FormAddQuesFromEnUser : public QDialog {
    Q_OBJECT
  public:
    explicit FormAddQuesFromEnUser(const Session& session, QWidget* parent = nullptr);

    void LLLHaveNeed_Click();
    void tttDrugName_DblClick();
    void Label6_Click();
    void tttExpire_Click();
    void Command1_Click();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    const Session m_session;
    QLineEdit* tttDrugName;
    QLineEdit* tttPrice;
    QLineEdit* tttQuant;
    QLineEdit* tttExpire;
    QPlainTextEdit* tttDetail;
    ClickableLabel* LLLHaveNeed;
    ClickableLabel* Label6;
    QPushButton* Command1;
    QPushButton* Command2;
};

} // namespace darvel
