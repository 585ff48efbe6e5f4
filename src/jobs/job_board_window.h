#pragma once
// The job board: seven searches over the job notices, the result grid, the notice shown in the detail
// panel, comments on it, the withdrawal of a notice and the sort menu.

#include "jobs/jobs_store.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

class QComboBox;
class QMenuBar;
class QPlainTextEdit;

namespace darvel {

class ClickableLabel;
class ResultGrid;

namespace db {
class Recordset;
}

// The notice whose row was clicked last; orderid 0 means none. It outlives the window, so a window
// opened again starts with it until a search or a sort forgets it.
inline WorkNotice CurrentNotice;

class FormWorkReader : public QDialog {
    Q_OBJECT
  public:
    explicit FormWorkReader(QWidget* parent = nullptr);

    ResultGrid* grid() const { return xxx; }

    // Forgets the current notice and empties the detail panel; every search starts with it.
    void ClearResults();
    // Forgets the current notice after a sort: the rows moved, so the panel no longer points at one.
    void Clear_Cur_Order();

    void ComboWorkType_Click();
    void Label3_Click();
    void Label5_Click();
    void Label6_Click();
    void LLLDate_Click();
    void LLLSA_Click();
    void LLLSearchName_Click();
    void xxx_Click();
    void Label1_Click();
    void mnu345634_Click();

  private:
    // Runs a search of the store and loads its result under the busy pointer; failures are shown with
    // their own description.
    void runSearch(const std::function<std::unique_ptr<db::Recordset>()>& search);
    void setUpGrid();
    void buildMenus(QMenuBar* bar);

    ResultGrid* xxx;
    QComboBox* ComboWorkType;
    ClickableLabel* Label3;
    ClickableLabel* Label5;
    ClickableLabel* Label6;
    ClickableLabel* LLLDate;
    ClickableLabel* LLLSA;
    ClickableLabel* LLLSearchName;
    ClickableLabel* LLLNeed;
    ClickableLabel* LLLPharmacistNameV;
    ClickableLabel* LLLADress;
    ClickableLabel* LLLDateNormal;
    QPlainTextEdit* tttDetail;
    QPlainTextEdit* tttAdd;
    ClickableLabel* Label1;
    ClickableLabel* LLLStatus;
};

} // namespace darvel
