#pragma once
// The small date dialog: a year, a month and (for a whole day) a day picked from three lists. It opens
// on today and is used from the keyboard alone: the arrow keys change a list, Tab moves between them,
// Enter accepts and Esc cancels.

#include "core/dates.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QPushButton;

namespace darvel {

class FFFDay : public QDialog {
    Q_OBJECT
  public:
    // DateKind::Month asks for a month YYYYMM (an expiry), DateKind::Day for a day YYYYMMDD.
    explicit FFFDay(DateKind mode, QWidget* parent = nullptr);

    // What the dialog leaves: YYYYMM or YYYYMMDD; none when it was cancelled or closed.
    const std::optional<double>& ChosenDate() const { return m_chosen; }

    void send();
    void cancel();

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    DateKind m_mode;
    std::optional<double> m_chosen;
    QComboBox* cccYear;
    QComboBox* cccMonth;
    QComboBox* CCCDay;
    QPushButton* m_send;
    QPushButton* m_cancel;
};

} // namespace darvel
