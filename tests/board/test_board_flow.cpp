// A member's way through the board: post a drug picked from the index, find it, comment, withdraw it.
#include "accounts/session.h"
#include "board/drug_board_window.h"
#include "board/drug_post_window.h"
#include "core/clock.h"
#include "widgets/date_dialog.h"
#include "widgets/result_grid.h"

#include "drugindex/drug_index.h"
#include "drugindex/drug_lookup_window.h"
#include "support/fixtures.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace darvel;

class TestBoardFlow : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        DARVEL_REQUIRE_DATABASE();
        test::connectShared();
        // Emptying rakid first means the later row count and the value(0) reads see only the row
        // this test posts.
        test::truncate({QStringLiteral("rakid")});
        // These session values come back verbatim in the comment footer checked after
        // sendTypedComment: the name, the area string and "0100".
        m_session = test::session(QStringLiteral("Sara"), QStringLiteral("القاهرة.المعادي"), 0,
                                  QStringLiteral("0100"), 77);
        // Freezing the clock fixes both the stored post date, 20140106, and the comment timestamp,
        // 2014-01-06 14:07:09.
        setFixedNow(QDateTime(QDate(2014, 1, 6), QTime(14, 7, 9)));
    }
    void cleanupTestCase() { setFixedNow(QDateTime()); }

    void postFindCommentWithdraw() {
        // Each responder queue is filled just before the call that uses it, because that call
        // blocks on its modal dialog or prompt.
        test::ScriptedResponder r;
        // Post: the drug comes from the lookup window, the expiry from the date dialog.
        {
            FormAddQuesFromEnUser post(m_session);
            post.show();
            // This is queued before lookUpDrug because the FFFDS dialog is modal; picking entry 3
            // must copy DrugTradeNameField(3) into tttDrugName.
            r.modalActions.push_back([](QDialog* d) { static_cast<FFFDS*>(d)->pick(3); });
            post.lookUpDrug();
            // The index may hold no names in a test run; a name typed over the picked one is what counts.
            auto* name = test::child<QLineEdit>(&post, QStringLiteral("tttDrugName"));
            QCOMPARE(name->text(), DrugTradeNameField(3));
            name->setText(name->text().trimmed().isEmpty() ? QStringLiteral("Flowmycin 500") : name->text());
            test::child<QLineEdit>(&post, QStringLiteral("tttPrice"))->setText(QStringLiteral("20"));
            test::child<QLineEdit>(&post, QStringLiteral("tttQuant"))->setText(QStringLiteral("4 boxes"));
            // Choosing year 2015 and month 03 here is what makes the stored expire 201503.
            r.modalActions.push_back([](QDialog* d) {
                test::child<QComboBox>(d, QStringLiteral("cccYear"))->setCurrentText(QStringLiteral("2015"));
                test::child<QComboBox>(d, QStringLiteral("cccMonth"))->setCurrentText(QStringLiteral("03"));
                test::child<QPushButton>(d, QStringLiteral("Command1"))->click();
            });
            post.pickExpiry();
            test::child<QPlainTextEdit>(&post, QStringLiteral("tttDetail"))
                ->setPlainText(QStringLiteral("Need 10 boxes"));
            // Posting succeeds only if exactly that one message is recorded and the post window is
            // hidden afterwards.
            test::child<QPushButton>(&post, QStringLiteral("Command1"))->click();
            QCOMPARE(r.messages,
                     QStringList{QStringLiteral("تم نشر طلبك بنجاح يمكنك متابعته من شاشة البحث")});
            QVERIFY(!post.isVisible());
        }
        const QString drug = test::column(QStringLiteral("select drugname from rakid")).value(0);
        QVERIFY(!drug.isEmpty());
        // Traced: expire 201503, then quant from "4 boxes" stored as 4, then date 20140106 from
        // the frozen clock.
        QCOMPARE(test::column(QStringLiteral("select concat(expire, '/', quant, '/', date) from rakid")),
                 QStringList{QStringLiteral("201503/4/20140106")});

        // Find it by part of its name and open it.
        r.clear();
        FormSearch board(m_session);
        board.show();
        QVERIFY(QTest::qWaitForWindowExposed(&board));
        // searchDrugName reads this queued input as its search text, for example "Flow" for
        // "Flowmycin 500".
        r.inputs.push_back(drug.left(4));
        board.searchDrugName();
        ResultGrid* g = board.grid();
        // The posted drug is expected in row 1, with "I Have" in column 0.
        QCOMPARE(g->rowCount(), 31);
        QCOMPARE(g->textMatrix(1, 1), drug);
        QCOMPARE(g->textMatrix(1, 0), QStringLiteral("I Have"));
        // Clicking the centre of row 1, column 1 loads that post, so its detail text appears in
        // tttDetail.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(1, 1)).center());
        QCOMPARE(test::child<QPlainTextEdit>(&board, QStringLiteral("tttDetail"))->toPlainText(),
                 QStringLiteral("Need 10 boxes"));

        // Comment, then withdraw.
        test::child<QPlainTextEdit>(&board, QStringLiteral("tttAdd"))
            ->setPlainText(QStringLiteral("Still there?"));
        board.sendTypedComment();
        QVERIFY(test::column(QStringLiteral("select detail from rakid"))
                    .value(0)
                    .endsWith(QStringLiteral(
                        "\r\nSara\r\n2014-01-06 14:07:09  القاهرة.المعادي   0100\r\nStill there?")));
        // This answer is queued first to confirm the prompt raised by the withdraw action.
        r.answers.push_back(true);
        test::child<QAction>(&board, QStringLiteral("mnu983474"))->trigger();
        QCOMPARE(r.lastMessage(), QStringLiteral("تم حذف الطلب بنجاح"));
        QCOMPARE(test::column(QStringLiteral("select count(*) from rakid")), QStringList{"0"});
        // After withdrawal the grid has one row fewer and row 1 is blank.
        QCOMPARE(g->rowCount(), 30);
        QVERIFY(g->textMatrix(1, 1).isEmpty());
    }

  private:
    Session m_session;
};

QTEST_MAIN(TestBoardFlow)
#include "test_board_flow.moc"
