// The ODBC layer and the query helpers against the private server.
#include "core/connection.h"
#include "core/settings.h"
#include "core/text.h"
#include "drugindex/drugfile_fixture.h"
#include "support/fixtures.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace darvel;
using test::LookupField;
using test::UpdateField;

namespace {
// Hashes the UTF-8 bytes of the text and returns the digest as lowercase hex, the same form the
// server's MD5() gives, so a value fetched through the driver can be compared with the digest the
// server took of the same expression.
QString md5(const QString& text) {
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}
// What the field helpers report, as the windows show it.
const QString kDone = QStringLiteral("تمت العملية بنجاح");
// UpdateField returns this when no row has the given key, as lookupAndUpdateWithoutRow checks.
const QString kNoRow = QStringLiteral("لا يمكن اتمام طلبك ربما  لخطأ في تكوين المدخل");
// Both field helpers return this text instead of throwing when the shared connection is closed and
// is not opened again.
const QString kLost = QStringLiteral("تم قطع الاتصال بالسرفر يمكنك متابعة مرة اخري");
} // namespace

// Qt Test runs each private slot in turn, and every data row of a slot counts as its own run with
// init before it. Tests that overwrite appSettings() call test::useTestDatabase at their end,
// before the next init connects again.
class TestDatabase : public QObject {
    Q_OBJECT
  private slots:
    // Runs once, before the first test function.
    void initTestCase() { DARVEL_REQUIRE_DATABASE(); }
    // Runs before every test function and every data row, so each case starts with empty pharmacy
    // and control tables and the shared connection open, which isConnectedFollowsTheConnection
    // relies on.
    void init() {
        test::truncate({QStringLiteral("pharmacy"), QStringLiteral("control")});
        test::connectShared();
    }

    // Starts from a default Settings with only the host changed, so the fixed prefix checked below
    // is what the defaults produce.
    void connectionString() {
        Settings s;
        s.host = QStringLiteral("db.example");
        // BuildConnectionString reads the values through appSettings(), so the test assigns there
        // rather than passing s.
        appSettings() = s;
        const QString cs = BuildConnectionString();
        QVERIFY(cs.startsWith(QStringLiteral("Driver={MySQL ODBC 3.51 Driver};PORT=3306;SERVER=db.example;"
                                             "DATABASE=woeecjf;UID=fwsjkfe;PWD=8264913;OPTION=3;STMT=;")));
        QVERIFY(cs.contains(QStringLiteral("READ_TIMEOUT=5;")));
        // The statement limit is set after connecting, so that a server without it still connects.
        QVERIFY(!cs.contains(QStringLiteral("INITSTMT")));
        // A password with ";" and "}" must be brace-quoted with the inner "}" doubled: "a;b}c"
        // becomes "{a;b}}c}", so the ";" cannot end the attribute early.
        s.password = QStringLiteral("a;b}c");
        appSettings() = s;
        QVERIFY(BuildConnectionString().contains(QStringLiteral("PWD={a;b}}c};")));
        test::useTestDatabase();
    }

    // Each failure says in Arabic what is wrong and what to do, names the settings file, and keeps the
    // driver's own text as the last line, for whoever the pharmacist calls.
    void connectFailures_data() {
        // Each row changes one setting of the working test settings and says what the message must
        // hold.
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("said");   // the lines before the file's path
        QTest::addColumn<QString>("driver"); // a part of the driver's text, the last line
        // The closing phrase shared by all four expected messages.
        const QString call = QStringLiteral("او اتصل بمسؤول شبكة الصيدليات");
        QTest::newRow("unknown host")
            << "host"
            << "no-such-host.invalid"
            << QStringLiteral(
                   "لا يمكن الاتصال بالسيرفر\r\nعنوان السيرفر غير معروف: صحح قيمة host في ملف الاعدادات، "
                   "وتأكد من اتصال الجهاز بالانترنت، ") +
                   call
            << "no-such-host.invalid";
        QTest::newRow("server down") << "port"
                                     << "1"
                                     << QStringLiteral("السيرفر لا يرد: تأكد من اتصال الجهاز بالانترنت ومن "
                                                       "قيمتي host و port في ملف الاعدادات، ") +
                                            call
                                     << "Can't connect";
        QTest::newRow("wrong password")
            << "password"
            << "wrong"
            << QStringLiteral(
                   "رفض السيرفر اسم المستخدم او كلمة المرور: صحح قيمتي user و password في ملف الاعدادات ") +
                   call
            << "Access denied";
        QTest::newRow("no such database")
            << "name"
            << "no_such_network"
            << QStringLiteral("قاعدة البيانات غير موجودة على السيرفر: صحح قيمة name في ملف الاعدادات ") + call
            << "no_such_network";
    }
    // The message is laid out as the explanation lines, then the settings file path, then the
    // driver's text. The "wrong password" explanation is one line, so that message has three
    // lines; the "unknown host" one holds a "\r\n" of its own, so that message has four.
    void connectFailures() {
        QFETCH(QString, setting);
        QFETCH(QString, value);
        QFETCH(QString, said);
        QFETCH(QString, driver);
        if (setting == QLatin1String("host"))
            appSettings().host = value;
        else if (setting == QLatin1String("port"))
            appSettings().port = value.toInt();
        else if (setting == QLatin1String("password"))
            appSettings().password = value;
        else if (setting == QLatin1String("name"))
            appSettings().database = value;
        const QString result = ConnectDatabase();
        const QStringList lines = result.split(QStringLiteral("\r\n"));
        // At least one explanation line, the path and the driver line, so the mid() and at() below
        // have something to index.
        QVERIFY2(lines.size() >= 3, qPrintable(result));
        // Everything but the last two lines is joined back with "\r\n" so a multi-line explanation
        // compares as one string.
        QCOMPARE(lines.mid(0, lines.size() - 2).join(QStringLiteral("\r\n")), said);
        QCOMPARE(lines.at(lines.size() - 2), settingsFilePath());
        QVERIFY2(lines.last().contains(driver), qPrintable(lines.last()));
        QVERIFY(!IsConnected());
        // Only the unreachable port is a Server problem; a bad host, password or database name is
        // a Settings problem the user can correct in the file.
        QCOMPARE(LastConnectProblem(),
                 setting == QLatin1String("port") ? ConnectProblem::Server : ConnectProblem::Settings);
        // The default password from the connection string must not appear anywhere in the text
        // shown to the user.
        QVERIFY(!result.contains(QStringLiteral("8264913")));
        test::useTestDatabase();
    }

    // Settings files that name no server: connecting says what to do before any server is tried. The
    // computer's file (in XDG_CONFIG_DIRS) gives every user its values, the user's file goes over them.
    void settingsFiles_data() {
        // A null array means no file is written; an empty but non-null one would still create the
        // file.
        QTest::addColumn<QByteArray>("system"); // the computer's file; null: none
        QTest::addColumn<QByteArray>("user");   // the user's file; null: none
        QTest::addColumn<QString>("said"); // what connecting says before the file's path; "": it connects
        QTest::addColumn<QString>("host");
        const QString fix =
            QStringLiteral("ادخل بيانات السيرفر في نافذة الاعدادات او اتصل بمسؤول شبكة الصيدليات");
        QTest::newRow("no file") << QByteArray() << QByteArray()
                                 << QStringLiteral("لم يتم اعداد الاتصال بالسيرفر على هذا الجهاز بعد: ") + fix
                                 << "127.0.0.1";
        // A user file that exists but has no [database] host gets its own message, naming the
        // missing key and section.
        QTest::newRow("no server named")
            << QByteArray() << QByteArray("[organisation]\ntitle=x\n")
            << QStringLiteral("ملف الاعدادات لا يذكر عنوان السيرفر (قيمة host في القسم [database]): ") + fix
            << "127.0.0.1";
        // The section name is matched regardless of case, so "[Database]" is read and connecting
        // succeeds.
        QTest::newRow("section in another case")
            << QByteArray() << QByteArray("[Database]\nhost=127.0.0.1\nport=@PORT@\n") << QString()
            << "127.0.0.1";
        QTest::newRow("the computer's file") << QByteArray("[database]\nhost=127.0.0.1\nport=@PORT@\n")
                                             << QByteArray() << QString() << "127.0.0.1";
        // The user's host replaces the computer's, while the port still comes from the computer's
        // file because the user's file names none.
        QTest::newRow("the user's file over the computer's")
            << QByteArray("[database]\nhost=db.example\nport=@PORT@\n")
            << QByteArray("[database]\nhost=localhost\n") << QString() << "localhost";
    }
    void settingsFiles() {
        QFETCH(QByteArray, system);
        QFETCH(QByteArray, user);
        QFETCH(QString, said);
        QFETCH(QString, host);
        // The live test server's port is written into the files wherever @PORT@ stands, so the
        // cases that should connect reach the test server.
        const QByteArray port = QByteArray::number(appSettings().port);
        QTemporaryDir dir;
        const QString userFile = dir.filePath(QStringLiteral("user/darvel.ini"));
        // The computer's file sits at Darvel/darvel.ini under the directory given in
        // XDG_CONFIG_DIRS.
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("system/Darvel"))));
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("user"))));
        if (!system.isNull())
            QVERIFY(test::writeFile(dir.filePath(QStringLiteral("system/Darvel/darvel.ini")),
                                    system.replace("@PORT@", port)));
        if (!user.isNull())
            QVERIFY(test::writeFile(userFile, user.replace("@PORT@", port)));
        // Both variables are kept and restored right after connecting, before any QCOMPARE,
        // because a failed QCOMPARE returns from the function and would otherwise leave them
        // changed for later tests.
        const QByteArray keptSettings = qgetenv("DARVEL_SETTINGS"), keptDirs = qgetenv("XDG_CONFIG_DIRS");
        qputenv("DARVEL_SETTINGS", QFile::encodeName(userFile));
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(dir.filePath(QStringLiteral("system"))));
        // Missing or incomplete files are not a load problem; loadSettings returns an empty string
        // for every row here.
        QCOMPARE(loadSettings(), QString());
        // A copy of the loaded values is taken before ConnectDatabase runs.
        const Settings loaded = appSettings();
        const QString result = ConnectDatabase();
        qputenv("DARVEL_SETTINGS", keptSettings);
        qputenv("XDG_CONFIG_DIRS", keptDirs);
        QCOMPARE(loaded.host, host);
        if (said.isEmpty()) {
            QCOMPARE(result, QString());
            QVERIFY(IsConnected());
        } else {
            // The file named after the explanation is always the user's file, even when it does
            // not exist, since that is where the values belong.
            QCOMPARE(result, said + QStringLiteral("\r\n") + userFile);
            QCOMPARE(LastConnectProblem(), ConnectProblem::Settings);
        }
        test::useTestDatabase();
    }

    // The settings window saves through SaveSettings: the values are read back, and the file is the
    // user's alone.
    void savedSettingsAreTheUsersAlone() {
        QTemporaryDir dir;
        // The Darvel folder does not exist inside the temporary directory, so an empty result from
        // SaveSettings means it also created the folder.
        const QString path = dir.filePath(QStringLiteral("Darvel/darvel.ini"));
        const QByteArray kept = qgetenv("DARVEL_SETTINGS");
        qputenv("DARVEL_SETTINGS", QFile::encodeName(path));
        Settings s = appSettings();
        // A password with ";", "}" and "=" checks that the file format keeps separators intact
        // through a save and a load.
        s.password = QStringLiteral("a;b}c=d");
        s.database = QStringLiteral("other");
        const QString saved = SaveSettings(s);
        // The in-memory settings are reset to defaults, so the values compared below can only come
        // from the file.
        appSettings() = Settings();
        loadSettings();
        const Settings read = appSettings();
        // Restored before the checks, for the same early-return reason as in settingsFiles.
        qputenv("DARVEL_SETTINGS", kept);
        QCOMPARE(saved, QString());
        // Six read and write bits are masked, and only the owner's read and write may be set;
        // execute bits are not looked at.
        QCOMPARE(QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup |
                                                  QFile::WriteOther | QFile::ReadOwner | QFile::WriteOwner),
                 QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(read.host, s.host);
        QCOMPARE(read.port, s.port);
        QCOMPARE(read.database, QStringLiteral("other"));
        QCOMPARE(read.password, QStringLiteral("a;b}c=d"));
        // A file holding every value reads back as Complete.
        QCOMPARE(read.file, SettingsFileState::Complete);
        test::useTestDatabase();
    }

    void silentServerTimesOut() {
        // A port that accepts connections and never says anything must give an error, not a hang.
        QTcpServer silent;
        // Listening on loopback picks a free port; connections are accepted but nothing is ever
        // sent to them.
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        appSettings().port = silent.serverPort();
        QElapsedTimer t;
        t.start();
        const QString result = ConnectDatabase();
        QVERIFY(!result.isEmpty());
        // Connecting must fail within 20 seconds; the elapsed milliseconds are printed if it takes
        // longer.
        QVERIFY2(t.elapsed() < 20000, qPrintable(QString::number(t.elapsed())));
        QVERIFY(!IsConnected());
    }

    void isConnectedFollowsTheConnection() {
        QVERIFY(IsConnected());
        // After CloseConnection, IsConnected must report false at once.
        CloseConnection();
        QVERIFY(!IsConnected());
    }

    void slowStatementIsEnded() {
        // The server ends a statement after 5 seconds and the connection stays usable.
        QElapsedTimer t;
        t.start();
        try {
            // The sleep lasts longer than the statement limit, so the server ends it before it
            // returns.
            Conn().exec(QStringLiteral("SELECT SLEEP(12)"));
            QFAIL("the statement was not ended");
        } catch (const db::Error& e) {
            // On failure the message shows the native code, the driver's text and how long the
            // statement ran.
            QVERIFY2(
                e.nativeCode() == 1969,
                qPrintable(
                    QStringLiteral("%1 %2 after %3 ms").arg(e.nativeCode()).arg(e.text()).arg(t.elapsed())));
            // The error must be classed as a timeout, not as a lost connection, or callers would
            // treat the session as gone.
            QVERIFY(e.isTimeout());
            QVERIFY(!e.isConnectionLost());
        }
        QVERIFY(IsConnected());
        // The same shared connection answers the next statement without being opened again.
        QCOMPARE(Conn().exec(QStringLiteral("SELECT 1")), qint64(1));
    }

    void lookupAndUpdate_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << "10001"
                               << "صيدلية النور";
        // An apostrophe and a backslash must reach the column unchanged, with no escaping left in
        // the stored value.
        QTest::newRow("apostrophe and backslash") << "10002"
                                                  << "O'Brien \\ co";
        QTest::newRow("injection attempt") << "10003"
                                           << "x' OR '1'='1";
    }
    void lookupAndUpdate() {
        QFETCH(QString, key);
        QFETCH(QString, value);
        // The target row gets the bound key; a second row, '99999', must come through every case
        // unchanged.
        test::sql(QStringLiteral("INSERT INTO pharmacy (name, id) VALUES ('old', ?), ('other', '99999')"),
                  {key});
        // UpdateField takes the table, the column to set, its value, the key column and the key,
        // and returns kDone when a row matched.
        QCOMPARE(
            UpdateField(QStringLiteral("pharmacy"), QStringLiteral("name"), value, QStringLiteral("id"), key),
            kDone);
        // LookupField returns the stored value passed through TrimText, so it is compared with the
        // trimmed input.
        QCOMPARE(LookupField(QStringLiteral("pharmacy"), QStringLiteral("id"), key, QStringLiteral("name")),
                 TrimText(value));
        // The column itself holds the value exactly as given, read back through a separate bound
        // query.
        QCOMPARE(test::column(QStringLiteral("SELECT name FROM pharmacy WHERE id = ?"), {key}),
                 QStringList{value});
        // The other row keeps its name, so the update's condition matched only the given key.
        QCOMPARE(test::column(QStringLiteral("SELECT name FROM pharmacy WHERE id = '99999'")),
                 QStringList{QStringLiteral("other")});
        // The key value is bound, so a quoted key cannot widen the match.
        QCOMPARE(LookupField(QStringLiteral("pharmacy"), QStringLiteral("id"), QStringLiteral("x' OR '1'='1"),
                             QStringLiteral("name")),
                 QString());
    }

    void lookupAndUpdateWithoutRow() {
        // A key with no row gives an empty string from LookupField.
        QCOMPARE(LookupField(QStringLiteral("pharmacy"), QStringLiteral("id"), QStringLiteral("404"),
                             QStringLiteral("name")),
                 QString());
        // UpdateField reports kNoRow rather than kDone when nothing matched.
        QCOMPARE(UpdateField(QStringLiteral("pharmacy"), QStringLiteral("name"), QStringLiteral("x"),
                             QStringLiteral("id"), QStringLiteral("404")),
                 kNoRow);
    }

    void helpersReportLostConnection() {
        // A connection closed on purpose is not opened again, so both helpers then give kLost.
        CloseConnection();
        QCOMPARE(LookupField(QStringLiteral("pharmacy"), QStringLiteral("id"), QStringLiteral("1"),
                             QStringLiteral("name")),
                 kLost);
        QCOMPARE(UpdateField(QStringLiteral("pharmacy"), QStringLiteral("name"), QStringLiteral("x"),
                             QStringLiteral("id"), QStringLiteral("1")),
                 kLost);
    }

    void killedConnectionIsNoLongerConnected() {
        // A connection of its own, separate from the shared one that Conn() returns.
        db::Connection c;
        c.open(BuildConnectionString());
        // The server's session id is read so that the shared connection, through test::sql, can
        // kill exactly this session.
        auto rs = c.execute(QStringLiteral("select connection_id()"));
        const QString id = rs->field(0);
        rs.reset();
        test::sql(QStringLiteral("KILL ") + id);
        try {
            c.exec(QStringLiteral("SELECT 1"));
            QFAIL("the killed connection still answered");
        } catch (const db::Error& e) {
            // The error must be classed as a lost connection, not as a timeout; on failure the
            // SQLSTATE and driver text are printed.
            QVERIFY2(e.isConnectionLost(), qPrintable(e.sqlState() + QLatin1Char(' ') + e.text()));
            QVERIFY(!e.isTimeout());
        }
        // The failed statement leaves the connection marked as closed.
        QVERIFY(!c.isOpen());
        // A connection of its own is not the shared one: nothing opens it again.
        QVERIFY(!ReopenLostConnection(c));
    }

    void closedConnectionIsSeenWithoutAStatement() {
        // The server ends the session (a node stopping does the same): the next question whether the
        // connection lives says no, before any statement fails.
        db::Connection c;
        // Same setup as above: read the session id, then kill that session from the shared
        // connection.
        c.open(BuildConnectionString());
        auto rs = c.execute(QStringLiteral("select connection_id()"));
        const QString id = rs->field(0);
        rs.reset();
        QVERIFY(c.isOpen());
        test::sql(QStringLiteral("KILL ") + id);
        // QTRY_VERIFY_WITH_TIMEOUT polls for up to 2000 ms while processing events, so isOpen()
        // has to notice the server ending the session without any statement being run.
        QTRY_VERIFY_WITH_TIMEOUT(!c.isOpen(), 2000);
    }

    void lostSharedConnectionIsOpenedAgain() {
        // The shared connection killed on the server (a restart does the same): the next action finds it
        // open again, on a new session with the session limits, without a new sign-in.
        const QString before = LookupField(QStringLiteral("(select connection_id() as cid) as t"),
                                           QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("cid"));
        test::sql(QStringLiteral("KILL ") + before);
        QString after;
        // The new session can take a moment to open, so the lookup is retried for up to 3 seconds
        // until it gives an id other than the killed one and is not kLost.
        QTRY_VERIFY_WITH_TIMEOUT(
            (after = LookupField(QStringLiteral("(select connection_id() as cid) as t"), QStringLiteral("1"),
                                 QStringLiteral("1"), QStringLiteral("cid"))) != before &&
                after != kLost,
            3000);
        QVERIFY(!after.isEmpty());
        QVERIFY(IsConnected());
        // The reopened session has the lock wait limit of 4 applied again, read through the same
        // derived-table trick.
        QCOMPARE(LookupField(QStringLiteral("(select @@session.innodb_lock_wait_timeout as w) as t"),
                             QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("w")),
                 QStringLiteral("4"));

        // A connection closed on purpose (sign-out) stays closed.
        CloseConnection();
        QVERIFY(!IsConnected());
        // After a deliberate close, the helpers give kLost instead of opening the connection
        // again.
        QCOMPARE(LookupField(QStringLiteral("pharmacy"), QStringLiteral("id"), QStringLiteral("1"),
                             QStringLiteral("name")),
                 kLost);

        // The signed-in account is checked on the connection opened again: a check that says no keeps
        // it closed until the next sign-in.
        QCOMPARE(ConnectDatabase(), QString());
        int checks = 0;
        // The check counts its calls: the first call leaves checks at 1, so 1 > 1 is false and the
        // first reopen is refused; later calls would pass.
        SetAccountCheck([&checks](db::Connection&) { return ++checks > 1; });
        const QString id = LookupField(QStringLiteral("(select connection_id() as cid) as t"),
                                       QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("cid"));
        test::sql(QStringLiteral("KILL ") + id);
        // The killed shared connection is seen as closed without any helper call, within two
        // seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!Conn().isOpen(), 2000);
        QVERIFY(!IsConnected());
        // The reopen was tried once, and the check refused it.
        QCOMPARE(checks, 1);
        // Waiting a little over a second lets any retry happen; the count staying at 1 shows none
        // is made.
        QTest::qWait(1100);
        QVERIFY(!IsConnected()); // not tried again
        QCOMPARE(checks, 1);
        // An empty function removes the check, and ConnectDatabase then connects normally.
        SetAccountCheck({});
        QCOMPARE(ConnectDatabase(), QString());
        QVERIFY(IsConnected());
    }

    void unchangedUpdateCountsAsDone() {
        // With found-rows counting, a matched row that keeps its value still counts.
        test::sql(QStringLiteral("INSERT INTO pharmacy (name, id) VALUES ('same', '12345')"));
        // The value written equals the stored one, so no row is changed, yet the matched row must
        // still count as done and not give kNoRow.
        QCOMPARE(UpdateField(QStringLiteral("pharmacy"), QStringLiteral("name"), QStringLiteral("same"),
                             QStringLiteral("id"), QStringLiteral("12345")),
                 kDone);
    }

    void recordsetReadsNullsLongTextAndArabic() {
        test::truncate({QStringLiteral("rakid")}); // other programs of the run may have left posts
        // 20000 copies of U+0635 followed by "end", 20003 characters in all; the comparison fails
        // if the tail is cut off.
        const QString longText = QString(20000, QChar(0x0635)) + QStringLiteral("end");
        test::sql(QStringLiteral(
                      "INSERT INTO rakid (postid, drugname, detail) VALUES (1, 'دواء', ?), (2, 'b', NULL)"),
                  {longText});
        qint64 n = 0;
        auto rs =
            Conn().execute(QStringLiteral("select * from rakid order by postid"), {}, &n, db::Cursor::Static);
        QCOMPARE(n, qint64(2));
        QCOMPARE(rs->recordCount(), qint64(2));
        QCOMPARE(rs->field(QStringLiteral("drugname")), QStringLiteral("دواء"));
        QCOMPARE(rs->field(QStringLiteral("detail")), longText);
        rs->moveNext();
        // A NULL column reads as a null QString, and TrimText turns it into an empty string.
        QVERIFY(rs->field(QStringLiteral("detail")).isNull());
        QCOMPARE(TrimText(rs->field(QStringLiteral("detail"))), QString());
        rs->moveNext();
        // Two rows, so the second moveNext reaches eof.
        QVERIFY(rs->eof());
        test::truncate({QStringLiteral("rakid")});
    }

    // Rows come from the driver in blocks whose buffers fit typical values. Each case reads a computed
    // value of every row twice over, with its MD5 taken by the server, through both kinds of cursor.
    void blockFetchKeepsEveryValue_data() {
        QTest::addColumn<QString>("value"); // an expression of seq, the row number
        QTest::addColumn<int>("rows");
        QTest::addColumn<db::Cursor>("cursor");
        // Each case names the value expression and the row count; seq_1_to_N gives the rows 1 to
        // N, as the count check below shows.
        const struct {
            const char* name;
            const char* value;
            int rows;
        } cases[] = {
            // Short values: many blocks, and rows that end each of them.
            {"across block boundaries", "CONCAT('v', seq)", 1000},
            // Values far longer than their buffer, alone and next to each other, amid short ones; and
            // after the buffer has grown, short values again.
            {"long values mid-block",
             "IF(seq IN (3, 40, 41, 299), REPEAT('ص', 1500 * seq), CONCAT('v', seq))", 600},
            // Every value longer than the one before: the buffer grows again and again.
            {"ever longer values", "REPEAT('x', 700 * seq)", 40},
            {"nulls and empty texts",
             "CASE seq % 3 WHEN 0 THEN NULL WHEN 1 THEN '' ELSE CONCAT('v', seq) END", 700},
            // Longer and shorter from row to row, plain ASCII and Arabic in turn.
            {"texts of varying length", "IF(seq % 2, REPEAT('ب', seq % 5), REPEAT('b', seq % 9))", 300},
        };
        // Each case is added twice, once per cursor kind, so five cases give ten data rows.
        for (const auto& c : cases) {
            QTest::addRow("%s, forward", c.name)
                << QString::fromUtf8(c.value) << c.rows << db::Cursor::ForwardOnly;
            QTest::addRow("%s, static", c.name) << QString::fromUtf8(c.value) << c.rows << db::Cursor::Static;
        }
    }
    void blockFetchKeepsEveryValue() {
        QFETCH(QString, value);
        QFETCH(int, rows);
        QFETCH(db::Cursor, cursor);
        // The value expression appears three times: as the value, inside the server's MD5(), and
        // once more as a copy, so both the bytes and the repeat can be checked on every row.
        const QString query = QStringLiteral("SELECT seq, %1 AS value, MD5(%1) AS digest, %1 AS again "
                                             "FROM seq_1_to_%2 ORDER BY seq")
                                  .arg(value)
                                  .arg(rows);
        auto rs = Conn().execute(query, {}, nullptr, cursor);
        QVERIFY(rs);
        // Both cursor kinds must report the full row count before any row is read.
        QCOMPARE(rs->recordCount(), qint64(rows));
        int n = 0;
        // A value a caller keeps stays as it was while the cursor moves on.
        QString held, heldDigest;
        for (; !rs->eof(); rs->moveNext()) {
            // The copy taken from the previous row must still hash to that row's digest, so moving
            // the cursor must not change a value a caller has already copied. On the first row
            // both strings are null and compare equal.
            QCOMPARE(held.isNull() ? QString() : md5(held), heldDigest);
            ++n;
            // seq read as text must equal the running count, so no row is skipped or repeated.
            QCOMPARE(rs->field(0), QString::number(n));
            // The references are used only before the next moveNext.
            const QString& v = rs->field(1);
            const QString& digest = rs->field(2);
            // MD5(NULL) is NULL on the server, so the value is null exactly when its digest is
            // null.
            QCOMPARE(v.isNull(), digest.isNull());
            if (!v.isNull())
                QCOMPARE(md5(v), digest);
            // QString's == treats null and empty as equal, so the null state of the copy is
            // compared separately.
            QCOMPARE(rs->field(3), v);
            QCOMPARE(rs->field(3).isNull(), v.isNull());
            held = v;
            heldDigest = digest;
        }
        QCOMPARE(n, rows);
    }

    void emptyResult_data() {
        QTest::addColumn<db::Cursor>("cursor");
        QTest::newRow("forward") << db::Cursor::ForwardOnly;
        QTest::newRow("static") << db::Cursor::Static;
    }
    void emptyResult() {
        QFETCH(db::Cursor, cursor);
        // Starting at -1 shows the count was really written as 0, not left alone.
        qint64 n = -1;
        auto rs = Conn().execute(QStringLiteral("SELECT seq, 'x' AS letter FROM seq_1_to_10 WHERE seq > 10"),
                                 {}, &n, cursor);
        QVERIFY(rs);
        QCOMPARE(n, qint64(0));
        QVERIFY(rs->eof());
        QCOMPARE(rs->recordCount(), qint64(0));
        // The columns and their names are known even when there are no rows.
        QCOMPARE(rs->fieldCount(), 2);
        QCOMPARE(rs->fieldName(1), QStringLiteral("letter"));
        // Reading a field when there is no current row throws db::Error.
        QVERIFY_THROWS_EXCEPTION(db::Error, rs->field(0));
        // moveNext at eof leaves the cursor at eof without throwing.
        rs->moveNext();
        QVERIFY(rs->eof());
    }

    void duplicateKeyIsReported() {
        test::sql(QStringLiteral("INSERT INTO pharmacy (name, id) VALUES ('a', '11111')"));
        try {
            // The key is bound, and it collides with the row inserted just before.
            Conn().exec(QStringLiteral("INSERT INTO pharmacy (name, id) VALUES ('b', ?)"),
                        {QStringLiteral("11111")});
            QFAIL("no error");
        } catch (const db::Error& e) {
            // The native code, the driver text and isDuplicateKey() all have to agree on the same
            // error.
            QCOMPARE(e.nativeCode(), 1062);
            QVERIFY(e.text().contains(QStringLiteral("Duplicate entry")));
            QVERIFY(e.isDuplicateKey());
            QVERIFY(!e.isConnectionLost());
        }
    }

    void transactionStoresAllOrNothing() {
        test::truncate({QStringLiteral("rakid")});
        {
            db::Transaction t(Conn());
            Conn().exec(QStringLiteral("INSERT INTO rakid (postid, drugname) VALUES (1, 'drug 1')"));
            Conn().exec(QStringLiteral("INSERT INTO rakid (postid, drugname) VALUES (2, 'drug 2')"));
            // Left without a commit: both rows are rolled back.
        }
        QCOMPARE(test::column(QStringLiteral("SELECT COUNT(*) FROM rakid")), QStringList{"0"});
        try {
            // The second insert repeats postid 3 and fails as a duplicate key; the exception
            // leaves the try before commit, so the guard's destruction also undoes the first
            // insert.
            db::Transaction t(Conn());
            Conn().exec(QStringLiteral("INSERT INTO rakid (postid, drugname) VALUES (3, 'drug 3')"));
            Conn().exec(QStringLiteral("INSERT INTO rakid (postid, drugname) VALUES (3, 'drug 3')"));
            t.commit();
            QFAIL("no error");
        } catch (const db::Error& e) {
            QVERIFY(e.isDuplicateKey());
        }
        QCOMPARE(test::column(QStringLiteral("SELECT COUNT(*) FROM rakid")), QStringList{"0"});
        {
            // A committed guard keeps row 4.
            db::Transaction t(Conn());
            Conn().exec(QStringLiteral("INSERT INTO rakid (postid, drugname) VALUES (4, 'drug 4')"));
            t.commit();
        }
        // After the guard the connection writes at once again.
        Conn().exec(QStringLiteral("INSERT INTO rakid (postid, drugname) VALUES (5, 'drug 5')"));
        QCOMPARE(test::column(QStringLiteral("SELECT postid FROM rakid ORDER BY postid")),
                 (QStringList{"4", "5"}));
    }

    void serverWithoutTheStatementLimit_data() {
        QTest::addColumn<QStringList>("limits");
        QTest::addColumn<QString>("applied"); // @@max_statement_time afterwards
        // The server refuses the first form and takes the second, as a MySQL server takes its own.
        QTest::newRow("second form taken")
            << QStringList{QStringLiteral("SET SESSION no_such_limit=5"),
                           QStringLiteral("SET SESSION max_statement_time=4.5")}
            << "4.500000";
        // When no form is taken, connecting still succeeds and the statement limit stays at 0.
        QTest::newRow("none taken") << QStringList{QStringLiteral("SET SESSION no_such_limit=5"),
                                                   QStringLiteral("SET SESSION no_such_limit_either=5")}
                                    << "0.000000";
    }
    void serverWithoutTheStatementLimit() {
        QFETCH(QStringList, limits);
        QFETCH(QString, applied);
        // StatementLimitSettings() returns a reference; the real list is restored right after
        // connecting, before any check can return early.
        const QStringList kept = StatementLimitSettings();
        StatementLimitSettings() = limits;
        const QString result = ConnectDatabase();
        StatementLimitSettings() = kept;
        QCOMPARE(result, QString());
        QVERIFY(IsConnected());
        auto rs = Conn().execute(QStringLiteral("SELECT @@max_statement_time, @@innodb_lock_wait_timeout"));
        QCOMPARE(rs->field(0), applied);
        // The lock wait limit is set either way, independent of the statement limit.
        QCOMPARE(rs->field(1), QStringLiteral("4"));
    }

    void lockWaitIsNotALostConnection() {
        // Another pharmacy holds the row: the wait ends with an error, and the connection lives on.
        test::truncate({QStringLiteral("rakid")});
        test::sql(QStringLiteral("INSERT INTO rakid (postid, detail) VALUES (1, 'x')"));
        // A second connection plays the other pharmacy and holds a row lock on row 1 inside an
        // open transaction.
        db::Connection holder;
        holder.open(BuildConnectionString());
        // hold is declared after holder, so it is destroyed first and rolls back while holder is
        // still open, releasing the lock at the end of the test.
        db::Transaction hold(holder);
        holder.exec(QStringLiteral("UPDATE rakid SET detail = 'held' WHERE postid = 1"));
        try {
            // The shared connection waits for the held row until its lock wait limit ends the
            // statement with an error classed as a timeout.
            Conn().exec(QStringLiteral("UPDATE rakid SET detail = 'mine' WHERE postid = 1"));
            QFAIL("the locked row was written");
        } catch (const db::Error& e) {
            QVERIFY2(e.isTimeout(), qPrintable(e.text()));
            QVERIFY(!e.isConnectionLost());
        }
        QVERIFY(IsConnected());
        QCOMPARE(Conn().exec(QStringLiteral("SELECT 1")), qint64(1));
    }

    void settingsAreCheckedBeforeConnecting_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("host name") << "host"
                                   << "db-1.example.org" << true;
        // An IPv6 address in brackets counts as a valid host.
        QTest::newRow("IPv6 address") << "host"
                                      << "[::1]" << true;
        // A ";" in the host could add attributes to the connection string, so it is refused.
        QTest::newRow("host with a separator") << "host"
                                               << "db;SERVER=other" << false;
        QTest::newRow("host with a blank") << "host"
                                           << "db example" << false;
        QTest::newRow("empty host") << "host"
                                    << "" << false;
        QTest::newRow("65 KB host") << "host" << QString(65 * 1024, QLatin1Char('a')) << false;
        QTest::newRow("port 0") << "port"
                                << "0" << false;
        QTest::newRow("port past 65535") << "port"
                                         << "70000" << false;
        // A 65-character database name is refused.
        QTest::newRow("long database name") << "name" << QString(65, QLatin1Char('d')) << false;
        QTest::newRow("control character in the user") << "user"
                                                       << "fws\njkfe" << false;
        QTest::newRow("long password") << "password" << QString(300, QLatin1Char('p')) << false;
        // Separators in the password are accepted, because the connection string brace-quotes it.
        QTest::newRow("password with separators") << "password"
                                                  << "a;b}c=d" << true;
    }
    void settingsAreCheckedBeforeConnecting() {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(bool, accepted);
        // All other fields keep their defaults, so only the one changed key can cause a refusal.
        Settings s;
        if (key == QLatin1String("host"))
            s.host = value;
        else if (key == QLatin1String("port"))
            s.port = value.toInt();
        else if (key == QLatin1String("name"))
            s.database = value;
        else if (key == QLatin1String("user"))
            s.user = value;
        else
            s.password = value;
        const QString problem = SettingsProblem(s);
        // An empty problem text means the settings are accepted.
        QCOMPARE(problem.isEmpty(), accepted);
        if (accepted)
            return;
        // The message names the bad key in double quotes, for example "\"host\""; the database is
        // named by its file key, "name".
        QVERIFY2(problem.contains(QLatin1Char('"') + key + QLatin1Char('"')), qPrintable(problem));
        // The connection is refused before the driver sees the value.
        appSettings() = s;
        // ConnectDatabase returns exactly the SettingsProblem text and stays disconnected.
        QCOMPARE(ConnectDatabase(), problem);
        QVERIFY(!IsConnected());
        test::useTestDatabase();
    }

    void unusableSettingsFileIsNamed_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a folder") << "folder";
        QTest::newRow("a pipe") << "fifo";
        QTest::newRow("not an INI file") << "garbage";
        QTest::newRow("port that is no number") << "port";
    }
    void unusableSettingsFileIsNamed() {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("darvel.ini"));
        if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
        } else if (kind == QLatin1String("fifo")) {
            // A named pipe would block a plain read until something writes to it, so the test only
            // finishes if the loader refuses it and names the path.
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // "33o6" holds a letter o, so the port is no number; "[database" is a section header
            // that is never closed.
            f.write(kind == QLatin1String("port") ? "[database]\nport=33o6\n" : "[database\nhost=x\n");
        }
        const QByteArray kept = qgetenv("DARVEL_SETTINGS");
        qputenv("DARVEL_SETTINGS", QFile::encodeName(path));
        const QString problem = loadSettings();
        const QString connecting = ConnectDatabase();
        qputenv("DARVEL_SETTINGS", kept);
        if (kind == QLatin1String("port")) {
            // A non-numeric port is not a load problem; the check at connect time names "port"
            // instead.
            QVERIFY(problem.isEmpty());
            QVERIFY2(connecting.contains(QStringLiteral("\"port\"")), qPrintable(connecting));
        } else {
            // Every other unusable file is reported by loadSettings, and the report includes the
            // file's path.
            QVERIFY2(problem.contains(path), qPrintable(problem));
        }
        test::useTestDatabase();
    }

    void textHelpers_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("trimmed");
        QTest::addColumn<QString>("neutralised");
        QTest::addColumn<QString>("csv");
        // TrimText drops the trailing blank, NeutraliseQuotes turns the apostrophe into a blank,
        // and CleanCsvField keeps it.
        QTest::newRow("apostrophe, trailing blank") << "O'Neil "
                                                    << "O'Neil"
                                                    << "O Neil"
                                                    << "O'Neil";
        // For CSV the comma becomes ";" and the line break becomes "|||"; trimming keeps the inner
        // line break.
        QTest::newRow("comma and line break") << " Cairo, Nasr\r\nCity "
                                              << "Cairo, Nasr\r\nCity"
                                              << "Cairo, Nasr\r\nCity"
                                              << "Cairo; Nasr|||City";
        // Each line end becomes "|||", whether LF, CR or CRLF: "c\r\n\nd" turns into "c||||||d",
        // one mark for the CRLF and one for the LF.
        QTest::newRow("lone line feed and carriage return") << "a\nb\rc\r\n\nd"
                                                            << "a\nb\rc\r\n\nd"
                                                            << "a\nb\rc\r\n\nd"
                                                            << "a|||b|||c||||||d";
        QTest::newRow("only blanks") << "   "
                                     << ""
                                     << ""
                                     << "";
        // Only plain blanks are trimmed; the no-break space U+00A0 stays.
        QTest::newRow("no-break space kept") << QString::fromUtf8("a\u00a0") << QString::fromUtf8("a\u00a0")
                                             << QString::fromUtf8("a\u00a0") << QString::fromUtf8("a\u00a0");
        // The blank before the comma is inside the text, so it is kept, and the comma becomes ";".
        QTest::newRow("trailing comma") << "x ,"
                                        << "x ,"
                                        << "x ,"
                                        << "x ;";
    }
    void csvCells_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("cell");
        // Outer blanks are trimmed, then the comma becomes ";".
        QTest::newRow("plain") << " Panadol, 500 "
                               << "Panadol; 500";
        // A cell starting with "=", "+", "-" or "@" gets a leading apostrophe, so a spreadsheet
        // shows it as text.
        QTest::newRow("formula") << "=1+1"
                                 << "'=1+1";
        QTest::newRow("plus") << "+20 100"
                              << "'+20 100";
        QTest::newRow("minus") << "-5"
                               << "'-5";
        QTest::newRow("at") << "@SUM(A1)"
                            << "'@SUM(A1)";
        // Blanks are trimmed before the first character is checked.
        QTest::newRow("blanks before a formula") << "  =1+1"
                                                 << "'=1+1";
        QTest::newRow("formula sign inside") << "a=b"
                                             << "a=b";
        // A spreadsheet that splits on ";" opens each part as a cell.
        QTest::newRow("formula after a comma") << "a,=1+1"
                                               << "a;'=1+1";
        // The blank after the comma stays, and the apostrophe goes after it, right before the "@".
        QTest::newRow("formula after a comma and a blank") << "a, @SUM(A1)"
                                                           << "a; '@SUM(A1)";
        QTest::newRow("formula after a semicolon") << "a;-2+3;b"
                                                   << "a;'-2+3;b";
        QTest::newRow("formulas in every part") << "=1,+2"
                                                << "'=1;'+2";
        // Full-width forms of the formula signs are treated the same as their ASCII forms.
        QTest::newRow("full-width equals") << QStringLiteral("\uFF1D1+1") << QStringLiteral("'\uFF1D1+1");
        QTest::newRow("full-width plus, minus and at after commas")
            << QStringLiteral("\uFF0B1,\uFF0D2,\uFF20x") << QStringLiteral("'\uFF0B1;'\uFF0D2;'\uFF20x");
        // When the cell holds a double quote, the whole cell is wrapped in quotes and every inner
        // quote doubled: a,="x" becomes a;'="x", then "a;'=""x""".
        QTest::newRow("formula after a comma, quoted") << "a,=\"x\""
                                                       << "\"a;'=\"\"x\"\"\"";
        QTest::newRow("leading quote") << "\"Nour\" pharmacy"
                                       << "\"\"\"Nour\"\" pharmacy\"";
        QTest::newRow("quote inside") << "the \"big\" one"
                                      << "\"the \"\"big\"\" one\"";
        QTest::newRow("formula and quote") << "=\"x\""
                                           << "\"'=\"\"x\"\"\"";
        // Line breaks become "|||" without the cell being quoted.
        QTest::newRow("line breaks") << "a\r\nb"
                                     << "a|||b";
        QTest::newRow("empty") << ""
                               << "";
    }
    // Runs every data row of csvCells_data through CsvCell.
    void csvCells() {
        QFETCH(QString, input);
        QFETCH(QString, cell);
        QCOMPARE(CsvCell(input), cell);
    }

    // Each data row is run through all three helpers; TrimText also accepts a QVariant, and an
    // empty one gives an empty string.
    void textHelpers() {
        QFETCH(QString, input);
        QFETCH(QString, trimmed);
        QFETCH(QString, neutralised);
        QFETCH(QString, csv);
        QCOMPARE(TrimText(input), trimmed);
        QCOMPARE(NeutraliseQuotes(input), neutralised);
        QCOMPARE(CleanCsvField(input), csv);
        QCOMPARE(TrimText(QVariant()), QString());
    }
};

// QTEST_MAIN creates the application object and runs the slots; the moc include is needed because
// the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestDatabase)
#include "test_database.moc"
