#include "core/connection.h"

#include "core/events.h"
#include "core/settings.h"
#include "core/text.h"

#include <memory>

namespace darvel {

QString ConnString;

namespace {
std::unique_ptr<db::Connection>& shared() {
    static std::unique_ptr<db::Connection> conn;
    return conn;
}

// Values in a connection string that hold separators are wrapped in braces.
QString connValue(const QString& v) {
    if (v.contains(QLatin1Char(';')) || v.contains(QLatin1Char('{')) || v.contains(QLatin1Char('}')) ||
        v.contains(QLatin1Char('=')) || v.startsWith(QLatin1Char(' ')) || v.endsWith(QLatin1Char(' '))) {
        QString e = v;
        e.replace(QLatin1String("}"), QLatin1String("}}"));
        return QLatin1Char('{') + e + QLatin1Char('}');
    }
    return v;
}
} // namespace

db::Connection& Conn() {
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
    shared() = std::make_unique<db::Connection>();
    ConnString = BuildConnectionString();
    try {
        shared()->open(ConnString);
    } catch (const db::Error& e) {
        if (e.isUnknownHost())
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

std::unique_ptr<db::Recordset> SelectByKey(db::Connection& conn, const QString& table,
                                           const QString& keyColumn, const QVariant& keyValue,
                                           qint64* affected) {
    return conn.execute(QStringLiteral("select * from ") + table + QStringLiteral(" where  ") + keyColumn +
                            QStringLiteral("   =  ? "),
                        {keyValue}, affected);
}

QString LookupField(const QString& table, const QString& keyColumn, const QVariant& keyValue,
                    const QString& resultColumn) {
    ProcessEvents();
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

QString UpdateFieldOn(db::Connection& conn, const QString& table, const QString& column,
                      const QVariant& newValue, const QString& keyColumn, const QVariant& keyValue) {
    const qint64 n = conn.exec(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + column +
                                   QStringLiteral(" = ? ") + QStringLiteral(" WHERE ") + keyColumn +
                                   QStringLiteral(" = ? "),
                               {newValue, keyValue});
    return n > 0 ? kUpdateDone : kUpdateNoRow;
}

QString UpdateField(const QString& table, const QString& column, const QVariant& newValue,
                    const QString& keyColumn, const QVariant& keyValue) {
    try {
        return UpdateFieldOn(Conn(), table, column, newValue, keyColumn, keyValue);
    } catch (const db::Error&) {
        return kConnectionLost;
    }
}

} // namespace darvel
