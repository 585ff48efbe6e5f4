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

QStringList& StatementLimitSettings() {
    // MariaDB ends a statement after max_statement_time seconds and keeps the connection; MySQL has
    // max_execution_time (milliseconds, SELECT only). The limit stays under the driver's 5-second read
    // timeout so that the server's answer arrives first; the read timeout then only catches a server
    // that stopped answering altogether.
    static QStringList settings = {QStringLiteral("SET SESSION max_statement_time=4.5"),
                                   QStringLiteral("SET SESSION max_execution_time=4500")};
    return settings;
}

QString BuildConnectionString() {
    const Settings& s = appSettings();
    // The driver ignores the ODBC timeout attributes; its own keys bound connecting, reading and
    // writing to 5 seconds (a read timeout drops the connection).
    return QStringLiteral("Driver={MySQL ODBC 3.51 Driver};") + QStringLiteral("PORT=") +
           QString::number(s.port) + QStringLiteral(";") + QStringLiteral("SERVER=") + connValue(s.host) +
           QStringLiteral(";") + QStringLiteral("DATABASE=") + connValue(s.database) + QStringLiteral(";") +
           QStringLiteral("UID=") + connValue(s.user) + QStringLiteral(";") + QStringLiteral("PWD=") +
           connValue(s.password) + QStringLiteral(";") + QStringLiteral("OPTION=3;") +
           QStringLiteral("STMT=;") + QStringLiteral("CONN_TIMEOUT=5;READ_TIMEOUT=5;WRITE_TIMEOUT=5;") +
           QStringLiteral("CHARSET=utf8mb4;");
}

void ApplySessionLimits(db::Connection& conn) {
    // A server that knows none of the statement limits is used without one: the read timeout still
    // bounds every statement.
    for (const QString& setting : StatementLimitSettings()) {
        try {
            conn.exec(setting);
            break;
        } catch (const db::Error& e) {
            if (e.isConnectionLost())
                throw;
        }
    }
    // A row lock held elsewhere ends the wait with an error of its own before the read timeout would
    // drop the connection.
    try {
        conn.exec(QStringLiteral("SET SESSION innodb_lock_wait_timeout=4"));
    } catch (const db::Error& e) {
        if (e.isConnectionLost())
            throw;
    }
}

QString ConnectDatabase() {
    ProcessEvents();
    shared() = std::make_unique<db::Connection>();
    const QString problem = SettingsProblem(appSettings());
    if (!problem.isEmpty())
        return problem;
    ConnString = BuildConnectionString();
    try {
        shared()->open(ConnString);
        ApplySessionLimits(*shared());
    } catch (const db::Error& e) {
        shared()->close();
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
