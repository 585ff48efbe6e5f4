#pragma once
// A search read a block of rows at a time. Each block is a statement of its own that goes on after the row
// the block before it ended with, so nothing holds the connection between two blocks: a row opened or a
// comment sent meanwhile runs its statements as usual, and a lost connection fails one block as it fails
// any statement.

#include "core/db.h"

#include <memory>
#include <utility>

namespace darvel::db {

class BlockSearch {
  public:
    virtual ~BlockSearch() = default;
    // The next block of at most `rows` rows (a search read whole ignores the bound); null when there is
    // none. Throws Error.
    virtual std::unique_ptr<Recordset> nextBlock(Connection& conn, int rows) = 0;
    // Sees each row of the block as it is read, in order, so that the next block starts after the last.
    virtual void passed(const Recordset&) {}
    // Every row has been read: no block follows.
    virtual bool finished() const = 0;
    // Rows read later belong above those read earlier (a statement whose order ends with the row a grid
    // shows on top); a search read in blocks reads its top rows first.
    virtual bool lastOnTop() const { return false; }
};

// A statement already run, read whole as one block; a grid shows its last row on top.
class WholeSearch final : public BlockSearch {
  public:
    explicit WholeSearch(std::unique_ptr<Recordset> rs) : m_rs(std::move(rs)) {}
    std::unique_ptr<Recordset> nextBlock(Connection&, int) override {
        m_done = true;
        return std::move(m_rs);
    }
    bool finished() const override { return m_done; }
    bool lastOnTop() const override { return true; }

  private:
    std::unique_ptr<Recordset> m_rs;
    bool m_done = false;
};

} // namespace darvel::db
