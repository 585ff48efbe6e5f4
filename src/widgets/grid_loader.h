#pragma once
// Loads a search into a result grid a block of rows at a time: the first block is read and shown at once,
// from the grid's top, and the others follow one by one from the event loop, so that the window answers
// the user (sorting, a row opened, typing) while a large result is still coming. A new load cancels the
// one running: none of its rows come any more.

#include "core/block_search.h"

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

namespace darvel {

class ResultGrid;

class GridLoader : public QObject {
    Q_OBJECT
  public:
    struct Hooks {
        // The grid has been emptied for the new result (its first block's statement has run).
        std::function<void()> emptied;
        // Rows (packed, see GridModel::packRow) shown below all the others, each part in the order read.
        std::function<bool(const QString& row)> goesLast;
        // Every row is in the grid.
        std::function<void()> finished;
        // A block after the first failed: the rows before it stay, no other block comes.
        std::function<void(const db::Error& e)> failed;
    };

    // `fields` names the record field of each grid column, as FillResultGrid takes them.
    GridLoader(ResultGrid* grid, QStringList fields, QObject* parent = nullptr);

    // Cancels a load still running, runs the first block's statement (a failure throws db::Error and leaves
    // the grid as it was), empties the grid (ResetResultGrid) and shows the first block from its top. A
    // search of one block is done when this returns (`finished` has run); a record that fails (a Null)
    // throws db::Error with the rows before it in the grid.
    void start(std::unique_ptr<db::BlockSearch> search, Hooks hooks);
    void cancel();
    bool loading() const { return m_search != nullptr; }
    // The rows of the first block, and the most of any later one (each block asks four times the rows of
    // the one before, up to that bound).
    void setBlockRows(int first, int most);

    static constexpr int kFirstBlockRows = 250;
    static constexpr int kMostBlockRows = 5000;

  private:
    void nextBlock();
    // Reads the block's rows and puts them into the grid, the rows that go last below the others.
    void put(db::Recordset& rs, bool first);
    // After a block: done, or the next one from the event loop.
    void afterBlock(quint64 generation);
    void rowsRemoved(int first, int last);

    ResultGrid* m_grid;
    QStringList m_fields;
    std::unique_ptr<db::BlockSearch> m_search;
    Hooks m_hooks;
    QTimer m_next;
    quint64 m_generation = 0;
    int m_firstRows = kFirstBlockRows;
    int m_mostRows = kMostBlockRows;
    int m_rows = kFirstBlockRows;
    // Where the next rows go: those that stay above, and those that go last (the end of the filled rows).
    int m_kept = 1;
    int m_end = 1;
};

} // namespace darvel
