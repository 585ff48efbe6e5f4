#include "core/db.h"

#include "core/connection_socket.h"
#include "core/text.h"

// The narrow (UTF-8) calls under their plain names, also where the build defines UNICODE (Windows): the
// connection names its character set, so the text stays UTF-8 end to end.
#define SQL_NOUNICODEMAP
#ifdef _WIN32
// Windows' ODBC headers take their integer and handle types from windows.h.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif
#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <thread>
#include <utility>

namespace darvel::db {

static_assert(sizeof(SQLULEN) == sizeof(std::uint64_t),
              "the fetched row count is kept as a 64-bit count in db.h");

// How many times in all a statement that lost a deadlock outside a transaction is run.
constexpr int kDeadlockTries = 8;

namespace {

SQLHENV environment() {
    static SQLHENV env = [] {
        SQLHENV h = SQL_NULL_HENV;
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &h)))
            throw Error("HY000", 0, "ODBC environment could not be created");
        SQLSetEnvAttr(h, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        return h;
    }();
    return env;
}

// The first diagnostic record of a handle as an Error.
Error diagnostic(SQLSMALLINT type, SQLHANDLE handle) {
    SQLCHAR state[6] = {0};
    SQLINTEGER native = 0;
    SQLCHAR text[2048] = {0};
    SQLSMALLINT len = 0;
    if (handle && SQL_SUCCEEDED(SQLGetDiagRec(type, handle, 1, state, &native, text, sizeof text, &len)))
        return Error(QString::fromLatin1(reinterpret_cast<char*>(state)), int(native),
                     QString::fromUtf8(reinterpret_cast<char*>(text)));
    return Error("HY000", 0, "unknown database error");
}

void check(SQLRETURN rc, SQLSMALLINT type, SQLHANDLE handle) {
    if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA)
        throw diagnostic(type, handle);
}

} // namespace

Error::Error(QString sqlState, int nativeCode, QString text)
    : std::runtime_error(text.toStdString()), m_state(std::move(sqlState)), m_native(nativeCode),
      m_text(std::move(text)) {}

// Native codes: the server's (1047 a cluster node not ready, 1062 duplicate entry, 1586 the same with the
// key's name, 1153 a packet over max_allowed_packet, 1205 lock wait timeout, 1213 deadlock, 1301 a result
// over max_allowed_packet, 1406 data too long for its column, 1969 statement time limit, 3024 MySQL's
// execution time limit) and the client library's (2002/2003 cannot connect, 2005 unknown host, 2006 server
// gone, 2013 lost during a query, 2020 a packet over the client's limit, 2055 lost while reading, 5013 and
// 5014 a read or write on the connection's socket failed: a server that closed the connection before the
// statement was sent gives a broken pipe); 11001 is the Windows form of an unknown host.
bool Error::isDuplicateKey() const {
    return m_native == 1062 || m_native == 1586;
}

bool Error::isConnectionLost() const {
    // 1047 is a cluster node that left the primary component: it takes no more queries.
    return m_state == QLatin1String("08S01") || m_state == QLatin1String("08003") ||
           m_state == QLatin1String("08001") || m_native == 2002 || m_native == 2003 || m_native == 2006 ||
           m_native == 2013 || m_native == 2055 || m_native == 5013 || m_native == 5014 || m_native == 1047;
}

bool Error::isOutcomeUnknown() const {
    return isConnectionLost() && m_state != QLatin1String("08003") && m_state != QLatin1String("08001") &&
           m_native != 2002 && m_native != 2003 && m_native != 1047;
}

bool Error::isTimeout() const {
    return m_native == 1969 || m_native == 3024 || m_native == 1205 || m_state == QLatin1String("HYT00") ||
           m_state == QLatin1String("HYT01");
}

bool Error::isUnknownHost() const {
    return m_native == 2005 || m_native == 11001 || m_text.contains(QLatin1String("11001"));
}

bool Error::isDeadlock() const {
    return m_native == 1213 || m_state == QLatin1String("40001");
}

bool Error::isLockWait() const {
    return m_native == 1205;
}

bool Error::isPacketTooLarge() const {
    return m_native == 1153 || m_native == 1301 || m_native == 2020;
}

bool Error::isValueTooLong() const {
    return m_native == 1406 || m_state == QLatin1String("22001");
}

bool Error::isSignInRefused() const {
    // 4150: blocked after max_password_errors failed tries, until an administrator lifts it.
    return m_native == 1045 || m_native == 4150 || m_state == QLatin1String("28000");
}

bool Error::isDriverMissing() const {
    // unixODBC names a driver it has no registration for as a library it cannot open (state 01000).
    return m_state == QLatin1String("IM002") || m_state == QLatin1String("IM003") ||
           (m_state == QLatin1String("01000") &&
            m_text.contains(QLatin1String("[Driver Manager]Can't open lib")));
}

bool Error::isServerUnreachable() const {
    return m_native == 2002 || m_native == 2003;
}

bool Error::isUnknownDatabase() const {
    // 1044: the account may not use a database of that name (the server says no more of one it has not).
    return m_native == 1049 || m_native == 1044;
}

bool Error::isTlsFailure() const {
    return m_native == 2026;
}

bool Error::isDenied() const {
    // 1044 database, 1142 table, 1143 column, 1370 routine; 1369 a view's CHECK OPTION.
    return m_native == 1044 || m_native == 1142 || m_native == 1143 || m_native == 1370 || m_native == 1369;
}

// ---- Recordset ----

namespace {

// The bytes one block of rows may take: small enough to stay in the processor's cache while its rows
// are turned into strings, large enough that a fetch brings many rows of a typical result.
constexpr size_t kBlockBytes = 64 * 1024;
constexpr size_t kMaxBlockRows = 256;
// A column's first buffer: its declared width where that is short, otherwise room for a typical value.
constexpr size_t kLongColumnBytes = 1024;

size_t aligned(size_t n) {
    return (n + alignof(SQLLEN) - 1) & ~(alignof(SQLLEN) - 1);
}

// Sets `into` to the UTF-8 text. The row's strings are set anew for every row: plain ASCII text is widened
// into the string's own storage, which it keeps from row to row unless a caller still holds a copy.
void setText(QString& into, const char* bytes, SQLLEN length) {
    if (length == 0) {
        into = QString(QLatin1String(""));
        return;
    }
    const auto* in = reinterpret_cast<const unsigned char*>(bytes);
    unsigned char seen = 0;
    for (SQLLEN i = 0; i < length; ++i)
        seen |= in[i];
    if (seen & 0x80) {
        into = QString::fromUtf8(bytes, qsizetype(length));
        return;
    }
    into.resize(qsizetype(length));
    char16_t* out = reinterpret_cast<char16_t*>(into.data());
    for (SQLLEN i = 0; i < length; ++i)
        out[i] = in[i];
}

} // namespace

Recordset::Recordset(void* stmt, Cursor cursor, std::shared_ptr<bool> lost)
    : m_stmt(stmt), m_cursor(cursor), m_lost(std::move(lost)) {
    try {
        open();
    } catch (const Error& e) {
        close();
        fail(e);
    } catch (...) {
        close();
        throw;
    }
}

void Recordset::fail(const Error& e) {
    if (m_lost && e.isConnectionLost())
        *m_lost = true;
    throw e;
}

void Recordset::open() {
    SQLHSTMT h = m_stmt;
    SQLSMALLINT cols = 0;
    check(SQLNumResultCols(h, &cols), SQL_HANDLE_STMT, h);
    for (SQLSMALLINT i = 1; i <= cols; ++i) {
        SQLCHAR name[256] = {0};
        SQLSMALLINT nameLen = 0, dataType = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        check(SQLDescribeCol(h, i, name, sizeof name, &nameLen, &dataType, &size, &digits, &nullable),
              SQL_HANDLE_STMT, h);
        m_names << QString::fromUtf8(reinterpret_cast<char*>(name));
        const bool longType =
            dataType == SQL_LONGVARCHAR || dataType == SQL_WLONGVARCHAR || dataType == SQL_LONGVARBINARY;
        // Up to four bytes a character in UTF-8, and the terminator.
        m_width.push_back(longType || size == 0 || size > kLongColumnBytes
                              ? kLongColumnBytes
                              : std::max<size_t>(size * 4 + 1, 64));
    }
    bindBlock();
    SQLLEN count = 0;
    if (SQL_SUCCEEDED(SQLRowCount(h, &count)))
        m_count = count;
    if (m_cursor == Cursor::Static) {
        m_rows.reserve(size_t(std::max<qint64>(m_count, 0)));
        std::vector<QString> row;
        while (fetchRow(row))
            m_rows.push_back(std::move(row));
        m_count = qint64(m_rows.size());
        // The rows are all here: the block is not needed any more.
        std::vector<char>().swap(m_block);
    }
    moveNext();
}

Recordset::~Recordset() {
    close();
}

void Recordset::close() {
    if (m_stmt) {
        SQLFreeHandle(SQL_HANDLE_STMT, m_stmt);
        m_stmt = nullptr;
    }
    m_eof = true;
}

void Recordset::bindBlock() {
    SQLHSTMT h = m_stmt;
    const size_t cols = m_width.size();
    m_offset.resize(cols);
    size_t at = aligned(cols * sizeof(SQLLEN));
    for (size_t c = 0; c < cols; ++c) {
        m_offset[c] = at;
        at += aligned(m_width[c]);
    }
    m_rowBytes = std::max<size_t>(at, 1);
    m_blockRows = std::clamp<size_t>(kBlockBytes / m_rowBytes, 1, kMaxBlockRows);
    m_block.assign(m_rowBytes * m_blockRows, 0);
    check(SQLSetStmtAttr(h, SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQLULEN(m_rowBytes)), 0),
          SQL_HANDLE_STMT, h);
    check(SQLSetStmtAttr(h, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(SQLULEN(m_blockRows)), 0),
          SQL_HANDLE_STMT, h);
    check(SQLSetStmtAttr(h, SQL_ATTR_ROWS_FETCHED_PTR, &m_fetched, 0), SQL_HANDLE_STMT, h);
    auto* indicators = reinterpret_cast<SQLLEN*>(m_block.data());
    for (size_t c = 0; c < cols; ++c)
        check(SQLBindCol(h, SQLUSMALLINT(c + 1), SQL_C_CHAR, m_block.data() + m_offset[c], SQLLEN(m_width[c]),
                         indicators + c),
              SQL_HANDLE_STMT, h);
}

bool Recordset::fetchBlock() {
    SQLHSTMT h = m_stmt;
    m_blockStart += qint64(m_fetched);
    m_fetched = 0;
    m_inBlock = 0;
    const SQLRETURN rc = SQLFetch(h);
    if (rc == SQL_NO_DATA)
        return false;
    check(rc, SQL_HANDLE_STMT, h);
    return m_fetched > 0;
}

void Recordset::fetchBlockAt(qint64 firstRow) {
    SQLHSTMT h = m_stmt;
    m_fetched = 0;
    m_inBlock = 0;
    m_blockStart = firstRow;
    const SQLRETURN rc = SQLFetchScroll(h, SQL_FETCH_ABSOLUTE, SQLLEN(firstRow));
    check(rc, SQL_HANDLE_STMT, h);
    // The row was there a moment ago: not finding it again would lose the rest of the result.
    if (rc == SQL_NO_DATA || m_fetched == 0)
        throw Error("HY000", 0, "The driver could not fetch a row again.");
}

bool Recordset::fetchRow(std::vector<QString>& into) {
    if (!m_stmt)
        return false;
    if (m_inBlock >= m_fetched && !fetchBlock())
        return false;
    const size_t cols = m_width.size();
    const char* row = m_block.data() + m_inBlock * m_rowBytes;
    // A value that did not fit its buffer: the column's buffer grows to hold it (at least doubling, so
    // that a column of ever longer values costs few fetches), and the block is fetched again from here.
    bool grown = false;
    for (size_t c = 0; c < cols; ++c) {
        const SQLLEN length = reinterpret_cast<const SQLLEN*>(row)[c];
        if (length == SQL_NO_TOTAL || length >= SQLLEN(m_width[c])) {
            m_width[c] = std::max(m_width[c] * 2, length == SQL_NO_TOTAL ? 0 : size_t(length) + 1);
            grown = true;
        }
    }
    if (grown) {
        bindBlock();
        fetchBlockAt(m_blockStart + qint64(m_inBlock));
        return fetchRow(into);
    }
    into.resize(cols);
    for (size_t c = 0; c < cols; ++c) {
        const SQLLEN length = reinterpret_cast<const SQLLEN*>(row)[c];
        if (length == SQL_NULL_DATA)
            into[c] = QString();
        else
            setText(into[c], row + m_offset[c], length);
    }
    ++m_inBlock;
    return true;
}

void Recordset::moveNext() {
    if (m_cursor == Cursor::ForwardOnly) {
        try {
            m_eof = !fetchRow(m_row);
        } catch (const Error& e) {
            m_eof = true;
            fail(e);
        }
        return;
    }
    // Each stored row is read once: it is handed over rather than copied.
    if (m_next < m_rows.size()) {
        m_row = std::move(m_rows[m_next++]);
        m_eof = false;
    } else {
        m_eof = true;
    }
}

int Recordset::fieldIndex(const QString& name) const {
    for (int i = 0; i < m_names.size(); ++i)
        if (m_names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

const QString& Recordset::field(int i) const {
    if (m_eof || i < 0 || i >= int(m_row.size()))
        throw Error("HY000", 0, "Either BOF or EOF is True, or the current record has been deleted.");
    return m_row[size_t(i)];
}

const QString& Recordset::field(const QString& name) const {
    const int i = fieldIndex(name);
    if (i < 0)
        throw Error("HY000", 0,
                    "Item cannot be found in the collection corresponding to the requested name.");
    return field(i);
}

// ---- Connection ----

Connection::Connection() = default;

Connection::~Connection() {
    close();
}

Connection& Connection::operator=(Connection&& other) noexcept {
    if (this == &other)
        return *this;
    close();
    m_dbc = std::exchange(other.m_dbc, nullptr);
    m_open = std::exchange(other.m_open, false);
    m_autoCommit = std::exchange(other.m_autoCommit, true);
    m_socket = std::exchange(other.m_socket, -1);
    m_localPort = std::exchange(other.m_localPort, 0);
    // Recordsets of the old session keep their own mark.
    m_lost = std::exchange(other.m_lost, std::make_shared<bool>(false));
    return *this;
}

void Connection::open(const QString& connectionString) {
    close();
    SQLHDBC h = SQL_NULL_HDBC;
    check(SQLAllocHandle(SQL_HANDLE_DBC, environment(), &h), SQL_HANDLE_ENV, environment());
    m_dbc = h;
    const QByteArray cs = connectionString.toUtf8();
    SQLCHAR out[1024];
    SQLSMALLINT outLen = 0;
    SQLRETURN rc = SQLDriverConnect(h, nullptr, reinterpret_cast<SQLCHAR*>(const_cast<char*>(cs.constData())),
                                    SQLSMALLINT(cs.size()), out, sizeof out, &outLen, SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(rc)) {
        Error e = diagnostic(SQL_HANDLE_DBC, h);
        SQLFreeHandle(SQL_HANDLE_DBC, h);
        m_dbc = nullptr;
        throw e;
    }
    m_open = true;
    m_autoCommit = true;
    m_lost = std::make_shared<bool>(false);
    findSocket();
}

bool Connection::isOpen() const {
    if (!m_dbc || !m_open || *m_lost)
        return false;
    if (socketClosed()) {
        *m_lost = true;
        return false;
    }
    return true;
}

void Connection::findSocket() {
    m_socket = -1;
    m_localPort = 0;
    // The server names this session's end of the connection "host:port"; the socket of this process
    // bound to that port and connected is the driver's.
    try {
        auto rs =
            run(QStringLiteral("SELECT HOST FROM information_schema.PROCESSLIST WHERE ID = CONNECTION_ID()"),
                {}, nullptr, Cursor::ForwardOnly);
        if (!rs || rs->eof() || rs->isNull(0))
            return;
        const QString host = rs->field(0);
        const qsizetype colon = host.lastIndexOf(QLatin1Char(':'));
        m_localPort = colon < 0 ? 0 : host.mid(colon + 1).toUShort();
    } catch (const Error&) {
        return;
    }
    if (m_localPort == 0)
        return;
    m_socket = FindConnectedSocket(m_localPort);
}

bool Connection::socketClosed() const {
    if (m_socket < 0)
        return false;
    if (LocalPortOfSocket(m_socket) != m_localPort) {
        m_socket = -1; // no longer ours: fall back to what the statements see
        return false;
    }
    return SocketHasClosed(m_socket);
}

void Connection::close() {
    m_socket = -1;
    if (!m_dbc)
        return;
    if (m_open)
        SQLDisconnect(m_dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, m_dbc);
    m_dbc = nullptr;
    m_open = false;
}

std::unique_ptr<Recordset> Connection::execute(const QString& sql, const QVariantList& params,
                                               qint64* affected, Cursor cursor) {
    for (int attempt = 1;; ++attempt) {
        try {
            return run(sql, params, affected, cursor);
        } catch (const Error& e) {
            if (e.isConnectionLost())
                *m_lost = true;
            if (!e.isDeadlock() || !m_autoCommit || attempt >= kDeadlockTries)
                throw;
            // The writes that won are committed by now or soon; a short, varied pause keeps two losers
            // from meeting again at once.
            thread_local std::minstd_rand jitter{std::random_device{}()};
            std::this_thread::sleep_for(std::chrono::milliseconds(attempt * (5 + int(jitter() % 20))));
        }
    }
}

std::unique_ptr<Recordset> Connection::run(const QString& sql, const QVariantList& params, qint64* affected,
                                           Cursor cursor) {
    if (!m_dbc || !m_open)
        throw Error("08003", 0, "Connection not open");
    SQLHSTMT h = SQL_NULL_HSTMT;
    check(SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &h), SQL_HANDLE_DBC, m_dbc);
    struct Guard {
        SQLHSTMT h;
        ~Guard() {
            if (h)
                SQLFreeHandle(SQL_HANDLE_STMT, h);
        }
    } guard{h};

    // A result is read in blocks, and a block with a value longer than its buffer is fetched again: the
    // cursor must be able to go back (the driver keeps the whole result on the client either way).
    SQLSetStmtAttr(h, SQL_ATTR_CURSOR_TYPE, reinterpret_cast<SQLPOINTER>(SQL_CURSOR_STATIC), 0);
    const QByteArray text = sql.toUtf8();
    SQLRETURN rc;
    std::vector<QByteArray> values;
    std::vector<SQLLEN> indicators;
    if (params.isEmpty()) {
        rc = SQLExecDirect(h, reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.constData())),
                           SQLINTEGER(text.size()));
    } else {
        check(SQLPrepare(h, reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.constData())),
                         SQLINTEGER(text.size())),
              SQL_HANDLE_STMT, h);
        values.reserve(size_t(params.size()));
        indicators.resize(size_t(params.size()));
        for (int i = 0; i < params.size(); ++i) {
            const QVariant& v = params[i];
            values.push_back(v.isNull() ? QByteArray() : v.toString().toUtf8());
            QByteArray& b = values.back();
            indicators[size_t(i)] = v.isNull() ? SQL_NULL_DATA : SQLLEN(b.size());
            const SQLULEN columnSize = SQLULEN(qMax<qsizetype>(b.size(), 1));
            check(SQLBindParameter(h, SQLUSMALLINT(i + 1), SQL_PARAM_INPUT, SQL_C_CHAR,
                                   b.size() > 4000 ? SQL_LONGVARCHAR : SQL_VARCHAR, columnSize, 0, b.data(),
                                   SQLLEN(b.size()), &indicators[size_t(i)]),
                  SQL_HANDLE_STMT, h);
        }
        rc = SQLExecute(h);
    }
    if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA)
        throw diagnostic(SQL_HANDLE_STMT, h);

    SQLLEN count = 0;
    if (!SQL_SUCCEEDED(SQLRowCount(h, &count)))
        count = 0;
    if (affected)
        *affected = count;
    SQLSMALLINT cols = 0;
    SQLNumResultCols(h, &cols);
    if (cols <= 0)
        return nullptr;
    guard.h = nullptr;
    auto rs = std::unique_ptr<Recordset>(new Recordset(h, cursor, m_lost));
    if (affected && cursor == Cursor::Static)
        *affected = rs->recordCount();
    return rs;
}

void Connection::setAutoCommit(bool on) {
    if (!m_dbc || !m_open)
        throw Error("08003", 0, "Connection not open");
    check(SQLSetConnectAttr(m_dbc, SQL_ATTR_AUTOCOMMIT,
                            reinterpret_cast<SQLPOINTER>(on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF), 0),
          SQL_HANDLE_DBC, m_dbc);
    m_autoCommit = on;
}

void Connection::commit() {
    if (!m_dbc || !m_open)
        throw Error("08003", 0, "Connection not open");
    check(SQLEndTran(SQL_HANDLE_DBC, m_dbc, SQL_COMMIT), SQL_HANDLE_DBC, m_dbc);
}

void Connection::rollback() {
    if (m_dbc && m_open)
        SQLEndTran(SQL_HANDLE_DBC, m_dbc, SQL_ROLLBACK);
}

Transaction::Transaction(Connection& conn) : m_conn(conn) {
    m_conn.setAutoCommit(false);
}

Transaction::~Transaction() {
    if (!m_done) {
        m_conn.rollback();
        try {
            m_conn.setAutoCommit(true);
        } catch (const Error&) {
            // The connection is gone; the next statement reports it.
        }
    }
}

void Transaction::commit() {
    m_conn.commit();
    m_done = true;
    m_conn.setAutoCommit(true);
}

qint64 Connection::exec(const QString& sql, const QVariantList& params) {
    qint64 n = 0;
    execute(sql, params, &n);
    return n;
}

QString ValueMarkers(qsizetype count) {
    QString marks;
    marks.reserve(count * 2);
    for (qsizetype i = 0; i < count; ++i)
        marks += i ? QLatin1String(",?") : QLatin1String("?");
    return marks;
}

QString FoldedArabicSql(const QString& column) {
    // Built from FoldArabicChar itself, so that the server and the program fold alike.
    QString sql = column;
    for (char16_t c = 0x0600; c <= 0x06FF; ++c) {
        const char16_t folded = FoldArabicChar(c);
        if (folded == c)
            continue;
        sql = QStringLiteral("REPLACE(") + sql + QStringLiteral(", '") + QChar(c) + QStringLiteral("', '") +
              (folded ? QString(QChar(folded)) : QString()) + QStringLiteral("')");
    }
    return sql;
}

QString LooseArabicSql(const QString& column) {
    QString sql = FoldedArabicSql(column);
    for (const char16_t vowel : {char16_t(0x0627), char16_t(0x0648), char16_t(0x064A)})
        sql = QStringLiteral("REPLACE(") + sql + QStringLiteral(", '") + QChar(vowel) +
              QStringLiteral("', '')");
    return sql;
}

QString FoldedContainsSql(const QString& column) {
    return QStringLiteral("(LENGTH(") + column + QStringLiteral(") <> CHAR_LENGTH(") + column +
           QStringLiteral(") AND ") + column + QStringLiteral(" LIKE ? AND ") + FoldedArabicSql(column) +
           QStringLiteral(" LIKE ?)");
}

QVariantList FoldedContainsValues(const QString& folded) {
    return {FoldedLikeFilter(folded), LikeContains(folded)};
}

QString ContainsSql(const QString& column, const QString& part, QVariantList& params) {
    QString sql = QStringLiteral("(") + column + QStringLiteral(" like ?");
    params << LikeContains(part);
    // A part of ASCII alone folds to itself, in the letter case the collation ignores. The plain comparison
    // comes first, so that the rows it finds are not folded at all.
    auto beyondAscii = [](const QString& text) {
        return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() > 0x7F; });
    };
    if (beyondAscii(part)) {
        const QString folded = FoldArabic(part);
        // A tatweel or a mark typed into a Latin name leaves a text that only ASCII rows can hold.
        if (beyondAscii(folded)) {
            sql += QStringLiteral(" OR ") + FoldedContainsSql(column);
            params << FoldedContainsValues(folded);
        } else {
            sql += QStringLiteral(" OR ") + column + QStringLiteral(" like ?");
            params << LikeContains(folded);
        }
    }
    return sql + QStringLiteral(")");
}

} // namespace darvel::db
