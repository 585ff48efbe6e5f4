#pragma once
// The administrators' control panel over the accounts: five searches into a grid, the selected
// pharmacist's number, name and e-mail (each copied to the clipboard with a click), rename and delete.

#include "admin/admin_store.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QLayout;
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

    ResultGrid* grid() const { return m_grid; }

    void setUpGrid();
    void searchAddress(); // in the governorate or district
    void searchName();
    void searchMembershipNumber();
    void searchJoinedBetween();
    void searchJoinedLastMonth();
    void renameAccount();
    void deleteAccount();
    void resetMemberPassword(); // a new password for the member's server account
    void showClickedAccount();
    void copyId();
    void copyName();
    void copyNoPassword();
    void copyEmail();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The parts of the window, top to bottom: the search box and its buttons, the accounts found, the
    // account clicked with what can be done to it.
    QLayout* buildSearches();
    QWidget* buildGrid();
    QLayout* buildSelectedAccount();
    void orderTabs();
    // Empties the grid, runs the search and lists what it finds; a failure is reported and leaves
    // the rows listed before it.
    void runSearch(const std::function<std::unique_ptr<db::Recordset>()>& search);
    // Asks for one day with the date dialog; 0 when none was chosen.
    double askDay(const QString& title);

    QLineEdit* m_searchText;
    QPushButton* m_byAddress;
    QPushButton* m_byName;
    QPushButton* m_byNumber;
    QPushButton* m_betweenDates;
    QPushButton* m_lastMonth;
    QPushButton* m_rename;
    QPushButton* m_delete;
    QPushButton* m_resetPassword;
    ResultGrid* m_grid;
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
