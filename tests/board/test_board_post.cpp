// The posting window and the date dialog against the private server.
#include "accounts/session.h"
#include "board/board_store.h"
#include "board/drug_post_window.h"
#include "core/clock.h"
#include "core/comment_thread.h"
#include "core/connection.h"
#include "core/dates.h"
#include "core/record_insert.h"
#include "core/text.h"
#include "drugindex/drug_index.h"
#include "drugindex/drug_lookup_window.h"
#include "drugindex/drugfile_fixture.h"
#include "support/fixtures.h"
#include "widgets/clickable_label.h"
#include "widgets/date_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace darvel;

namespace {

// Each expected message is compared with the window's own text by exact equality, so these strings
// must match it character for character; checksInTheirOrder expects this one before any other,
// even when every box is empty.
const QString kExpiryMessage = QStringLiteral("Rong Format Of Expire ,It MustBe Like This 201406 Or 201512");
// Shown when the drug name, price or quantity is missing; the rows in checksInTheirOrder_data show
// that a box of blanks only counts as missing.
const QString kRequired = QStringLiteral("All Felds required!");
// Shown when the same pharmacy posts a drug it has already posted; duplicateRefusedAcrossTypes
// expects it whether the second post is an offer or a need.
const QString kDuplicate = QStringLiteral("لا يمكنك تكرار اضافة نفس الدواء فلقد اضفته سابقا");
const QString kPublished = QStringLiteral("تم نشر طلبك بنجاح يمكنك متابعته من شاشة البحث");
// Expected when the store cannot be reached; failureKeepsTheWindowOpen closes the connection
// before publishing to get it.
const QString kFailed = QStringLiteral("لم نتمكن من نشر طلبك حاول مرة اخري");

// Looks a line edit of the posting window up by its object name, such as "tttPrice", so the slots
// can read or set the boxes as a user would.
QLineEdit* edit(QWidget* w, const char* name) {
    return test::child<QLineEdit>(w, QLatin1String(name));
}

// Fills the four boxes and the description in one call; because detail defaults to empty, every
// call also overwrites the description, and no text is left from an earlier fill.
void fill(QWidget* w, const QString& drug, const QString& price, const QString& quant, const QString& expire,
          const QString& detail = QString()) {
    edit(w, "tttDrugName")->setText(drug);
    edit(w, "tttPrice")->setText(price);
    edit(w, "tttQuant")->setText(quant);
    edit(w, "tttExpire")->setText(expire);
    test::child<QPlainTextEdit>(w, QStringLiteral("tttDetail"))->setPlainText(detail);
}

// Every column of the posts, in postid-independent order.
QStringList storedPosts() {
    // Each row becomes its ten cells joined by '|', in the same order as the expected strings in
    // storedValues_data, e.g. "Brufen|20|1|Sara|20140106|Cairo.Nasr City|0100|201406|I Have|"; an
    // empty detail leaves the string ending in '|'.
    QStringList rows;
    auto rs = test::direct().execute(QStringLiteral(
        "select drugname, price, quant, pharmacyname, date, adress, tel, expire, HaveNeed, detail from rakid "
        "order by drugname, HaveNeed"));
    // The loop stops at once when the query gives no result, so a failed read yields an empty list
    // and the comparison fails, not the helper.
    for (; rs && !rs->eof(); rs->moveNext()) {
        QStringList cells;
        for (const QString& v : rs->row())
            cells << v;
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

} // namespace

// Every slot starts from a shared connection, an empty rakid table, Sara's session and the clock
// fixed at 2014-01-06 14:07:09, which is why the expected rows carry the date 20140106 and why
// January 2014 is the current month for the expiry checks.
class TestBoardPost : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { DARVEL_REQUIRE_DATABASE(); }
    // The connection is made before the table is truncated because truncation goes through the
    // server; the record id source is reset here as well, so a slot never starts with the source
    // an earlier slot installed.
    void init() {
        test::connectShared();
        test::truncate({QStringLiteral("rakid")});
        m_session = test::session(QStringLiteral("Sara"), QStringLiteral("Cairo.Nasr City"), 0,
                                  QStringLiteral("0100"), 55);
        // The fixed moment sets both the stored post date and the month against which an expiry is
        // judged as passed.
        setFixedNow(QDateTime(QDate(2014, 1, 6), QTime(14, 7, 9)));
        SetRecordIdSource(nullptr);
    }
    // The clock and the id source are put back after each slot so that no later slot or test class
    // runs on this slot's fixed time or scripted ids.
    void cleanup() {
        setFixedNow(QDateTime());
        SetRecordIdSource(nullptr);
    }

    // Eight pharmacist sessions of the same pharmacy send the same drug at the same moment: one post is
    // stored whatever the isolation level (under READ COMMITTED the test before the insert takes no
    // locks, and the table's unique key refuses the second row).
    void simultaneousPostingsStoreOnePost_data() {
        QTest::addColumn<QString>("isolation");
        QTest::newRow("repeatable read") << "REPEATABLE READ";
        QTest::newRow("read committed") << "READ COMMITTED";
    }
    // The post is built directly and published through PublishPost on eight separate connections,
    // each of which first runs the SET statement for the row's isolation level. The callback
    // reports success only for PublishResult::Published, and the test requires exactly one stored
    // row, seven refusals and no failures, so a losing sender must end as a refusal, not as an
    // error.
    void simultaneousPostingsStoreOnePost() {
        QFETCH(QString, isolation);
        constexpr int kSenders = 8;
        // Only the fields the duplicate check and the table need are set; the address and
        // telephone stay empty.
        NewPost post;
        post.drugname = QStringLiteral("PANADOL ADVANCE 500 MG 24 F.C.TABS.");
        post.price = QStringLiteral("46");
        post.quant = QStringLiteral("2");
        post.pharmacyname = QStringLiteral("Sara");
        post.date = QStringLiteral("20140106");
        post.expire = QStringLiteral("201406");
        post.haveNeed = QStringLiteral("I Have");
        const test::SendOutcome sent = test::sendAtOnce(
            kSenders, [](int) { return BuildConnectionString(); },
            QStringLiteral("SET SESSION TRANSACTION ISOLATION LEVEL ") + isolation,
            [&](db::Connection& c, int) { return PublishPost(c, post) == PublishResult::Published; });
        // The row count on the server is checked as well as the senders' outcomes, so a second row
        // stored while its sender reported a refusal would still fail the test.
        QCOMPARE(test::column(QStringLiteral("SELECT COUNT(*) FROM rakid")), QStringList{"1"});
        QCOMPARE(sent.stored, 1);
        QCOMPARE(sent.refused, kSenders - 1);
        QCOMPARE(sent.failed, 0);
    }

    // A comment is taken as stored already only when it is the sender's own earlier send whose reply was
    // lost, standing whole right behind the thread that send measured. A block that another member types
    // into a comment of theirs, or a longer comment of the same member in the same second, never stands
    // for it: it is appended.
    void commentStoredOnceAndNeverSuppressed_data() {
        QTest::addColumn<QString>("before"); // the thread behind the description when the comment goes
        QTest::addColumn<bool>("lostSend");  // an earlier send of it went behind the description unanswered
        QTest::addColumn<QString>("after");  // the thread behind the description afterwards
        // The same moment as the clock fixed in init, so every block below is stamped in the
        // second in which the comment is sent.
        const QDateTime when(QDate(2014, 1, 6), QTime(14, 7, 9));
        // The block the test sends in every row: Omar's comment "still there?".
        const QString omar = CommentBlock(QStringLiteral("Omar"), QStringLiteral("Giza"),
                                          QStringLiteral("0100"), when, QStringLiteral("still there?"));
        // Same member, same second, and its text begins with Omar's, so matching on the start of
        // the block alone would take it for the block being sent; the rows expect the comment to
        // be appended after it.
        const QString longer =
            CommentBlock(QStringLiteral("Omar"), QStringLiteral("Giza"), QStringLiteral("0100"), when,
                         QStringLiteral("still there? 3 boxes"));
        // Sara's comment, one second earlier, whose own text ends with Omar's whole block, so the
        // exact block stands in the thread without being Omar's send.
        const QString planted =
            CommentBlock(QStringLiteral("Sara"), QStringLiteral("Cairo"), QStringLiteral("0111"),
                         when.addSecs(-1), QStringLiteral("hi") + omar);
        // Mona's reply one second later, used to stand after a lost send so that the lost block is
        // no longer at the end of the thread.
        const QString other = CommentBlock(QStringLiteral("Mona"), QStringLiteral("Giza"),
                                           QStringLiteral("0122"), when.addSecs(1), QStringLiteral("yes"));
        QTest::newRow("another member typed the block into a comment") << planted << false << planted + omar;
        QTest::newRow("a longer comment of the same member, same second") << longer << false << longer + omar;
        // Without a lost send an identical block already in the thread does not stop the new one:
        // it is appended a second time.
        QTest::newRow("the same comment sent anew") << omar << false << omar + omar;
        // With a lost send recorded and the thread behind the description being exactly that
        // block, nothing is appended and the detail stays as it was.
        QTest::newRow("own lost send found where it landed") << omar << true << omar;
        // The lost block is found at the position the send measured, not at the end of the thread,
        // so Mona's later reply does not cause a second copy.
        QTest::newRow("own lost send found, others after it") << omar + other << true << omar + other;
        QTest::newRow("own lost send not there, the block typed by another")
            << planted << true << planted + omar;
        QTest::newRow("own lost send not there, a longer one of the same second")
            << longer << true << longer + omar;
    }
    // Post 77 starts with the description head followed by the row's thread; the outcome must be
    // Done in every row, whether the comment is appended or found already stored.
    void commentStoredOnceAndNeverSuppressed() {
        QFETCH(QString, before);
        QFETCH(bool, lostSend);
        QFETCH(QString, after);
        const QString head = QStringLiteral("Need 10 boxes");
        test::sql(QStringLiteral("INSERT INTO rakid (postid, drugname, pharmacyname, detail) VALUES "
                                 "(77, 'Panadol', 'Sara', ?)"),
                  {head + before});
        PendingComment comment{
            CommentBlock(QStringLiteral("Omar"), QStringLiteral("Giza"), QStringLiteral("0100"),
                         QDateTime(QDate(2014, 1, 6), QTime(14, 7, 9)), QStringLiteral("still there?")),
            {}};
        // The recorded position is the description's length, the point right behind it where the
        // lost send would have landed; for "Need 10 boxes" that is 13.
        if (lostSend)
            comment.unsettled = {head.size()};
        QCOMPARE(AppendPostComment(Conn(), 77, comment), Outcome::Done);
        QCOMPARE(test::column(QStringLiteral("SELECT detail FROM rakid WHERE postid = 77")),
                 QStringList{head + after});
        // After a successful call the pending positions are cleared, whether the comment was
        // appended or found.
        QVERIFY(comment.unsettled.isEmpty());
        PendingComment gone{comment.block, {}};
        // No row has postid 78, so the same block reports RecordGone rather than Done.
        QCOMPARE(AppendPostComment(Conn(), 78, gone), Outcome::RecordGone);
    }

    // The rows fix the order of the checks: the expiry format first, then the required boxes, then
    // the number checks on price and quantity.
    void checksInTheirOrder_data() {
        QTest::addColumn<QString>("drug");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("quant");
        QTest::addColumn<QString>("expire");
        QTest::addColumn<QString>("message");
        QTest::newRow("every box empty: expiry first") << ""
                                                       << ""
                                                       << ""
                                                       << "" << kExpiryMessage;
        // "0" is what the date dialog leaves in the box when it is cancelled (see expiryChooser),
        // and it is refused like any badly formed expiry.
        QTest::newRow("expiry 0 from a cancelled dialog") << "Panadol"
                                                          << "12"
                                                          << "3"
                                                          << "0" << kExpiryMessage;
        QTest::newRow("expiry of five characters") << "Panadol"
                                                   << "12"
                                                   << "3"
                                                   << "20146" << kExpiryMessage;
        QTest::newRow("expiry not a number") << "Panadol"
                                             << "12"
                                             << "3"
                                             << "June 2014" << kExpiryMessage;
        QTest::newRow("drug name missing") << ""
                                           << "12"
                                           << "3"
                                           << "201406" << kRequired;
        QTest::newRow("drug name only blanks") << "   "
                                               << "12"
                                               << "3"
                                               << "201406" << kRequired;
        QTest::newRow("price missing") << "Panadol"
                                       << ""
                                       << "3"
                                       << "201406" << kRequired;
        // A quantity of one blank counts as missing, the same as an empty box.
        QTest::newRow("quantity missing") << "Panadol"
                                          << "12"
                                          << " "
                                          << "201406" << kRequired;
        QTest::newRow("price of letters only") << "Zantac"
                                               << "abc"
                                               << "1"
                                               << "201406"
                                               << "اكتب سعر العلبة بالارقام";
        // The price written in Arabic-Indic digits passes its number check, so the message shown
        // is the quantity's.
        QTest::newRow("quantity in words") << "Zantac"
                                           << "٤٦"
                                           << "ثلاثة"
                                           << "201406"
                                           << "اكتب الكمية بالارقام";
    }
    // Each row must produce exactly one message, leave the window open with the typed name
    // untouched, and store no row at all.
    void checksInTheirOrder() {
        QFETCH(QString, drug);
        QFETCH(QString, price);
        QFETCH(QString, quant);
        QFETCH(QString, expire);
        QFETCH(QString, message);
        test::ScriptedResponder r;
        FormAddQuesFromEnUser w(m_session);
        w.show();
        fill(&w, drug, price, quant, expire);
        test::child<QPushButton>(&w, QStringLiteral("Command1"))->click();
        QCOMPARE(r.messages, QStringList{message});
        QVERIFY(w.isVisible());
        QCOMPARE(edit(&w, "tttDrugName")->text(), drug);
        QCOMPARE(test::column(QStringLiteral("select count(*) from rakid")), QStringList{"0"});
    }

    // The expected row shows how each input is stored: the drug name trimmed, a leading number
    // taken from a price or quantity followed by words, the toggled type stored as "I Need", and
    // the session's address and telephone copied in.
    void storedValues_data() {
        QTest::addColumn<QString>("drug");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("quant");
        QTest::addColumn<QString>("expire");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<bool>("need");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("row");
        QTest::newRow("plain offer")
            << "Panadol Extra"
            << "12.5"
            << "3"
            << "201406"
            << "Need 10 boxes" << false << "Sara"
            << "Panadol Extra|12.5|3|Sara|20140106|Cairo.Nasr City|0100|201406|I Have|Need 10 boxes";
        // "12 boxes" is stored as 12 and "2 packs" as 2, and the blanks around the drug name are
        // dropped.
        QTest::newRow("price 12 boxes is 12, type toggled")
            << "  Augmentin  "
            << "12 boxes"
            << "2 packs"
            << "201512"
            << "" << true << "Sara"
            << "Augmentin|12|2|Sara|20140106|Cairo.Nasr City|0100|201512|I Need|";
        QTest::newRow("a line break in the description is stored as CR LF")
            << "Brufen"
            << "20"
            << "1"
            << "201406"
            << "first line\nsecond line" << false << "Sara"
            << "Brufen|20|1|Sara|20140106|Cairo.Nasr City|0100|201406|I Have|first line\r\nsecond line";
        QTest::newRow("arabic-indic price and quantity")
            << "Zantac"
            << "٤٦"
            << "٣"
            << "201406"
            << "x" << false << "Sara"
            << "Zantac|46|3|Sara|20140106|Cairo.Nasr City|0100|201406|I Have|x";
        // The extended Arabic-Indic digits become 12.5 with the Arabic decimal separator read as a
        // point, and the currency word after the number is dropped.
        QTest::newRow("eastern arabic-indic digits and the arabic decimal separator")
            << "Zantac"
            << "۱۲٫۵ جنيه"
            << "۲"
            << "201406"
            << "x" << false << "Sara"
            << "Zantac|12.5|2|Sara|20140106|Cairo.Nasr City|0100|201406|I Have|x";
        // In the drug name and the description each apostrophe is stored as a blank, so "it's
        // 'fine'" is stored as "it s  fine ".
        QTest::newRow("apostrophes in drug name and description")
            << "Panadol's Extra"
            << "5"
            << "1"
            << "201406"
            << "it's 'fine'" << false << "Sara"
            << "Panadol s Extra|5|1|Sara|20140106|Cairo.Nasr City|0100|201406|I Have|it s  fine ";
        // The pharmacist's name is stored exactly as the session holds it, apostrophes, quotes and
        // dashes included.
        QTest::newRow("apostrophe in the pharmacist's own name")
            << "Brufen"
            << "5"
            << "1"
            << "201406"
            << "" << false << "Mona's', '0','0');--"
            << "Brufen|5|1|Mona's', '0','0');--|20140106|Cairo.Nasr City|0100|201406|I Have|";
    }
    // The name is set on the session before the window is built, and the test expects the
    // published message, a hidden window accepted as a dialog, and the single stored row matching
    // the expected string.
    void storedValues() {
        QFETCH(QString, drug);
        QFETCH(QString, price);
        QFETCH(QString, quant);
        QFETCH(QString, expire);
        QFETCH(QString, detail);
        QFETCH(bool, need);
        QFETCH(QString, name);
        QFETCH(QString, row);
        m_session.name = name;
        test::ScriptedResponder r;
        FormAddQuesFromEnUser w(m_session);
        w.show();
        fill(&w, drug, price, quant, expire, detail);
        if (need)
            test::child<ClickableLabel>(&w, QStringLiteral("LLLHaveNeed"))->clicked();
        test::child<QPushButton>(&w, QStringLiteral("Command1"))->click();
        QCOMPARE(r.messages, QStringList{kPublished});
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(storedPosts(), QStringList{row});
        const QStringList ids = test::column(QStringLiteral("select postid from rakid"));
        // Only the sign of the drawn post id is checked, since the id itself is not fixed by the
        // test.
        QVERIFY(ids.first().toDouble() >= 0);
    }

    // In the last row, once it is trimmed and its apostrophe becomes a blank as storedValues
    // expects, " Pana'dol " reads "Pana dol", the first post's name, so it counts as the same
    // drug.
    void duplicateRefusedAcrossTypes_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("toggle");
        QTest::newRow("same type") << "Panadol"
                                   << "Panadol" << false;
        QTest::newRow("other type") << "Panadol"
                                    << "Panadol" << true;
        QTest::newRow("blanks and an apostrophe") << "Pana dol"
                                                  << " Pana'dol " << true;
    }
    void duplicateRefusedAcrossTypes() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, toggle);
        // The pharmacist's own apostrophe takes part in the check without breaking it.
        m_session.name = QStringLiteral("Mona's");
        test::ScriptedResponder r;
        {
            // The first window is scoped so it is destroyed before the second one is built; only
            // its message and its row remain.
            FormAddQuesFromEnUser w(m_session);
            fill(&w, first, "10", "1", "201406");
            w.publish();
        }
        FormAddQuesFromEnUser w(m_session);
        w.show();
        // The second post differs in price, quantity and expiry, which the rows show do not keep
        // it from being a duplicate.
        fill(&w, second, "11", "2", "201512");
        if (toggle)
            w.toggleHaveNeed();
        w.publish();
        // The responder collects messages across both windows, so the list holds the first
        // publish's success followed by the refusal.
        QCOMPARE(r.messages, (QStringList{kPublished, kDuplicate}));
        QVERIFY(w.isVisible());
        QCOMPARE(test::column(QStringLiteral("select count(*) from rakid")), QStringList{"1"});
    }

    // The post under Omar's name has the same drug, and Sara's post must still go in, so the
    // duplicate check is per pharmacy.
    void sameDrugFromAnotherPharmacyIsAllowed() {
        test::sql(QStringLiteral(
            "INSERT INTO rakid (postid, drugname, pharmacyname) VALUES (9, 'Panadol', 'Omar')"));
        test::ScriptedResponder r;
        FormAddQuesFromEnUser w(m_session);
        fill(&w, QStringLiteral("Panadol"), "10", "1", "201406");
        w.publish();
        QCOMPARE(r.messages, QStringList{kPublished});
        QCOMPARE(test::column(QStringLiteral("select count(*) from rakid")), QStringList{"2"});
    }

    // Row "Other" already holds test::takenId; the test expects two id draws and the new post
    // stored under test::freshId, so the draw that met the taken id is not used and the existing
    // row keeps its id and detail.
    void takenPostIdIsDrawnAgain() {
        test::takenId = 123456789.0;
        test::freshId = 777000111.0;
        test::idDraws = 0;
        test::sql(
            QStringLiteral("INSERT INTO rakid (postid, drugname, pharmacyname, detail) VALUES (?, 'Other', "
                           "'Omar', 'keep')"),
            {QStringLiteral("123456789")});
        SetRecordIdSource(test::drawTakenIdOnce);
        test::ScriptedResponder r;
        FormAddQuesFromEnUser w(m_session);
        fill(&w, QStringLiteral("Panadol"), "10", "1", "201406");
        w.publish();
        QCOMPARE(r.messages, QStringList{kPublished});
        QCOMPARE(test::idDraws, 2);
        QCOMPARE(test::column(QStringLiteral("select drugname from rakid order by postid")),
                 (QStringList{"Other", "Panadol"}));
        QCOMPARE(test::column(QStringLiteral("select postid from rakid where drugname = 'Panadol'")),
                 QStringList{"777000111"});
    }

    // The connection is closed before publishing, and the test expects the failure message with
    // the window still open and the typed name kept.
    void failureKeepsTheWindowOpen() {
        test::ScriptedResponder r;
        FormAddQuesFromEnUser w(m_session);
        w.show();
        fill(&w, QStringLiteral("Panadol"), "10", "1", "201406", QStringLiteral("text"));
        CloseConnection();
        w.publish();
        QCOMPARE(r.messages, QStringList{kFailed});
        QVERIFY(w.isVisible());
        QCOMPARE(edit(&w, "tttDrugName")->text(), QStringLiteral("Panadol"));
    }

    // The rows show the rule: "I Have" turns into "I Need", and any other text, "I Need" or
    // "something", turns into "I Have".
    void typeToggle() {
        FormAddQuesFromEnUser w(m_session);
        auto* type = test::child<ClickableLabel>(&w, QStringLiteral("LLLHaveNeed"));
        QCOMPARE(type->text(), QStringLiteral("I Have"));
        w.toggleHaveNeed();
        QCOMPARE(type->text(), QStringLiteral("I Need"));
        w.toggleHaveNeed();
        QCOMPARE(type->text(), QStringLiteral("I Have"));
        type->setText(QStringLiteral("something"));
        w.toggleHaveNeed();
        QCOMPARE(type->text(), QStringLiteral("I Have"));
    }

    // Picked values run from 1 to 12000; 0 stands for closing the lookup window without a pick,
    // and 12001 is past the last entry and must leave the boxes alone.
    void drugChooser_data() {
        QTest::addColumn<int>("picked");
        QTest::addColumn<bool>("changes");
        QTest::newRow("an entry is picked") << 5 << true;
        QTest::newRow("the last entry") << 12000 << true;
        QTest::newRow("nothing picked") << 0 << false;
        QTest::newRow("out of range") << 12001 << false;
    }
    void drugChooser() {
        QFETCH(int, picked);
        QFETCH(bool, changes);
        test::ScriptedResponder r;
        // The responder runs the queued action on the next modal dialog the window opens and
        // records its object name.
        r.modalActions.push_back([picked](QDialog* d) {
            if (picked != 0)
                static_cast<FFFDS*>(d)->pick(qint16(picked));
            else
                d->close();
        });
        FormAddQuesFromEnUser w(m_session);
        w.show();
        // The quantity is filled with 7 so the test can see whether a pick clears it.
        fill(&w, QStringLiteral("typed"), "1", "7", "");
        // A double-click in the drug-name box opens the lookup window.
        QTest::mouseDClick(edit(&w, "tttDrugName"), Qt::LeftButton);
        QCOMPARE(r.modalNames, QStringList{QStringLiteral("FFFDS")});
        if (changes) {
            // A pick replaces the name with the record's trade-name field, 100 characters long,
            // sets the price from the record, and empties the quantity.
            QCOMPARE(edit(&w, "tttDrugName")->text(), DrugTradeNameField(picked));
            QCOMPARE(edit(&w, "tttDrugName")->text().size(), 100);
            QCOMPARE(edit(&w, "tttPrice")->text(), DrugPriceText(DrugPrice(picked)));
            QVERIFY(edit(&w, "tttQuant")->text().isEmpty());
        } else {
            QCOMPARE(edit(&w, "tttDrugName")->text(), QStringLiteral("typed"));
            QCOMPARE(edit(&w, "tttQuant")->text(), QStringLiteral("7"));
        }
        // The "..." label does the same.
        r.modalActions.push_back([](QDialog* d) { d->close(); });
        test::child<ClickableLabel>(&w, QStringLiteral("Label6"))->clicked();
        QCOMPARE(r.modalNames.size(), 2);
    }

    void pickedDrugIsPostedAtTheShownPrice_data() {
        QTest::addColumn<int>("record");
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("shown");
        QTest::newRow("one decimal") << 3 << 49.9 << "49.9";
        QTest::newRow("two decimals") << 57 << 12.35 << "12.35";
        QTest::newRow("whole pounds") << 10 << 96.0 << "96";
        QTest::newRow("thousands") << 987 << 1234.75 << "1234.75";
        QTest::newRow("under a pound") << 4 << 0.5 << "0.5";
        // 33.6 has no exact value in a single-precision float, so the shown text must still be
        // "33.6", not a longer decimal expansion.
        QTest::newRow("a price the single cannot hold") << 11 << 33.6 << "33.6";
    }
    void pickedDrugIsPostedAtTheShownPrice() {
        // The drug is found and picked in the real lookup window; the price the window shows is the
        // one the posting window takes and the board stores.
        QFETCH(int, record);
        QFETCH(double, price);
        QFETCH(QString, shown);
        const QString name = QStringLiteral("AUGMENTIN 1 GM 14 F.C.TABS.");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("KVB.Dll"));
        // A drug file holding one record at the row's index is written and loaded, so the lookup
        // finds only that drug when "augmentin" is typed.
        QVERIFY(test::writeFile(
            path, test::fixtureFile({{record, name, QStringLiteral("AMOXICILLIN"), QStringLiteral("GSK"),
                                      test::storedFor(price, record), 14, QString()}},
                                    record)));
        QString error;
        QVERIFY2(LoadDrugFileFrom(path, &error), qPrintable(error));

        test::ScriptedResponder r;
        QString lookupPrice;
        std::optional<qint16> picked;
        // The action drives the lookup window by keys alone: type into the search box, go down
        // into the list, read the price label, then press Return on the list to pick.
        r.modalActions.push_back([&](QDialog* d) {
            auto* text1 = test::child<QLineEdit>(d, QStringLiteral("Text1"));
            QTest::keyClicks(text1, QStringLiteral("augmentin"));
            QTest::keyClick(text1, Qt::Key_Down); // to the list, first row selected and shown
            lookupPrice = test::child<QLabel>(d, QStringLiteral("LLLPrice"))->text();
            QTest::keyClick(test::child<QListView>(d, QStringLiteral("List1")), Qt::Key_Return);
            picked = static_cast<FFFDS*>(d)->SelectedDrug();
        });
        FormAddQuesFromEnUser w(m_session);
        w.show();
        QTest::mouseDClick(edit(&w, "tttDrugName"), Qt::LeftButton);
        QCOMPARE(picked, std::optional<qint16>(qint16(record)));
        QCOMPARE(lookupPrice, shown);
        // The price box must hold the same text the lookup window showed, and that same text is
        // what the board stores.
        QCOMPARE(edit(&w, "tttPrice")->text(), shown);
        edit(&w, "tttQuant")->setText(QStringLiteral("2"));
        edit(&w, "tttExpire")->setText(QStringLiteral("202712"));
        test::child<QPushButton>(&w, QStringLiteral("Command1"))->click();
        QCOMPARE(r.messages, QStringList{kPublished});
        // The stored name is trimmed before comparing because a picked name fills the fixed
        // 100-character field (see drugChooser).
        QCOMPARE(test::column(QStringLiteral("select concat(trim(drugname), '|', price) from rakid")),
                 QStringList{name + QLatin1Char('|') + shown});
        // The table is reset inside the slot so that this fixture does not carry into the slots
        // that follow.
        ResetDrugTable();
    }

    void expiryChooser_data() {
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("month");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("expire");
        QTest::newRow("June 2014") << "2014"
                                   << "06" << false << "201406";
        QTest::newRow("December 2040") << "2040"
                                       << "12" << false << "204012";
        // Cancelling the dialog leaves "0" in the expiry box.
        QTest::newRow("cancelled") << "2014"
                                   << "06" << true << "0";
    }
    void expiryChooser() {
        QFETCH(QString, year);
        QFETCH(QString, month);
        QFETCH(bool, cancel);
        QFETCH(QString, expire);
        test::ScriptedResponder r;
        bool dayDisabled = false;
        // The action picks the year and month, records whether the day list is disabled, and then
        // clicks either the accept or the cancel button.
        r.modalActions.push_back([&](QDialog* d) {
            test::child<QComboBox>(d, QStringLiteral("cccYear"))->setCurrentText(year);
            test::child<QComboBox>(d, QStringLiteral("cccMonth"))->setCurrentText(month);
            dayDisabled = !test::child<QComboBox>(d, QStringLiteral("CCCDay"))->isEnabled();
            test::child<QPushButton>(d, cancel ? QStringLiteral("Command2") : QStringLiteral("Command1"))
                ->click();
        });
        FormAddQuesFromEnUser w(m_session);
        w.show();
        // A single click on the expiry box opens the date dialog in its month mode, where no day
        // is asked for.
        QTest::mouseClick(edit(&w, "tttExpire"), Qt::LeftButton);
        QCOMPARE(r.modalNames, QStringList{QStringLiteral("FFFDay")});
        QVERIFY(dayDisabled); // a month is asked for
        QCOMPARE(edit(&w, "tttExpire")->text(), expire);
        QVERIFY(r.messages.isEmpty());
    }

    void dateDialogOpensOnToday_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("focused");
        QTest::newRow("expiry month") << 1 << QDate(2014, 1, 6) << "2014"
                                      << "01"
                                      << "06"
                                      << "cccMonth";
        QTest::newRow("search day") << 2 << QDate(2026, 12, 31) << "2026"
                                    << "12"
                                    << "31"
                                    << "CCCDay";
        // The year list ends at 2040 (see dateDialog), so in 2041 the year list opens with nothing
        // chosen while the month and day lists still show the date.
        QTest::newRow("a year the list does not offer") << 1 << QDate(2041, 3, 9) << ""
                                                        << "03"
                                                        << "09"
                                                        << "cccMonth";
    }
    void dateDialogOpensOnToday() {
        QFETCH(int, mode);
        QFETCH(QDate, today);
        QFETCH(QString, year);
        QFETCH(QString, month);
        QFETCH(QString, day);
        QFETCH(QString, focused);
        setFixedNow(QDateTime(today, QTime(9, 30)));
        // Mode 1 asks for a month and focuses the month list; mode 2 asks for a day and focuses
        // the day list.
        FFFDay d{DateKind(mode)}; // 1 a month, 2 a day
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QCOMPARE(test::child<QComboBox>(&d, QStringLiteral("cccYear"))->currentText(), year);
        QCOMPARE(test::child<QComboBox>(&d, QStringLiteral("cccMonth"))->currentText(), month);
        QCOMPARE(test::child<QComboBox>(&d, QStringLiteral("CCCDay"))->currentText(), day);
        QCOMPARE(d.focusWidget()->objectName(), focused);
    }

    void expiryFromTheKeyboardAlone_data() {
        QTest::addColumn<int>("opener");      // the key pressed in the expiry box
        QTest::addColumn<QList<int>>("keys"); // then pressed in the date dialog
        QTest::addColumn<QString>("expire");
        const int down = Qt::Key_Down, up = Qt::Key_Up, tab = Qt::Key_Tab, enter = Qt::Key_Return;
        // The dialog opens on January 2014 with focus on the month list, so Enter alone accepts
        // 201401.
        QTest::newRow("Space, the month shown, Enter") << int(Qt::Key_Space) << QList<int>{enter} << "201401";
        QTest::newRow("Enter, next month, Enter")
            << int(Qt::Key_Return) << QList<int>{down, enter} << "201402";
        // Backtab moves focus from the month list to the year list, and Up there goes back to
        // 2013.
        QTest::newRow("keypad Enter, the year before, Enter")
            << int(Qt::Key_Enter) << QList<int>{Qt::Key_Backtab, up, enter} << "201301";
        // Two Downs take the month from 01 to 03, Tab moves focus to the accept button, and Space
        // presses it.
        QTest::newRow("Space, to the accept button, Space")
            << int(Qt::Key_Space) << QList<int>{down, down, tab, int(Qt::Key_Space)} << "201403";
        QTest::newRow("Esc cancels") << int(Qt::Key_Space) << QList<int>{int(Qt::Key_Escape)} << "0";
    }
    void expiryFromTheKeyboardAlone() {
        // The expiry box is reached and filled without the mouse; the dialog opens on the current month.
        QFETCH(int, opener);
        QFETCH(QList<int>, keys);
        QFETCH(QString, expire);
        test::ScriptedResponder r;
        // The keys go to whichever widget has focus at the moment, so the rows follow the dialog's
        // own tab order.
        r.modalActions.push_back([&](QDialog* d) {
            QVERIFY(QTest::qWaitForWindowActive(d));
            for (int key : keys)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        });
        FormAddQuesFromEnUser w(m_session);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto* box = edit(&w, "tttExpire");
        box->setFocus();
        QTest::keyClick(box, Qt::Key(opener));
        QCOMPARE(r.modalNames, QStringList{QStringLiteral("FFFDay")});
        QCOMPARE(box->text(), expire);
        QVERIFY(r.messages.isEmpty());
        // And the post goes out with it.
        if (expire == QLatin1String("0"))
            return;
        edit(&w, "tttDrugName")->setText(QStringLiteral("CONGESTAL 20 TABS."));
        edit(&w, "tttPrice")->setText(QStringLiteral("50"));
        edit(&w, "tttQuant")->setText(QStringLiteral("2"));
        // A month before this one (January 2014) is confirmed first.
        r.answers.push_back(true);
        test::child<QPushButton>(&w, QStringLiteral("Command1"))->click();
        QCOMPARE(r.prompts.size(), expire < QLatin1String("201401") ? 1 : 0);
        QCOMPARE(test::column(QStringLiteral("select expire from rakid")), QStringList{expire});
    }

    void dateDialog_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("day");
        // The chosen value is the date as a number: yyyymm in month mode, yyyymmdd in day mode,
        // e.g. 201401 and 20140106.
        QTest::addColumn<double>("chosen");
        QTest::addColumn<QString>("message");
        QTest::newRow("month mode") << 1 << "2014"
                                    << "01"
                                    << "" << 201401.0 << "";
        QTest::newRow("day mode") << 2 << "2014"
                                  << "01"
                                  << "06" << 20140106.0 << "";
        QTest::newRow("month mode, nothing chosen")
            << 1 << ""
            << ""
            << "" << 0.0 << "Rong Expire  Format it must be like this 201401";
        QTest::newRow("day mode, nothing chosen")
            << 2 << ""
            << ""
            << "" << 0.0 << "Rong daye Format it must be like this 20140106";
        QTest::newRow("day mode, day missing")
            << 2 << "2014"
            << "01"
            << "" << 0.0 << "Rong daye Format it must be like this 20140106";
    }
    void dateDialog() {
        QFETCH(int, mode);
        QFETCH(QString, year);
        QFETCH(QString, month);
        QFETCH(QString, day);
        QFETCH(double, chosen);
        QFETCH(QString, message);
        test::ScriptedResponder r;
        // The year list holds 28 entries starting at 2013, i.e. 2013 to 2040, the month list
        // starts at "01" and the day list has 31 entries in either mode.
        FFFDay d{DateKind(mode)}; // 1 a month, 2 a day
        auto* years = test::child<QComboBox>(&d, QStringLiteral("cccYear"));
        QCOMPARE(years->count(), 28);
        QCOMPARE(years->itemText(0), QStringLiteral("2013"));
        QCOMPARE(test::child<QComboBox>(&d, QStringLiteral("cccMonth"))->itemText(0), QStringLiteral("01"));
        QCOMPARE(test::child<QComboBox>(&d, QStringLiteral("CCCDay"))->count(), 31);
        d.show();
        // No date is chosen before the dialog is accepted.
        QVERIFY(!d.ChosenDate());
        // The day list is enabled only in day mode.
        QCOMPARE(test::child<QComboBox>(&d, QStringLiteral("CCCDay"))->isEnabled(), mode == 2);
        // An empty entry is a list with nothing chosen in it. The dialog opens on today, so only a day the
        // lists do not offer (a year past 2040) leaves a list so; the check still refuses it.
        auto pick = [&](const char* list, const QString& text) {
            auto* box = test::child<QComboBox>(&d, QLatin1String(list));
            if (text.isEmpty())
                box->setCurrentIndex(-1);
            else
                box->setCurrentText(text);
        };
        pick("cccYear", year);
        pick("cccMonth", month);
        pick("CCCDay", day);
        // Command1 accepts: a full choice closes the dialog, and an incomplete one shows the row's
        // message and keeps it open.
        test::child<QPushButton>(&d, QStringLiteral("Command1"))->click();
        // value_or(0) lets a refused choice compare as 0.0 with the row.
        QCOMPARE(d.ChosenDate().value_or(0), chosen);
        QCOMPARE(d.ChosenDate().has_value(), message.isEmpty());
        if (message.isEmpty()) {
            QVERIFY(r.messages.isEmpty());
            QVERIFY(!d.isVisible());
        } else {
            QCOMPARE(r.messages, QStringList{message});
            QVERIFY(d.isVisible());
            // Command2 cancels, closing the dialog and still leaving no date chosen.
            test::child<QPushButton>(&d, QStringLiteral("Command2"))->click();
            QVERIFY(!d.isVisible());
            QVERIFY(!d.ChosenDate());
        }
    }

  private:
    Session m_session;
};

QTEST_MAIN(TestBoardPost)
#include "test_board_post.moc"
