#pragma once
// The administrators' control panel over the accounts: five searches into a grid, the selected
// pharmacist's number, name and e-mail (each copied to the clipboard with a click), rename and delete.

#include "admin/admin_store.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QLineEdit;
class QPushButton;

namespace darvel {

class ClickableLabel;
class ResultGrid;

namespace db {
class Recordset;
}

inline const QString kMasterNewNamePrompt = QStringLiteral("ادخل الان الاسم الجديد للصيدلي");
// What the password label shows for a selected account: never the stored value itself.
inline const QString kMasterHiddenPassword = QStringLiteral("********");

class FormMaster : public QDialog {
    Q_OBJECT
  public:
    explicit FormMaster(QWidget* parent = nullptr);

    ResultGrid* grid() const { return xxx; }

    void Form_Load();
    void Command2_Click();             // in the governorate or district
    void Command5_Click();             // in the name
    void Command4_Click();             // by membership number
    void Command6_Click();             // joined between two dates
    void Command7_Click();             // joined during the last month
    void Command1_Click();             // rename
    void Command3_Click();             // delete
    void CommandResetPassword_Click(); // a new password for the member's server account
    void xxx_Click();
    void LLLSyId_Click();
    void LLLName_Click();
    void LLLPassWord_Click();
    void LLLEmail_Click();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Empties the grid, runs the search and lists what it finds; a failure is reported and leaves
    // the rows listed before it.
    void runSearch(const std::function<std::unique_ptr<db::Recordset>()>& search);
    // Asks for one day with the date dialog; 0 when none was chosen.
    double askDay(const QString& title);

    QLineEdit* TttSearch;
    QPushButton* Command2;
    QPushButton* Command5;
    QPushButton* Command4;
    QPushButton* Command6;
    QPushButton* Command7;
    QPushButton* Command1;
    QPushButton* Command3;
    QPushButton* CommandResetPassword;
    ResultGrid* xxx;
    ClickableLabel* LLLSyId;
    ClickableLabel* LLLName;
    ClickableLabel* LLLPassWord;
    ClickableLabel* LLLEmail;

    // Every listed account as stored, by grid row (row 1 first): two numbers the grid shows alike (" 20001"
    // and "20001") are still two accounts. Kept here and not in the grid so that the stored password
    // cannot be read, shown or copied; only the rename and delete conditions use it.
    std::vector<ListedAccount> m_listed;
    // The selected pharmacist's (none until a row is clicked), and its grid row while the grid still
    // shows the search it came from (0 otherwise).
    ListedAccount m_selected;
    int m_selectedRow = 0;
};

} // namespace darvel
