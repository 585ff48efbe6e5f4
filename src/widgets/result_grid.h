#pragma once
// The result grid every listing window uses: a table of text cells whose row 0 is the header row,
// column widths given in twips, alignment codes, a current row and column, and rows inserted or removed
// at a position. Windows fill it through FillResultGrid and sort it through SortGrid.
// On screen, row 0 is shown as the view's column header, which stays in sight while the rows scroll and
// whose section edges the user drags to widen a column; every cell reads in its own text's direction.

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>
#include <QTableView>
#include <functional>
#include <optional>
#include <vector>

namespace darvel {

namespace db {
class Recordset;
}

class GridModel;

// A mark a listing puts on a row from what the row holds (a post whose expiry has passed, say): a word
// shown and read out after the text of one of its cells, in a colour of its own, and a colour for the
// whole row, whose cells carry the word as their accessible description too. The cells keep their
// texts (textMatrix), so sorting and reading them stay as they were.
struct RowMark {
    int col = 0;
    QString word;
    QColor foreground; // of the marked cell's text
    QColor background; // of the row
};
// Worked out for a row when it is drawn or read out, so for the rows in sight only: filling and sorting
// the grid cost nothing more. Rows 1 on; none for an unmarked row.
using RowMarker = std::function<std::optional<RowMark>(const GridModel& model, int row)>;

class GridModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit GridModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // The texts of row 0 are the column headers.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    QString text(int row, int col) const;
    void setText(int row, int col, const QString& value);
    void setRowTotal(int rows);
    void setColTotal(int cols);
    int alignmentCode(int col) const;
    void setAlignmentCode(int col, int code);
    void insertEmptyRow(int position);
    // Puts the rows at `position`, first of `rows` on top, in one model change.
    void insertFilledRows(int position, std::vector<QStringList>&& rows);
    // The same for rows already packed with packRow.
    void insertPackedRows(int position, std::vector<QString>&& rows);
    // One row's cells in the form the model keeps them: a single string holding the cell count, the
    // cell end offsets and then the texts, so that a row costs one allocation however many cells it has.
    static QString packRow(const QString* const* cells, int count);
    // One cell of a packed row ("" past its last cell).
    static QStringView packedCell(const QString& row, int col);
    void removeRowAt(int row);
    // Reorders rows first .. last by the cells of one column; see SortGrid for the modes.
    void sortRange(int first, int last, int col, bool numeric, bool descending);
    // Moves the filled rows from row 1 on for which `last` holds below the other filled rows, each part
    // in the order it had; the empty rows stay below them.
    void moveRowsLast(const std::function<bool(int row)>& last);
    void setRowMarker(RowMarker marker);

  private:
    void headerRowChanged();
    std::optional<RowMark> markOf(int row) const;

    // Packed rows (see packRow); an empty string stands for a row of empty cells.
    std::vector<QString> m_rows;
    std::vector<int> m_align;
    int m_cols = 0;
    RowMarker m_marker;
};

class ResultGrid : public QTableView {
    Q_OBJECT
  public:
    explicit ResultGrid(QWidget* parent = nullptr, int rows = 30, int cols = 10);

    GridModel* gridModel() const { return m_model; }

    int rowCount() const { return m_model->rowCount(); }
    void setRowCount(int rows);
    int colCount() const { return m_model->columnCount(); }
    void setColCount(int cols);

    QString textMatrix(int row, int col) const { return m_model->text(row, col); }
    void setTextMatrix(int row, int col, const QString& value) { m_model->setText(row, col, value); }

    // 15 twips make one pixel; a width of 0 hides the column.
    int colWidth(int col) const;
    void setColWidth(int col, int twips);
    // Grid alignment codes: 0 to 2 left (top, centre, bottom), 3 to 5 centre, 6 to 8 right, 9 general (a
    // cell at the side its own text begins on: Arabic at the right, Latin at the left).
    int colAlignment(int col) const { return m_model->alignmentCode(col); }
    void setColAlignment(int col, int code) { m_model->setAlignmentCode(col, code); }
    // Where a text too long for its column is cut: at its end (the default), or in its middle, so that
    // both ends stay in sight (the pack size at the end of a drug name). The whole text is the cell's
    // tooltip either way.
    Qt::TextElideMode colElideMode(int col) const;
    void setColElideMode(int col, Qt::TextElideMode mode);
    // The text a cell shows: cut in the middle to its column's width when its column says so
    // (setColElideMode), otherwise whole (the view cuts it at the end).
    QString shownText(int row, int col) const;

    int currentRow() const { return m_row; }
    void setCurrentRow(int row);
    int currentCol() const { return m_col; }
    void setCurrentCol(int col);

    // An empty row at `position`; the rows from there on move down by one.
    void insertRowAt(int position);
    void insertFilledRows(int position, std::vector<QStringList>&& rows);
    void insertPackedRows(int position, std::vector<QString>&& rows);
    void removeRowAt(int row);

    // Wide enough for every shown column side by side, with the vertical scroll bar.
    QSize sizeHint() const override;

  signals:
    // The user chose a row below the header row: clicked one of its cells (which is now the current
    // cell), or pressed Enter or Space on the current row.
    void cellClicked();
    // The arrow keys (or Page Up, Page Down, Home, End) moved the current cell to another row.
    void currentRowMoved();

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void changeEvent(QEvent* e) override;

  private:
    void onPressed(const QModelIndex& index);
    void showCurrent();
    // Row 0 lives in the column header, not among the rows.
    void hideHeaderRow();
    // Row heights and the header's bold face follow the grid's font.
    void followFont();

    GridModel* m_model;
    int m_row = 0;
    int m_col = 0;
    std::vector<int> m_twips; // widths as set, so that reading one back gives the same number
    std::vector<Qt::TextElideMode> m_elide;
};

// A listing window's columns: their widths in twips (0 hides one) and the header texts of row 0, both
// from column 0 on.
void SetGridColumns(ResultGrid* grid, const std::vector<int>& widths, const QStringList& headers);
// Fits the shown columns to the texts at the top of the grid (the header and the first rows) within the
// grid's width as set: the columns in `growing` get the room their texts lack from what the other columns'
// texts leave of their set widths, the one that lacks least first, so that as many as can be are shown
// whole; the others never grow past their set widths. The widths as set (colWidth) stay what they were.
void FitColumnsToTexts(ResultGrid* grid, const std::vector<int>& growing);
// Every column centred (alignment code 3).
void CenterColumns(ResultGrid* grid);
// One column left-aligned (alignment code 2).
void LeftAlignColumn(ResultGrid* grid, int col);
// How SortGrid orders the rows: text (case-sensitive) or numbers, ascending or descending (the modes
// "AZ", "ZA", "123" and "321" of the sort menus).
enum class SortMode { TextAscending, TextDescending, NumberAscending, NumberDescending };
// Sorts the filled rows by one column; the empty rows stay at the bottom and the row count does not
// change. A mode of no other value leaves the rows as they are.
void SortGrid(ResultGrid* grid, qint16 col, SortMode mode);
// Only the header row, then 29 empty rows below it.
void ResetResultGrid(ResultGrid* grid);
// How FillResultGrid turns a field into a cell.
struct CellRule {
    bool trim = false;        // blanks at both ends removed
    bool nullAsEmpty = false; // a database Null shown as "" instead of failing the fill
};
// Loads every record of the recordset, each as if inserted at row 1 (so the last record read ends up
// on top), and shows the grid from its top, wherever the earlier result was scrolled to. `fields` names the
// record field of each grid column, from column 0 on; an empty name leaves that column empty. Unless the rule
// says otherwise, a field with no text form (a database Null) throws db::Error; the records read before it
// are in the grid then. `eachRecord`, when given, sees every record before its row is built: a window keeps
// there what belongs to a row but must not be in the grid, where every cell can be read (hidden ones too).
void FillResultGrid(ResultGrid* grid, db::Recordset& rs, const QStringList& fields, CellRule rule = {},
                    const std::function<void(const db::Recordset&)>& eachRecord = {});
// Reads the records of the recordset from where it stands to its end into `rows`, packed (GridModel::packRow)
// in the order read, by the rules of FillResultGrid; when a record fails, the rows before it are in `rows`.
void ReadGridRows(db::Recordset& rs, const QStringList& fields, CellRule rule,
                  const std::function<void(const db::Recordset&)>& eachRecord, std::vector<QString>& rows);
// The first row from row 1 down whose cell in column `col` holds `key`; -1 when there is none.
int FindRowByKey(const ResultGrid* grid, int col, const QString& key);
// Removes the row whose hidden key column holds `key` (the record just deleted), wherever the arrow keys
// or a sort have moved the current row, and makes the header row current. False when no row holds it.
bool RemoveRowByKey(ResultGrid* grid, int col, const QString& key);

} // namespace darvel
