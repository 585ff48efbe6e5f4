#pragma once
// The posting window: one "I Have" / "I Need" post on the drug exchange board.

#include "accounts/session.h"
#include "board/match_store.h"
#include "core/record_insert.h"

#include <QDate>
#include <QDialog>
#include <optional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace darvel {

class ClickableLabel;

class FormAddQuesFromEnUser : public QDialog {
    Q_OBJECT
  public:
    explicit FormAddQuesFromEnUser(const Session& session, QWidget* parent = nullptr);

    void toggleHaveNeed();
    void lookUpTypedDrug();
    void lookUpDrug();
    void pickExpiry();
    void publish();

    // The post just published, when the pharmacist asked to see the posts that meet it.
    const std::optional<OwnPost>& MatchesToShow() const { return m_showMatches; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // After a publish: how many pharmacies have a post that meets it, and whether to show them.
    void offerMatches(const OwnPost& published, const QDate& today);

    const Session m_session;
    QLineEdit* tttDrugName;
    QLineEdit* tttPrice;
    QLineEdit* tttQuant;
    QLineEdit* tttExpire;
    QPlainTextEdit* tttDetail;
    ClickableLabel* LLLHaveNeed;
    ClickableLabel* m_lookUp;
    QPushButton* m_publish;
    QPushButton* m_help;
    std::optional<OwnPost> m_showMatches;
    // A send whose outcome stayed unknown (the connection went before the reply); sending the same again
    // finds the row it may have stored.
    UnsettledInsert m_unsettled;
};

} // namespace darvel
