#pragma once
// The drug exchange board: seven searches over the posts, the result grid, the post shown in the
// detail panel, comments on it and the withdrawal of a post.

#include "board/board_store.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class QMenuBar;
class QPlainTextEdit;

namespace darvel {

class ClickableLabel;
class ResultGrid;

namespace db {
class Recordset;
}

// The post shown in the detail panel; postid 0 means none.
inline BoardPost CurrentPost;

class FormSearch : public QDialog {
    Q_OBJECT
  public:
    explicit FormSearch(QWidget* parent = nullptr);

    ResultGrid* grid() const { return xxx; }

    // Empties CurrentPost and the detail panel.
    void ClearResults();
    // Loads every record of a search into the grid.
    void FillResultGrid(db::Recordset& rs);
    // Fills CurrentPost from the post with this id, or empties it when there is none; false (and
    // CurrentPost empty) on a database failure.
    bool GetPostById(double id);

    void Label3_Click();
    void Label4_Click();
    void Label5_Click();
    void LLLDate_Click();
    void LLLDrugNameSearch_Click();
    void LLLPharmacist_Click();
    void LLLSA_Click();
    void xxx_Click();
    void Label1_Click();
    void mnu983474_Click();

  private:
    // Runs a search of the store and loads its result; `sortByPharmacy` is the own-posts search's
    // re-ordering; `busyAlready` when the caller has put up the busy pointer. Failures are shown with
    // their own description.
    void runSearch(const std::function<std::unique_ptr<db::Recordset>()>& search, bool sortByPharmacy = false,
                   bool busyAlready = false);
    void setUpGrid();
    void buildMenus(QMenuBar* bar);

    ResultGrid* xxx;
    ClickableLabel* Label3;
    ClickableLabel* Label4;
    ClickableLabel* Label5;
    ClickableLabel* LLLDate;
    ClickableLabel* LLLDrugNameSearch;
    ClickableLabel* LLLPharmacist;
    ClickableLabel* LLLSA;
    QPlainTextEdit* tttDetail;
    QPlainTextEdit* tttAdd;
    ClickableLabel* LLLDrugName;
    ClickableLabel* LLLPharmacistNameV;
    ClickableLabel* LLLADress;
    ClickableLabel* LLLDateNormal;
    ClickableLabel* Label1;
    ClickableLabel* LLLStatus;
};

} // namespace darvel
