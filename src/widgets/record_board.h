#pragma once
// What the drug board and the job board share: a row of search labels over the result grid, the record
// shown in the detail panel beside it (four facts, its comment thread, the box a comment is written in,
// the label that sends it and the outcome of the last send), the menu bar, and the flows of a listing
// window: a search under the busy pointer that empties the grid and the panel, the searches that first
// ask for a day, a text or an address, the row click that reads the clicked record, the comment on it
// and its withdrawal. Each board keeps its own current record and hands in its store's calls.

#include "core/block_search.h"
#include "core/comment_thread.h"
#include "core/db.h"
#include "widgets/clickable_label.h"
#include "widgets/grid_loader.h"
#include "widgets/result_grid.h"
#include "widgets/window_facade.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QHBoxLayout;
class QMenu;
class QMenuBar;
class QPlainTextEdit;

namespace darvel {

// How a board looks: its window, its grid and the captions of its panel.
struct BoardLayout {
    QString objectName;
    QString title;
    QString gridDescription; // the grid's accessible name
    // The record fields of the grid columns from column 0 on; the last column holds the record's key and
    // is hidden.
    QStringList fields;
    std::vector<int> widths; // in twips
    QStringList headers;
    // The first fact of the panel, what the record is: its control name and description; then the
    // descriptions of who it is from and of its date.
    QString kindName;
    QString kindDescription;
    QString authorDescription;
    QString dateDescription;
};

// The signed-in pharmacist as a board needs them: the author of its comments, and whose records they may
// withdraw.
struct BoardUser {
    QString name;
    QString adress;
    QString tel;
    qint16 auth = 0;
};

// The record shown in the panel, as the panel shows it.
struct RecordFacts {
    QString kind;
    QString author;
    QString adress;
    double date = 0; // YYYYMMDD
};

class RecordBoard : public QDialog {
    Q_OBJECT
  public:
    ResultGrid* grid() const { return xxx; }
    // The lower bound (YYYYMMDD) of the last search by date; 0 before any.
    double ChosenDate() const { return m_chosenDate; }

    // Forgets the current record and empties the detail panel; every search starts with it.
    void ClearResults();
    // A search's rows are still coming into the grid.
    bool loadingResult() const { return m_loader && m_loader->loading(); }
    // The grid's loader (its block sizes).
    GridLoader* loader() const { return m_loader; }

    // The row click: the board reads the record of the clicked row and shows it.
    virtual void showClickedRecord() = 0;
    // The send label: the board sends the typed comment on its current record.
    virtual void sendTypedComment() = 0;

  protected:
    using Search = std::function<std::unique_ptr<db::Recordset>()>;
    using TextSearch = std::function<std::unique_ptr<db::Recordset>(const QString&)>;
    using DaySearch = std::function<std::unique_ptr<db::Recordset>(double)>;
    // Searches read in blocks (GridLoader): the first rows are shown at once, the rest follow while the
    // window answers the user.
    using StreamedSearch = std::function<std::unique_ptr<db::BlockSearch>()>;
    using StreamedTextSearch = std::function<std::unique_ptr<db::BlockSearch>(const QString&)>;
    using StreamedDaySearch = std::function<std::unique_ptr<db::BlockSearch>(double)>;

    RecordBoard(const BoardLayout& layout, const BoardUser& user, QWidget* parent);

    // A search label (or another widget, such as a list of kinds) at the end of the search row.
    template <class Board>
    ClickableLabel* addSearch(const char* name, const QString& caption, void (Board::*handler)()) {
        ClickableLabel* l = makeSearchLabel(name, caption);
        connect(l, &ClickableLabel::clicked, static_cast<Board*>(this), handler);
        return l;
    }
    void addSearchWidget(QWidget* w);
    // The grid, the panel and the menu bar, made after the search row so that the keyboard meets them in
    // that order.
    void buildBoard();
    QMenuBar* menuBar() const { return m_menuBar; }

    // One entry of a sort menu: the grid column and the order it sorts by.
    struct SortEntry {
        const char* name;
        QString caption;
        qint16 col;
        SortMode mode;
    };
    // A menu of the bar, or a menu inside another.
    QMenu* addMenu(QMenu* parentMenu, const char* name, const QString& caption);
    // The sort entries of a menu; `afterSort` runs after each sort.
    void addSortEntries(QMenu* menu, const std::vector<SortEntry>& entries,
                        const std::function<void()>& afterSort = {});

    // Runs a search of the store and loads its result; `afterFill` runs on the loaded grid; `busyAlready`
    // when the caller has put up the busy pointer. A failure is shown as what happened (FailureText).
    void runSearch(const Search& search, const std::function<void()>& afterFill = {},
                   bool busyAlready = false);
    // The same for a search read in blocks: the busy pointer goes once the first block is shown, and
    // `afterFill` and searchLoaded run once every row is in (a sort chosen meanwhile is made again then).
    // A search started while another loads cancels it.
    // `whenLoaded` runs last, the busy pointer gone.
    void runSearch(const StreamedSearch& search, const std::function<void()>& afterFill = {},
                   bool busyAlready = false, const std::function<void()>& whenLoaded = {});
    // The records dated after `day` (YYYYMMDD), which ChosenDate() keeps.
    void searchSince(double day, const DaySearch& since);
    void searchSince(double day, const StreamedDaySearch& since);
    // Asks for the day with the date dialog, then the records dated after it; nothing without a
    // connection or a day.
    void askDayAndSearch(const DaySearch& since);
    void askDayAndSearch(const StreamedDaySearch& since);
    // Asks for a part of a name with an input box; two characters at least are searched.
    void askTextAndSearch(const QString& prompt, const TextSearch& search);
    void askTextAndSearch(const QString& prompt, const StreamedTextSearch& search);
    // Asks for an address or a part of one (a governorate or a district alone) with the address picker;
    // the part is searched for without blanks at its ends.
    void pickAddressAndSearch(const TextSearch& search);
    void pickAddressAndSearch(const StreamedTextSearch& search);

    // The key in the hidden last column of the current row (after the window's events have run).
    double clickedKey() const;
    // Reads the record of the clicked row into `current` with `read`, a store call that throws
    // db::Error. When it cannot be read, or there is none (an empty row, a record withdrawn meanwhile),
    // no record is current, so that neither a comment nor the owner check of a withdrawal can pair the
    // record shown before with this row's id; the panel keeps what it showed, and a failed read is
    // reported. True when `current` holds the clicked record.
    template <class Record, class Read> bool readClickedRecord(Record& current, Read read) {
        const double key = clickedKey();
        try {
            if (std::optional<Record> record = read(key)) {
                current = std::move(*record);
                return true;
            }
            current = Record{};
        } catch (const db::Error&) {
            current = Record{};
            ui::message(kRecordNotRead);
        }
        return false;
    }
    // Shows a record in the panel: its facts and its thread (the hint to comment when it has none).
    void showRecord(const RecordFacts& facts, const QString& thread);
    // Forgets the board's current record.
    virtual void forgetRecord() = 0;
    // Runs after every search has replaced the grid's rows with its result (and after its own afterFill):
    // a board that orders or marks rows by what they hold, or resets its search boxes, does it here.
    virtual void searchLoaded() {}
    // The rows (packed, see GridModel::packRow) a board shows below the others as they come in, worked
    // out once a search starts; none by default.
    virtual std::function<bool(const QString& row)> rowsShownLast() const { return {}; }
    // The first block of a search read in blocks is in sight, the others still to come.
    virtual void firstRowsShown() {}

    // Sends the typed comment on the record `key` (0: none is shown) with `send`, the store's call. The
    // checks (connection, at least four characters without the blanks around them, the length bound, a
    // record), the notice that the comment is on its way, the append on the server, and the panel showing
    // the thread as stored, which `thread` (the record's thread as stored) receives; the comment box is
    // emptied only when the comment was stored.
    void sendComment(
        double key, QString& thread,
        const std::function<CommentResult(PendingComment& comment, const QString& shownThread)>& send);
    // The record shown in the panel as a withdrawal names it: its key (0: none), what it is (the drug or
    // the kind of notice) and whose it is.
    struct ShownRecord {
        double key = 0;
        QString kind;
        QString owner;
    };
    virtual ShownRecord shownRecord() const = 0;
    // The withdrawal of the highlighted row's record: when the panel shows another row's record (a sort
    // moved the rows under it), the highlighted row's is read first. The checks (a row chosen, a record
    // shown, the pharmacist's right: the record's own owner, or authority 6 and above for anyone's), the
    // question naming the record (No is the default), the deletion by `withdraw` of the key, its message,
    // and the row that holds the key removed; then no record is current and the panel is empty.
    void withdrawShown(const std::function<qint64(double key)>& withdraw);

    inline static const QString kRecordNotRead =
        QStringLiteral("لم نتمكن من جلب المعلومات من السرفر حاول مرة اخري");

    ResultGrid* xxx = nullptr;
    ClickableLabel* LLLKind = nullptr; // LLLDrugName or LLLNeed
    ClickableLabel* LLLPharmacistNameV = nullptr;
    ClickableLabel* LLLADress = nullptr;
    ClickableLabel* LLLDateNormal = nullptr;
    ClickableLabel* LLLStatus = nullptr;
    QPlainTextEdit* tttDetail = nullptr;
    QPlainTextEdit* tttAdd = nullptr;
    ClickableLabel* Label1 = nullptr;

  private:
    void fitWidth();
    ClickableLabel* makeSearchLabel(const char* name, const QString& caption);

    BoardLayout m_layout;
    BoardUser m_user;
    double m_chosenDate = 0;
    // The last comment sent whose outcome stayed unknown (WriteUnconfirmed): the same text sent again on
    // the same record goes as the same comment, which is stored only when it did not land where the lost
    // send put it.
    struct UnconfirmedComment {
        double key = 0;
        QString text;
        PendingComment comment;
    } m_unconfirmed;
    QHBoxLayout* m_searches;
    GridLoader* m_loader = nullptr;
    // The busy pointer of the search that runs is up.
    bool m_busy = false;
    void endBusy();
    // A sort chosen while a result was loading, made again once it is in.
    std::function<void()> m_sortWhileLoading;
    QMenuBar* m_menuBar = nullptr;
};

} // namespace darvel
