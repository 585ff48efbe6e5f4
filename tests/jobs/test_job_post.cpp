// Posting a job notice against the private server: the list of kinds, the checks, the stored row,
// the id drawn again when it is taken, and the failure message.
#include "accounts/session.h"
#include "core/clock.h"
#include "core/connection.h"
#include "core/dates.h"
#include "core/record_insert.h"
#include "core/text.h"
#include "jobs/job_post_window.h"
#include "jobs/jobs_store.h"
#include "support/fixtures.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace darvel;

namespace {

// Drives the job notice window FormWorkWrite through its widgets and checks what it leaves in the
// work table of the shared test database. Each test starts from an empty work table, a fixed
// session, a fixed clock and the default record id source, so stored rows are predictable.
// publish() fills the kind list and detail box and clicks save, and a ScriptedResponder records
// the messages the window shows, which are compared with the three message constants below. Some
// tests install an id source that hands out an id already stored, to check that the insert draws
// again or fails with kFailed.
const QString kRequired = QStringLiteral("All Felds required!");
const QString kPublished = QStringLiteral("تم نشر طلبك بنجاح يمكنك تتبعه في شاشة البحث");
const QString kFailed = QStringLiteral("عذرا ..لم نتمكن من اضافة طلبك حاول مرة اخري او اتصل بالدعم الفني");

// The kinds in the order the list must offer them.
const QStringList kKinds = {QString(),
                            QStringLiteral("جاهز للعمل"),
                            QStringLiteral("مطلوب صيدلي للعمل"),
                            QStringLiteral("جاهز كمدير"),
                            QStringLiteral("مطلوب مدير"),
                            QStringLiteral("لدي صيدليه للايجار"),
                            QStringLiteral("مطلوب صيدليه للايجار"),
                            QStringLiteral("لدي صيدليه للبيع"),
                            QStringLiteral("مطلوب صيدليه للشراء"),
                            QStringLiteral("اريد العمل بالخارج"),
                            QStringLiteral("اخري")};

// Finds the kind list by object name; tests address it by index, and
// kindsListedInOrderAndNothingChosen proves the indices line up with kKinds, so index 0 is the
// empty kind.
QComboBox* kindList(QWidget* w) {
    return test::child<QComboBox>(w, QStringLiteral("ComboWorkType"));
}

// Chooses a kind and types the detail, then presses "حفظ".
void publish(FormWorkWrite& w, int kind, const QString& detail) {
    // Index 0 selects the empty first entry, which the window refuses as no kind chosen.
    kindList(&w)->setCurrentIndex(kind);
    test::child<QPlainTextEdit>(&w, QStringLiteral("tttDetail"))->setPlainText(detail);
    // Every test compares messages and table rows straight after this returns, so the click must
    // finish the checks and the insert before it returns.
    test::child<QPushButton>(&w, QStringLiteral("Command1"))->click();
}

// Every column of the notices but the id, in a stable order.
QStringList storedNotices() {
    QStringList rows;
    // Ordering by need then detail keeps the result comparable as a list whatever order the rows
    // were inserted in.
    auto rs = test::direct().execute(QStringLiteral(
        "select name, date, adress, need, detail, tel, email from work order by need, detail"));
    for (; rs && !rs->eof(); rs->moveNext()) {
        QStringList cells;
        for (const QString& v : rs->row())
            cells << v;
        // Each row becomes one string of seven cells joined with '|', in the same order as the row
        // storedRow builds.
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

} // namespace

// QTest runs init before and cleanup after each private slot, and each _data slot feeds rows to
// the test of the same name.
class TestJobPost : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { DARVEL_REQUIRE_DATABASE(); }
    void init() {
        test::connectShared();
        // Emptying work before each test lets every count below start from zero.
        test::truncate({QStringLiteral("work")});
        // The name, address and phone given here are the values storedRow expects in the stored
        // row; the email is set on the next line.
        m_session = test::session(QStringLiteral("صيدلية النور"), QStringLiteral("القاهرة.شبرا"), 0,
                                  QStringLiteral("0100000001"), 20001);
        m_session.email = QStringLiteral("nour@example.com");
        // A fixed clock makes the stored date column the same on every run.
        setFixedNow(QDateTime(QDate(2014, 1, 6), QTime(14, 7, 9)));
        // Resetting the id source and idDraws here lets takenIdDrawnAgain count draws from zero
        // and keeps a scripted source from an earlier test out of this one.
        SetRecordIdSource(nullptr);
        test::idDraws = 0;
    }
    // Undoes the clock and id source so that neither carries over into the next test.
    void cleanup() {
        setFixedNow(QDateTime());
        SetRecordIdSource(nullptr);
    }

    void kindsListedInOrderAndNothingChosen() {
        FormWorkWrite w(m_session);
        QComboBox* list = kindList(&w);
        QStringList shown;
        for (int i = 0; i < list->count(); ++i)
            shown << list->itemText(i);
        QCOMPARE(shown, kKinds);
        // Nothing is chosen when the window opens: the current entry is the empty kind at index 0.
        QCOMPARE(list->currentText(), QString());
        // Not editable, so the only kinds that can be sent are the listed strings.
        QVERIFY(!list->isEditable());
        QCOMPARE(w.windowTitle(), QStringLiteral("تقديم طلب للعمل"));
    }

    // FillWorkTypes adds the eleven kinds after whatever the box already holds rather than
    // clearing it: one existing item plus eleven gives 12, with the empty kind at index 1 and the
    // last kind at 11.
    void fillWorkTypesAppendsToWhatIsThere() {
        QComboBox box;
        box.addItem(QStringLiteral("keep me"));
        FillWorkTypes(&box);
        QCOMPARE(box.count(), 12);
        QCOMPARE(box.itemText(0), QStringLiteral("keep me"));
        QCOMPARE(box.itemText(1), QString());
        QCOMPARE(box.itemText(11), QStringLiteral("اخري"));
    }

    // Each row breaks at least one check: kind index 0 is the empty kind, and a detail made only
    // of blanks counts as empty.
    void checksRefuse_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("detail");
        QTest::newRow("no kind chosen") << 0 << "Pharmacist wanted for the night shift";
        QTest::newRow("no detail") << 2 << "";
        QTest::newRow("a detail of blanks only") << 2 << "     ";
        QTest::newRow("nothing at all") << 0 << "";
    }
    // A refused notice leaves the window open with the typed detail untouched and writes nothing
    // to work.
    void checksRefuse() {
        QFETCH(int, kind);
        QFETCH(QString, detail);
        test::ScriptedResponder r;
        FormWorkWrite w(m_session);
        w.show();
        publish(w, kind, detail);
        QCOMPARE(r.messages, QStringList{kRequired});
        QVERIFY(w.isVisible());
        QCOMPARE(test::child<QPlainTextEdit>(&w, QStringLiteral("tttDetail"))->toPlainText(), detail);
        // test::column returns text, so the count is compared as the string "0".
        QCOMPARE(test::column(QStringLiteral("select count(*) from work")), QStringList{"0"});
    }

    // One row for each non-empty kind, indices 1 to 10, plus rows for how the detail is cleaned
    // before it is stored: trimmed, each apostrophe replaced by a blank, and each newline written
    // as CR LF.
    void storedRow_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("storedDetail");
        for (int k = 1; k < kKinds.size(); ++k)
            QTest::addRow("kind %d stored exactly", k) << k << "details"
                                                       << "details";
        QTest::newRow("blanks around the detail are not stored") << 1 << "   ready from March  "
                                                                 << "ready from March";
        // Each apostrophe becomes one blank, so "it's" is stored as "it s" with its length
        // unchanged.
        QTest::newRow("an apostrophe stored as a blank") << 2 << "Dr. Ali's pharmacy, it's open"
                                                         << "Dr. Ali s pharmacy, it s open";
        QTest::newRow("line breaks stored as CR LF") << 5 << "first line\nsecond line"
                                                     << "first line\r\nsecond line";
    }
    void storedRow() {
        QFETCH(int, kind);
        QFETCH(QString, detail);
        QFETCH(QString, storedDetail);
        test::ScriptedResponder r;
        FormWorkWrite w(m_session);
        w.show();
        publish(w, kind, detail);
        QCOMPARE(r.messages, QStringList{kPublished});
        QVERIFY(!w.isVisible());
        // Accepted shows that the window closed itself after the success message.
        QCOMPARE(w.result(), int(QDialog::Accepted));
        // The columns follow storedNotices: the session name, the fixed clock's day as yyyyMMdd,
        // the session address, the kind text, the cleaned detail, the session phone and the
        // session email.
        const QStringList row = {QStringLiteral("صيدلية النور"),
                                 QStringLiteral("20140106"),
                                 QStringLiteral("القاهرة.شبرا"),
                                 kKinds.at(kind),
                                 storedDetail,
                                 QStringLiteral("0100000001"),
                                 QStringLiteral("nour@example.com")};
        QCOMPARE(storedNotices(), QStringList{row.join(QLatin1Char('|'))});
        // The kind is stored byte for byte as the list shows it.
        QCOMPARE(test::column(QStringLiteral("select hex(need) from work")),
                 QStringList{QString::fromLatin1(kKinds.at(kind).toUtf8().toHex().toUpper())});
        // Under the default id source the orderid cannot be predicted, so only a positive value is
        // required.
        const QString id = test::column(QStringLiteral("select orderid from work")).value(0);
        QVERIFY2(id.toLongLong() > 0, qPrintable(id));
    }

    // Each pass builds a new window, so two identical notices still give two rows with distinct
    // orderids.
    void eachPublishWritesANewNotice() {
        test::ScriptedResponder r;
        for (int i = 0; i < 2; ++i) {
            FormWorkWrite w(m_session);
            w.show();
            publish(w, 1, QStringLiteral("ready"));
        }
        QCOMPARE(r.messages, (QStringList{kPublished, kPublished}));
        QCOMPARE(test::column(QStringLiteral("select count(distinct orderid) from work")), QStringList{"2"});
    }

    // The same notice sent again by the same window after it was told stored finds its row and stores
    // none; another notice is stored beside it.
    void sentAgainAfterStoredStoresNothing() {
        // last carries the state of the previous insert from one call to the next; passing the
        // same one again is what lets the second call find the row it already stored.
        UnsettledInsert last;
        NewWorkNotice n{m_session.name, QStringLiteral("20140106"), m_session.adress,
                        kKinds.at(2),   QStringLiteral("ready"),    m_session.tel,
                        m_session.email};
        QVERIFY(PublishNotice(Conn(), n, &last));
        QVERIFY(PublishNotice(Conn(), n, &last));
        QCOMPARE(test::column(QStringLiteral("select count(*) from work")), QStringList{"1"});
        // A changed detail makes this another notice, so the same last still lets a second row be
        // stored.
        n.detail = QStringLiteral("ready at once");
        QVERIFY(PublishNotice(Conn(), n, &last));
        QCOMPARE(test::column(QStringLiteral("select count(*) from work")), QStringList{"2"});
    }

    void takenIdDrawnAgain() {
        // A row with takenId is stored first, so the first id drawn collides with it.
        test::takenId = 555000222;
        test::freshId = 888000111.0;
        test::sql(
            QStringLiteral("INSERT INTO work (orderid, name, need, detail) VALUES (?, 'Omar', ?, 'old')"),
            {NumberText(test::takenId), kKinds.at(4)});
        // drawTakenIdOnce gives takenId and then freshId, so the insert meets the collision, draws
        // again and stores under freshId: two draws in all, as checked below.
        SetRecordIdSource(test::drawTakenIdOnce);
        test::ScriptedResponder r;
        FormWorkWrite w(m_session);
        w.show();
        publish(w, 3, QStringLiteral("manager for a Cairo pharmacy"));
        QCOMPARE(r.messages, QStringList{kPublished});
        QCOMPARE(test::idDraws, 2);
        QCOMPARE(test::column(QStringLiteral(
                     "select concat(orderid, '|', name, '|', detail) from work order by orderid")),
                 (QStringList{QStringLiteral("555000222|Omar|old"),
                              QStringLiteral("888000111|صيدلية النور|manager for a Cairo pharmacy")}));
    }

    void failuresKeepTheWindowOpen_data() {
        QTest::addColumn<bool>("connected");
        QTest::newRow("every id drawn is taken") << true;
        QTest::newRow("connection lost") << false;
    }
    // Both rows must end the same way: kFailed is shown, the window stays open with its kind and
    // detail kept, and work holds only the row stored before the window opened.
    void failuresKeepTheWindowOpen() {
        QFETCH(bool, connected);
        test::takenId = 555000222;
        test::sql(
            QStringLiteral("INSERT INTO work (orderid, name, need, detail) VALUES (?, 'Omar', ?, 'old')"),
            {NumberText(test::takenId), kKinds.at(4)});
        // This source keeps returning the stored id, so no draw can ever yield a free one.
        SetRecordIdSource(test::drawTakenIdAlways);
        if (!connected)
            CloseConnection();
        test::ScriptedResponder r;
        FormWorkWrite w(m_session);
        w.show();
        publish(w, 2, QStringLiteral("pharmacist wanted"));
        QCOMPARE(r.messages, QStringList{kFailed});
        QVERIFY(w.isVisible());
        QCOMPARE(kindList(&w)->currentIndex(), 2);
        QCOMPARE(test::child<QPlainTextEdit>(&w, QStringLiteral("tttDetail"))->toPlainText(),
                 QStringLiteral("pharmacist wanted"));
        QCOMPARE(test::column(QStringLiteral("select count(*) from work")), QStringList{"1"});
        // idDraws is checked only when connected, because without a connection the insert need not
        // draw at all.
        if (connected)
            QVERIFY(test::idDraws > 1);
    }

  private:
    // Rebuilt in init for each test; its name, address, phone and email are the values expected in
    // the stored row.
    Session m_session;
};

QTEST_MAIN(TestJobPost)
#include "test_job_post.moc"
