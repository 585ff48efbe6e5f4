// The connection through a relay that can lose the server's reply or play a server that went away: a
// write whose reply was lost is found stored and told as stored, a send repeated after an unknown outcome
// stores nothing twice, and an open window goes on once the server is back (the signed-in account
// checked again), keeping what was typed.
#include "accounts/account_store.h"
#include "accounts/account_window.h"
#include "accounts/session.h"
#include "board/board_store.h"
#include "board/drug_board_window.h"
#include "board/drug_post_window.h"
#include "core/clock.h"
#include "core/connection.h"
#include "core/failure_text.h"
#include "core/settings.h"
#include "core/text.h"
#include "jobs/job_board_window.h"
#include "jobs/job_post_window.h"
#include "jobs/jobs_store.h"
#include "orders/orders_store.h"
#include "shell/main_window.h"
#include "support/fixtures.h"
#include "support/reply_proxy.h"
#include "widgets/clickable_label.h"
#include "widgets/image_button.h"
#include "widgets/record_board.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <memory>
#include <thread>

using namespace darvel;

namespace {

const QString kNoticePublished = QStringLiteral("تم نشر طلبك بنجاح يمكنك تتبعه في شاشة البحث");
const QString kPostPublished = QStringLiteral("تم نشر طلبك بنجاح يمكنك متابعته من شاشة البحث");
const QString kPassword = QStringLiteral("Sesame 12");
const QString kStored = QStringLiteral("تمت العملية بنجاح");
const QString kUnconfirmed =
    QStringLiteral("انقطع الاتصال بالسيرفر قبل ان يؤكد الحفظ، اعد الارسال عند عودة الاتصال ولن يحفظ مرتين");
const QString kSignedOut =
    QStringLiteral("تغير حسابك او حذف منذ تسجيل دخولك، فتم تسجيل خروجك. سجل دخولك مرة اخرى");

// Chooses a kind and types the detail of a job notice, then presses "حفظ".
void publishNotice(FormWorkWrite& w, const QString& detail) {
    test::child<QComboBox>(&w, QStringLiteral("ComboWorkType"))->setCurrentIndex(2);
    test::child<QPlainTextEdit>(&w, QStringLiteral("tttDetail"))->setPlainText(detail);
    test::child<QPushButton>(&w, QStringLiteral("Command1"))->click();
}

QString detailOf(QWidget* w) {
    return test::child<QPlainTextEdit>(w, QStringLiteral("tttDetail"))->toPlainText();
}

int count(const QString& query) {
    return test::column(query).value(0).toInt();
}

} // namespace

class TestReconnect : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        DARVEL_REQUIRE_DATABASE();
        test::direct(); // opened straight to the server, before the settings point at the relay
        m_proxy = std::make_unique<test::ReplyDroppingProxy>(test::testPort());
        appSettings().port = m_proxy->port();
    }
    void init() {
        m_proxy->setDown(false);
        m_proxy->dropReplyTo(QByteArray());
        test::truncate({QStringLiteral("work"), QStringLiteral("rakid"), QStringLiteral("orders"),
                        QStringLiteral("pharmacy")});
        setFixedNow(QDateTime(QDate(2014, 1, 6), QTime(14, 7, 9)));
        NewAccount a{QStringLiteral("صيدلية النور الكبرى"),
                     kPassword,
                     QStringLiteral("20001"),
                     QStringLiteral("nour@example.com"),
                     QStringLiteral("0100000001"),
                     QStringLiteral("20140101"),
                     QStringLiteral("القاهرة.شبرا")};
        QCOMPARE(CreateAccount(test::direct(), a), SaveResult::Saved);
        QCOMPARE(ConnectDatabase(), QString());
        const std::optional<Account> account = SignIn(Conn(), a.id, kPassword);
        QVERIFY(account);
        m_session = Session::of(*account, kPassword);
    }
    void cleanup() {
        SetAccountCheck({});
        CloseConnection();
    }

    void lostReplyIsFoundStored_data() {
        QTest::addColumn<QByteArray>("statement");
        QTest::addColumn<QString>("kind");
        QTest::newRow("job notice") << QByteArray("INSERT INTO work") << "notice";
        QTest::newRow("board post") << QByteArray("INSERT INTO rakid") << "post";
        QTest::newRow("order") << QByteArray("INSERT INTO orders") << "order";
        QTest::newRow("comment on a post") << QByteArray("UPDATE rakid SET detail") << "post comment";
        QTest::newRow("comment on a notice") << QByteArray("UPDATE work SET detail") << "notice comment";
    }
    void lostReplyIsFoundStored() {
        // The server runs the statement and the reply never comes: the connection is opened again, the
        // row (or the comment) is found there and the send counts as done, stored once.
        QFETCH(QByteArray, statement);
        QFETCH(QString, kind);
        test::sql(QStringLiteral("INSERT INTO rakid (postid, drugname, pharmacyname, detail) VALUES "
                                 "('111', 'Other', 'Sara', 'head')"));
        test::sql(QStringLiteral(
            "INSERT INTO work (orderid, name, need, detail) VALUES ('222', 'Sara', 'x', 'head')"));
        m_proxy->dropReplyTo(statement);
        try {
            sendAndCheck(kind);
        } catch (const db::Error& e) {
            QFAIL(qPrintable(QStringLiteral("the send failed: ") + e.text()));
        }
        QVERIFY(m_proxy->dropped());
        QVERIFY(IsConnected());
    }

    void statementWaitingOnALockLosesItsConnection_data() {
        QTest::addColumn<QByteArray>("statement");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("table");
        QTest::newRow("job notice") << QByteArray("INSERT INTO work") << "notice"
                                    << "work";
        QTest::newRow("board post") << QByteArray("INSERT INTO rakid") << "post"
                                    << "rakid";
        QTest::newRow("order") << QByteArray("INSERT INTO orders") << "order"
                               << "orders";
    }
    void statementWaitingOnALockLosesItsConnection() {
        // The insert waits on a lock held elsewhere when its connection goes. On the connection opened
        // again its row is not there yet, and the same row goes again under the same id; then the lock is
        // let go and both statements run: one row is stored, and the sender is told it was.
        QFETCH(QByteArray, statement);
        QFETCH(QString, kind);
        QFETCH(QString, table);
        // The lock is held on a connection of its own, which only the releasing thread uses: it lets the
        // lock go once the lost statement and the one sent again both wait on it (or after 20 s), however
        // long a busy machine takes to get them there.
        db::Connection holder;
        holder.open(BuildConnectionString(ServerAddress{QStringLiteral("127.0.0.1"), test::testPort()}));
        holder.exec(QStringLiteral("START TRANSACTION"));
        holder.execute(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" FOR UPDATE"));
        const QString waiting = QString::fromLatin1(statement) + QStringLiteral("%");
        std::jthread release([&holder, waiting] {
            for (int i = 0; i < 400; ++i) {
                auto rs = holder.execute(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST "
                                                        "WHERE INFO LIKE ? AND ID <> CONNECTION_ID()"),
                                         {waiting});
                if (rs && !rs->eof() && rs->field(0).toInt() >= 2)
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            holder.exec(QStringLiteral("COMMIT"));
        });
        m_proxy->dropReplyTo(statement, false, true);
        try {
            sendAndCheck(kind);
        } catch (const db::Error& e) {
            release.join();
            QFAIL(qPrintable(QStringLiteral("the send failed: ") + e.text()));
        }
        release.join();
        QVERIFY(m_proxy->dropped());
        QCOMPARE(count(QStringLiteral("select count(*) from ") + table), 1);
    }

  private:
    void sendAndCheck(const QString& kind) {
        const QString block = CommentBlock(m_session.name, m_session.adress, m_session.tel, currentDateTime(),
                                           QStringLiteral("still there?"));
        if (kind == QLatin1String("notice")) {
            NewWorkNotice n{m_session.name,      QStringLiteral("20140106"),          m_session.adress,
                            QStringLiteral("x"), QStringLiteral("pharmacist wanted"), m_session.tel,
                            m_session.email};
            QVERIFY(PublishNotice(Conn(), n));
            QCOMPARE(count(QStringLiteral("select count(*) from work where detail = 'pharmacist wanted'")),
                     1);
        } else if (kind == QLatin1String("post")) {
            NewPost p{QStringLiteral("Panadol"),
                      QStringLiteral("10"),
                      QStringLiteral("1"),
                      m_session.name,
                      QStringLiteral("20140106"),
                      m_session.adress,
                      m_session.tel,
                      QStringLiteral("201406"),
                      QStringLiteral("I Have"),
                      QStringLiteral("text")};
            QCOMPARE(PublishPost(Conn(), p), PublishResult::Published);
            QCOMPARE(count(QStringLiteral("select count(*) from rakid where drugname = 'Panadol'")), 1);
        } else if (kind == QLatin1String("order")) {
            NewOrder o{QStringLiteral("Panadol"),  QStringLiteral("4"),   m_session.name,
                       QStringLiteral("20140106"), m_session.adress,      m_session.tel,
                       QStringLiteral("0"),        QStringLiteral("soon")};
            QCOMPARE(PlaceOrder(Conn(), o), OrderResult::Placed);
            QCOMPARE(count(QStringLiteral("select count(*) from orders where drug = 'Panadol'")), 1);
        } else {
            const bool onPost = kind == QLatin1String("post comment");
            PendingComment comment{block, {}};
            const CommentResult sent = onPost
                                           ? SendPostComment(Conn(), 111, comment, QStringLiteral("head"))
                                           : SendNoticeComment(Conn(), 222, comment, QStringLiteral("head"));
            QCOMPARE(sent.outcome, Outcome::Done);
            QCOMPARE(sent.thread, QStringLiteral("head") + block);
            const QString stored =
                test::column(onPost ? QStringLiteral("select detail from rakid where postid = '111'")
                                    : QStringLiteral("select detail from work where orderid = '222'"))
                    .value(0);
            QCOMPARE(stored, QStringLiteral("head") + block);
        }
    }

  private slots:
    void resendAfterAnUnknownOutcomeStoresOnce_data() {
        QTest::addColumn<bool>("notice"); // else a board post
        QTest::newRow("job notice") << true;
        QTest::newRow("board post") << false;
    }
    void resendAfterAnUnknownOutcomeStoresOnce() {
        // The reply is lost and the server stays away: the pharmacist is told the outcome is not known,
        // the entries stay, and the same send once the server is back finds the row stored.
        QFETCH(bool, notice);
        test::ScriptedResponder r;
        m_proxy->dropReplyTo(notice ? QByteArray("INSERT INTO work") : QByteArray("INSERT INTO rakid"), true);
        std::unique_ptr<QDialog> w;
        const auto send = [&] {
            if (notice) {
                publishNotice(*static_cast<FormWorkWrite*>(w.get()), QStringLiteral("pharmacist wanted"));
            } else {
                test::child<QLineEdit>(w.get(), QStringLiteral("tttDrugName"))
                    ->setText(QStringLiteral("Panadol"));
                test::child<QLineEdit>(w.get(), QStringLiteral("tttPrice"))->setText(QStringLiteral("10"));
                test::child<QLineEdit>(w.get(), QStringLiteral("tttQuant"))->setText(QStringLiteral("1"));
                test::child<QLineEdit>(w.get(), QStringLiteral("tttExpire"))
                    ->setText(QStringLiteral("201406"));
                test::child<QPlainTextEdit>(w.get(), QStringLiteral("tttDetail"))
                    ->setPlainText(QStringLiteral("pharmacist wanted"));
                static_cast<FormAddQuesFromEnUser*>(w.get())->publish();
            }
        };
        if (notice)
            w = std::make_unique<FormWorkWrite>(m_session);
        else
            w = std::make_unique<FormAddQuesFromEnUser>(m_session);
        w->show();
        send();
        QVERIFY(m_proxy->dropped());
        QCOMPARE(r.messages, QStringList{kUnconfirmed});
        QVERIFY(w->isVisible());
        QCOMPARE(detailOf(w.get()), QStringLiteral("pharmacist wanted"));
        const QString rows = notice ? QStringLiteral("select count(*) from work")
                                    : QStringLiteral("select count(*) from rakid");
        QCOMPARE(count(rows), 1); // the server did store it

        // Sent again while the server is still away: not stored, and the send stays unsettled.
        QTest::qWait(1100);
        r.clear();
        send();
        QCOMPARE(r.messages.size(), 1);
        QVERIFY(r.messages.first() != kNoticePublished && r.messages.first() != kPostPublished);

        m_proxy->setDown(false);
        QTest::qWait(1100);
        r.clear();
        send();
        QCOMPARE(r.messages.value(0), notice ? kNoticePublished : kPostPublished);
        QCOMPARE(count(rows), 1);
    }

    void commentSentAgainAfterAnUnknownOutcomeIsStoredOnce_data() {
        QTest::addColumn<bool>("drugs"); // else the job board
        QTest::newRow("drug board") << true;
        QTest::newRow("job board") << false;
    }
    void commentSentAgainAfterAnUnknownOutcomeIsStoredOnce() {
        // The comment reaches the thread, its reply is lost and the server stays away. Sent again a minute
        // later, the same text goes as the same block (its first time), which the thread holds already.
        QFETCH(bool, drugs);
        const QString table = drugs ? QStringLiteral("rakid") : QStringLiteral("work");
        if (drugs)
            test::sql(
                QStringLiteral("INSERT INTO rakid (postid, drugname, pharmacyname, date, detail) VALUES "
                               "('111', 'Other', 'Sara', '20140105', 'head')"));
        else
            test::sql(QStringLiteral("INSERT INTO work (orderid, name, need, date, detail) VALUES "
                                     "('111', 'Sara', 'x', '20140105', 'head')"));
        test::ScriptedResponder r;
        std::unique_ptr<RecordBoard> w;
        if (drugs)
            w = std::make_unique<FormSearch>(m_session);
        else
            w = std::make_unique<FormWorkReader>(m_session);
        w->show();
        r.modalActions.push_back(
            test::pickDay(QStringLiteral("2013"), QStringLiteral("01"), QStringLiteral("01")));
        emit test::child<ClickableLabel>(w.get(), QStringLiteral("LLLDate"))->clicked();
        test::clickRow(w->grid(), 1);
        const auto send = [&] {
            test::child<QPlainTextEdit>(w.get(), QStringLiteral("tttAdd"))
                ->setPlainText(QStringLiteral("still there?"));
            emit test::child<ClickableLabel>(w.get(), QStringLiteral("Label1"))->clicked();
            return test::labelText(w.get(), QStringLiteral("LLLStatus"));
        };
        const auto copies = [&] {
            return test::column(QStringLiteral("select detail from ") + table)
                .value(0)
                .count(QStringLiteral("still there?"));
        };
        m_proxy->dropReplyTo(QByteArray("UPDATE ") + table.toLatin1() + " SET detail", true);
        QCOMPARE(send(), kUnconfirmed);
        QVERIFY(m_proxy->dropped());
        QCOMPARE(copies(), 1);

        // Sent again while the server is still away, then once it is back, a minute later.
        QTest::qWait(1100);
        r.clear();
        QVERIFY(send() != kStored);
        setFixedNow(currentDateTime().addSecs(60));
        m_proxy->setDown(false);
        QTest::qWait(1100);
        QCOMPARE(send(), kStored);
        QCOMPARE(copies(), 1);
        QVERIFY(test::child<QPlainTextEdit>(w.get(), QStringLiteral("tttAdd"))->toPlainText().isEmpty());
    }

    void openWindowGoesOnWhenTheServerIsBack_data() {
        QTest::addColumn<bool>("passwordChanged"); // meanwhile, somewhere else
        QTest::newRow("same account") << false;
        QTest::newRow("account given another password meanwhile") << true;
    }
    void openWindowGoesOnWhenTheServerIsBack() {
        // A send while the server is away fails and keeps what was typed. Once the server is back, the
        // same window's next send opens the connection again and is stored; unless the account got
        // another password meanwhile: then the connection opened again is not used for it, nothing is
        // stored, and the pharmacist is signed out and told so.
        QFETCH(bool, passwordChanged);
        FormMain main;
        main.setSession(m_session);
        test::ScriptedResponder r;
        FormWorkWrite w(main.session());
        w.show();
        m_proxy->setDown(true);
        publishNotice(w, QStringLiteral("pharmacist wanted"));
        QCOMPARE(r.messages.size(), 1);
        QVERIFY(r.messages.first() != kNoticePublished);
        QCOMPARE(detailOf(&w), QStringLiteral("pharmacist wanted"));
        QCOMPARE(count(QStringLiteral("select count(*) from work")), 0);
        if (passwordChanged)
            QCOMPARE(UpdateAccount(test::direct(), m_session.id, m_session.name, QStringLiteral("another 34"),
                                   m_session.email, m_session.tel),
                     SaveResult::Saved);

        m_proxy->setDown(false);
        QTest::qWait(1100);
        r.clear();
        test::child<QPushButton>(&w, QStringLiteral("Command1"))->click();
        if (passwordChanged) {
            QTRY_VERIFY(r.messages.contains(kSignedOut));
            QCOMPARE(count(QStringLiteral("select count(*) from work")), 0);
            QCOMPARE(main.session().SessionId(), 0.0);
            QVERIFY(!IsConnected());
            QCOMPARE(detailOf(&w), QStringLiteral("pharmacist wanted"));
        } else {
            QCOMPARE(r.messages, QStringList{kNoticePublished});
            QCOMPARE(count(QStringLiteral("select count(*) from work where detail = 'pharmacist wanted'")),
                     1);
            QVERIFY(main.session().SessionId() > 0);
        }
    }

    // (a) The account is withdrawn, or given another password, from another session while this one is
    // signed in; the server stops, the sign-in button is pressed while it is down, and again once it is
    // back: the new connection checks the account, and the session ends there.
    void failedConnectKeepsTheAccountCheck_data() {
        QTest::addColumn<QString>("change");
        QTest::newRow("account deleted") << "deleted";
        QTest::newRow("another password") << "password";
    }
    void failedConnectKeepsTheAccountCheck() {
        QFETCH(QString, change);
        test::truncate({QStringLiteral("control")});
        test::sql(QStringLiteral("INSERT INTO control (pos, function, value) VALUES (1, 'Version', '2'), "
                                 "(2, 'WriteStatus', '0'), (3, 'ReadStatus', '0'), (4, 'NewAccounts', '0')"));
        FormMain main;
        main.setSession(m_session);
        test::ScriptedResponder r;
        changeAccount(change);
        m_proxy->setDown(true);
        dropSharedConnection();
        main.signIn();
        QCOMPARE(r.messages.size(), 1);
        QVERIFY(!IsConnected());
        m_proxy->setDown(false);
        QTest::qWait(1100);
        r.clear();
        main.signIn();
        QTRY_VERIFY(r.messages.contains(kSignedOut));
        QCOMPARE(main.session().SessionId(), 0.0);
        QCOMPARE(r.modalNames, QStringList{QStringLiteral("FormSignin")});
        // Nothing goes under the old account any more.
        r.clear();
        main.openJobBoard();
        QCOMPARE(r.messages, QStringList{QStringLiteral("برجاء تسجيل الدخول اولا")});
        QVERIFY(r.modalNames.isEmpty());
    }

    // (b, c) The account is changed elsewhere while this session goes on, with the connection lost and
    // opened again meanwhile or staying up: the next export (an action that needs authority 9) or write
    // finds out. A lowered authority counts at once; an account withdrawn or given another password ends
    // the session, and nothing is written or exported for it.
    void accountChangedElsewhere_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("reconnect");
        QTest::addColumn<QString>("action");
        for (bool reconnect : {false, true})
            for (const char* action : {"export", "notice"})
                for (const char* change : {"demoted", "deleted", "password"})
                    QTest::addRow("%s, %s, %s", change, reconnect ? "reconnected" : "connection up", action)
                        << QString::fromLatin1(change) << reconnect << QString::fromLatin1(action);
    }
    void accountChangedElsewhere() {
        QFETCH(QString, change);
        QFETCH(bool, reconnect);
        QFETCH(QString, action);
        test::sql(QStringLiteral("UPDATE pharmacy SET auth = 9"));
        m_session.auth = 9;
        FormMain main;
        main.setSession(m_session);
        test::ScriptedResponder r;
        QTemporaryDir dir;
        const QString home = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        // Nothing changed yet: the export runs.
        test::child<QAction>(&main, QStringLiteral("mnu45643"))->trigger();
        QCOMPARE(r.messages, QStringList{test::savedExportMessage(QStringLiteral("pharmacists.csv"))});
        QVERIFY(QFile::remove(dir.filePath(QStringLiteral("pharmacists.csv"))));
        r.clear();

        changeAccount(change);
        if (reconnect) {
            m_proxy->setDown(true);
            QTest::qWait(200);
            m_proxy->setDown(false);
            QTest::qWait(200);
        }
        if (action == QLatin1String("export")) {
            test::child<QAction>(&main, QStringLiteral("mnu45643"))->trigger();
        } else {
            FormWorkWrite w(main.session());
            w.show();
            publishNotice(w, QStringLiteral("pharmacist wanted"));
        }
        QDir::setCurrent(home);
        const bool exported = QFile::exists(dir.filePath(QStringLiteral("pharmacists.csv")));
        const int notices = count(QStringLiteral("select count(*) from work"));
        if (change == QLatin1String("demoted")) {
            QCOMPARE(main.session().auth, qint16(0));
            QVERIFY(main.session().SessionId() > 0);
            if (action == QLatin1String("export")) {
                QCOMPARE(r.messages, QStringList{QStringLiteral("ليس من صلاحياتك تنفذي هذا الامر")});
                QVERIFY(!exported);
            } else {
                QCOMPARE(r.messages, QStringList{kNoticePublished});
                QCOMPARE(notices, 1);
            }
            return;
        }
        QTRY_VERIFY(r.messages.contains(kSignedOut));
        QCOMPARE(main.session().SessionId(), 0.0);
        QVERIFY(!exported);
        QCOMPARE(notices, 0);
    }

    void passwordChangedHereKeepsTheSession() {
        // The pharmacist gives the account a new password, and the connection is lost and opened again
        // while the account window is still open: the check there uses the new password.
        FormMain main;
        main.setSession(m_session);
        test::ScriptedResponder r;
        bool stillSignedIn = false;
        r.modalActions.push_back([&](QDialog* d) {
            test::child<QLineEdit>(d, QStringLiteral("ttt_add_PassWord"))
                ->setText(QStringLiteral("New pass 9"));
            test::child<QLineEdit>(d, QStringLiteral("tttAnswer"))
                ->setText(static_cast<FormSignUp*>(d)->expectedAnswer());
            QTest::mouseClick(test::child<NevoButton>(d, QStringLiteral("CmdAddNew"))->captionLabel(),
                              Qt::LeftButton);
            m_proxy->setDown(true);
            try {
                Conn().exec(QStringLiteral("SELECT 1")); // finds the connection gone
            } catch (const db::Error&) {
            }
            QVERIFY(!Conn().isOpen());
            m_proxy->setDown(false);
            QTest::qWait(1100);
            stillSignedIn = IsConnected() && main.session().SessionId() > 0;
        });
        main.editOwnAccount();
        QVERIFY(stillSignedIn);
        QVERIFY(!r.messages.contains(kSignedOut));
        QVERIFY(SignIn(test::direct(), m_session.id, QStringLiteral("New pass 9")));
    }

  private:
    // The relay has cut the shared connection (a server stopped): the next statement finds it lost. (The
    // client sees a server that stops at once; through the relay, only a statement does.)
    void dropSharedConnection() {
        QTest::qWait(200);
        try {
            Conn().exec(QStringLiteral("SELECT 1"));
        } catch (const db::Error&) {
        }
        QVERIFY(!Conn().isOpen());
    }

    // The signed-in account changed from another session: its authority lowered to 0, the account
    // deleted, or given another password.
    void changeAccount(const QString& change) {
        if (change == QLatin1String("demoted"))
            test::sql(QStringLiteral("UPDATE pharmacy SET auth = 0 WHERE id = ?"), {m_session.id});
        else if (change == QLatin1String("deleted"))
            test::sql(QStringLiteral("DELETE FROM pharmacy WHERE id = ?"), {m_session.id});
        else
            QCOMPARE(UpdateAccount(test::direct(), m_session.id, m_session.name, QStringLiteral("another 34"),
                                   m_session.email, m_session.tel),
                     SaveResult::Saved);
    }

    std::unique_ptr<test::ReplyDroppingProxy> m_proxy;
    Session m_session;
};

QTEST_MAIN(TestReconnect)
#include "test_reconnect.moc"
