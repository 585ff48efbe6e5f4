#include "core/connection.h"

#include "core/events.h"
#include "core/failure_text.h"
#include "core/secret_text.h"
#include "core/settings.h"

#include <QElapsedTimer>
#include <memory>
#include <optional>

namespace darvel {

namespace {
std::unique_ptr<db::Connection>& shared() {
    static std::unique_ptr<db::Connection> conn;
    return conn;
}

// The shared connection was opened by ConnectDatabase and not closed on purpose since: when it is found
// lost, it is opened again.
bool& wanted() {
    static bool on = false;
    return on;
}

std::function<bool(db::Connection&)>& accountCheck() {
    static std::function<bool(db::Connection&)> check;
    return check;
}

// When the last attempt to reopen the lost connection failed; none since the last success.
std::optional<QElapsedTimer>& lastFailedReopen() {
    static std::optional<QElapsedTimer> when;
    return when;
}
constexpr qint64 kReopenPauseMs = 1000;

// With member accounts: the signed-in member's server account, which connections opened again use; none
// before sign-in (the gate account then).
struct ServerAccount {
    QString user;
    QString password;
};
std::optional<ServerAccount>& memberAccount() {
    static std::optional<ServerAccount> account;
    return account;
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
    ReopenLostConnection(*shared());
    return *shared();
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

namespace {
QString connectionString(const Settings& s, const ServerAddress& server, const QString& user,
                         const QString& password) {
    // The driver ignores the ODBC timeout attributes; its own keys bound connecting, reading and
    // writing to 5 seconds (a read timeout drops the connection).
    QString cs = QStringLiteral("Driver={MySQL ODBC 3.51 Driver};") + QStringLiteral("PORT=") +
                 QString::number(server.port) + QStringLiteral(";") + QStringLiteral("SERVER=") +
                 connValue(server.host) + QStringLiteral(";") + QStringLiteral("DATABASE=") +
                 connValue(ConnectedDatabase(s)) + QStringLiteral(";") + QStringLiteral("UID=") +
                 connValue(user) + QStringLiteral(";") + QStringLiteral("PWD=") + connValue(password) +
                 QStringLiteral(";") + QStringLiteral("OPTION=3;") + QStringLiteral("STMT=;") +
                 QStringLiteral("CONN_TIMEOUT=5;READ_TIMEOUT=5;WRITE_TIMEOUT=5;") +
                 QStringLiteral("CHARSET=utf8mb4;");
    // TLS or nothing, to the server whose certificate (name included) the CA vouches for.
    if (!s.caFile.isEmpty())
        cs += QStringLiteral("FORCETLS=1;SSLVERIFY=1;SSLCA=") + connValue(s.caFile) + QStringLiteral(";");
    return cs;
}
} // namespace

QString BuildConnectionString(const ServerAddress& server) {
    const Settings& s = appSettings();
    if (!s.memberAccounts)
        return connectionString(s, server, s.user, s.password);
    // Member accounts never use the shared account: the signed-in member's, else the gate's.
    if (memberAccount())
        return connectionString(s, server, memberAccount()->user, memberAccount()->password);
    return connectionString(s, server, s.gateUser, s.gatePassword);
}

QString MemberAccountName(const QString& number) {
    return QStringLiteral("m") + number;
}

std::unique_ptr<db::Connection> OpenMemberConnection(const QString& number, const QString& password) {
    std::unique_ptr<db::Error> last;
    for (const ServerAddress& server : ServerList(appSettings())) {
        auto conn = std::make_unique<db::Connection>();
        try {
            conn->open(connectionString(appSettings(), server, MemberAccountName(number), password));
            if (!ReadyForQueries(*conn))
                continue;
            ApplySessionLimits(*conn);
            return conn;
        } catch (const db::Error& e) {
            // Every node holds the same accounts: a refusal is the answer of them all.
            if (e.isSignInRefused())
                return nullptr;
            last = std::make_unique<db::Error>(e);
        }
    }
    if (last)
        throw *last;
    throw db::Error(QStringLiteral("08001"), 0, kServerNotReady);
}

void SetMemberAccount(const QString& number, const QString& password) {
    memberAccount() = ServerAccount{MemberAccountName(number), password};
}

void ForgetMemberAccount() {
    if (memberAccount()) {
        WipeText(memberAccount()->password);
        memberAccount().reset();
    }
}

QString BuildConnectionString() {
    const QList<ServerAddress> servers = ServerList(appSettings());
    return BuildConnectionString(servers.isEmpty() ? ServerAddress{appSettings().host, appSettings().port}
                                                   : servers.first());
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
    // drop the connection. On a cluster node, reads wait until the node has applied what the cluster
    // committed before them, so a pharmacy that signs in again on another node sees its own posts.
    for (const char* setting : {"SET SESSION innodb_lock_wait_timeout=4", "SET SESSION wsrep_sync_wait=1"}) {
        try {
            conn.exec(QLatin1String(setting));
        } catch (const db::Error& e) {
            if (e.isConnectionLost())
                throw;
        }
    }
}

bool ReadyForQueries(db::Connection& conn) {
    // A plain server (or one whose cluster replication is off) is always ready; a cluster node is
    // ready when it is a synced member of the primary component.
    auto on = conn.execute(QStringLiteral("SHOW VARIABLES LIKE 'wsrep_on'"));
    if (!on || on->eof() || on->field(1) != QLatin1String("ON"))
        return true;
    on.reset();
    auto rs = conn.execute(
        QStringLiteral("SHOW STATUS WHERE Variable_name IN ('wsrep_ready', 'wsrep_local_state_comment')"));
    QString ready, state;
    for (; rs && !rs->eof(); rs->moveNext()) {
        if (rs->field(0) == QLatin1String("wsrep_ready"))
            ready = rs->field(1);
        else if (rs->field(0) == QLatin1String("wsrep_local_state_comment"))
            state = rs->field(1);
    }
    return ready == QLatin1String("ON") && state == QLatin1String("Synced");
}

namespace {
ConnectProblem& lastProblem() {
    static ConnectProblem problem = ConnectProblem::None;
    return problem;
}

// A new connection to the first configured server that answers and is ready to take queries, with the
// session limits applied; `failure` receives the text for the user when there is none.
std::unique_ptr<db::Connection> openFirstReadyServer(QString& failure) {
    // The servers are tried in their order. A dead one costs at most the connection timeout.
    for (const ServerAddress& server : ServerList(appSettings())) {
        auto conn = std::make_unique<db::Connection>();
        try {
            conn->open(BuildConnectionString(server));
            if (!ReadyForQueries(*conn)) {
                failure = kServerNotReady;
                continue;
            }
            ApplySessionLimits(*conn);
        } catch (const db::Error& e) {
            failure = ConnectFailureText(e);
            // What the settings name wrongly can be mended in the settings window.
            lastProblem() =
                e.isUnknownHost() || e.isSignInRefused() || e.isUnknownDatabase() || e.isTlsFailure()
                    ? ConnectProblem::Settings
                    : ConnectProblem::Server;
            continue;
        }
        return conn;
    }
    return nullptr;
}
} // namespace

ConnectProblem LastConnectProblem() {
    return lastProblem();
}

QString TestConnection(const Settings& s) {
    const QString problem = SettingsProblem(s);
    if (!problem.isEmpty())
        return problem;
    QString failure;
    for (const ServerAddress& server : ServerList(s)) {
        db::Connection conn;
        try {
            conn.open(s.memberAccounts ? connectionString(s, server, s.gateUser, s.gatePassword)
                                       : connectionString(s, server, s.user, s.password));
            return QString();
        } catch (const db::Error& e) {
            failure = ConnectFailureText(e);
        }
    }
    return failure;
}

QString ConnectDatabase() {
    ProcessEvents();
    // A new start is the gate account's until a member signs in (or the account check signs in again).
    ForgetMemberAccount();
    shared() = std::make_unique<db::Connection>();
    wanted() = false;
    lastFailedReopen().reset();
    lastProblem() = ConnectProblem::Settings;
    const SettingsFileState file = settingsFileState();
    if (file == SettingsFileState::Missing || file == SettingsFileState::Unreadable)
        return SettingsFailureText(file, QString());
    const QString problem = SettingsProblem(appSettings());
    if (!problem.isEmpty())
        return problem;
    if (file == SettingsFileState::Incomplete)
        return SettingsFailureText(file, QString());
    lastProblem() = ConnectProblem::Server;
    QString failure;
    auto conn = openFirstReadyServer(failure);
    if (!conn)
        return failure;
    lastProblem() = ConnectProblem::None;
    // A session that outlived a failed connect goes on only for the account as it was signed in (a
    // failed check has ended the session, and the new connection serves the next sign-in).
    try {
        if (accountCheck())
            accountCheck()(*conn);
    } catch (const db::Error& e) {
        // Told in the program's words: the driver's own text is English and names the server.
        return FailureText(e);
    }
    shared() = std::move(conn);
    wanted() = true;
    ProcessEvents();
    return QString();
}

bool ReopenLostConnection(db::Connection& conn) {
    if (&conn != shared().get() || !wanted() || conn.inTransaction() || conn.isOpen())
        return false;
    if (lastFailedReopen() && !lastFailedReopen()->hasExpired(kReopenPauseMs))
        return false;
    QString failure;
    auto fresh = openFirstReadyServer(failure);
    try {
        if (fresh && accountCheck() && !accountCheck()(*fresh)) {
            // The account was withdrawn or changed meanwhile: this session ends here.
            wanted() = false;
            return false;
        }
    } catch (const db::Error&) {
        fresh.reset();
    }
    if (!fresh) {
        lastFailedReopen().emplace();
        lastFailedReopen()->start();
        return false;
    }
    lastFailedReopen().reset();
    conn = std::move(*fresh);
    return true;
}

void SetAccountCheck(std::function<bool(db::Connection&)> check) {
    accountCheck() = std::move(check);
}

bool AccountStillHolds(db::Connection& conn) {
    // A connection found lost is checked where it is opened again.
    if (&conn != shared().get() || !accountCheck() || !conn.isOpen())
        return true;
    try {
        if (accountCheck()(conn))
            return true;
    } catch (const db::Error& e) {
        if (!e.isConnectionLost())
            throw;
        // Lost under the check: opened again, the check runs there. A reopen the check refused leaves
        // nothing to write on; one that failed for the server's absence leaves the write to find that.
        return ReopenLostConnection(conn) || wanted();
    }
    CloseConnection();
    return false;
}

bool IsConnected() {
    return shared() && (shared()->isOpen() || ReopenLostConnection(*shared()));
}

void CloseConnection() {
    wanted() = false;
    ForgetMemberAccount();
    if (shared())
        shared()->close();
}

} // namespace darvel
