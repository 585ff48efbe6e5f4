// The client on a three-node cluster that the test run starts: signing in through a host list whose
// first server is down, look-alike names signed up on two nodes at once, posting and commenting, losing the
// node the session is on, and signing in again on a surviving node where everything published is present.
#include "accounts/account_store.h"
#include "accounts/password.h"
#include "accounts/session.h"
#include "accounts/sign_in_window.h"
#include "board/board_store.h"
#include "board/drug_board_window.h"
#include "board/drug_post_window.h"
#include "core/connection.h"
#include "core/settings.h"
#include "shell/main_window.h"
#include "support/fixtures.h"
#include "widgets/result_grid.h"

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>
#include <array>
#include <csignal>

using namespace darvel;

namespace {

QString clusterDir() {
    return qEnvironmentVariable("DARVEL_TEST_CLUSTER_DIR");
}

// A loopback port nothing listens on: the dead first entry of the list.
int deadPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const int port = probe.serverPort();
    probe.close();
    return port;
}

// Fills the sign-in window the main window's sign-in sequence opens, and presses "دخول".
void answerSignIn(QDialog* d) {
    auto* form = static_cast<FormSignin*>(d);
    test::child<QLineEdit>(d, QStringLiteral("tttAnswer"))->setText(form->expectedAnswer());
    test::child<QLineEdit>(d, QStringLiteral("tttCenterId"))->setText(QStringLiteral("33333"));
    test::child<QLineEdit>(d, QStringLiteral("tttPassWord"))->setText(QStringLiteral("cluster-pw"));
    test::child<QPushButton>(d, QStringLiteral("Command1"))->click();
}

} // namespace

class TestCluster : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        QFile hosts(clusterDir() + QStringLiteral("/hosts"));
        if (clusterDir().isEmpty() || !hosts.open(QIODevice::ReadOnly))
            QFAIL("no cluster was started for this run: run the tests with scripts/test");
        m_nodes = QString::fromLatin1(hosts.readAll()).trimmed().split(QLatin1Char(','));
        QCOMPARE(m_nodes.size(), 3);
        Settings s;
        s.host = QStringLiteral("127.0.0.1:%1,").arg(deadPort()) + m_nodes.join(QLatin1Char(','));
        appSettings() = s;
        // Rows every node sees once they are written on one.
        db::Connection c;
        c.open(BuildConnectionString(ServerList(s).at(1)));
        for (const char* t : {"pharmacy", "rakid", "control"})
            c.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        c.exec(QStringLiteral("INSERT INTO control (pos, function, value) VALUES (1, 'Version', 2), "
                              "(2, 'WriteStatus', 0), (3, 'ReadStatus', 0), (4, 'NewAccounts', 0)"));
        c.exec(
            QStringLiteral("INSERT INTO pharmacy (name, pw, id, email, tel, joindate, adress, auth) VALUES "
                           "('صيدلية العنقود', ?, '33333', 'c@example.com', '0100', '20260101', "
                           "'القاهرة.شبرا', 0)"),
            {HashPassword(QStringLiteral("cluster-pw"))});
    }

    // Sessions of one pharmacy on the three nodes (which share no row locks) send the same drug at the
    // same moment: the unique key, checked across the cluster, keeps one post, and every other sender
    // is told that it exists.
    void onePostPerDrugAcrossNodes() {
        constexpr int kSenders = 6;
        constexpr int kRounds = 5;
        for (int round = 0; round < kRounds; ++round) {
            NewPost post;
            post.drugname = QStringLiteral("CLUSTER DRUG %1").arg(round);
            post.price = QStringLiteral("10");
            post.quant = QStringLiteral("1");
            post.pharmacyname = QStringLiteral("صيدلية العنقود");
            post.date = QStringLiteral("20260101");
            post.expire = QStringLiteral("202712");
            post.haveNeed = QStringLiteral("I Have");
            const test::SendOutcome sent = test::sendAtOnce(
                kSenders,
                [](int i) { return BuildConnectionString(ServerList(appSettings()).at(1 + i % 3)); },
                QString(),
                [&](db::Connection& c, int) { return PublishPost(c, post) == PublishResult::Published; });
            QCOMPARE(sent.failed, 0);
            QCOMPARE(sent.stored, 1);
            QCOMPARE(sent.refused, kSenders - 1);
        }
        db::Connection c;
        c.open(BuildConnectionString(ServerList(appSettings()).at(3)));
        QTRY_COMPARE(c.execute(QStringLiteral("SELECT COUNT(*) FROM rakid"))->field(0),
                     QString::number(kRounds));
        c.exec(QStringLiteral("DELETE FROM rakid"));
    }

    // Two pharmacists sign up at the same moment on two nodes (which share no locks) with names that
    // look alike: the same, in capitals, with a mark at the end, with a look-alike letter. Never do both
    // accounts stay, and whoever is refused is told that the name looks like another.
    void lookAlikeSignUpsAcrossNodes() {
        const QString nour = QStringLiteral("Nour Pharmacy Cairo");
        const QStringList seconds = {nour, QStringLiteral("NOUR PHARMACY CAIRO"), nour + QChar(0x200F),
                                     QStringLiteral("Nour Ph\u0430rmacy Cairo")};
        db::Connection c;
        c.open(BuildConnectionString(ServerList(appSettings()).at(3)));
        c.exec(QStringLiteral("SET SESSION wsrep_sync_wait=1"));
        const QString pair = QStringLiteral("SELECT COUNT(*) FROM pharmacy WHERE id IN ('30001', '30002')");
        for (const QString& second : seconds) {
            for (int round = 0; round < 5; ++round) {
                c.exec(QStringLiteral("DELETE FROM pharmacy WHERE id IN ('30001', '30002')"));
                std::array<SaveResult, 2> results{SaveResult::NotSaved, SaveResult::NotSaved};
                const test::SendOutcome sent = test::sendAtOnce(
                    2, [](int i) { return BuildConnectionString(ServerList(appSettings()).at(1 + i)); },
                    QStringLiteral("SET SESSION wsrep_sync_wait=1"),
                    [&](db::Connection& node, int i) {
                        NewAccount a;
                        a.name = i == 0 ? nour : second;
                        a.password = QStringLiteral("cluster-pw");
                        a.id = QString::number(30001 + i);
                        a.joindate = QStringLiteral("20260101");
                        a.adress = QStringLiteral("القاهرة.شبرا");
                        results[size_t(i)] = CreateAccount(node, a);
                        return results[size_t(i)] == SaveResult::Saved;
                    });
                QCOMPARE(sent.failed, 0);
                QVERIFY2(sent.stored <= 1, qPrintable(second));
                QCOMPARE(c.execute(pair)->field(0), QString::number(sent.stored));
                for (const SaveResult result : results)
                    if (result != SaveResult::Saved)
                        QCOMPARE(result, SaveResult::NameTaken);
            }
        }
        c.exec(QStringLiteral("DELETE FROM pharmacy WHERE id IN ('30001', '30002')"));
    }

    void postSurvivesTheLossOfItsNode() {
        CloseConnection();
        FormMain main;
        test::ScriptedResponder r;
        // Sign in: the first server of the list is down, the next one takes the session.
        r.modalActions.push_back(answerSignIn);
        main.signIn();
        QCOMPARE(main.session().SessionId(), 33333.0);
        QVERIFY(IsConnected());

        // Post, then comment on the post.
        r.modalActions.push_back([](QDialog* d) {
            test::child<QLineEdit>(d, QStringLiteral("tttDrugName"))
                ->setText(QStringLiteral("AUGMENTIN 1 GM 14 F.C.TABS."));
            test::child<QLineEdit>(d, QStringLiteral("tttPrice"))->setText(QStringLiteral("210"));
            test::child<QLineEdit>(d, QStringLiteral("tttQuant"))->setText(QStringLiteral("3"));
            test::child<QLineEdit>(d, QStringLiteral("tttExpire"))->setText(QStringLiteral("202712"));
            test::child<QPlainTextEdit>(d, QStringLiteral("tttDetail"))
                ->setPlainText(QStringLiteral("ثلاث علب للتبادل"));
            test::child<QPushButton>(d, QStringLiteral("Command1"))->click();
        });
        main.postDrug();
        QCOMPARE(r.lastMessage(), QStringLiteral("تم نشر طلبك بنجاح يمكنك متابعته من شاشة البحث"));
        {
            FormSearch board(main.session());
            board.show();
            QVERIFY(QTest::qWaitForWindowExposed(&board));
            r.inputs.push_back(QStringLiteral("AUGMENTIN"));
            board.searchDrugName();
            test::clickRow(board.grid(), 1);
            test::child<QPlainTextEdit>(&board, QStringLiteral("tttAdd"))
                ->setPlainText(QStringLiteral("still available?"));
            board.sendTypedComment();
            QCOMPARE(test::labelText(&board, QStringLiteral("LLLStatus")),
                     QStringLiteral("تمت العملية بنجاح"));
        }

        // The node of the session stops.
        const QString port = Conn().execute(QStringLiteral("SELECT @@port"))->field(0);
        const int node = m_nodes.indexOf(QStringLiteral("127.0.0.1:") + port) + 1;
        QVERIFY2(node >= 1, qPrintable(port));
        QFile pidFile(clusterDir() + QStringLiteral("/node%1/mysqld.pid").arg(node));
        QVERIFY(pidFile.open(QIODevice::ReadOnly));
        const pid_t pid = pid_t(QString::fromLatin1(pidFile.readAll()).trimmed().toLongLong());
        QCOMPARE(::kill(pid, SIGTERM), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(QStringLiteral("/proc/%1").arg(pid)), 30000);

        // The next action opens the connection again on a surviving node, for the same account (checked
        // there), without a new sign-in: the board opens, where the post and its comment are.
        r.clear();
        main.openDrugBoard();
        QVERIFY2(r.messages.isEmpty(), qPrintable(r.messages.join(QLatin1Char('|'))));
        QCOMPARE(r.modalNames, QStringList{QStringLiteral("FormSearch")});
        QCOMPARE(main.session().SessionId(), 33333.0);
        const QString newPort = Conn().execute(QStringLiteral("SELECT @@port"))->field(0);
        QVERIFY(newPort != port);
        auto rs = Conn().execute(QStringLiteral("SELECT drugname, detail FROM rakid"));
        QVERIFY(rs && !rs->eof());
        QCOMPARE(rs->field(0), QStringLiteral("AUGMENTIN 1 GM 14 F.C.TABS."));
        QVERIFY(rs->field(1).startsWith(QStringLiteral("ثلاث علب للتبادل\r\n")));
        QVERIFY(rs->field(1).endsWith(QStringLiteral("\r\nstill available?")));
        rs->moveNext();
        QVERIFY(rs->eof());
    }

  private:
    QStringList m_nodes;
};

QTEST_MAIN(TestCluster)
#include "test_cluster.moc"
