#pragma once
// A thin layer over the ODBC C API: one connection, statements with bound text parameters, and
// recordsets read by column name or position. No Widgets here, so tools and benchmarks can use it.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

namespace darvel::db {

// A failure reported by the driver or the server.
class Error : public std::runtime_error {
  public:
    Error(QString sqlState, int nativeCode, QString text);
    const QString& sqlState() const { return m_state; }
    int nativeCode() const { return m_native; }
    // The driver's own description, as the user is shown it.
    const QString& text() const { return m_text; }

    // A unique key already holds the value (for example a record id drawn twice).
    bool isDuplicateKey() const;
    // The connection is gone: killed, the server restarted or unreachable, or never opened.
    bool isConnectionLost() const;
    // The server or the driver gave up on a statement that ran too long; the connection may live on.
    bool isTimeout() const;
    // The host name could not be resolved.
    bool isUnknownHost() const;
    // The server chose this transaction as the loser of a deadlock (or a cluster's write conflict).
    bool isDeadlock() const;
    // A row the statement needed stayed locked by another session until the server gave up waiting;
    // the connection lives on.
    bool isLockWait() const;
    // A statement or its result (a thread with a comment joined on) was larger than the server takes
    // in one packet.
    bool isPacketTooLarge() const;
    // A value was longer than its column holds.
    bool isValueTooLong() const;
    // The server refused the account when connecting: a wrong name or password, or an account blocked
    // after too many failed tries.
    bool isSignInRefused() const;
    // Reasons a connection could not be opened: no ODBC driver of the name is registered; no server
    // answered at the address and port; the server has no database of the name; the TLS handshake or
    // the server's certificate failed.
    bool isDriverMissing() const;
    bool isServerUnreachable() const;
    bool isUnknownDatabase() const;
    bool isTlsFailure() const;
    // The account lacks the right to the statement (a table, a column, a procedure), or a view refused a
    // row that is not the account's own.
    bool isDenied() const;
    // The connection went while the statement was on its way or running: the server may have run it or
    // not. (A connection that was not open, or could not be made, ran nothing.)
    bool isOutcomeUnknown() const;

  private:
    QString m_state;
    int m_native;
    QString m_text;
};

enum class Cursor { ForwardOnly, Static };

class Recordset {
  public:
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    bool eof() const { return m_eof; }
    void moveNext();
    // Rows in the result as the driver counts them.
    qint64 recordCount() const { return m_count; }
    int fieldCount() const { return int(m_names.size()); }
    const QString& fieldName(int i) const { return m_names.at(i); }
    int fieldIndex(const QString& name) const; // -1 when unknown
    // The value of the current row; a null QString for a database NULL.
    const QString& field(int i) const;
    const QString& field(const QString& name) const; // throws Error for an unknown column
    bool isNull(int i) const { return field(i).isNull(); }
    // All values of the current row, in column order.
    const std::vector<QString>& row() const { return m_row; }
    void close();

  private:
    friend class Connection;
    Recordset(void* stmt, Cursor cursor, std::shared_ptr<bool> lost);
    void open();
    // Marks the connection lost when the failure says so, and rethrows it.
    [[noreturn]] void fail(const Error& e);
    bool fetchRow(std::vector<QString>& into);
    // Lays the block out for the current column widths and binds it.
    void bindBlock();
    // The next block of rows, or the block that starts at the given row (counted from 1) after a
    // column grew; false at the end of the result.
    bool fetchBlock();
    void fetchBlockAt(qint64 firstRow);

    void* m_stmt = nullptr;
    Cursor m_cursor;
    std::shared_ptr<bool> m_lost;
    QStringList m_names;
    std::vector<QString> m_row;
    std::vector<std::vector<QString>> m_rows; // static cursor: every row, read at open
    size_t m_next = 0;
    bool m_eof = true;
    qint64 m_count = 0;
    // Rows come from the driver a block at a time (row-wise binding): each row of the block holds every
    // column's length indicator, then every column's text in a buffer of its own width. A value longer
    // than its buffer widens the buffer, and the block is fetched again from that row on.
    std::vector<char> m_block;
    std::vector<size_t> m_width;  // bytes of each column's buffer, terminator included
    std::vector<size_t> m_offset; // where each column's buffer starts within a row
    size_t m_rowBytes = 0;
    size_t m_blockRows = 0;
    std::uint64_t m_fetched = 0; // rows the last fetch placed in the block (an SQLULEN)
    size_t m_inBlock = 0;        // the block's next row to read
    qint64 m_blockStart = 1;     // the number of the block's first row in the result
};

// `count` bound-value markers for a statement, joined by commas ("?,?,?"), for "IN (...)" and value lists.
QString ValueMarkers(qsizetype count);

// The value of `column` with Arabic folded as FoldArabic (core/text.h) folds it, as an SQL expression:
// nested REPLACE()s over the characters FoldArabic changes. Letter case is left to the collation.
QString FoldedArabicSql(const QString& column);
// FoldedArabicSql with the long vowels ا و ي left out as well, as LooseArabicLetters (drugindex) leaves a
// text: the letters a spelling of a name keeps however its vowels are written.
QString LooseArabicSql(const QString& column);
// A condition that holds when `column`, folded as FoldArabicSql folds it, holds the folded text whose
// values FoldedContainsValues gives (two values, in this order). The server folds only the stored texts
// that hold a character beyond ASCII and the text's own letters in their order.
QString FoldedContainsSql(const QString& column);
QVariantList FoldedContainsValues(const QString& folded);
// The condition that `column` holds `part` as it was typed: as it is, or, for a part beyond ASCII, with
// Arabic folded on both sides (FoldedContainsSql). Its values are appended to `params`.
QString ContainsSql(const QString& column, const QString& part, QVariantList& params);

class Connection {
  public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    // Takes over another connection's session (this one is closed first), so that whoever holds this
    // object goes on with the other's session; the other is left closed.
    Connection& operator=(Connection&& other) noexcept;

    // Opens the connection; throws Error on failure.
    void open(const QString& connectionString);
    // True while the connection is open: no statement has found it gone, and the server has not closed
    // its end of the socket (a node that stopped, a killed session). It asks nothing of the server: a
    // connection that died silently (a host gone from the network) shows up at its next statement.
    bool isOpen() const;
    void close();
    // Whether statements run inside a transaction (setAutoCommit(false)) that is not ended yet.
    bool inTransaction() const { return !m_autoCommit; }

    // Runs a statement. Values are bound, in order, to its "?" markers as UTF-8 text (a null
    // QVariant binds NULL). Outside a transaction a statement that loses a deadlock (or, on a cluster,
    // a write conflict) was undone whole, and is run again a few times before the error is thrown. `affected`
    // receives the driver's row count: rows changed by an INSERT/UPDATE/DELETE, rows returned by a SELECT.
    // The recordset is null when the statement returns no result set. Throws Error.
    std::unique_ptr<Recordset> execute(const QString& sql, const QVariantList& params = {},
                                       qint64* affected = nullptr, Cursor cursor = Cursor::ForwardOnly);
    // The same for statements whose result set is not needed.
    qint64 exec(const QString& sql, const QVariantList& params = {});

    // Transactions: see Transaction.
    void setAutoCommit(bool on);
    void commit();
    void rollback();

  private:
    std::unique_ptr<Recordset> run(const QString& sql, const QVariantList& params, qint64* affected,
                                   Cursor cursor);
    // Finds the socket the driver talks to the server on, so that isOpen() can see the server close it.
    void findSocket();
    bool socketClosed() const;

    void* m_dbc = nullptr;
    bool m_open = false;
    bool m_autoCommit = true;
    mutable int m_socket = -1;
    quint16 m_localPort = 0;
    // Set by the first statement (or fetch) that finds the connection gone; shared with its recordsets.
    std::shared_ptr<bool> m_lost = std::make_shared<bool>(false);
};

// Statements run between construction and commit() are stored together or not at all: the destructor
// rolls back whatever was not committed, so an early return or an exception leaves nothing half done.
class Transaction {
  public:
    explicit Transaction(Connection& conn);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

  private:
    Connection& m_conn;
    bool m_done = false;
};

} // namespace darvel::db
