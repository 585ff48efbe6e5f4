#pragma once
// The one shared database connection every window works on.

#include "core/db.h"
#include "core/settings.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

namespace darvel {

// Texts of the connection and of a one-row update.
inline const QString kServerNotFound = QStringLiteral("لا يمكن الاتصال بالسيرفر");
inline const QString kConnectionLost = QStringLiteral("تم قطع الاتصال بالسرفر يمكنك متابعة مرة اخري");
inline const QString kUpdateDone = QStringLiteral("تمت العملية بنجاح");
// A cluster node that answers but is not a synced member yet.
inline const QString kServerNotReady = QStringLiteral("السيرفر غير جاهز الان، اعد المحاولة بعد قليل");
inline const QString kUpdateNoRow = QStringLiteral("لا يمكن اتمام طلبك ربما  لخطأ في تكوين المدخل");

// The one shared connection. Exists from the first ConnectDatabase on; one that was lost is opened
// again first (ReopenLostConnection), so that the next action after the server came back runs.
db::Connection& Conn();

// Opens a fresh shared connection with the configured settings, to the first of the configured servers
// that answers and is ready for queries. Returns "" on success, otherwise the text to show the user (a
// setting that is not valid is named; with several servers, the last failure).
QString ConnectDatabase();
// What kept the last ConnectDatabase from connecting: nothing, the settings (no file, an unreadable or
// incomplete one, a value not valid: the settings window can mend them), or the server and the way to it.
enum class ConnectProblem { None, Settings, Server };
ConnectProblem LastConnectProblem();
// Opens and closes a connection with `s` (with member accounts as the gate account) to the first of its
// servers that answers: "" when one did, otherwise the text to show the user.
QString TestConnection(const Settings& s);
// The connection string for one server, and for the first server of the current settings.
QString BuildConnectionString(const ServerAddress& server);
QString BuildConnectionString();
// With member accounts: the server account of member `number` ("m" and the number).
QString MemberAccountName(const QString& number);
// A new connection as member `number` with `password` (over TLS, to the first configured server that is
// ready, with the session limits); null when the server refuses the account (a wrong password, no such
// account, blocked after too many failed tries). Throws db::Error when no server answers.
std::unique_ptr<db::Connection> OpenMemberConnection(const QString& number, const QString& password);
// The member account the shared connection is opened again with after it was lost; ConnectDatabase and
// CloseConnection forget it (the gate account is used until the next sign-in).
void SetMemberAccount(const QString& number, const QString& password);
void ForgetMemberAccount();
// False for a cluster node that is not a synced member of the cluster; true for a plain server.
bool ReadyForQueries(db::Connection& conn);
// The session statements that bound a statement's time on the server, tried in order after connecting
// until one is accepted (MariaDB's, then MySQL's). Tests replace the list.
QStringList& StatementLimitSettings();
// Runs the first statement limit the server accepts, and bounds row lock waits. Throws db::Error only
// when the connection is lost.
void ApplySessionLimits(db::Connection& conn);
// True while the shared connection is open. A connection that was lost (the server restarted, a node
// went away) is opened again first, as ReopenLostConnection does.
bool IsConnected();
// Closes the shared connection (sign-out, outdated version); it is not opened again until the next
// ConnectDatabase.
void CloseConnection();

// When `conn` is the shared connection, was opened by ConnectDatabase, has not been closed on purpose and
// is found lost, opens it again in place (the first configured server that is ready, with the session
// limits) and checks the signed-in account there (SetAccountCheck). One attempt: after a failed one,
// the next waits a second, so that one action of the user costs one try (at most the connection timeout
// per server). False when nothing was reopened; the connection then stays as it was. A connection in the
// middle of a transaction is not reopened: the transaction's statements are gone with it.
bool ReopenLostConnection(db::Connection& conn);
// What a connection must pass before it is used for the signed-in account: the account is still there
// as it was signed in. A connection opened again (ReopenLostConnection) or anew (ConnectDatabase) runs
// it, and so does a write for the account (AccountStillHolds). False from a reopen closes the connection
// for good (until the next ConnectDatabase), and a db::Error counts as a failed reopen; false from
// ConnectDatabase leaves the new connection open for the next sign-in. An empty function checks nothing.
void SetAccountCheck(std::function<bool(db::Connection&)> check);
// Runs the account check on `conn` as it is, when it is the shared connection, before a write that acts
// for the signed-in account (or an action that needs its authority): while the connection stays up,
// that write is where an account withdrawn or changed elsewhere is found out. False when the check says
// no: the connection is then closed until the next ConnectDatabase, and nothing may be written. Throws
// db::Error.
bool AccountStillHolds(db::Connection& conn);

} // namespace darvel
