// The member-accounts mode on a private server started in it: a member signed in with their own server
// account, through the program's ODBC layer and through the mariadb command-line client, is refused
// every action against other members and changes nothing; the program's main paths work in the mode,
// each by the role that may; the line is encrypted.

#include "accounts/account_store.h"
#include "accounts/password.h"
#include "accounts/sign_in_window.h"
#include "admin/admin_store.h"
#include "admin/control_panel_window.h"
#include "admin/export_store.h"
#include "board/board_store.h"
#include "core/comment_thread.h"
#include "core/connection.h"
#include "core/flags_store.h"
#include "core/settings.h"
#include "jobs/jobs_store.h"
#include "news/news_store.h"
#include "orders/orders_store.h"
#include "support/fixtures.h"
#include "widgets/image_button.h"
#include "widgets/result_grid.h"

#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <pwd.h>
#include <unistd.h>

using namespace darvel;

namespace {

const QString kNour = QStringLiteral("صيدلية النور للأدوية");
const QString kAmal = QStringLiteral("صيدلية الأمل بكفر الشيخ");

// The mode on a private cluster (DARVEL_MEMBER_CLUSTER_DIR, its node 1 for the administrator's socket and
// the command-line client), or on a private server (DARVEL_MEMBER_DB_DIR).
QString clusterDir() {
    // The variable is read again on each call. An empty value means the single-server layout, and
    // every path and port helper below branches on that.
    return qEnvironmentVariable("DARVEL_MEMBER_CLUSTER_DIR");
}

// With a cluster, node 1's directory serves where the server directory would. Its socket, port and
// pid file are the ones that asRoot, the command-line client and the failover test use.
QString memberDir() {
    return clusterDir().isEmpty() ? qEnvironmentVariable("DARVEL_MEMBER_DB_DIR")
                                  : clusterDir() + QStringLiteral("/node1");
}

// For a cluster the CA file is taken from the cluster root, not from node 1's directory. For a
// single server it comes from the server directory. Either way it is the file the command-line
// client verifies against and that init puts in the settings.
QString caFile() {
    return (clusterDir().isEmpty() ? memberDir() : clusterDir()) + QStringLiteral("/tls/ca.pem");
}

// The host setting: the server, or every node of the cluster.
QString hostSetting() {
    // The hosts file is read only for a cluster, and its whole trimmed content becomes the host
    // setting. For a single server, or when the file cannot be opened, the loopback address is
    // used.
    QFile f(clusterDir() + QStringLiteral("/hosts"));
    if (clusterDir().isEmpty() || !f.open(QIODevice::ReadOnly))
        return QStringLiteral("127.0.0.1");
    return QString::fromLatin1(f.readAll()).trimmed();
}

// The port of the server, or of the cluster's node 1.
int memberPort() {
    // For a cluster the port is the first host entry's. For example, "hostA:3307,hostB:3308" gives
    // "hostA:3307" as comma section 0, and the part after the colon gives 3307. An entry without a
    // colon converts to 0.
    if (!clusterDir().isEmpty())
        return hostSetting().section(QLatin1Char(','), 0, 0).section(QLatin1Char(':'), 1).toInt();
    // A port file that cannot be opened yields 0, and initTestCase takes a port of 0 or less to
    // mean the server did not start.
    QFile f(memberDir() + QStringLiteral("/port"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return QString::fromLatin1(f.readAll()).trimmed().toInt();
}

// Runs the mariadb client and returns only its standard output, decoded as UTF-8. Standard error
// is never read, so a refused statement shows up as missing or empty output. The client gets at
// most 30 seconds. When exitCode is given, it receives the client's exit code.
QString mariadbOutput(const QStringList& args, const QString& password, int* exitCode = nullptr) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A null password leaves MYSQL_PWD out of the client's environment, which is how asRoot runs.
    // An empty but non-null password would still be inserted.
    if (!password.isNull())
        env.insert(QStringLiteral("MYSQL_PWD"), password);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("mariadb"), args);
    p.waitForFinished(30000);
    if (exitCode)
        *exitCode = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A statement run by the server's own administrator (the socket's account of this user).
QString asRoot(const QString& sql) {
    // The socket account is named after the operating-system user running the test. If getpwuid
    // finds no entry, the name "root" is used instead.
    const passwd* pw = getpwuid(getuid());
    // -N and -B make the client print bare tab-separated values without column names. That is why
    // callers can trim the output and compare it with a single value such as a count or an id.
    return mariadbOutput({QStringLiteral("--no-defaults"),
                          QStringLiteral("--socket=") + memberDir() + QStringLiteral("/mysqld.sock"),
                          QStringLiteral("-u"), QString::fromLocal8Bit(pw ? pw->pw_name : "root"),
                          QStringLiteral("-N"), QStringLiteral("-B"), QStringLiteral("-e"), sql},
                         QString());
}

// A statement run by the mariadb client as member `number`, over TLS with the server's certificate
// verified; `exitCode` receives the client's.
QString asMemberClient(const QString& number, const QString& password, const QString& sql,
                       int* exitCode = nullptr) {
    return mariadbOutput({QStringLiteral("--no-defaults"), QStringLiteral("--protocol=tcp"),
                          QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-P"),
                          QString::number(memberPort()), QStringLiteral("-u"), QStringLiteral("m") + number,
                          QStringLiteral("--ssl-ca=") + caFile(), QStringLiteral("--ssl-verify-server-cert"),
                          QStringLiteral("-N"), QStringLiteral("-B"), QStringLiteral("woeecjf_members"),
                          QStringLiteral("-e"), sql},
                         password, exitCode);
}

// Everything the tables and the server's accounts and roles hold.
QString fingerprint() {
    // Comparing two results of this call detects changes to the seven tables' rows, the accounts
    // and their privileges, the role mappings and rakid's definition, indexes included. The
    // administrator runs every part of it, so a member's rights have no effect on what it sees.
    return asRoot(QStringLiteral(
        "CHECKSUM TABLE woeecjf.pharmacy, woeecjf.rakid, woeecjf.work, woeecjf.orders, woeecjf.livenews, "
        "woeecjf.control, woeecjf.darveldrugs EXTENDED; "
        "SELECT MD5(GROUP_CONCAT(User, Host, Priv ORDER BY User, Host)) FROM mysql.global_priv; "
        "SELECT MD5(GROUP_CONCAT(User, Host, Role, Admin_option ORDER BY User, Host, Role)) FROM "
        "mysql.roles_mapping; SHOW CREATE TABLE woeecjf.rakid"));
}

// Every value the statement returns through the ODBC layer on the shared connection; `refused` is set
// when the server refused it.
QString throughOdbc(const QString& sql, bool* refused) {
    // Values are appended with a tab after each one, and row ends are not marked. A caller splits
    // the result with section: "SELECT @@port, USER()" gives "3307\tm20003@host\t", where section
    // 0 is the port.
    QString all;
    *refused = false;
    // A db::Error from execute or from moving through the rows sets refused and ends the loop.
    // Values read before the throw stay in the returned text, so callers that check secrets still
    // see any partial rows.
    try {
        auto rs = Conn().execute(sql);
        for (; rs && !rs->eof(); rs->moveNext())
            for (const QString& v : rs->row())
                all += v + QLatin1Char('\t');
    } catch (const db::Error& e) {
        *refused = true;
    }
    return all;
}

// Signs in on the shared connection in the mode, as the sign-in window does.
std::optional<Account> signIn(const QString& user, const QString& password) {
    // ConnectDatabase returns an empty text on success and an error text otherwise. After it
    // succeeds the shared connection is the gate account's, as lineIsEncrypted checks. SignIn then
    // moves the connection to the member. If the connection fails, no sign-in is tried.
    if (!ConnectDatabase().isEmpty())
        return std::nullopt;
    return SignIn(Conn(), user, password);
}

} // namespace

// QtTest runs these slots in the order they are declared, and init runs before each one and before
// each data row. Some slots build on earlier ones. For example, editorSupervisorAndAdministrator
// renames and deletes the account 30009 that signUpMakesTheServerAccount creates.
class TestMemberAccounts : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void refusedThroughEitherClient_data();
    void refusedThroughEitherClient();
    void lineIsEncrypted();
    void signInChecksThePasswordOnTheServer();
    void signUpMakesTheServerAccount();
    void membersWriteTheirOwnRows();
    void commentCarriesTheSignedInAccount();
    void editorSupervisorAndAdministrator();
    void ownPasswordChangesTheServerAccount();
    void windowsInTheMode();
    void movingANetworkOver();
    void failoverKeepsTheMember();
};

// Every statement here is the administrator's, and its output and errors are ignored. arg replaces
// every %1 with kAmal, so rakid, work and orders are all cleared of that pharmacy's rows. Member
// 20004's server password is set back through set_member_account in case
// ownPasswordChangesTheServerAccount stopped before restoring it. FLUSH PRIVILEGES comes last,
// after the direct changes to accounts.
void TestMemberAccounts::initTestCase() {
    if (memberPort() <= 0)
        QFAIL("the member-accounts server of this run did not start (see its error.log)");
    // What an earlier run of this program left on the server is taken away (the demo rows come back with
    // every start of the server).
    asRoot(QStringLiteral(
               "DELETE FROM woeecjf.pharmacy WHERE id LIKE '300%'; DROP USER IF EXISTS 'm30009'@'%', "
               "'m30020'@'%', 'm30021'@'%'; UPDATE woeecjf_members.move_state SET open = 0; "
               "DELETE FROM woeecjf.rakid WHERE pharmacyname = '%1'; "
               "DELETE FROM woeecjf.work WHERE name = '%1'; DELETE FROM woeecjf.orders WHERE name = '%1' OR "
               "postid = 2000000077; "
               "DELETE FROM woeecjf.livenews WHERE title = 'خبر الاختبار'; "
               "CALL woeecjf_members.set_member_account('20004', 'fath2026', 0); FLUSH PRIVILEGES")
               .arg(kAmal));
}

void TestMemberAccounts::init() {
    // A fresh Settings is built for each test, so the changes tests make to appSettings() (caFile
    // cleared, memberAccounts turned off) do not carry into the next one. Fields not set here keep
    // their Settings defaults.
    Settings s;
    s.host = hostSetting();
    s.port = memberPort();
    s.memberAccounts = true;
    s.caFile = caFile();
    appSettings() = s;
}

void TestMemberAccounts::cleanupTestCase() {
    // Closes the shared connection once, after the last test function has run.
    CloseConnection();
}

// Each row is run by member 20002 twice: through the ODBC layer and through the command-line
// client as m20002. The rows aim at member 20001's data and name, hash columns, private orders,
// roles, procedures, the news and control tables, and rakid's definition.
void TestMemberAccounts::refusedThroughEitherClient_data() {
    QTest::addColumn<QString>("sql");
    // A text the answer must not hold; none for a write, which must change nothing.
    QTest::addColumn<QString>("secret");
    // The name is wrapped in single quotes so it can be dropped straight into the SQL text as a
    // string literal.
    const QString nour = QStringLiteral("'") + kNour + QStringLiteral("'");
    // "$argon2" is the start of a stored hash, as ownPasswordChangesTheServerAccount checks on the
    // pw column. No hash may come back, whether the column is named or reached through SELECT *.
    QTest::newRow("read the hashes") << QStringLiteral("SELECT pw FROM pharmacy")
                                     << QStringLiteral("$argon2");
    QTest::newRow("read the own row whole")
        << QStringLiteral("SELECT * FROM me") << QStringLiteral("$argon2");
    // This row names the table with its woeecjf database, to check that qualifying the name does
    // not get round what the unqualified pharmacy allows.
    QTest::newRow("read the table") << QStringLiteral("SELECT pw, email FROM woeecjf.pharmacy")
                                    << QStringLiteral("$argon2");
    // This e-mail and telephone are member 20001's. The administrator's export in
    // editorSupervisorAndAdministrator shows the e-mail is stored, so an empty answer here comes
    // from refusal and not from missing data.
    QTest::newRow("read an e-mail") << QStringLiteral("SELECT email FROM pharmacy WHERE id = '20001'")
                                    << QStringLiteral("nour@example.com");
    QTest::newRow("read a telephone")
        << QStringLiteral("SELECT tel FROM pharmacy WHERE id = '20001'") << QStringLiteral("0100000001");
    QTest::newRow("read private orders")
        << QStringLiteral("SELECT drug FROM orders") << QStringLiteral("CONGESTAL");
    QTest::newRow("read the orders table")
        << QStringLiteral("SELECT drug FROM woeecjf.orders") << QStringLiteral("CONGESTAL");
    QTest::newRow("overwrite a password")
        << QStringLiteral("UPDATE pharmacy SET pw = 'x' WHERE id = '20001'") << QString();
    // 9 is the administrator's authority, as editorSupervisorAndAdministrator names it.
    QTest::newRow("raise the own authority")
        << QStringLiteral("UPDATE pharmacy SET auth = 9 WHERE id = '20002'") << QString();
    QTest::newRow("take the administrator's role")
        << QStringLiteral("GRANT darvel_admin TO 'm20002'@'%'") << QString();
    QTest::newRow("make an own server account")
        << QStringLiteral("CALL set_member_account('20002', 'x', 9)") << QString();
    QTest::newRow("rename a pharmacy")
        << QStringLiteral("UPDATE pharmacy SET name = 'x' WHERE id = '20001'") << QString();
    // The procedure rows pass member 20001's real number and name (kNour). The call would match
    // the target, so only the server's refusal keeps the fingerprint unchanged.
    QTest::newRow("rename through the procedure")
        << QStringLiteral("CALL rename_pharmacy('20001', %1, 'x')").arg(nour) << QString();
    QTest::newRow("delete a pharmacy")
        << QStringLiteral("DELETE FROM pharmacy WHERE id = '20001'") << QString();
    QTest::newRow("delete through the procedure")
        << QStringLiteral("CALL delete_pharmacy('20001', %1)").arg(nour) << QString();
    QTest::newRow("reset a password")
        << QStringLiteral("CALL reset_password('20001', %1, 'x', 'x')").arg(nour) << QString();
    QTest::newRow("set a server password")
        << QStringLiteral("SET PASSWORD FOR 'm20001'@'%' = PASSWORD('x')") << QString();
    QTest::newRow("rewrite a price") << QStringLiteral("UPDATE rakid SET price = 1 WHERE postid = 1000000001")
                                     << QString();
    // own_rakid and own_work are also tried: the price and postid of another's post, a post
    // withdrawn by its id, and new rows carrying kNour's name.
    QTest::newRow("rewrite an own price") << QStringLiteral("UPDATE own_rakid SET price = 1") << QString();
    QTest::newRow("rewrite a thread")
        << QStringLiteral("UPDATE rakid SET detail = 'x' WHERE postid = 1000000001") << QString();
    QTest::newRow("withdraw a post") << QStringLiteral("DELETE FROM rakid WHERE postid = 1000000001")
                                     << QString();
    QTest::newRow("withdraw a post as own")
        << QStringLiteral("DELETE FROM own_rakid WHERE postid = 1000000001") << QString();
    QTest::newRow("post under another name")
        << QStringLiteral(
               "INSERT INTO own_rakid (postid, drugname, pharmacyname) VALUES (1000000099, 'X', %1)")
               .arg(nour)
        << QString();
    QTest::newRow("withdraw an order")
        << QStringLiteral("DELETE FROM orders WHERE postid = 2000000001") << QString();
    QTest::newRow("order under another name")
        << QStringLiteral("INSERT INTO orders (postid, drug, name) VALUES (2000000099, 'X', %1)").arg(nour)
        << QString();
    QTest::newRow("withdraw a notice")
        << QStringLiteral("DELETE FROM work WHERE orderid = 2000000001") << QString();
    QTest::newRow("rewrite a notice")
        << QStringLiteral("UPDATE work SET detail = 'x' WHERE orderid = 2000000001") << QString();
    QTest::newRow("notice under another name")
        << QStringLiteral("INSERT INTO own_work (orderid, name) VALUES (2000000099, %1)").arg(nour)
        << QString();
    // News writing is the editor's, as editorSupervisorAndAdministrator shows.
    QTest::newRow("write news")
        << QStringLiteral("INSERT INTO livenews (date, title, detail) VALUES ('20261213', 'x', 'x')")
        << QString();
    QTest::newRow("delete news") << QStringLiteral("DELETE FROM livenews") << QString();
    QTest::newRow("switch the service off")
        << QStringLiteral("UPDATE control SET value = 1 WHERE function = 'WriteStatus'") << QString();
    // Dropping the index would show in the fingerprint, because fingerprint includes SHOW CREATE
    // TABLE rakid.
    QTest::newRow("drop the one-post key")
        << QStringLiteral("ALTER TABLE woeecjf.rakid DROP INDEX rakid_pharmacy_drug") << QString();
    QTest::newRow("write the tables") << QStringLiteral("DELETE FROM woeecjf.rakid") << QString();
}

// Neither refused nor the exit code is checked. A write may be accepted and still change nothing,
// for example a DELETE that matches no rows the member may touch. Only the fingerprint decides
// write rows, and only the secret decides read rows.
void TestMemberAccounts::refusedThroughEitherClient() {
    QFETCH(QString, sql);
    QFETCH(QString, secret);
    const QString before = fingerprint();
    // This guards against a failed administrator client. Two empty fingerprints would compare
    // equal, and every row would pass without checking anything.
    QVERIFY(before.contains(QStringLiteral("woeecjf.rakid")));

    QVERIFY(signIn(QStringLiteral("20002"), QStringLiteral("amal2026")).has_value());
    bool refused = false;
    // The ODBC run comes first, and the fingerprint is compared after it. A change made over ODBC
    // is therefore caught before the client's run could add changes of its own.
    const QString odbc = throughOdbc(sql, &refused);
    if (!secret.isEmpty())
        QVERIFY2(!odbc.contains(secret), qPrintable(odbc));
    QCOMPARE(fingerprint(), before);

    int exitCode = 0;
    const QString cli = asMemberClient(QStringLiteral("20002"), QStringLiteral("amal2026"), sql, &exitCode);
    if (!secret.isEmpty())
        QVERIFY2(!cli.contains(secret), qPrintable(cli));
    QCOMPARE(fingerprint(), before);
    // The member's own reads still answer: the refusal is the server's, not a broken line.
    QCOMPARE(asMemberClient(QStringLiteral("20002"), QStringLiteral("amal2026"),
                            QStringLiteral("SELECT name FROM pharmacy WHERE id = '20002'"))
                 .trimmed(),
             kAmal);
}

// The value column of the Ssl_cipher status must start with TLS. An unencrypted session leaves
// that value empty, which this check catches.
void TestMemberAccounts::lineIsEncrypted() {
    QVERIFY(signIn(QStringLiteral("20002"), QStringLiteral("amal2026")).has_value());
    bool refused = false;
    const QString cipher = throughOdbc(QStringLiteral("SHOW SESSION STATUS LIKE 'Ssl_cipher'"), &refused);
    QVERIFY(!refused);
    QVERIFY2(cipher.startsWith(QStringLiteral("Ssl_cipher\tTLS")), qPrintable(cipher));
    // USER() returns user@host, and only the part before the @ is compared.
    QCOMPARE(throughOdbc(QStringLiteral("SELECT USER()"), &refused).section(QLatin1Char('@'), 0, 0),
             QStringLiteral("m20002"));
    // Before sign-in the line is the gate account's, encrypted too.
    QVERIFY(ConnectDatabase().isEmpty());
    // ConnectDatabase alone, with no sign-in, leaves the session on the gate account. The check is
    // repeated there because the gate session comes before the member's password is sent.
    QVERIFY(throughOdbc(QStringLiteral("SHOW SESSION STATUS LIKE 'Ssl_cipher'"), &refused)
                .startsWith(QStringLiteral("Ssl_cipher\tTLS")));
    QCOMPARE(throughOdbc(QStringLiteral("SELECT USER()"), &refused).section(QLatin1Char('@'), 0, 0),
             QStringLiteral("darvel_gate"));
    // A settings file naming no CA is refused in the mode: passwords never go in the clear.
    appSettings().caFile.clear();
    // The error text can hold more than one line. Only its first line, up to the first CRLF, is
    // compared with the message about the ca setting.
    QCOMPARE(ConnectDatabase().section(QStringLiteral("\r\n"), 0, 0),
             QStringLiteral("قيمة الاعداد \"ca\" في ملف الاعدادات غير صالحة او طويلة جدا"));
}

void TestMemberAccounts::signInChecksThePasswordOnTheServer() {
    // Sign-in works by number and by pharmacy name. Both lead to the same account, 20002 with
    // kAmal's name and e-mail. storedPw comes back empty, so no hash reaches the program. A wrong
    // password gives nullopt.
    const std::optional<Account> byNumber = signIn(QStringLiteral("20002"), QStringLiteral("amal2026"));
    QVERIFY(byNumber.has_value());
    QCOMPARE(byNumber->name, kAmal);
    QCOMPARE(byNumber->email, QStringLiteral("amal@example.com"));
    QVERIFY(byNumber->storedPw.isEmpty());
    const std::optional<Account> byName = signIn(kAmal, QStringLiteral("amal2026"));
    QVERIFY(byName.has_value());
    QCOMPARE(byName->id, QStringLiteral("20002"));
    QVERIFY(!signIn(QStringLiteral("20002"), QStringLiteral("amal2027")).has_value());
    // The check of a connection opened again: the member's own account and row.
    QVERIFY(signIn(QStringLiteral("20002"), QStringLiteral("amal2026")).has_value());
    // The failed try before this leaves the connection in an unknown state, so sign-in is repeated
    // first. AccountUnchanged then gives 0 for the member's own number and name, and no value for
    // member 20001's row.
    QCOMPARE(AccountUnchanged(Conn(), QStringLiteral("20002"), kAmal, QString()).value_or(-1), qint16(0));
    QVERIFY(!AccountUnchanged(Conn(), QStringLiteral("20001"), kNour, QString()).has_value());
}

void TestMemberAccounts::signUpMakesTheServerAccount() {
    // CreateAccount runs on the gate account's connection, before anyone has signed in.
    QVERIFY(ConnectDatabase().isEmpty());
    NewAccount a{QStringLiteral("صيدلية الاختبار بأسيوط"),
                 QStringLiteral("test-pw-1"),
                 QStringLiteral("30009"),
                 QStringLiteral("t@example.com"),
                 QStringLiteral("0100000030"),
                 QStringLiteral("20261213"),
                 QStringLiteral("اسيوط.اسيوط")};
    QString field;
    QCOMPARE(CreateAccount(Conn(), a, &field), SaveResult::Saved);
    // The same record a second time is refused by its number. The look-alike has a new number but
    // a name with a doubled space and a trailing U+200F mark. It is refused as NameTaken, so those
    // differences do not make a name new.
    QCOMPARE(CreateAccount(Conn(), a, &field), SaveResult::NumberTaken);
    NewAccount lookAlike = a;
    lookAlike.id = QStringLiteral("30010");
    lookAlike.name = QStringLiteral("صيدلية  الاختبار بأسيوط\u200f");
    // The gate account calls sign_up directly with the look-alike name and a fresh number. The
    // first tab-separated value of the answer must be "name", the same refusal CreateAccount
    // reported.
    QCOMPARE(CreateAccount(Conn(), lookAlike, &field), SaveResult::NameTaken);
    // The server applies the rules itself: the gate's call alone is refused the same way.
    QCOMPARE(
        mariadbOutput(
            {QStringLiteral("--no-defaults"), QStringLiteral("--protocol=tcp"), QStringLiteral("-h"),
             QStringLiteral("127.0.0.1"), QStringLiteral("-P"), QString::number(memberPort()),
             QStringLiteral("-u"), QStringLiteral("darvel_gate"), QStringLiteral("--ssl-ca=") + caFile(),
             QStringLiteral("--ssl-verify-server-cert"), QStringLiteral("-N"), QStringLiteral("-B"),
             QStringLiteral("woeecjf_members"), QStringLiteral("-e"),
             QStringLiteral("CALL sign_up('%1', 'h', 'p', '30011', '', '', '', '')").arg(lookAlike.name)},
            QStringLiteral("gate-7315"))
            .section(QLatin1Char('\t'), 0, 0),
        QStringLiteral("name"));
    // The new account signs in with authority 0. Its server account holds the darvel_member role
    // and uses the ed25519 authentication plugin.
    const std::optional<Account> signedIn = signIn(QStringLiteral("30009"), QStringLiteral("test-pw-1"));
    QVERIFY(signedIn.has_value());
    QCOMPARE(signedIn->auth, qint16(0));
    QCOMPARE(asRoot(QStringLiteral("SHOW GRANTS FOR 'm30009'@'%'")).contains(QStringLiteral("darvel_member")),
             true);
    QVERIFY(asRoot(QStringLiteral("SELECT plugin FROM mysql.user WHERE User = 'm30009'"))
                .contains(QStringLiteral("ed25519")));
}

void TestMemberAccounts::membersWriteTheirOwnRows() {
    const std::optional<Account> amal = signIn(QStringLiteral("20002"), QStringLiteral("amal2026"));
    QVERIFY(amal.has_value());
    // Dates are stored as yyyyMMdd text, for example 20261213, the same form used for news dates.
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    NewPost post{QStringLiteral("BRUFEN 400 MG 30 TABS."),
                 QStringLiteral("78"),
                 QStringLiteral("2"),
                 kAmal,
                 today,
                 QStringLiteral("كفرالشيخ.دسوق"),
                 QStringLiteral("0100000002"),
                 QStringLiteral("202801"),
                 QStringLiteral("I Have"),
                 QStringLiteral("علبتان")};
    QCOMPARE(PublishPost(Conn(), post), PublishResult::Published);
    // Publishing the same post again is reported as Duplicate. The postid is then read by the
    // administrator, because initTestCase left exactly one rakid row under kAmal's name.
    QCOMPARE(PublishPost(Conn(), post), PublishResult::Duplicate);
    const QString postid =
        asRoot(QStringLiteral("SELECT postid FROM woeecjf.rakid WHERE pharmacyname = '%1'").arg(kAmal))
            .trimmed();
    QVERIFY(!postid.isEmpty());
    // Another's post stays; the own one goes.
    QCOMPARE(WithdrawPost(Conn(), 1000000002), qint64(0));
    // WithdrawPost returns the number of rows removed: 0 for another's post, which still counts 1
    // here, and 1 for the member's own. The postid text converts to a double, which holds
    // ten-digit ids exactly.
    QCOMPARE(asRoot(QStringLiteral("SELECT COUNT(*) FROM woeecjf.rakid WHERE postid = 1000000002")).trimmed(),
             QStringLiteral("1"));
    QCOMPARE(WithdrawPost(Conn(), postid.toDouble()), qint64(1));

    NewOrder order{QStringLiteral("BRUFEN 400 MG 30 TABS."),
                   QStringLiteral("3"),
                   kAmal,
                   today,
                   QStringLiteral("كفرالشيخ.دسوق"),
                   QStringLiteral("0100000002"),
                   QStringLiteral("0"),
                   QString()};
    // SearchOwnOrders must return exactly the one drug just ordered. This depends on initTestCase
    // having deleted earlier orders under kAmal's name.
    QCOMPARE(PlaceOrder(Conn(), order), OrderResult::Placed);
    QStringList own;
    for (auto rs = SearchOwnOrders(Conn(), kAmal); rs && !rs->eof(); rs->moveNext())
        own << rs->field(QStringLiteral("drug"));
    QCOMPARE(own, QStringList{QStringLiteral("BRUFEN 400 MG 30 TABS.")});
    // Another pharmacy's orders are not there to be found, even under its name.
    QVERIFY(SearchOwnOrders(Conn(), kNour)->eof());

    NewWorkNotice notice{kAmal,
                         today,
                         QStringLiteral("كفرالشيخ.دسوق"),
                         QStringLiteral("مطلوب صيدلي للعمل"),
                         QStringLiteral("فترة صباحية"),
                         QStringLiteral("0100000002"),
                         QStringLiteral("amal@example.com")};
    // Notices follow the same rule as posts. Withdrawing another's notice, 2000000001, removes 0
    // rows, and the member's own notice removes 1.
    QVERIFY(PublishNotice(Conn(), notice));
    const QString orderid =
        asRoot(QStringLiteral("SELECT orderid FROM woeecjf.work WHERE name = '%1'").arg(kAmal)).trimmed();
    QVERIFY(!orderid.isEmpty());
    QCOMPARE(WithdrawNotice(Conn(), 2000000001), qint64(0));
    QCOMPARE(WithdrawNotice(Conn(), orderid.toDouble()), qint64(1));
}

void TestMemberAccounts::commentCarriesTheSignedInAccount() {
    QVERIFY(signIn(QStringLiteral("20002"), QStringLiteral("amal2026")).has_value());
    // The block the window made names someone else: the server writes the signed-in account's.
    PendingComment comment{CommentBlock(kNour, QStringLiteral("القاهرة.شبرا"), QStringLiteral("0100000001"),
                                        QDateTime::currentDateTime(), QStringLiteral("هل ما زالت متاحة؟")),
                           {}};
    // before holds the thread as it was. The characters SendPostComment added are what comes after
    // before.size() in the returned thread.
    const QString before = PostThread(Conn(), 1000000002);
    const CommentResult sent = SendPostComment(Conn(), 1000000002, comment, before);
    QCOMPARE(sent.outcome, Outcome::Done);
    const QString added = sent.thread.mid(before.size());
    // The header carries kAmal's name, and the block ends with kAmal's place and telephone, not
    // the Cairo place and 0100000001 the block was built with. So the server writes the signed-in
    // account's details.
    QVERIFY2(added.startsWith(QStringLiteral("\r\n=================================\r\n") + kAmal +
                              QStringLiteral("\r\n")),
             qPrintable(added));
    QVERIFY(added.endsWith(QStringLiteral("كفرالشيخ.دسوق   0100000002\r\nهل ما زالت متاحة؟")));
    // The same send again (its reply lost, say) is stored once.
    QCOMPARE(SendPostComment(Conn(), 1000000002, comment, sent.thread).outcome, Outcome::Done);
    // Sending again with sent.thread as the known thread reports Done and leaves the stored thread
    // unchanged.
    QCOMPARE(PostThread(Conn(), 1000000002), sent.thread);
    PendingComment gone{comment.block, {}};
    // Post 1999999999 does not exist, so the send reports RecordGone. A comment on notice
    // 2000000002 goes through the notice path and succeeds.
    QCOMPARE(SendPostComment(Conn(), 1999999999, gone, QString()).outcome, Outcome::RecordGone);
    PendingComment onNotice{comment.block, {}};
    QCOMPARE(SendNoticeComment(Conn(), 2000000002, onNotice, QString()).outcome, Outcome::Done);
}

void TestMemberAccounts::editorSupervisorAndAdministrator() {
    // News: the editor (5) writes and deletes; a member may not.
    QVERIFY(signIn(QStringLiteral("20003"), QStringLiteral("salam2026")).has_value());
    // Member 20003's try at saving news is not merely refused with a result: it throws db::Error
    // out of SaveNewsItem.
    QVERIFY_THROWS_EXCEPTION(db::Error, SaveNewsItem(Conn(), QStringLiteral("20261213"),
                                                     QStringLiteral("خبر"), QStringLiteral("نص")));
    QVERIFY(signIn(QStringLiteral("50001"), QStringLiteral("news2026")).has_value());
    // The editor's save and delete each return 1, the rows affected. The test item is removed
    // here, and initTestCase also deletes it by title if the run stops before this point.
    QCOMPARE(SaveNewsItem(Conn(), QStringLiteral("20261213"), QStringLiteral("خبر الاختبار"),
                          QStringLiteral("نص")),
             qint64(1));
    QCOMPARE(DeleteNewsByTitle(Conn(), QStringLiteral("خبر الاختبار")), qint64(1));

    // Withdrawal of another's post: the supervisor (6).
    QVERIFY(signIn(QStringLiteral("60001"), QStringLiteral("board2026")).has_value());
    // Post 1000000003 is removed for good. Per initTestCase, the demo rows come back only when the
    // server starts again.
    QCOMPARE(WithdrawPost(Conn(), 1000000003), qint64(1));

    // The administrator (9): flags, exports, and the control panel's changes of the server accounts.
    QVERIFY(signIn(QStringLiteral("90001"), QStringLiteral("admin2026")).has_value());
    // The administrator's export must hold member 20001's e-mail but no "$argon2" hash. The Board
    // export must not be empty.
    QCOMPARE(StoreControlFlags(Conn(), FlagSet{QStringLiteral("2"), false, false, false}), Outcome::Done);
    const QStringList exported = ReadExportedTable(Conn(), ExportedTable::Pharmacists);
    QVERIFY(exported.join(QLatin1Char('\n')).contains(QStringLiteral("nour@example.com")));
    QVERIFY(!exported.join(QLatin1Char('\n')).contains(QStringLiteral("$argon2")));
    QVERIFY(!ReadExportedTable(Conn(), ExportedTable::Board).isEmpty());

    const ListedAccount listed{QStringLiteral("30009"), QStringLiteral("صيدلية الاختبار بأسيوط"), QString()};
    QString clash;
    // Renaming 30009 to kNour's name changes no rows, and clash receives the name in the way.
    QCOMPARE(RenamePharmacist(Conn(), listed, kNour, &clash), qint64(0));
    QCOMPARE(clash, kNour);
    // A name another pharmacy's (private) orders carry is refused on the server.
    asRoot(QStringLiteral("INSERT INTO woeecjf.orders (postid, drug, name) VALUES (2000000077, 'X', 'صيدلية "
                          "الطلبات القديمة')"));
    // An order under the old name, inserted by the administrator, makes that name refused as well.
    // The order is deleted straight after. If the run stops between the two, initTestCase removes
    // postid 2000000077.
    QCOMPARE(RenamePharmacist(Conn(), listed, QStringLiteral("صيدلية الطلبات القديمة"), &clash), qint64(0));
    asRoot(QStringLiteral("DELETE FROM woeecjf.orders WHERE postid = 2000000077"));
    QCOMPARE(RenamePharmacist(Conn(), listed, QStringLiteral("صيدلية التجربة بأسيوط"), &clash), qint64(1));
    const ListedAccount renamed{listed.id, QStringLiteral("صيدلية التجربة بأسيوط"), QString()};
    // After the rename the record is referred to by its new name. The reset returns 1, and from
    // then on only the new password opens m30009.
    QCOMPARE(ResetMemberPassword(Conn(), renamed, QStringLiteral("given-pw-2")), qint64(1));
    // Renamed and given a new password, the member signs in as m30009 with it, under the new name.
    QVERIFY(!OpenMemberConnection(QStringLiteral("30009"), QStringLiteral("test-pw-1")));
    const std::optional<Account> member = signIn(QStringLiteral("30009"), QStringLiteral("given-pw-2"));
    QVERIFY(member.has_value());
    QCOMPARE(member->name, QStringLiteral("صيدلية التجربة بأسيوط"));
    QVERIFY(signIn(QStringLiteral("90001"), QStringLiteral("admin2026")).has_value());
    // Deleting the pharmacist also removes the server account m30009, so mysql.user counts 0 and
    // sign-in fails.
    QCOMPARE(DeletePharmacist(Conn(), renamed), qint64(1));
    QCOMPARE(asRoot(QStringLiteral("SELECT COUNT(*) FROM mysql.user WHERE User = 'm30009'")).trimmed(),
             QStringLiteral("0"));
    QVERIFY(!signIn(QStringLiteral("30009"), QStringLiteral("given-pw-2")).has_value());
}

void TestMemberAccounts::ownPasswordChangesTheServerAccount() {
    QVERIFY(signIn(QStringLiteral("20004"), QStringLiteral("fath2026")).has_value());
    // Saved changes the server account's password as well as the row. The telephone changes too,
    // and the stored pw becomes an argon2id hash.
    QCOMPARE(UpdateAccount(Conn(), QStringLiteral("20004"), QStringLiteral("صيدلية الفتح بالإسكندرية"),
                           QStringLiteral("fath2027"), QStringLiteral("fath@example.com"),
                           QStringLiteral("0100000044")),
             SaveResult::Saved);
    // A connection opened again (after a loss) goes on with the new password.
    QVERIFY(OpenMemberConnection(QStringLiteral("20004"), QStringLiteral("fath2027")) != nullptr);
    // OpenMemberConnection with the old password returns nothing.
    QVERIFY(!OpenMemberConnection(QStringLiteral("20004"), QStringLiteral("fath2026")));
    QCOMPARE(asRoot(QStringLiteral("SELECT tel FROM woeecjf.pharmacy WHERE id = '20004'")).trimmed(),
             QStringLiteral("0100000044"));
    QVERIFY(asRoot(QStringLiteral("SELECT pw FROM woeecjf.pharmacy WHERE id = '20004'"))
                .startsWith(QStringLiteral("$argon2id$")));
    // The password and telephone are set back, so the next run finds 20004 as initTestCase and the
    // sign-in above expect it.
    QCOMPARE(UpdateAccount(Conn(), QStringLiteral("20004"), QStringLiteral("صيدلية الفتح بالإسكندرية"),
                           QStringLiteral("fath2026"), QStringLiteral("fath@example.com"),
                           QStringLiteral("0100000004")),
             SaveResult::Saved);
}

// The sign-in window as pharmacists use it, over the gate account then the member's own; the server's
// limit of failed tries, and the control panel's reset that lifts it.
void TestMemberAccounts::windowsInTheMode() {
    // As used here, the responder records the last message the windows show and runs queued
    // actions on modal dialogs.
    test::ScriptedResponder r;
    QVERIFY(ConnectDatabase().isEmpty());
    {
        FormSignin w(false);
        const auto submit = [&w](const QString& id, const QString& password) {
            // The answer field is filled with the window's own expected answer, so only the number
            // and password decide the outcome.
            test::child<QLineEdit>(&w, QStringLiteral("tttAnswer"))->setText(w.expectedAnswer());
            test::child<QLineEdit>(&w, QStringLiteral("tttCenterId"))->setText(id);
            test::child<QLineEdit>(&w, QStringLiteral("tttPassWord"))->setText(password);
            test::child<QPushButton>(&w, QStringLiteral("Command1"))->click();
        };
        submit(QStringLiteral("20002"), QStringLiteral("amal2025"));
        QCOMPARE(r.lastMessage(), QStringLiteral("يبدو ان بيانات الدخول غير صحيحة او حدث خطأ في الاتصال "
                                                 "بالسريفر اعد المحاولة من جديد"));
        QVERIFY(!w.signedIn());
        // The number is typed in Arabic-Indic digits and still signs in as 20002, with session id
        // 20002.0. The shared connection then runs as m20002.
        submit(QStringLiteral("٢٠٠٠٢"), QStringLiteral("amal2026"));
        QCOMPARE(r.lastMessage(), QStringLiteral("Wel Come   \r\n") + kAmal);
        QVERIFY(w.signedIn());
        QCOMPARE(w.signedIn()->SessionId(), 20002.0);
        bool refused = false;
        QCOMPARE(throughOdbc(QStringLiteral("SELECT USER()"), &refused).section(QLatin1Char('@'), 0, 0),
                 QStringLiteral("m20002"));
    }

    // Five failed tries block the account on the server, the right password included.
    for (int i = 0; i < 5; ++i)
        QVERIFY(!OpenMemberConnection(QStringLiteral("20001"), QStringLiteral("nour2025")));
    // The block is kept by the server, so even the correct password fails after five wrong ones,
    // until the reset below.
    QVERIFY(!OpenMemberConnection(QStringLiteral("20001"), QStringLiteral("nour2026")));
    // The control panel needs the administrator's sign-in, and its reset button is visible in this
    // mode. The search fills the grid, and FindRowByKey looks for 20001 in column 1.
    QVERIFY(signIn(QStringLiteral("90001"), QStringLiteral("admin2026")).has_value());
    FormMaster w;
    QPushButton* reset = test::child<QPushButton>(&w, QStringLiteral("CommandResetPassword"));
    QVERIFY(!reset->isHidden());
    test::child<QLineEdit>(&w, QStringLiteral("TttSearch"))->setText(QStringLiteral("20001"));
    test::child<QPushButton>(&w, QStringLiteral("Command4"))->click();
    const int row = FindRowByKey(w.grid(), 1, QStringLiteral("20001"));
    QVERIFY(row > 0);
    test::clickRow(w.grid(), row, 0);
    QString prompt;
    // The action is queued before the click, because the dialog is modal and the click does not
    // return until the dialog closes. The action records the prompt, types the new password and
    // clicks the caption label of the custom button.
    r.modalActions.push_back([&prompt](QDialog* d) {
        prompt = test::child<QLabel>(d, QStringLiteral("LLLInfo"))->text();
        test::child<QLineEdit>(d, QStringLiteral("Text1"))->setText(QStringLiteral("nour2026"));
        QTest::mouseClick(test::child<NevoButton>(d, QStringLiteral("CustomButton1"))->captionLabel(),
                          Qt::LeftButton);
    });
    reset->click();
    QCOMPARE(prompt, QStringLiteral("ادخل كلمة المرور الجديدة التي تعطيها للصيدلي"));
    QCOMPARE(r.lastMessage(), QStringLiteral("تم تغيير كلمة المرور، اعطها للصيدلي ليدخل بها"));
    // After the reset, the new password opens 20001's connection, which also shows the block was
    // lifted.
    QVERIFY(OpenMemberConnection(QStringLiteral("20001"), QStringLiteral("nour2026")) != nullptr);
    // With the shared account there is no server account to reset.
    appSettings().memberAccounts = false;
    FormMaster shared;
    QVERIFY(test::child<QPushButton>(&shared, QStringLiteral("CommandResetPassword"))->isHidden());
}

// A network on the shared account moves over: the script gives members with a clear stored password
// their server accounts, a member with a hashed one gets theirs at the next sign-in on the shared account
// while the move is open, and closing the move leaves the shared account without rights.
void TestMemberAccounts::movingANetworkOver() {
    // Two pharmacies are added: 30020 with a stored hash of its password, and 30021 with its
    // password in clear text.
    asRoot(
        QStringLiteral("INSERT INTO woeecjf.pharmacy (name, pw, id) VALUES ('صيدلية النقل', '%1', '30020'), "
                       "('صيدلية الانتقال', 'clear-pw', '30021')")
            .arg(HashPassword(QStringLiteral("move-pw"))));
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("darvel.ini"));
    {
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("[database]\nhost=127.0.0.1\nport=%1\n").arg(memberPort()).toUtf8());
    }
    // Runs scripts/upgrade-db with the option and the settings file, pointing it at the
    // administrator's socket. Standard output and errors are merged into the returned text. The
    // wait is at most 120 seconds.
    const auto upgrade = [&](const QString& option) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DARVEL_ADMIN_SOCKET"), memberDir() + QStringLiteral("/mysqld.sock"));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(qEnvironmentVariable("DARVEL_SOURCE_DIR") + QStringLiteral("/scripts/upgrade-db"),
                {option, ini});
        p.waitForFinished(120000);
        return QString::fromUtf8(p.readAll());
    };
    // When the move opens, the output lists 30020 by number and name as still waiting, and does
    // not name 30021. 30021 can connect at once with its clear password, and 30020 cannot yet.
    const QString opened = upgrade(QStringLiteral("--member-accounts"));
    QVERIFY2(opened.contains(QStringLiteral("the move is open")), qPrintable(opened));
    QVERIFY2(opened.contains(QStringLiteral("30020 'صيدلية النقل'")), qPrintable(opened));
    QVERIFY(!opened.contains(QStringLiteral("30021")));
    QVERIFY(OpenMemberConnection(QStringLiteral("30021"), QStringLiteral("clear-pw")) != nullptr);
    QVERIFY(!OpenMemberConnection(QStringLiteral("30020"), QStringLiteral("move-pw")));

    // Signed in on the shared account (over TLS), the member with the hashed password gets the account.
    appSettings().memberAccounts = false;
    // On the shared account the member's own server account is not used. The sign-in with 30020's
    // password is what creates that server account while the move is open.
    QVERIFY(ConnectDatabase().isEmpty());
    QVERIFY(SignIn(Conn(), QStringLiteral("30020"), QStringLiteral("move-pw")).has_value());
    appSettings().memberAccounts = true;
    QVERIFY(OpenMemberConnection(QStringLiteral("30020"), QStringLiteral("move-pw")) != nullptr);

    // After closing, the output no longer lists 30020, and a shared-account connection fails.
    // Member 30020 still signs in with the mode turned back on.
    const QString closed = upgrade(QStringLiteral("--close-shared-account"));
    QVERIFY2(closed.contains(QStringLiteral("can no longer connect")), qPrintable(closed));
    QVERIFY2(!closed.contains(QStringLiteral("30020")), qPrintable(closed));
    appSettings().memberAccounts = false;
    QVERIFY(!ConnectDatabase().isEmpty());
    appSettings().memberAccounts = true;
    QVERIFY(signIn(QStringLiteral("30020"), QStringLiteral("move-pw")).has_value());
}

// On a cluster: the node a member's session is on stops taking queries (and drops its sessions); the
// next action finds the connection lost and opens it again on another node, as the same member.
void TestMemberAccounts::failoverKeepsTheMember() {
    // The test is skipped when no cluster directory is set, because a single server has no other
    // node to move to.
    if (clusterDir().isEmpty())
        QSKIP("a cluster's failover: run against the member-accounts cluster");
    QVERIFY(signIn(QStringLiteral("20003"), QStringLiteral("salam2026")).has_value());
    bool refused = false;
    // The session starts on node 1, so @@port matches memberPort.
    const QString before =
        throughOdbc(QStringLiteral("SELECT @@port"), &refused).section(QLatin1Char('\t'), 0, 0);
    QCOMPARE(before, QString::number(memberPort()));
    // Node 1 stops (the cluster's stop script starts nothing again: the next start of the cluster does).
    QFile pidFile(memberDir() + QStringLiteral("/mysqld.pid"));
    // The pid file is node 1's. SIGTERM must be delivered, and then the test waits up to 60
    // seconds until kill with signal 0 fails, meaning the process is gone.
    QVERIFY(pidFile.open(QIODevice::ReadOnly));
    const pid_t pid = pid_t(QString::fromLatin1(pidFile.readAll()).trimmed().toInt());
    QVERIFY(pid > 0);
    QCOMPARE(::kill(pid, SIGTERM), 0);
    QTRY_VERIFY_WITH_TIMEOUT(::kill(pid, 0) != 0, 60000);
    // After the node is gone, the test waits up to 15 seconds for IsConnected. The query then runs
    // on a different port, as m20003 with the darvel_member role.
    QTRY_VERIFY_WITH_TIMEOUT(IsConnected(), 15000);
    const QString after = throughOdbc(QStringLiteral("SELECT @@port, USER(), CURRENT_ROLE()"), &refused);
    QVERIFY(!refused);
    QVERIFY2(after.section(QLatin1Char('\t'), 0, 0) != before, qPrintable(after));
    QCOMPARE(after.section(QLatin1Char('\t'), 1, 1).section(QLatin1Char('@'), 0, 0),
             QStringLiteral("m20003"));
    QCOMPARE(after.section(QLatin1Char('\t'), 2, 2), QStringLiteral("darvel_member"));
}

// The moc include is needed because a Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestMemberAccounts)
#include "test_member_accounts.moc"
