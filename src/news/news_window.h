#pragma once
// The news window: the cached news items one at a time, stepping forward and back from the headline
// the user clicked.

#include <QDialog>

class QPlainTextEdit;

namespace darvel {

class ClickableLabel;

class FormLiveNews : public QDialog {
    Q_OBJECT
  public:
    explicit FormLiveNews(QWidget* parent = nullptr);

    void Label2_Click(); // forward
    void Label3_Click(); // back

  private:
    void showItem(int n);

    ClickableLabel* lllTitle;
    QPlainTextEdit* tttDetail;
    ClickableLabel* LLLDate;
    ClickableLabel* Label2;
    ClickableLabel* Label3;
};

} // namespace darvel
