// The main window's gates, sign-in sequence and version check, the headline store and rotation, and the
// service flags, against the private server.
#include "accounts/session.h"
#include "admin/service_flags_window.h"
#include "core/connection.h"
#include "core/dates.h"
#include "core/flags_store.h"
#include "core/settings.h"
#include "drugindex/drugfile_fixture.h"
#include "news/news_store.h"
#include "shell/main_window.h"
#include "support/fixtures.h"
#include "widgets/clickable_label.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace darvel;

namespace {
// Empties the control table and writes the four flag rows at positions 1 to 4, binding the values
// in the order version, write, read, new accounts. The version is bound as a string, so tests can
// store values such as "1.5" and check how they are read back.
void setFlags(const QString& version, int write, int read, int newAccounts) {
    test::truncate({QStringLiteral("control")});
    test::sql(
        QStringLiteral(
            "INSERT INTO control (pos, function, value) VALUES (1, 'Version', ?), (2, 'WriteStatus', ?),"
            " (3, 'ReadStatus', ?), (4, 'NewAccounts', ?)"),
        {version, write, read, newAccounts});
}
// Every session made here has the same pharmacy name and no phone or password. An id of 0 counts
// as nobody signed in: the gates rows with 0.0 get kSignIn instead of opening a window.
Session member(double id, qint16 auth) {
    return test::session(QStringLiteral("صيدلية الشفاء"), QString(), auth, QString(), id);
}
// Sets only the two gate flags. ServerVersion and NewAccountsBlocked keep whatever a default
// ServiceFlags holds.
ServiceFlags flags(int write, int read) {
    ServiceFlags f;
    f.WriteBlocked = qint16(write);
    f.ReadBlocked = qint16(read);
    return f;
}
// Items "headline n" / "detail n" at positions 1 .. count.
NewsHeadlines headlines(int count) {
    NewsHeadlines h;
    // Positions start at 1, so headlines(2) yields "headline 1" and "headline 2". headlineClick
    // relies on this when it compares the opened title with its tick count. The third field is 0
    // for every item.
    for (int n = 1; n <= count; ++n)
        h.items.append({QStringLiteral("headline %1").arg(n), QStringLiteral("detail %1").arg(n), 0});
    return h;
}

// What the main window says, as the pharmacist reads it.
const QString kConnectFirst = QStringLiteral("قم بتسجيل دخولك اولا الي Darvel");
// The answer when there is a connection but the session id is 0.
const QString kSignIn = QStringLiteral("برجاء تسجيل الدخول اولا");
// The answer when the flag that governs the pressed button or entry is set.
const QString kStopped = QStringLiteral(
    "تم ايقاف الخدمة موقتا من قبل ادارة Darvel وذلك لاعمال الصيانة يمكنك المتابعة في وقت لاحق");
} // namespace

// Each slot runs on a fresh FormMain and ScriptedResponder. The responder records the message
// texts and the names of modal windows in the order they came, and the tests compare those lists.
// Database state is reset by init before every slot.
class TestMainWindow : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { DARVEL_REQUIRE_DATABASE(); }
    // Runs before every test slot. Each test starts with no news, control at version "2" with
    // every flag 0, and no open connection. A test that needs the server must connect for itself.
    void init() {
        test::useTestDatabase();
        test::truncate({QStringLiteral("livenews"), QStringLiteral("control")});
        // Left behind when a test that needs it stopped half-way.
        test::sql(QStringLiteral("DROP TRIGGER IF EXISTS control_refuse"));
        // Version "2" is the one signIn accepts: with "3" (outdatedVersionDropsTheConnection) the
        // connection is dropped.
        setFlags(QStringLiteral("2"), 0, 0, 0);
        // Without this, a connection left by the previous slot would let "not connected" rows pass
        // the first gate.
        CloseConnection();
    }

    // The rows pin down the gate order: first the connection, then a session id other than 0, then
    // the service flag. Command1 follows the write flag. Command2, Command6, Command7, NevoButton1
    // and mnu3453 follow the read flag. For example, write 1 with read 0 stops Command1 but opens
    // FormWorkWrite for Command6.
    void gates_data() {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<double>("sessionId");
        QTest::addColumn<int>("write");
        QTest::addColumn<int>("read");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("message"); // "" when the window opens
        QTest::addColumn<QString>("window");
        const QString signInFirst = kConnectFirst, pleaseSignIn = kSignIn, stopped = kStopped;
        // Even with a session id and both flags set, the missing connection is reported first, and
        // only that one message is given.
        QTest::newRow("not connected beats everything")
            << false << 5.0 << 1 << 1 << "Command1" << signInFirst << "";
        QTest::newRow("connected, nobody signed in")
            << true << 0.0 << 1 << 1 << "Command2" << pleaseSignIn << "";
        QTest::newRow("posting stopped") << true << 12345.0 << 1 << 0 << "Command1" << stopped << "";
        QTest::newRow("board open while posting stopped") << true << 12345.0 << 1 << 0 << "Command2"
                                                          << ""
                                                          << "FormSearch";
        QTest::newRow("posting open") << true << 12345.0 << 0 << 1 << "Command1"
                                      << ""
                                      << "FormAddQuesFromEnUser";
        QTest::newRow("board stopped") << true << 12345.0 << 0 << 1 << "Command2" << stopped << "";
        QTest::newRow("job posting stopped") << true << 12345.0 << 0 << 1 << "Command6" << stopped << "";
        QTest::newRow("job board stopped") << true << 12345.0 << 0 << 1 << "Command7" << stopped << "";
        QTest::newRow("order stopped") << true << 12345.0 << 0 << 1 << "NevoButton1" << stopped << "";
        QTest::newRow("order open while posting stopped") << true << 12345.0 << 1 << 0 << "NevoButton1"
                                                          << ""
                                                          << "FormOrderus";
        QTest::newRow("order signed out") << true << 0.0 << 0 << 0 << "NevoButton1" << pleaseSignIn << "";
        QTest::newRow("order not connected")
            << false << 12345.0 << 0 << 0 << "NevoButton1" << signInFirst << "";
        QTest::newRow("job board signed out") << true << 0.0 << 0 << 0 << "Command7" << pleaseSignIn << "";
        QTest::newRow("job posting not connected")
            << false << 12345.0 << 0 << 0 << "Command6" << signInFirst << "";
        QTest::newRow("job posting signed out") << true << 0.0 << 0 << 0 << "Command6" << pleaseSignIn << "";
        QTest::newRow("job posting open") << true << 12345.0 << 0 << 0 << "Command6"
                                          << ""
                                          << "FormWorkWrite";
        QTest::newRow("job posting follows the browsing flag, not the posting one")
            << true << 12345.0 << 1 << 0 << "Command6"
            << ""
            << "FormWorkWrite";
        QTest::newRow("job board open") << true << 12345.0 << 0 << 0 << "Command7"
                                        << ""
                                        << "FormWorkReader";
        QTest::newRow("job board open while posting stopped") << true << 12345.0 << 1 << 0 << "Command7"
                                                              << ""
                                                              << "FormWorkReader";
        QTest::newRow("my account stopped") << true << 12345.0 << 0 << 1 << "mnu3453" << stopped << "";
        QTest::newRow("my account open") << true << 12345.0 << 0 << 0 << "mnu3453"
                                         << ""
                                         << "FormSignUp";
        // Despite the row name, this row is also not connected, so the connection message wins
        // over the sign-in one.
        QTest::newRow("my account signed out") << false << 0.0 << 0 << 0 << "mnu3453" << signInFirst << "";
    }
    // Connects only for rows that ask for it, then sets a session with authority 0 and the row's
    // flags before pressing. The order matters because the gate reads the session and flags as
    // they stand at the press.
    void gates() {
        QFETCH(bool, connected);
        QFETCH(double, sessionId);
        QFETCH(int, write);
        QFETCH(int, read);
        QFETCH(QString, button);
        QFETCH(QString, message);
        QFETCH(QString, window);
        if (connected)
            DARVEL_CHECKED(test::connectShared());
        FormMain main;
        main.setSession(member(sessionId, 0));
        main.setServiceFlags(flags(write, read));
        test::ScriptedResponder r;
        // Menu entries are QActions found by object name and triggered. Image buttons are widgets
        // whose clicked slot or signal is invoked by name through the meta-object system.
        if (auto* a = main.findChild<QAction*>(button))
            a->trigger();
        else
            QMetaObject::invokeMethod(test::child<QWidget>(&main, button), "clicked");
        // An empty message column means that no message at all was given, not one empty message.
        // The window column is read the same way.
        QCOMPARE(r.messages, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(r.modalNames, window.isEmpty() ? QStringList() : QStringList{window});
    }

    void imageButtonsArePushButtons_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("window"); // what a press opens while signed in with no service stopped
        QTest::newRow("sign in") << "Command4"
                                 << "تسجيل الدخول"
                                 << "FormSignin";
        QTest::newRow("post a drug") << "Command1"
                                     << "نشر دواء"
                                     << "FormAddQuesFromEnUser";
        QTest::newRow("drug board") << "Command2"
                                    << "معرض الادوية"
                                    << "FormSearch";
        QTest::newRow("post a job notice") << "Command6"
                                           << "نشر طلب عمل"
                                           << "FormWorkWrite";
        QTest::newRow("job board") << "Command7"
                                   << "معرض العمل"
                                   << "FormWorkReader";
        QTest::newRow("order") << "NevoButton1"
                               << "طلبية"
                               << "FormOrderus";
    }
    // Each listed button must present itself to accessibility as a Button whose name is its
    // caption, and must be reachable from the main window's own interface.
    void imageButtonsArePushButtons() {
        // Found by a screen reader or desktop automation as push buttons with their captions, and
        // pressed through their press action, which runs the button's own click.
        QFETCH(QString, button);
        QFETCH(QString, caption);
        QFETCH(QString, window);
        FormMain main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        // Queried from the widget itself first. The walk below then checks that the same caption
        // is reachable from the top.
        QAccessibleInterface* b = QAccessible::queryAccessibleInterface(test::child<QWidget>(&main, button));
        QVERIFY(b);
        QCOMPARE(b->role(), QAccessible::Button);
        QCOMPARE(b->text(QAccessible::Name), caption);
        // Found from the window down, as a reader walks it.
        QAccessibleInterface* top = QAccessible::queryAccessibleInterface(&main);
        // Breadth-first walk over the accessible tree. Exactly one match is required, so a second
        // button with the same caption, or a label also reported as a button, would fail the
        // count.
        QList<QAccessibleInterface*> pending{top};
        int found = 0;
        while (!pending.isEmpty()) {
            QAccessibleInterface* i = pending.takeFirst();
            if (i->role() == QAccessible::Button && i->text(QAccessible::Name) == caption)
                ++found;
            for (int c = 0; c < i->childCount(); ++c)
                if (QAccessibleInterface* child = i->child(c))
                    pending << child;
        }
        QCOMPARE(found, 1);

        test::ScriptedResponder r;
        // Command4 runs the sign-in itself. It opens FormSignin without any earlier connection or
        // session, so it gets no gate step.
        if (button == QLatin1String("Command4")) {
            b->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        } else {
            // Before anyone is signed in the gate answers; once signed in the window opens.
            b->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            // QTRY_COMPARE keeps processing events until the list matches or the wait times out.
            // The comparison therefore holds whether the press action is handled at once or
            // queued.
            QTRY_COMPARE(r.messages, QStringList{kConnectFirst});
            // Connected and signed in with every flag at the init value 0, so the second press
            // passes all gates.
            DARVEL_CHECKED(test::connectShared());
            main.setSession(member(12345, 0));
            b->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        }
        QTRY_COMPARE(r.modalNames, QStringList{window});
    }

    // A press through the accessibility bus on a main-window button, or a menu entry triggered the same
    // way, while a window is open over the main window does nothing: no second window stacks on the first.
    // Once that window is closed, the same press opens its window.
    void pressBehindAnOpenWindowIsIgnored_data() {
        QTest::addColumn<QString>("second"); // a button's name or a menu entry's
        QTest::newRow("the same board again") << "Command2";
        QTest::newRow("the job board") << "Command7";
        QTest::newRow("a menu entry") << "mnu3453";
    }
    // The first press opens FormSearch. While it is up and application-modal, the second press
    // must add neither a window nor a message. After it is hidden, the same press must open a
    // second window.
    void pressBehindAnOpenWindowIsIgnored() {
        QFETCH(QString, second);
        FormMain main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        DARVEL_CHECKED(test::connectShared());
        main.setSession(member(12345, 0));
        // Menu entries are triggered directly. Buttons are pressed through their accessible press
        // action, the path that can reach a widget behind a modal window.
        const auto press = [&](const QString& name) {
            if (auto* entry = main.findChild<QAction*>(name)) {
                entry->trigger();
                return;
            }
            QAccessibleInterface* b =
                QAccessible::queryAccessibleInterface(test::child<QWidget>(&main, name));
            b->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        };
        test::ScriptedResponder r;
        // Runs when the first modal window is shown. The second press is made from inside it,
        // while it is still visible and modal.
        r.modalActions.push_back([&](QDialog* d) {
            // The board as the program shows it: modal over the main window (a window's modality is
            // taken when it is shown).
            d->hide();
            d->setWindowModality(Qt::ApplicationModal);
            d->show();
            QVERIFY(QTest::qWaitForWindowExposed(d));
            // Made while the dialog is modal. The expected outcome is that nothing new is
            // recorded.
            press(second);
            // Gives a queued press time to be handled before the dialog is hidden. Otherwise a
            // delayed press could open its window after the modal one is gone and escape the
            // check.
            QTest::qWait(100);
            d->hide();
        });
        press(QStringLiteral("Command2"));
        QTRY_COMPARE(r.modalNames, QStringList{QStringLiteral("FormSearch")});
        // A second wait, after the first window is recorded, catches a press that arrives late and
        // opens a second window after the first check.
        QTest::qWait(100);
        QCOMPARE(r.modalNames, QStringList{QStringLiteral("FormSearch")});
        QVERIFY(r.messages.isEmpty());
        // The same press with nothing open over the main window now opens its window, so the list
        // grows to two.
        press(second);
        QTRY_COMPARE(r.modalNames.size(), 2);
    }

    // With the write flag and the new-accounts flag set, signIn still connects and opens
    // FormSignin without a message. Along the way it loads the control flags and the one news row
    // into the window's own store.
    void signInSequenceConnectsAndOpensSignIn() {
        setFlags(QStringLiteral("2"), 1, 0, 1);
        test::sql(QStringLiteral("INSERT INTO livenews (date, title, detail) VALUES ('20140101', 'a', 'b')"));
        FormMain main;
        test::ScriptedResponder r;
        main.signIn();
        QVERIFY(IsConnected());
        QCOMPARE(r.messages, QStringList());
        QCOMPARE(r.modalNames, QStringList{QStringLiteral("FormSignin")});
        QCOMPARE(main.serviceFlags().WriteBlocked, qint16(1));
        QCOMPARE(main.serviceFlags().NewAccountsBlocked, qint16(1));
        QCOMPARE(main.headlines().NewsCount(), 1);
        // Signed in: the button only reports who is signed in.
        main.setSession(member(12345, 0));
        r.clear();
        main.signIn();
        // The name is joined to the fixed text with "\r\n". The name comes from member(), so it is
        // the pharmacy name given there.
        QCOMPARE(r.messages, QStringList{QStringLiteral("انت الان مسجل باسم\r\nصيدلية الشفاء")});
        QCOMPARE(r.modalNames, QStringList());
    }

    // A server version of 3 makes signIn give two messages in turn: the new-release notice, then
    // the lost-connection text. It leaves no connection and opens no window, not even FormSignin.
    void outdatedVersionDropsTheConnection() {
        setFlags(QStringLiteral("3"), 0, 0, 0);
        FormMain main;
        test::ScriptedResponder r;
        main.signIn();
        QCOMPARE(
            r.messages,
            (QStringList{QStringLiteral(
                             "ظهر اصدر جديد من البرنامج من فضلك قم بتحميله من الموقع الرسمي للتجمع الصيدلي"),
                         QStringLiteral("You Lost the Connection To sevrer try to reconnect")}));
        QVERIFY(!IsConnected());
        QCOMPARE(r.modalNames, QStringList());
    }

    void connectFailureIsShown() {
        // A host the settings name wrongly: what to do, the driver's text below, and the settings window
        // to mend it (closed here without saving: the sign-in stops).
        appSettings().host = QStringLiteral("no-such-host.invalid");
        FormMain main;
        test::ScriptedResponder r;
        main.signIn();
        // The failure is reported as one message. It is checked by prefix because the driver's own
        // text follows the fixed lines.
        QCOMPARE(r.messages.size(), 1);
        QVERIFY2(r.messages.first().startsWith(QStringLiteral(
                     "لا يمكن الاتصال بالسيرفر\r\nعنوان السيرفر غير معروف: صحح قيمة host في ملف الاعدادات")),
                 qPrintable(r.messages.first()));
        // The message carries the wrong host name itself, so the user can see which value to
        // correct.
        QVERIFY(r.messages.first().contains(QStringLiteral("no-such-host.invalid")));
        QCOMPARE(r.modalNames, QStringList{QStringLiteral("FormSettings")});
        QVERIFY(!IsConnected());
    }

    // A new user with no settings file reaches the sign-in through the settings window: a wrong server
    // is refused before anything is saved, the right one is tried, saved for the user alone, and used.
    void newUserSignsInThroughTheSettingsWindow() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Darvel/darvel.ini"));
        // Kept so it can be restored at once after signIn, whatever the outcome.
        const QByteArray kept = qgetenv("DARVEL_SETTINGS");
        // Points the settings file at the temporary folder. The path includes a "Darvel" subfolder
        // that does not exist yet, so saving has to create it.
        qputenv("DARVEL_SETTINGS", QFile::encodeName(path));
        // Read before the settings are reset, so the right port can be typed into the window.
        const int port = appSettings().port;
        appSettings() = Settings();
        // Marks the file as missing, so signIn opens FormSettings with the missing-settings
        // message instead of trying a connection.
        appSettings().file = SettingsFileState::Missing;
        FormMain main;
        test::ScriptedResponder r;
        // Inside the settings window: a save with an unresolvable host is refused (the window's
        // result stays Rejected) and yields the connection-failure message. A successful test then
        // yields the success message, and a second save is accepted and yields the saved message.
        r.modalActions.push_back([port](QDialog* w) {
            test::child<QLineEdit>(w, QStringLiteral("txtHost"))
                ->setText(QStringLiteral("no-such-host.invalid"));
            test::child<QLineEdit>(w, QStringLiteral("txtPort"))->setText(QString::number(port));
            test::child<QPushButton>(w, QStringLiteral("cmdSave"))->click();
            QCOMPARE(w->result(), int(QDialog::Rejected));
            test::child<QLineEdit>(w, QStringLiteral("txtHost"))->setText(QStringLiteral("127.0.0.1"));
            test::child<QPushButton>(w, QStringLiteral("cmdTest"))->click();
            test::child<QPushButton>(w, QStringLiteral("cmdSave"))->click();
        });
        main.signIn();
        // Restored before any QCOMPARE, because a failed comparison returns from the slot and
        // would leave the variable pointing at a deleted folder for later tests.
        qputenv("DARVEL_SETTINGS", kept);
        // Four messages in this order: settings missing with the path, connection failure, test
        // succeeded, settings saved with the path. After the window closes, FormSignin follows.
        QCOMPARE(r.messages.size(), 4);
        QCOMPARE(r.messages.at(0),
                 QStringLiteral("لم يتم اعداد الاتصال بالسيرفر على هذا الجهاز بعد: ادخل بيانات "
                                "السيرفر في نافذة الاعدادات او اتصل بمسؤول شبكة الصيدليات\r\n") +
                     path);
        QVERIFY2(r.messages.at(1).startsWith(QStringLiteral("لا يمكن الاتصال بالسيرفر\r\n")),
                 qPrintable(r.messages.at(1)));
        QCOMPARE(r.messages.at(2), QStringLiteral("تم الاتصال بالسيرفر بنجاح"));
        QCOMPARE(r.messages.at(3), QStringLiteral("تم حفظ الاعدادات\r\n") + path);
        QCOMPARE(r.modalNames, (QStringList{QStringLiteral("FormSettings"), QStringLiteral("FormSignin")}));
        QVERIFY(IsConnected());
        // Neither the group-read nor the other-read bit is set, so only the owning user can read
        // the saved file.
        QCOMPARE(QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
        QSettings saved(path, QSettings::IniFormat);
        QCOMPARE(saved.value(QStringLiteral("database/host")).toString(), QStringLiteral("127.0.0.1"));
        QCOMPARE(saved.value(QStringLiteral("database/port")).toInt(), port);
    }

    // The settings window from the menu, with the account fields of the network's mode.
    void settingsWindowFromTheMenu_data() {
        QTest::addColumn<bool>("members");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("shared account")
            << false << QStringList{"txtHost", "txtPort", "txtDatabase", "txtUser", "txtPassword"};
        QTest::newRow("member accounts") << true << QStringList{"txtHost", "txtPort", "txtDatabase", "txtCa"};
    }
    // The edit boxes are listed in the order findChildren returns them, so the expected lists fix
    // their order as well as the set. Member accounts replace the user and password boxes with
    // txtCa.
    void settingsWindowFromTheMenu() {
        QFETCH(bool, members);
        QFETCH(QStringList, fields);
        appSettings().memberAccounts = members;
        FormMain main;
        test::ScriptedResponder r;
        QStringList shown;
        r.modalActions.push_back([&shown](QDialog* w) {
            for (QLineEdit* box : w->findChildren<QLineEdit*>())
                shown.append(box->objectName());
        });
        test::child<QAction>(&main, QStringLiteral("mnuSettings"))->trigger();
        QCOMPARE(r.modalNames, QStringList{QStringLiteral("FormSettings")});
        QCOMPARE(shown, fields);
        QVERIFY(r.messages.isEmpty());
    }

    void browserNotOpenedIsSaid() {
        // Only web addresses are handed to the desktop: this one opens nothing, and the user is told
        // where to go instead.
        appSettings().webPage = QStringLiteral("file:///nowhere");
        FormMain main;
        test::ScriptedResponder r;
        test::child<QAction>(&main, QStringLiteral("mnu345343"))->trigger();
        QCOMPARE(r.messages,
                 QStringList{QStringLiteral("تعذر فتح المتصفح، افتح هذا العنوان في متصفحك لتحميل اخر "
                                            "اصدار\r\nfile:///nowhere")});
    }

    // signInOrOut with no connection answers kConnectFirst. With a connection and a full session,
    // it gives no message, closes the connection and clears the session id, authority, name, phone
    // and password.
    void signOut() {
        FormMain main;
        test::ScriptedResponder r;
        main.signInOrOut();
        QCOMPARE(r.messages, QStringList{kConnectFirst});
        DARVEL_CHECKED(test::connectShared());
        Session s = member(12345, 9);
        s.tel = QStringLiteral("0100");
        s.pw = QStringLiteral("secret");
        main.setSession(s);
        r.clear();
        main.signInOrOut();
        QVERIFY(r.messages.isEmpty());
        QVERIFY(!IsConnected());
        QCOMPARE(main.session().SessionId(), 0.0);
        QCOMPARE(main.session().auth, qint16(0));
        QVERIFY(main.session().name.isEmpty() && main.session().tel.isEmpty() && main.session().pw.isEmpty());
    }

    // The rows fix the authority thresholds. News needs 5 or more. The flags window needs 9, and
    // below that it gives neither a message nor a window. The panel needs 9 and refuses 5 with a
    // message. Both exports refuse 8. About answers whatever the authority.
    void administrativeMenus_data() {
        QTest::addColumn<int>("auth");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("window");
        const QString noNews = QStringLiteral("لا تملك صلاحيات الدخول لهذه الشاشة");
        const QString noPanel = QStringLiteral("You Can not Log into this window it need auth code above 9");
        const QString noExport = QStringLiteral("ليس من صلاحياتك تنفذي هذا الامر");
        QTest::newRow("news at 4") << 4 << "mnu_news_dash_boad" << noNews << "";
        QTest::newRow("news at 5") << 5 << "mnu_news_dash_boad"
                                   << ""
                                   << "Form_Add_News";
        QTest::newRow("news at 9") << 9 << "mnu_news_dash_boad"
                                   << ""
                                   << "Form_Add_News";
        QTest::newRow("flags at 4: nothing at all") << 4 << "mnu3853534523"
                                                    << ""
                                                    << "";
        QTest::newRow("flags at 5: nothing at all") << 5 << "mnu3853534523"
                                                    << ""
                                                    << "";
        QTest::newRow("flags at 9") << 9 << "mnu3853534523"
                                    << ""
                                    << "FormControls";
        QTest::newRow("panel at 5") << 5 << "mnu834534" << noPanel << "";
        QTest::newRow("panel at 9") << 9 << "mnu834534"
                                    << ""
                                    << "FormMaster";
        QTest::newRow("export at 8") << 8 << "mnu45643" << noExport << "";
        QTest::newRow("board export at 8") << 8 << "mnu456454" << noExport << "";
        QTest::newRow("about") << 0 << "mnu84534"
                               << "Nevo Darvel   2"
                               << "";
    }
    // The session id is 0 and nothing is connected, so these entries are decided on authority
    // alone, with no connection or sign-in gate in front.
    void administrativeMenus() {
        QFETCH(int, auth);
        QFETCH(QString, entry);
        QFETCH(QString, message);
        QFETCH(QString, window);
        FormMain main;
        main.setSession(member(0, qint16(auth)));
        test::ScriptedResponder r;
        test::child<QAction>(&main, entry)->trigger();
        QCOMPARE(r.messages, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(r.modalNames, window.isEmpty() ? QStringList() : QStringList{window});
    }

    void fileMenuExportsAtNine() {
        test::truncate({QStringLiteral("pharmacy"), QStringLiteral("rakid")});
        // Two drug rows, so the drug export has rows to write.
        test::sql(
            QStringLiteral("INSERT INTO rakid (postid, drugname) VALUES (1, 'Panadol'), (2, 'Brufen')"));
        DARVEL_CHECKED(test::connectShared());
        QTemporaryDir dir;
        const QString home = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        // The exports are made for the account as stored: it is there, with authority 9.
        test::sql(
            QStringLiteral("INSERT INTO pharmacy (id, name, pw, auth) VALUES ('90001', ?, 'Sesame 12', 9)"),
            {QStringLiteral("صيدلية الشفاء")});
        FormMain main;
        Session admin = member(90001, 9);
        admin.pw = QStringLiteral("Sesame 12");
        main.setSession(admin);
        test::ScriptedResponder r;
        test::child<QAction>(&main, QStringLiteral("mnu45643"))->trigger();
        test::child<QAction>(&main, QStringLiteral("mnu456454"))->trigger();
        // Restored before the comparisons, so a failure does not leave later tests inside the
        // temporary folder.
        QDir::setCurrent(home);
        // One saved message per export, in menu order. Each names its file and the folder it was
        // written to.
        QCOMPARE(r.messages,
                 (QStringList{test::savedExportMessage(QStringLiteral("pharmacists.csv"), dir.path()),
                              test::savedExportMessage(QStringLiteral("drugtable.csv"), dir.path())}));
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("pharmacists.csv"))).size() > 3);
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("drugtable.csv"))).size() > 3);
    }

    void newsStoreKeepsTwenty() {
        // Inserts 25 items dated 20140101 to 20140125 in order. The padded day makes i = 3 give
        // "20140103".
        for (int i = 1; i <= 25; ++i)
            test::sql(QStringLiteral("INSERT INTO livenews (date, title, detail) VALUES (?, ?, ?)"),
                      {QStringLiteral("201401%1").arg(i, 2, 10, QLatin1Char('0')),
                       QStringLiteral("title %1").arg(i), QStringLiteral("detail %1").arg(i)});
        DARVEL_CHECKED(test::connectShared());
        NewsHeadlines news;
        LoadNewsHeadlines(Conn(), news);
        // Only 20 of the 25 are kept, and position 1 holds "title 1". The rows inserted first are
        // the ones kept, with positions counted from 1.
        QCOMPARE(news.NewsCount(), 20);
        QCOMPARE(news.at(1).title, QStringLiteral("title 1"));
        QCOMPARE(news.at(20).title, QStringLiteral("title 20"));
        QCOMPARE(news.at(20).detail, QStringLiteral("detail 20"));
        // The date text is held as a number: '20140103' becomes 20140103.0.
        QCOMPARE(news.at(3).date, 20140103.0);
        // A failed load keeps what the store had.
        CloseConnection();
        // With the connection closed the load fails, and the store keeps its 20 items instead of
        // being emptied.
        LoadNewsHeadlines(Conn(), news);
        QCOMPARE(news.NewsCount(), 20);
        QCOMPARE(news.at(5).title, QStringLiteral("title 5"));
    }

    void headlineRotation() {
        FormMain main;
        auto* label = test::child<QLabel>(&main, QStringLiteral("lll_livenews_title"));
        // The index starts at 0. A tick with no news moves it to 1 and leaves the label empty, and
        // further ticks keep it at 1.
        main.rotateHeadline();
        QCOMPARE(main.HeadlineIndex(), qint16(1));
        QCOMPARE(label->text(), QString());
        main.rotateHeadline();
        QCOMPARE(main.HeadlineIndex(), qint16(1)); // no news: stays at 1
        NewsHeadlines two;
        two.items = {{QStringLiteral("first"), QString(), 0}, {QStringLiteral("second"), QString(), 0}};
        main.setHeadlines(two);
        QStringList shown;
        // The index was 1 when the two items arrived. Four ticks visit positions 2, 3, 1 and 2,
        // which shows "second", then the empty position after the last item, then "first", then
        // "second". The cycle therefore has count + 1 positions.
        for (int i = 0; i < 4; ++i) {
            main.rotateHeadline();
            shown << label->text();
        }
        QCOMPARE(shown, (QStringList{QStringLiteral("second"), QString(), QStringLiteral("first"),
                                     QStringLiteral("second")}));
        // Headlines are drawn dark blue and bold.
        QVERIFY(label->font().bold());
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0x0b, 0x3d, 0x91));
        // A screen reader hears the headline itself, and what it is as its description.
        QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(label);
        // The accessible name follows the label's current text, the last one shown being "second".
        QCOMPARE(heard->text(QAccessible::Name), QStringLiteral("second"));
        QCOMPARE(heard->text(QAccessible::Description), QStringLiteral("عنوان الخبر"));
    }

    void headlineClick_data() {
        QTest::addColumn<int>("news");  // items in the store
        QTest::addColumn<int>("ticks"); // timer ticks before the click
        QTest::addColumn<bool>("opens");
        QTest::newRow("before any tick: position 0") << 2 << 0 << false;
        QTest::newRow("first item") << 2 << 1 << true;
        QTest::newRow("last item") << 2 << 2 << true;
        QTest::newRow("the empty position after the last") << 2 << 3 << false;
        QTest::newRow("no news at all") << 0 << 1 << false;
    }
    // After the given number of ticks, opening the headline shows FormLiveNews only when the index
    // lands on an item. Position 0 (no tick yet), the empty position after the last item, and an
    // empty store open nothing.
    void headlineClick() {
        QFETCH(int, news);
        QFETCH(int, ticks);
        QFETCH(bool, opens);
        FormMain main;
        main.setHeadlines(headlines(news));
        for (int i = 0; i < ticks; ++i)
            main.rotateHeadline();
        test::ScriptedResponder r;
        QString shownTitle;
        r.modalActions.push_back(
            [&](QDialog* d) { shownTitle = test::labelText(d, QStringLiteral("lllTitle")); });
        main.openHeadlineNews();
        // The headline clicked, and after a read the item last shown, is where the rotation stands.
        QCOMPARE(main.HeadlineIndex(), qint16(ticks));
        QCOMPARE(r.modalNames, opens ? QStringList{QStringLiteral("FormLiveNews")} : QStringList());
        if (opens)
            QCOMPARE(shownTitle, QStringLiteral("headline %1").arg(ticks));
    }

    void headlineStaysOnTheItemLastRead() {
        FormMain main;
        main.setHeadlines(headlines(3));
        // One tick puts the index at 1, the first headline.
        main.rotateHeadline();
        test::ScriptedResponder r;
        // The reader steps forward twice in the news window.
        r.modalActions.push_back([](QDialog* d) {
            auto* forward = test::child<ClickableLabel>(d, QStringLiteral("Label2"));
            emit forward->clicked();
            emit forward->clicked();
        });
        // Emitting clicked on the main window's headline label opens the news window, the same as
        // openHeadlineNews.
        test::child<ClickableLabel>(&main, QStringLiteral("lll_livenews_title"))->clicked();
        QCOMPARE(r.modalNames, QStringList{QStringLiteral("FormLiveNews")});
        // The index and the label take the item last read in the window, item 3, not the item that
        // was clicked.
        QCOMPARE(main.HeadlineIndex(), qint16(3));
        QCOMPARE(test::labelText(&main, QStringLiteral("lll_livenews_title")), QStringLiteral("headline 3"));
        main.rotateHeadline();
        // The rotation goes on from 3 to 4, the empty position after the three items.
        QCOMPARE(main.HeadlineIndex(), qint16(4)); // then the rotation goes on from there
    }

    void newsEditorChangesReachTheHeadline() {
        test::sql(
            QStringLiteral("INSERT INTO livenews (date, title, detail) VALUES ('20140101', 'old', 'x')"));
        DARVEL_CHECKED(test::connectShared());
        FormMain main;
        NewsHeadlines news;
        LoadNewsHeadlines(Conn(), news);
        main.setHeadlines(news);
        // Authority 5 is the lowest that opens the news editor (see administrativeMenus).
        main.setSession(member(0, 5));
        main.rotateHeadline();
        QCOMPARE(test::labelText(&main, QStringLiteral("lll_livenews_title")), QStringLiteral("old"));
        test::ScriptedResponder r;
        // In the editor, picks "old" by its text and presses Command1. The test expects the item
        // to be deleted, since the count falls to 0 afterwards.
        r.modalActions.push_back([](QDialog* d) {
            test::child<QComboBox>(d, QStringLiteral("CCCLastNews"))->setEditText(QStringLiteral("old"));
            test::child<QPushButton>(d, QStringLiteral("Command1"))->click();
        });
        test::child<QAction>(&main, QStringLiteral("mnu_news_dash_boad"))->trigger();
        QCOMPARE(r.modalNames, QStringList{QStringLiteral("Form_Add_News")});
        // The main window's own store is refreshed when the editor closes, without a new load from
        // the test.
        QCOMPARE(main.headlines().NewsCount(), 0);
        // The deleted item leaves the headline at once and does not come back with the rotation.
        QCOMPARE(test::labelText(&main, QStringLiteral("lll_livenews_title")), QString());
        main.rotateHeadline();
        QCOMPARE(test::labelText(&main, QStringLiteral("lll_livenews_title")), QString());
        r.clear();
        // With an empty store, opening the headline records no window.
        main.openHeadlineNews();
        QVERIFY(r.modalNames.isEmpty());
    }

    void flagsReadByPosition_data() {
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("expectedVersion");
        QTest::newRow("whole") << "12" << 12;
        // The version text is rounded half to even: "1.5" gives 2 and "2.5" also gives 2.
        QTest::newRow("half rounds to even up") << "1.5" << 2;
        QTest::newRow("half rounds to even down") << "2.5" << 2;
    }
    // Write 0 and read 1 differ, so any swap between positions 2 and 3 would show up in the two
    // flag checks.
    void flagsReadByPosition() {
        QFETCH(QString, version);
        QFETCH(int, expectedVersion);
        setFlags(version, 0, 1, 0);
        DARVEL_CHECKED(test::connectShared());
        ServiceFlags read;
        LoadControlFlags(Conn(), read);
        QCOMPARE(read.ServerVersion, qint16(expectedVersion));
        QCOMPARE(read.WriteBlocked, qint16(0));
        QCOMPARE(read.ReadBlocked, qint16(1));
        QCOMPARE(read.NewAccountsBlocked, qint16(0));
    }

    // Only positions 1 and 2 exist. The flags preset to 1 for the missing rows must stay at 1
    // instead of being reset to 0.
    void missingRowsKeepTheirFlags() {
        test::truncate({QStringLiteral("control")});
        test::sql(QStringLiteral(
            "INSERT INTO control (pos, function, value) VALUES (1, 'Version', 7), (2, 'WriteStatus', 1)"));
        ServiceFlags read;
        read.ReadBlocked = 1;
        read.NewAccountsBlocked = 1;
        DARVEL_CHECKED(test::connectShared());
        LoadControlFlags(Conn(), read);
        QCOMPARE(read.ServerVersion, qint16(7));
        QCOMPARE(read.WriteBlocked, qint16(1));
        QCOMPARE(read.ReadBlocked, qint16(1));
        QCOMPARE(read.NewAccountsBlocked, qint16(1));
        CloseConnection();
        // With no connection the load returns without touching the struct, so the version from the
        // earlier load stays 7.
        LoadControlFlags(Conn(), read); // no connection: nothing changes, nothing is reported
        QCOMPARE(read.ServerVersion, qint16(7));
    }

    void controlsWindowStoresByName() {
        setFlags(QStringLiteral("2"), 0, 0, 0);
        DARVEL_CHECKED(test::connectShared());
        ServiceFlags held;
        LoadControlFlags(Conn(), held);
        // The window starts from the loaded flags, so the version box shows "2" as stored.
        FormControls w(held);
        QCOMPARE(test::child<QLineEdit>(&w, QStringLiteral("tttVersion"))->text(), QStringLiteral("2"));
        // The version box text is stored as it was typed: the table afterwards holds
        // "Version=1.5".
        test::child<QLineEdit>(&w, QStringLiteral("tttVersion"))->setText(QStringLiteral("1.5"));
        test::child<QCheckBox>(&w, QStringLiteral("CK_Write"))->setChecked(true);
        test::child<QCheckBox>(&w, QStringLiteral("CK_NewAccounts"))->setChecked(true);
        test::ScriptedResponder r;
        test::child<QPushButton>(&w, QStringLiteral("Command1"))->click();
        QCOMPARE(r.messages, QStringList{QStringLiteral("تمت العملية بنجاح")});
        // All four rows are written in one press. The unchecked read box stores 0.
        QCOMPARE(test::column(QStringLiteral("SELECT CONCAT(function, '=', value) FROM control")),
                 (QStringList{QStringLiteral("Version=1.5"), QStringLiteral("WriteStatus=1"),
                              QStringLiteral("ReadStatus=0"), QStringLiteral("NewAccounts=1")}));
        // The window's own flags take the new write value at once. ServerVersion stays at the
        // loaded 2, not the 1.5 just stored.
        QCOMPARE(w.flags().WriteBlocked, qint16(1)); // this client at once
        QCOMPARE(w.flags().ServerVersion, qint16(2));

        CloseConnection();
        r.clear();
        // The same press after the connection is closed gives a different message instead of
        // storing.
        test::child<QPushButton>(&w, QStringLiteral("Command1"))->click();
        QCOMPARE(r.messages, QStringList{QStringLiteral("تم قطع الاتصال بالانترنت")});
    }

    void startUpNeedsARegularDrugFile_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing") << "missing";
        QTest::newRow("a folder") << "folder";
        QTest::newRow("a pipe") << "fifo";
    }
    // Start-up needs the drug file to be a regular file in the working directory. When it is
    // missing, a directory or a named pipe, startUp returns false after one message.
    void startUpNeedsARegularDrugFile() {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("KVB.Dll"));
        if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(file));
        else if (kind == QLatin1String("fifo"))
            QCOMPARE(mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        test::ScriptedResponder r;
        FormMain main;
        const bool started = main.startUp();
        QDir::setCurrent(before);
        QVERIFY(!started);
        QCOMPARE(
            r.messages,
            QStringList{QStringLiteral(
                "File 'KVB.Dll' not present put Darvel.exe in folder contain the first file or call us")});
    }

    // The client program itself, started in a folder that holds a drug data file. The start-up
    // benchmark starts it with DARVEL_QUIT_WHEN_SHOWN=1 and it ends by itself once its main window has
    // been shown; with "loaded" (the package test) it ends once the drug data file has been read too;
    // started without it, it keeps running.
    void clientEndsOnceShownOnlyWhenAsked_data() {
        QTest::addColumn<QString>("quitWhen");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("shown") << QStringLiteral("1") << 0;
        QTest::newRow("loaded") << QStringLiteral("loaded") << 0;
        QTest::newRow("not asked") << QString() << -1;
    }
    // Starts the built client as a separate process with its own settings file and a one-drug data
    // file, so start-up passes and the window is shown.
    void clientEndsOnceShownOnlyWhenAsked() {
        QFETCH(QString, quitWhen);
        QFETCH(int, exitCode);
        QTemporaryDir dir;
        QVERIFY(test::writeFile(dir.filePath(QStringLiteral("KVB.Dll")),
                                test::fixtureFile({{1, QStringLiteral("ONE"), {}, {}, 11.5f, 0, {}}}, 1)));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the window be created and shown without a display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("DARVEL_SETTINGS"), dir.filePath(QStringLiteral("darvel.ini")));
        // Removed first, so an inherited value cannot make the "not asked" row quit.
        env.remove(QStringLiteral("DARVEL_QUIT_WHEN_SHOWN"));
        // QString() is null, so the "not asked" row sets nothing. An empty string would still be
        // set.
        if (!quitWhen.isNull())
            env.insert(QStringLiteral("DARVEL_QUIT_WHEN_SHOWN"), quitWhen);
        QProcess client;
        client.setProcessEnvironment(env);
        client.setWorkingDirectory(dir.path());
        client.start(QStringLiteral(DARVEL_CLIENT_PATH));
        QVERIFY(client.waitForStarted());
        if (exitCode >= 0) {
            // The two rows that ask to quit must end by themselves with exit code 0 within 60
            // seconds.
            QVERIFY(client.waitForFinished(60000));
            QCOMPARE(client.exitStatus(), QProcess::NormalExit);
            QCOMPARE(client.exitCode(), exitCode);
        } else {
            // Without the variable the client must still be running after 3 seconds. It is then
            // killed, and the final wait collects the process.
            QVERIFY(!client.waitForFinished(3000));
            client.kill();
            client.waitForFinished();
        }
    }

    // --help and --version print and end as a Debian command does, before any window: no display is
    // needed for them.
    void commandLineOptions_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("help") << "--help" << 0 << "Usage: darvel [--help | --version]\n"
                              << "";
        QTest::newRow("version") << "--version" << 0 << "darvel 2.0\n"
                                 << "";
        QTest::newRow("unknown") << "--frobnicate" << 2 << ""
                                 << "darvel: unknown option --frobnicate\nUsage: darvel";
    }
    // The client is started with one option and with no display variables, so it has to print and
    // exit before creating any window.
    void commandLineOptions() {
        QFETCH(QString, option);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Each of these could give the client a display or platform. With all three removed, a
        // window attempt would fail instead of passing silently.
        for (const char* display : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(display));
        QProcess client;
        client.setProcessEnvironment(env);
        client.start(QStringLiteral(DARVEL_CLIENT_PATH), {option});
        QVERIFY(client.waitForFinished(20000));
        QCOMPARE(client.exitStatus(), QProcess::NormalExit);
        QCOMPARE(client.exitCode(), exitCode);
        // The help goes on to name the options and the settings files.
        const QString printed = QString::fromUtf8(client.readAllStandardOutput());
        // Output is checked by prefix, because the help goes on past the usage line. An empty
        // expected text requires nothing at all to be printed.
        QVERIFY2(out.isEmpty() ? printed.isEmpty() : printed.startsWith(out), qPrintable(printed));
        if (option == QLatin1String("--help"))
            QVERIFY(printed.contains(QStringLiteral("/etc/xdg/Darvel/darvel.ini")));
        const QString told = QString::fromUtf8(client.readAllStandardError());
        // For the unknown option, standard error holds the complaint followed by the usage. For
        // the other two, it stays empty.
        QVERIFY2(err.isEmpty() ? told.isEmpty() : told.startsWith(err), qPrintable(told));
    }

    // The client itself on a computer where no ODBC driver is registered under the name it asks for:
    // the sign-in says what to install, with the driver manager's text below, and ends without a
    // connection.
    void driverNotRegisteredIsSaid() {
        QTemporaryDir dir;
        QVERIFY(test::writeFile(dir.filePath(QStringLiteral("KVB.Dll")),
                                test::fixtureFile({{1, QStringLiteral("ONE"), {}, {}, 11.5f, 0, {}}}, 1)));
        // An empty odbcinst.ini in the folder that ODBCSYSINI names gives the driver manager a
        // configuration with no drivers registered.
        QVERIFY(test::writeFile(dir.filePath(QStringLiteral("odbcinst.ini")), QByteArray()));
        // Settings with host and port are present, so the sign-in gets past the missing-settings
        // case and fails on the driver instead.
        QVERIFY(test::writeFile(dir.filePath(QStringLiteral("darvel.ini")),
                                "[database]\nhost=127.0.0.1\nport=" + QByteArray::number(appSettings().port) +
                                    "\n"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("DARVEL_SETTINGS"), dir.filePath(QStringLiteral("darvel.ini")));
        env.insert(QStringLiteral("ODBCSYSINI"), dir.path());
        // With "signin" the client ends after the sign-in step. An exit code of 1 marks that it
        // ended without a connection.
        env.insert(QStringLiteral("DARVEL_QUIT_WHEN_SHOWN"), QStringLiteral("signin"));
        QProcess client;
        client.setProcessEnvironment(env);
        client.setWorkingDirectory(dir.path());
        client.start(QStringLiteral(DARVEL_CLIENT_PATH));
        QVERIFY(client.waitForFinished(60000));
        QCOMPARE(client.exitCode(), 1);
        const QString told = QString::fromLocal8Bit(client.readAllStandardError());
        QVERIFY2(told.contains(
                     QStringLiteral("برنامج تشغيل قاعدة البيانات (MariaDB ODBC) غير مثبت على هذا الجهاز: ثبت "
                                    "الحزمة odbc-mariadb او اتصل بمسؤول شبكة الصيدليات")),
                 qPrintable(told));
        // The driver manager's own message is passed through below the install instruction.
        QVERIFY2(told.contains(QStringLiteral("Driver Manager")), qPrintable(told));
        // No settings window is offered: a missing driver is not treated as wrong server details.
        QVERIFY(!told.contains(QStringLiteral("window: FormSettings")));
    }

    void gatedClickAsksNothingOfTheServer() {
        // Whether the connection lives comes from what the last statement saw: a gated click costs no
        // round trip (a stalled or distant server would otherwise block every click).
        DARVEL_CHECKED(test::connectShared());
        FormMain main;
        main.setSession(member(12345, 0));
        // Sums the server's counts of statements and admin commands. The difference between two
        // readings therefore counts everything the client sent in between, plus the second reading
        // itself.
        auto commands = [] {
            qint64 n = 0;
            auto rs = test::direct().execute(QStringLiteral(
                "SHOW GLOBAL STATUS WHERE Variable_name IN ('Questions', 'Com_admin_commands')"));
            for (; rs && !rs->eof(); rs->moveNext())
                n += rs->field(1).toLongLong();
            return n;
        };
        const qint64 before = commands();
        // Connected and signed in with all flags at 0, so each of the 20 gate checks passes.
        for (int i = 0; i < 20; ++i)
            QVERIFY(main.passGate(0));
        const qint64 after = commands();
        // Only the second status query is counted, so the 20 gate checks sent nothing to the
        // server.
        QCOMPARE(after - before, qint64(1)); // the second status query itself
    }

    void controlsWindowStoresAllOrNothing() {
        // The third of the four stores is refused: none of them is kept, and the window says so (the
        // connection lives on: it does not say it was cut).
        setFlags(QStringLiteral("2"), 0, 0, 0);
        DARVEL_CHECKED(test::connectShared());
        // Refuses any update to the ReadStatus row, the third of the four stores.
        test::sql(QStringLiteral("CREATE TRIGGER control_refuse BEFORE UPDATE ON control FOR EACH ROW "
                                 "IF NEW.function = 'ReadStatus' THEN SIGNAL SQLSTATE '45000'; END IF"));
        // The window starts from default flags. With the version set to 7 and the write box
        // checked, the press has real changes to store.
        FormControls w(ServiceFlags{});
        test::child<QLineEdit>(&w, QStringLiteral("tttVersion"))->setText(QStringLiteral("7"));
        test::child<QCheckBox>(&w, QStringLiteral("CK_Write"))->setChecked(true);
        test::ScriptedResponder r;
        test::child<QPushButton>(&w, QStringLiteral("Command1"))->click();
        // Dropped right after the press, before any check can return early. init also drops it if
        // the slot stops sooner.
        test::sql(QStringLiteral("DROP TRIGGER control_refuse"));
        QCOMPARE(r.messages, QStringList{QStringLiteral("رفض السيرفر تنفيذ طلبك ولم يتم")});
        // All four rows still hold the values init wrote. The version and write stores made before
        // the refused one were not kept.
        QCOMPARE(test::column(QStringLiteral("SELECT CONCAT(function, '=', value) FROM control")),
                 (QStringList{QStringLiteral("Version=2"), QStringLiteral("WriteStatus=0"),
                              QStringLiteral("ReadStatus=0"), QStringLiteral("NewAccounts=0")}));
    }

    void controlsWindowReportsLastStore() {
        // Without a NewAccounts... row only the WriteStatus store (the last) is reported.
        test::truncate({QStringLiteral("control")});
        DARVEL_CHECKED(test::connectShared());
        FormControls w(ServiceFlags{});
        test::ScriptedResponder r;
        test::child<QPushButton>(&w, QStringLiteral("Command1"))->click();
        QCOMPARE(r.messages, QStringList{QStringLiteral("لا يمكن اتمام طلبك ربما  لخطأ في تكوين المدخل")});
    }
};

// Creates the application object, runs every private slot in turn with init before each one, and
// returns the failure count as the exit code.
QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
