#pragma once
// The news editor of administrators: a news item is added, or deleted by its title; a title chosen from
// the cached ones shows its stored detail.

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace darvel {

class Form_Add_News : public QDialog {
    Q_OBJECT
  public:
    explicit Form_Add_News(QWidget* parent = nullptr);

    void CCCLastNews_Click(); // a title chosen
    void CmdSave_Click();
    void Command1_Click(); // delete by title

  private:
    QLineEdit* tttTitle;
    QPlainTextEdit* tttDetail;
    QComboBox* CCCLastNews;
    QPushButton* CmdSave;
    QPushButton* Command1;
};

} // namespace darvel
