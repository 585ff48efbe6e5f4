/*
 * Holds the program's one database connection and the helpers that use it. Conn makes the
 * connection on first use; ConnectDatabase replaces it with one built from the settings, keeps the
 * string in ConnString, and opens it. LookupField and UpdateField catch any db::Error and answer
 * with fixed texts. The text helpers trim only spaces, and the number helpers read a text's
 * leading number and print numbers without exponent.
 */
#include "core/queries.h"

#include "core/clock.h"
#include "core/settings.h"

#include <QCoreApplication>
#include <cmath>
#include <memory>

namespace darvel {

// Set on every ConnectDatabase call before the open is tried, so it holds the string even when
// opening fails.
QString ConnString;

namespace {
std::unique_ptr<db::Connection>& shared() {
    static std::unique_ptr<db::Connection> conn;
    return conn;
}

// Values in a connection string that hold separators are wrapped in braces.
QString connValue(const QString& v) {
    // A password a;b becomes {a;b}, and a}b becomes {a}}b}; a value with none of these characters
    // and no outer blank is used as is.
    if (v.contains(QLatin1Char(';')) || v.contains(QLatin1Char('{')) || v.contains(QLatin1Char('}')) ||
        v.contains(QLatin1Char('=')) || v.startsWith(QLatin1Char(' ')) || v.endsWith(QLatin1Char(' '))) {
        QString e = v;
        e.replace(QLatin1String("}"), QLatin1String("}}"));
        return QLatin1Char('{') + e + QLatin1Char('}');
    }
    return v;
}
} // namespace

void ProcessEvents() {
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

db::Connection& Conn() {
    // Creates an unopened connection when none exists, so the reference is never null.
    if (!shared())
        shared() = std::make_unique<db::Connection>();
    return *shared();
}

bool HasConnection() {
    return shared() != nullptr;
}

QString BuildConnectionString() {
    const Settings& s = appSettings();
    // The driver ignores the ODBC timeout attributes; its own keys bound connecting and writing to 5
    // seconds. The server ends a statement after 5 seconds and the connection stays usable; the read
    // timeout, a little longer so that the server's answer wins, only catches a stalled server (it
    // drops the connection).
    return QStringLiteral("Driver={MySQL ODBC 3.51 Driver};") + QStringLiteral("PORT=") +
           QString::number(s.port) + QStringLiteral(";") + QStringLiteral("SERVER=") + connValue(s.host) +
           QStringLiteral(";") + QStringLiteral("DATABASE=") + connValue(s.database) + QStringLiteral(";") +
           QStringLiteral("UID=") + connValue(s.user) + QStringLiteral(";") + QStringLiteral("PWD=") +
           connValue(s.password) + QStringLiteral(";") + QStringLiteral("OPTION=3;") +
           QStringLiteral("STMT=;") + QStringLiteral("CONN_TIMEOUT=5;READ_TIMEOUT=10;WRITE_TIMEOUT=5;") +
           QStringLiteral("INITSTMT={SET SESSION max_statement_time=5};CHARSET=utf8mb4;");
}

QString ConnectDatabase() {
    ProcessEvents();
    // The old connection is replaced before the new one is opened, so after a failure the shared
    // connection exists but is not open.
    shared() = std::make_unique<db::Connection>();
    ConnString = BuildConnectionString();
    try {
        // A failure with native code 2005 or 11001, or with 11001 anywhere in the driver's text,
        // gives kServerNotFound; any other failure returns the driver's text.
        shared()->open(ConnString);
    } catch (const db::Error& e) {
        // 2005 is the driver's "unknown server host"; 11001 is the same case on Windows.
        if (e.nativeCode() == 2005 || e.nativeCode() == 11001 || e.text().contains(QLatin1String("11001")))
            return kServerNotFound;
        return e.text();
    }
    ProcessEvents();
    return QString();
}

bool IsConnected() {
    return shared() && shared()->isOpen();
}

void CloseConnection() {
    if (shared())
        shared()->close();
}

QString TrimText(const QString& value) {
    // Only the space character is trimmed; tabs and line breaks stay. "  a b " gives "a b", and
    // "\ta " gives "\ta".
    qsizetype b = 0, e = value.size();
    while (b < e && value.at(b) == QLatin1Char(' '))
        ++b;
    while (e > b && value.at(e - 1) == QLatin1Char(' '))
        --e;
    return value.isNull() ? QString(QLatin1String("")) : value.mid(b, e - b);
}

QString TrimText(const QVariant& value) {
    if (value.isNull() || !value.isValid())
        return QString(QLatin1String(""));
    return TrimText(value.toString());
}

QString NeutraliseQuotes(const QString& value) {
    QString s = TrimText(value);
    s.replace(QLatin1Char('\''), QLatin1Char(' '));
    return s;
}

QString CleanCsvField(const QString& value) {
    QString s = TrimText(value);
    s.replace(QLatin1Char(','), QLatin1Char(';'));
    s = TrimText(s);
    // Only CR LF pairs are replaced: " a,b\r\nc " becomes "a;b|||c", while a lone LF stays.
    s.replace(QLatin1String("\r\n"), QLatin1String("|||"));
    return s;
}

std::unique_ptr<db::Recordset> SelectByKey(db::Connection& conn, const QString& table,
                                           const QString& keyColumn, const QVariant& keyValue,
                                           qint64* affected) {
    // Table and column names go into the statement text as given; only the key value is bound.
    return conn.execute(QStringLiteral("select * from ") + table + QStringLiteral(" where  ") + keyColumn +
                            QStringLiteral("   =  ? "),
                        {keyValue}, affected);
}

QString LookupField(const QString& table, const QString& keyColumn, const QVariant& keyValue,
                    const QString& resultColumn) {
    ProcessEvents();
    // Any db::Error, whatever its cause, is answered with kConnectionLost. A row is read only when
    // the driver reported a count above zero.
    try {
        qint64 affected = 0;
        auto rs = SelectByKey(Conn(), table, keyColumn, keyValue, &affected);
        QString result = QString(QLatin1String(""));
        if (affected > 0 && rs && !rs->eof())
            result = TrimText(rs->field(resultColumn));
        return result;
    } catch (const db::Error&) {
        return kConnectionLost;
    }
}

QString UpdateField(const QString& table, const QString& column, const QVariant& newValue,
                    const QString& keyColumn, const QVariant& keyValue) {
    try {
        const qint64 n = Conn().exec(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + column +
                                         QStringLiteral(" = ? ") + QStringLiteral(" WHERE ") + keyColumn +
                                         QStringLiteral(" = ? "),
                                     {newValue, keyValue});
        // n is the row count exec reports, and 0 gives kUpdateNoRow; any db::Error, whatever its
        // cause, gives kConnectionLost.
        return n > 0 ? kUpdateDone : kUpdateNoRow;
    } catch (const db::Error&) {
        return kConnectionLost;
    }
}

double TodayNumber() {
    // The date is formatted as eight digits, year then month then day, and read back as a number,
    // so later days give larger numbers.
    return currentDateTime().date().toString(QStringLiteral("yyyyMMdd")).toDouble();
}

// Spaces and tabs are skipped after the sign and between digits too, so " - 1 2.5x" gives -12.5. A
// second point ends the number ("1.2.3" gives 1.2), ".5" gives 0.5, and a sign with no digit gives
// 0.
double LeadingNumber(const QString& text) {
    QString digits;
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto skipBlanks = [&] {
        while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
            ++i;
    };
    skipBlanks();
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        digits += text[i++];
    bool seenDigit = false, seenPoint = false;
    for (;; ++i) {
        skipBlanks();
        if (i >= n)
            break;
        const QChar c = text[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits += c;
            seenDigit = true;
        } else if (c == QLatin1Char('.') && !seenPoint) {
            digits += c;
            seenPoint = true;
        } else {
            break;
        }
    }
    if (!seenDigit)
        return 0;
    // An exponent counts only when digits follow it.
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        // Exponent digits must be ASCII: "2e5" gives 200000, while "2e" and "2e+" give 2. An
        // overflow such as "1e999" gives 0.
        qsizetype j = i + 1;
        QString exp = QStringLiteral("e");
        if (j < n && (text[j] == QLatin1Char('-') || text[j] == QLatin1Char('+')))
            exp += text[j++];
        bool expDigit = false;
        while (j < n && text[j].isDigit() && text[j].unicode() < 128) {
            exp += text[j++];
            expDigit = true;
        }
        if (expDigit)
            digits += exp;
    }
    bool ok = false;
    const double v = digits.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

QString NumberText(double value) {
    // Whole numbers below 1e15 in size print with no decimals. Others get six decimals, then
    // trailing zeros and a bare point are cut: 12.5 gives "12.5", and 1e-7 gives "0".
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(value, 'f', 0);
    QString s = QString::number(value, 'f', 6);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s;
}

} // namespace darvel
