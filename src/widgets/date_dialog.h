#pragma once
// The small date dialog: a year, a month and (for a whole day) a day picked from three lists. It opens
// on today and is used from the keyboard alone: the arrow keys change a list, Tab moves between them,
// Enter accepts and Esc cancels.

#include <QDialog>

class QComboBox;
class QPushButton;

namespace darvel {

// Set by the caller before showing the dialog: 1 asks for a month YYYYMM (an expiry), 2 for a day
// YYYYMMDD. The board's searches also keep their lower date bound in ChosenDate.
inline qint16 DayDialogMode = 1;
// What the dialog leaves: YYYYMM or YYYYMMDD, 0 when it was cancelled.
inline double ChosenDate = 0;

class FFFDay : public QDialog {
    Q_OBJECT
  public:
    explicit FFFDay(QWidget* parent = nullptr);

    void Command1_Click();
    void Command2_Click();

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    QComboBox* cccYear;
    QComboBox* cccMonth;
    QComboBox* CCCDay;
    QPushButton* Command1;
    QPushButton* Command2;
};

} // namespace darvel
