/*
 * Fills a ResultGrid from a block search one block at a time. start reads the first block at once,
 * and a zero-delay single-shot timer then runs nextBlock for each further block. Each block asks
 * for up to four times the rows of the one before, capped at the set maximum. cancel bumps a
 * generation counter, so a continuation left over from an earlier load does nothing. Rows chosen
 * by the goesLast hook are placed after the others: m_kept is where the next ordinary rows go and
 * m_end where the next last rows go, and rowsRemoved moves both.
 */
#include "widgets/grid_loader.h"

#include "core/connection.h"
#include "widgets/result_grid.h"

#include <algorithm>

namespace darvel {

GridLoader::GridLoader(ResultGrid* grid, QStringList fields, QObject* parent)
    : QObject(parent), m_grid(grid), m_fields(std::move(fields)) {
    m_next.setSingleShot(true);
    // A zero interval lets events queued meanwhile be handled between blocks.
    m_next.setInterval(0);
    connect(&m_next, &QTimer::timeout, this, &GridLoader::nextBlock);
    // A row removed while the load runs (a withdrawal) moves the places where the next rows go.
    connect(grid->gridModel(), &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) { rowsRemoved(first, last); });
}

void GridLoader::setBlockRows(int first, int most) {
    // setBlockRows(0, 0) gives one row for the first block and at most one for every later block.
    m_firstRows = std::max(first, 1);
    m_mostRows = std::max(most, m_firstRows);
}

void GridLoader::cancel() {
    m_next.stop();
    m_search.reset();
    // A new generation makes any afterBlock still pending from the earlier load return at once.
    ++m_generation;
}

void GridLoader::start(std::unique_ptr<db::BlockSearch> search, Hooks hooks) {
    cancel();
    const quint64 generation = m_generation;
    m_rows = m_firstRows;
    // If this first read throws, the grid still shows the earlier result and the loader is idle.
    std::unique_ptr<db::Recordset> rs = search->nextBlock(Conn(), m_rows);
    m_search = std::move(search);
    m_hooks = std::move(hooks);
    ResetResultGrid(m_grid);
    // Insertion starts at row 1 with no last rows yet, so both marks begin equal.
    m_kept = m_end = 1;
    if (m_hooks.emptied)
        m_hooks.emptied();
    try {
        if (rs)
            put(*rs, true);
    } catch (...) {
        // Rows read before the error are already in the grid; the loader stops and the error goes
        // to the caller.
        m_grid->scrollToTop();
        cancel();
        throw;
    }
    // A short result would otherwise sit above the view when the earlier one was scrolled down.
    m_grid->scrollToTop();
    afterBlock(generation);
}

void GridLoader::nextBlock() {
    if (!m_search)
        return;
    const quint64 generation = m_generation;
    try {
        std::unique_ptr<db::Recordset> rs = m_search->nextBlock(Conn(), m_rows);
        if (!rs) {
            // The hook is copied before it is called, so a hook that starts a new load, replacing
            // m_hooks, does not destroy the function object while it runs.
            const auto finished = m_hooks.finished;
            cancel();
            if (finished)
                finished();
            return;
        }
        put(*rs, false);
    } catch (const db::Error& e) {
        const auto failed = m_hooks.failed;
        cancel();
        if (failed)
            failed(e);
        return;
    }
    afterBlock(generation);
}

void GridLoader::afterBlock(quint64 generation) {
    // A changed generation means the load was cancelled or restarted while this block was placed.
    if (generation != m_generation || !m_search)
        return;
    if (m_search->finished()) {
        const auto finished = m_hooks.finished;
        cancel();
        if (finished)
            finished();
        return;
    }
    // With a first block of 50 rows and a maximum of 1000, the blocks ask for 50, 200, 800, then
    // 1000 each.
    m_rows = std::min(m_rows * 4, m_mostRows);
    m_next.start();
}

void GridLoader::put(db::Recordset& rs, bool first) {
    std::vector<QString> rows;
    db::BlockSearch* search = m_search.get();
    auto handOver = [&] {
        // The block's rows are reversed when the search puts its last row on top.
        if (search->lastOnTop())
            std::reverse(rows.begin(), rows.end());
        std::vector<QString> last;
        if (m_hooks.goesLast) {
            // Each part keeps the order read: a stable split.
            auto split = std::stable_partition(rows.begin(), rows.end(),
                                               [&](const QString& r) { return !m_hooks.goesLast(r); });
            last.assign(std::make_move_iterator(split), std::make_move_iterator(rows.end()));
            rows.erase(split, rows.end());
        }
        const int kept = int(rows.size());
        const int lastCount = int(last.size());
        int current = m_grid->currentRow();
        if (kept > 0) {
            // With m_kept 11, m_end 14 and current row 12, five ordinary rows go in at row 11 and
            // the current row becomes 17. Then m_kept becomes 16 and m_end 19, and two last rows
            // inserted at row 19 leave row 17 where it is.
            if (!first && current >= m_kept)
                current += kept;
            m_grid->insertPackedRows(m_kept, std::move(rows));
        }
        m_kept += kept;
        m_end += kept;
        if (lastCount > 0) {
            if (!first && current >= m_end)
                current += lastCount;
            m_grid->insertPackedRows(m_end, std::move(last));
        }
        m_end += lastCount;
        // The highlighted row keeps its record while rows come in above it (the first block replaces
        // the result, as a whole fill does).
        if (!first && current != m_grid->currentRow())
            m_grid->setCurrentRow(current);
    };
    try {
        // If reading fails partway, the rows read so far still reach the grid before the error is
        // rethrown.
        ReadGridRows(
            rs, m_fields, {}, [search](const db::Recordset& r) { search->passed(r); }, rows);
    } catch (...) {
        handOver();
        throw;
    }
    handOver();
    // The recordset is closed only after its rows were handed over without an error.
    rs.close();
}

void GridLoader::rowsRemoved(int first, int last) {
    if (!m_search)
        return;
    // Only removed rows above a mark move it: with m_kept 10, removing rows 3 to 5 gives 7,
    // removing rows 12 to 14 leaves 10, and removing rows 8 to 12 gives 8.
    auto shift = [&](int& at) { at -= std::max(0, std::min(last, at - 1) - first + 1); };
    shift(m_kept);
    shift(m_end);
}

} // namespace darvel
