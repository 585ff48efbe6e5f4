// The job board against the private server: its searches, the sort menu (which forgets the notice
// shown), comments sent at the same moment, and the withdrawal after the current row moved. What it
// shares with the drug board (the row click, comments, the withdrawal) is tested on both in
// tests/widgets/test_record_board.cpp.
#include "core/clock.h"
#include "core/comment_thread.h"
#include "core/connection.h"
#include "core/text.h"
#include "jobs/job_board_window.h"
#include "support/fixtures.h"
#include "widgets/result_grid.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <atomic>
#include <latch>
#include <thread>

using namespace darvel;

namespace {

// One seeded row of the work table; id is its orderid and always equals its position in kNotices
// plus one, which checkGridShows relies on to find a row's notice from its hidden id. Text fields
// are UTF-8, and date is plain ASCII digits in yyyymmdd form.
struct Notice {
    int id;
    const char* need;
    const char* name;
    const char* date;
    const char* adress;
    const char* detail; // nullptr stores NULL
};

// The job board as every test case starts it.
const Notice kNotices[] = {
    {1, "جاهز للعمل", "Sara", "20140301", "القاهرة.المعادي", "Ready from April"},
    {2, "مطلوب صيدلي للعمل", "Omar", "20140302", "الجيزة.حى الدقي", "\r\n=====\r\nSara\r\nstill?"},
    {3, "لدي صيدليه للايجار", "Omar", "20140227", "القاهرة.شبرا", ""},
    {4, "مطلوب صيدليه للايجار", "Mona's", "20140226", "الاسكندرية.حي وسط", nullptr},
    {5, "جاهز كمدير", "Hany", "20140313", "القاهرة.المعادي", "x"},
    {6, "مطلوب مدير", "Hany", "20140315", "اسوان.كوم أمبو", "y"},
    {7, "اخري", "Sara Ali", "20140211", "الجيزة.امبابة", "z"},
    {8, "لدي صيدليه للبيع", "Hany", "20140228", "القاهرة.مدينة نصر", "w"},
    {9, "اريد العمل بالخارج", "Omar", "20131231", "الجيزة.حى الدقي", "v"},
};

void loadNotices() {
    test::truncate({QStringLiteral("work")});
    for (const Notice& n : kNotices)
        test::sql(QStringLiteral("INSERT INTO work (orderid, name, date, adress, need, detail, tel, email) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                  {n.id, QString::fromUtf8(n.name), QString::fromLatin1(n.date), QString::fromUtf8(n.adress),
                   QString::fromUtf8(n.need), n.detail ? QVariant(QString::fromUtf8(n.detail)) : QVariant(),
                   QStringLiteral("010%1").arg(n.id), QStringLiteral("n%1@example.com").arg(n.id)});
}

// The grid holds the rows of `query` in reverse order under the header, and 29 empty rows below.
void checkGridShows(const ResultGrid* g, const QString& query, const QVariantList& params) {
    // The expected ids come from running the same statement straight against the server, so the
    // check follows the server's own row order rather than a fixed list.
    QStringList expected;
    // Prepending reverses the server order. If the server returns 5 then 6, the grid must show 6
    // above 5.
    auto rs = test::direct().execute(query, params);
    for (; rs && !rs->eof(); rs->moveNext())
        expected.prepend(rs->field(QStringLiteral("orderid")));
    // 30 is the header row plus the 29 empty rows, which stay under the hits. Three hits give 33
    // rows.
    QCOMPARE(g->rowCount(), 30 + int(expected.size()));
    QCOMPARE(test::gridColumn(g, 5), expected);
    const QStringList headers = {QStringLiteral("الطلب"),   QStringLiteral("الصيدلي"),
                                 QStringLiteral("العنوان"), QStringLiteral("التاريخ"),
                                 QStringLiteral("التلفون"), QString()};
    for (int c = 0; c < 6; ++c)
        QCOMPARE(g->textMatrix(0, c), headers.at(c));
    for (int r = 1; r <= int(expected.size()); ++r) {
        // Finds the seeded notice through its orderid minus one. This helper is therefore only
        // valid for grids holding notices 1 to 9.
        const Notice& n = kNotices[g->textMatrix(r, 5).toInt() - 1];
        QCOMPARE(g->textMatrix(r, 0), QString::fromUtf8(n.need));
        QCOMPARE(g->textMatrix(r, 1), QString::fromUtf8(n.name));
        QCOMPARE(g->textMatrix(r, 2), QString::fromUtf8(n.adress));
        QCOMPARE(g->textMatrix(r, 3), QString::fromLatin1(n.date));
        // The phone column must hold the "010" plus id value that loadNotices stored.
        QCOMPARE(g->textMatrix(r, 4), QStringLiteral("010%1").arg(n.id));
    }
    // Every row after the last hit, down to the grid's end, must be blank in all six columns.
    for (int r = int(expected.size()) + 1; r < g->rowCount(); ++r)
        for (int c = 0; c < 6; ++c)
            QVERIFY(g->textMatrix(r, c).isEmpty());
}

// Returns a sorted copy, so the ids found can be compared regardless of server order. The sort is
// by text, so "10" would come before "2"; the seeded ids are single digits.
QStringList sorted(QStringList l) {
    l.sort();
    return l;
}

// Looks the notice up by its orderid text in hidden column 5, the only column that identifies a
// row.
int rowOf(const ResultGrid* g, int orderid) {
    return FindRowByKey(g, 5, QString::number(orderid));
}

// Finds one of the window's multi-line text boxes by its object name.
QPlainTextEdit* box(FormWorkReader& w, const char* name) {
    return test::child<QPlainTextEdit>(&w, QLatin1String(name));
}

// Chooses a kind from the list with the keyboard, as a pharmacist would: the entry above it first, then
// the down arrow (the empty first entry is reached with the up arrow from the second).
void chooseKind(FormWorkReader& w, int index) {
    // The kind list is found by object name, the same name the trigger argument of search uses.
    auto* list = test::child<QComboBox>(&w, QStringLiteral("ComboWorkType"));
    // Index 0 has no entry above it, so the list is first set to index 1 and the up arrow moves it
    // back to 0.
    if (index == 0) {
        list->setCurrentIndex(1);
        QTest::keyClick(list, Qt::Key_Up);
    } else {
        // Setting the entry above the target first means the down arrow makes the actual step to
        // the target, as a keypress would.
        list->setCurrentIndex(index - 1);
        QTest::keyClick(list, Qt::Key_Down);
    }
    // Confirms the single key press moved the list exactly one entry.
    QCOMPARE(list->currentIndex(), index);
}

// Runs the search `trigger` names; `answer` is what the input box or the address picker answers, or the
// index of the kind chosen.
void search(FormWorkReader& w, test::ScriptedResponder& r, const QString& trigger, const QString& answer) {
    // The answer is queued as an input for every trigger, though only the name search prompts for
    // one.
    r.inputs.push_back(answer);
    if (trigger == QLatin1String("LLLSA"))
        r.modalActions.push_back(test::pickAddress(answer + QStringLiteral(".الباويطي"), 2));
    // For the kind list the answer is an index in text form, so "6" chooses the seventh entry.
    if (trigger == QLatin1String("ComboWorkType"))
        DARVEL_CHECKED(chooseKind(w, answer.toInt()));
    else if (trigger == QLatin1String("Label3"))
        w.searchNewest();
    else if (trigger == QLatin1String("Label5"))
        w.searchMine();
    else if (trigger == QLatin1String("Label6"))
        w.searchMyAddress();
    else if (trigger == QLatin1String("LLLSA"))
        w.searchAddress();
    else
        w.searchPharmacist();
}

// Every notice in the grid: the search since the first day the date dialog offers.
void showAll(FormWorkReader& w, test::ScriptedResponder& r) {
    // The first day 2013-01-01 lies before every seeded date, the earliest being 20131231. The
    // following check that all nine notices appear confirms this.
    r.modalActions.push_back(
        test::pickDay(QStringLiteral("2013"), QStringLiteral("01"), QStringLiteral("01")));
    w.searchSinceDay();
    QCOMPARE(test::gridColumn(w.grid(), 5).size(), qsizetype(std::size(kNotices)));
}

// Waits until the window is exposed, so that key and mouse events sent by later steps reach a
// visible window.
void showWindow(FormWorkReader& w) {
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
}

// The where text is appended as is, so it must start with a space. The default empty string counts
// every row.
int countNotices(const QString& where = QString()) {
    return test::column(QStringLiteral("select count(*) from work") + where).value(0).toInt();
}

} // namespace

class TestJobBoard : public QObject {
    Q_OBJECT
  private slots:
    // Runs once before any test function, so no test runs against a missing database.
    void initTestCase() { DARVEL_REQUIRE_DATABASE(); }
    // Runs before each test function and each data row. It reconnects, reseeds the nine notices,
    // logs in as Sara at the address she shares with notices 1 and 5, and fixes the clock at
    // 2014-03-15 10:00.
    void init() {
        test::connectShared();
        loadNotices();
        m_session = test::session(QStringLiteral("Sara"), QStringLiteral("القاهرة.المعادي"));
        setFixedNow(QDateTime(QDate(2014, 3, 15), QTime(10, 0)));
    }
    // Passes a null QDateTime after each test, so a date fixed by one test does not carry into the
    // next.
    void cleanup() { setFixedNow(QDateTime()); }

    // A freshly built window, before any search: column widths, the hidden id column, the eleven
    // kinds, the captions, and an empty grid.
    void windowLayout() {
        FormWorkReader w(m_session);
        QCOMPARE(w.windowTitle(), QStringLiteral("بحث في طلبات العمل"));
        ResultGrid* g = w.grid();
        QCOMPARE(g->colCount(), 6);
        QCOMPARE(g->rowCount(), 30);
        const int widths[6] = {3000, 3000, 3000, 2000, 2000, 0};
        for (int c = 0; c < 6; ++c) {
            QCOMPARE(g->colWidth(c), widths[c]);
            // Every column is checked for the same alignment value, 3.
            QCOMPARE(g->colAlignment(c), 3);
        }
        // Column 5 has width 0 and is hidden; it carries the orderid that other helpers key on.
        QVERIFY(g->isColumnHidden(5));
        auto* list = test::child<QComboBox>(&w, QStringLiteral("ComboWorkType"));
        QCOMPARE(list->count(), 11);
        QCOMPARE(list->currentText(), QString());
        // The last kind, index 10, is the one the "kind: other" data row chooses.
        QCOMPARE(list->itemText(10), QStringLiteral("اخري"));
        // Searches by label caption, as they are found from the keyboard or a screen reader.
        const QStringList captions = {QStringLiteral("الاحدث"),   QStringLiteral("انا"),
                                      QStringLiteral("محافظتي"),  QStringLiteral("منذ تاريخ"),
                                      QStringLiteral("في عنوان"), QStringLiteral("في اسماء الصيادلة")};
        const QStringList names = {QStringLiteral("Label3"), QStringLiteral("Label5"),
                                   QStringLiteral("Label6"), QStringLiteral("LLLDate"),
                                   QStringLiteral("LLLSA"),  QStringLiteral("LLLSearchName")};
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(test::labelText(&w, names.at(i)), captions.at(i));
        // Building the window runs no search, so no ids are in the grid.
        QVERIFY(test::gridColumn(g, 5).isEmpty());
    }

    // Each row names the search, the answer it gets, the day it runs on, the statement and
    // parameters that reproduce its result, and the ids it must find.
    void searches_data() {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("answer"); // input box answer, address the picker leaves, or kind index
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("query"); // the statement the search runs, for the server's order
        QTest::addColumn<QVariantList>("params");
        QTest::addColumn<QStringList>("ids"); // the notices it must find
        const QDate mid(2014, 3, 15);
        const QString since = QStringLiteral("select * from work where date > ?");
        QTest::newRow("kind: ready to work") << "ComboWorkType"
                                             << "1" << mid << "select * from work where need like ?"
                                             << QVariantList{"%جاهز للعمل%"} << QStringList{"1"};
        QTest::newRow("kind: pharmacy wanted to rent")
            << "ComboWorkType"
            << "6" << mid << "select * from work where need like ?" << QVariantList{"%مطلوب صيدليه للايجار%"}
            << QStringList{"4"};
        QTest::newRow("kind: other, nothing else") << "ComboWorkType"
                                                   << "10" << mid << "select * from work where need like ?"
                                                   << QVariantList{"%اخري%"} << QStringList{"7"};
        // "Newest" asks for dates after today minus three days. On the 15th the parameter is
        // 20140312, so notice 5 (20140313) and notice 6 (20140315) match.
        QTest::newRow("newest on the 15th: today and the two days before")
            << "Label3"
            << "" << mid << since << QVariantList{"20140312"} << QStringList{"5", "6"};
        // On 2014-03-02 the parameter is 20140227. Notice 8 (20140228) matches, but notice 3
        // (20140227) does not, because of the strict comparison.
        QTest::newRow("newest on the 2nd reaches into the last month")
            << "Label3"
            << "" << QDate(2014, 3, 2) << since << QVariantList{"20140227"}
            << QStringList{"1", "2", "5", "6", "8"};
        // On 2014-03-01 the parameter is 20140226, so notice 3 now matches and notice 4 (20140226)
        // still does not.
        QTest::newRow("newest on the 1st reaches into the last month")
            << "Label3"
            << "" << QDate(2014, 3, 1) << since << QVariantList{"20140226"}
            << QStringList{"1", "2", "3", "5", "6", "8"};
        // On 2014-01-01 the parameter is 20131229, which lets notice 9 (20131231) in along with
        // all the others.
        QTest::newRow("newest on the 1st of January reaches into the last year")
            << "Label3"
            << "" << QDate(2014, 1, 1) << since << QVariantList{"20131229"}
            << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9"};
        // Sara matches notice 1 by name, notice 7 ("Sara Ali") by part of the name, and notice 2
        // through its detail. Notice 4's NULL detail matches nothing.
        QTest::newRow("me: by part of the name and by comment")
            << "Label5"
            << "" << mid << "select * from work where name like ? OR detail like ?"
            << QVariantList{"%Sara%", "%Sara%"} << QStringList{"1", "2", "7"};
        // The session address must match as a whole. Notices 3 and 8 share only the governorate
        // and stay out.
        QTest::newRow("my address: governorate and district together")
            << "Label6"
            << "" << mid << "select * from work where adress like ?" << QVariantList{"%القاهرة.المعادي%"}
            << QStringList{"1", "5"};
        QTest::newRow("address through the picker")
            << "LLLSA"
            << "الجيزة" << mid << "select * from work where adress like ?" << QVariantList{"%الجيزة%"}
            << QStringList{"2", "7", "9"};
        QTest::newRow("pharmacist names") << "LLLSearchName"
                                          << "Hany" << mid << "select * from work where name like ?"
                                          << QVariantList{"%Hany%"} << QStringList{"5", "6", "8"};
        // The apostrophe travels as a bound parameter and still finds notice 4.
        QTest::newRow("an apostrophe in the answer")
            << "LLLSearchName"
            << "Mona's" << mid << "select * from work where name like ?" << QVariantList{"%Mona's%"}
            << QStringList{"4"};
        // A search without hits leaves only the header and the 29 blank rows.
        QTest::newRow("no hits") << "LLLSearchName"
                                 << "zzz" << mid << "select * from work where name like ?"
                                 << QVariantList{"%zzz%"} << QStringList{};
    }
    // Each row runs on its own day at 9:30. A notice is shown first, so the test can check that
    // the search clears it.
    void searches() {
        QFETCH(QString, trigger);
        QFETCH(QString, answer);
        QFETCH(QDate, today);
        QFETCH(QString, query);
        QFETCH(QVariantList, params);
        QFETCH(QStringList, ids);
        setFixedNow(QDateTime(today, QTime(9, 30)));
        test::ScriptedResponder r;
        FormWorkReader w(m_session);
        // A notice shown before the search is forgotten by it.
        r.inputs.push_back(QStringLiteral("Hany"));
        w.searchPharmacist();
        // Row 1 is the first row under the header.
        w.grid()->setCurrentRow(1);
        w.showClickedRecord();
        // orderid is compared as a floating value, hence 0.0 and 1.0 in later checks.
        QVERIFY(w.CurrentNotice().orderid != 0);
        // "old" is written into the detail box and the kind label, so clearing them is visible
        // even where showing the notice left them empty.
        box(w, "tttDetail")->setPlainText(QStringLiteral("old"));
        test::child<QLabel>(&w, QStringLiteral("LLLNeed"))->setText(QStringLiteral("old"));
        // Drops what the setup search queued and recorded, so the prompt, message and modal checks
        // below count only the search under test.
        r.clear();
        DARVEL_CHECKED(search(w, r, trigger, answer));
        QVERIFY2(r.messages.isEmpty(), qPrintable(r.messages.join('|')));
        QCOMPARE(sorted(test::gridColumn(w.grid(), 5)), ids);
        DARVEL_CHECKED(checkGridShows(w.grid(), query, params));
        QVERIFY(box(w, "tttDetail")->toPlainText().isEmpty());
        QVERIFY(test::labelText(&w, QStringLiteral("LLLNeed")).isEmpty());
        QCOMPARE(w.CurrentNotice().orderid, 0.0);
        // Only the pharmacist name search asks for text, and it asks exactly once.
        QCOMPARE(r.prompts.size(), trigger == QLatin1String("LLLSearchName") ? 1 : 0);
        if (trigger == QLatin1String("LLLSearchName"))
            QCOMPARE(r.prompts.first(), QStringLiteral("ادخل جزء من اسم الصيدلي ليتم البحث عنه"));
        if (trigger == QLatin1String("LLLSA"))
            QCOMPARE(r.modalNames, QStringList{QStringLiteral("FFFAdress")});
        // No busy cursor may be left behind once the search returns.
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // Arabic names are compared with their letters folded on both sides: ة/ه, ى/ي, the alef forms, the
    // tatweel and the diacritics.
    void nameSearchFoldsArabic_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("ha for ta marbuta") << "الرحمه" << QStringList{"21", "22", "23"};
        QTest::newRow("alef maqsura and hamza") << "أحمد الهدى" << QStringList{"24"};
    }
    // Adds five named rows with ids 21 to 25 on top of the seeded ones. Only these rows can match
    // the Arabic text typed, because the seeded names are Latin.
    void nameSearchFoldsArabic() {
        QFETCH(QString, typed);
        QFETCH(QStringList, ids);
        // The name at index i is stored with orderid 21 + i. The last one, id 25, matches neither
        // typed text.
        const QStringList names = {"صيدلية الرحمة", "صيدليه الرحمه", "صيدلية الرَّحمـة", "د. احمد الهُدي",
                                   "صيدلية النور"};
        for (int i = 0; i < names.size(); ++i)
            test::sql(
                QStringLiteral("INSERT INTO work (orderid, name, date, adress, need, detail) VALUES (?, ?, "
                               "'20140301', 'القاهرة.المعادي', 'اخري', '')"),
                {21 + i, names[i]});
        test::ScriptedResponder r;
        FormWorkReader w(m_session);
        r.inputs.push_back(typed);
        w.searchPharmacist();
        QVERIFY2(r.messages.isEmpty(), qPrintable(r.messages.join('|')));
        QCOMPARE(sorted(test::gridColumn(w.grid(), 5)), ids);
    }

    // The list of kinds shows the kind of the result on show: the empty entry after any other search.
    void kindListFollowsTheSearch_data() {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("answer");
        QTest::newRow("newest") << "Label3"
                                << "";
        QTest::newRow("me") << "Label5"
                            << "";
        QTest::newRow("my address") << "Label6"
                                    << "";
        QTest::newRow("address through the picker") << "LLLSA"
                                                    << "الجيزة";
        QTest::newRow("pharmacist names") << "LLLSearchName"
                                          << "Hany";
        QTest::newRow("another kind") << "ComboWorkType"
                                      << "1";
    }
    // Starts from kind 6, which shows only notice 4, then runs another search. The list must show
    // that search's kind, or index 0 if the search was not by kind.
    void kindListFollowsTheSearch() {
        QFETCH(QString, trigger);
        QFETCH(QString, answer);
        test::ScriptedResponder r;
        FormWorkReader w(m_session);
        DARVEL_CHECKED(showWindow(w));
        auto* list = test::child<QComboBox>(&w, QStringLiteral("ComboWorkType"));
        DARVEL_CHECKED(chooseKind(w, 6));
        QCOMPARE(test::gridColumn(w.grid(), 5), QStringList{"4"});
        DARVEL_CHECKED(search(w, r, trigger, answer));
        QVERIFY2(r.messages.isEmpty(), qPrintable(r.messages.join('|')));
        // For "another kind" with answer "1", the list must end at index 1.
        QCOMPARE(list->currentIndex(), trigger == QLatin1String("ComboWorkType") ? answer.toInt() : 0);
    }

    // The empty entry of the list of kinds searches nothing: the notices are deleted behind the window's
    // back, so a search that ran would have emptied the grid. (The searches both boards share are tested
    // on both in tests/widgets/test_record_board.cpp.)
    void emptyKindRunsNothing() {
        // Shows Hany's three notices and clicks one, so there is a grid and a detail that an
        // unwanted search would change.
        test::ScriptedResponder r;
        FormWorkReader w(m_session);
        DARVEL_CHECKED(showWindow(w));
        r.inputs.push_back(QStringLiteral("Hany"));
        w.searchPharmacist();
        test::clickRow(w.grid(), 1);
        const QString shown = box(w, "tttDetail")->toPlainText();
        QVERIFY(!shown.isEmpty());
        // The rows are deleted directly on the server, without the window knowing.
        test::sql(QStringLiteral("DELETE FROM work"));
        DARVEL_CHECKED(chooseKind(w, 0));
        QVERIFY(r.messages.isEmpty());
        // The three rows stay, so no search ran after the empty entry was chosen.
        QCOMPARE(test::gridColumn(w.grid(), 5).size(), 3);
        QCOMPARE(box(w, "tttDetail")->toPlainText(), shown);
        QVERIFY(w.CurrentNotice().orderid != 0);
    }

    // The newest notices without a connection: what happened, in Arabic, and the grid as it was.
    void newestFailureSaysWhatHappened() {
        // A working search first fills the grid with three rows, so a failed search can be seen to
        // leave them.
        test::ScriptedResponder r;
        FormWorkReader w(m_session);
        r.inputs.push_back(QStringLiteral("Hany"));
        w.searchPharmacist();
        QCOMPARE(test::gridColumn(w.grid(), 5).size(), 3);
        CloseConnection();
        w.searchNewest();
        // The newest search reports exactly one message and opens no dialog.
        QCOMPARE(r.messages, QStringList{QStringLiteral("تم قطع الاتصال بالسرفر يمكنك متابعة مرة اخري")});
        QVERIFY(r.modalNames.isEmpty());
        QCOMPARE(test::gridColumn(w.grid(), 5).size(), 3);
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // entry is the object name of a sort action and col the grid column it sorts. numeric compares
    // values as integers (the yyyymmdd dates); descending flips the expected order.
    void sortMenu_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("col");
        QTest::addColumn<bool>("numeric");
        QTest::addColumn<bool>("descending");
        QTest::newRow("date, newest first") << "mnu0823454" << 3 << true << true;
        QTest::newRow("name") << "mnu9476" << 1 << false << false;
        QTest::newRow("address") << "mnu57645834" << 2 << false << false;
        QTest::newRow("kind") << "mnu3535" << 0 << false << false;
    }
    // All nine notices are shown and notice 1 is clicked before the sort, so the test can check
    // both the order and that the clicked notice is forgotten.
    void sortMenu() {
        QFETCH(QString, entry);
        QFETCH(int, col);
        QFETCH(bool, numeric);
        QFETCH(bool, descending);
        test::ScriptedResponder r;
        FormWorkReader w(m_session);
        DARVEL_CHECKED(showWindow(w));
        DARVEL_CHECKED(showAll(w, r));
        test::clickRow(w.grid(), rowOf(w.grid(), 1));
        QCOMPARE(w.CurrentNotice().orderid, 1.0);
        test::child<QAction>(&w, entry)->trigger();
        const int n = int(std::size(kNotices));
        QCOMPARE(w.grid()->rowCount(), 30 + n);
        QCOMPARE(w.grid()->currentCol(), col);
        // Each data row is checked against the one above it, from row 2 to row n.
        for (int row = 2; row <= n; ++row) {
            QString a = w.grid()->textMatrix(row - 1, col), b = w.grid()->textMatrix(row, col);
            // Swapping turns a descending check into the same <= test. For example, 20140315 above
            // 20140313 becomes 20140313 <= 20140315.
            if (descending)
                std::swap(a, b);
            if (numeric)
                QVERIFY2(a.toLongLong() <= b.toLongLong(), qPrintable(a + " " + b));
            else
                QVERIFY2(QString::compare(a, b) <= 0, qPrintable(a + " " + b));
        }
        // The sort forgets the clicked notice: its detail, address and date go, so nothing is sent to it.
        QCOMPARE(w.CurrentNotice().orderid, 0.0);
        QVERIFY(box(w, "tttDetail")->toPlainText().isEmpty());
        QVERIFY(test::labelText(&w, QStringLiteral("LLLADress")).isEmpty());
        QVERIFY(test::labelText(&w, QStringLiteral("LLLDateNormal")).isEmpty());
        // The pharmacist name label keeps the session user's name; only the notice's own fields
        // are cleared.
        QCOMPARE(test::labelText(&w, QStringLiteral("LLLPharmacistNameV")), QStringLiteral("Sara"));
        box(w, "tttAdd")->setPlainText(QStringLiteral("still looking?"));
        // A comment typed after the sort cannot reach a notice, so it gives one message, and
        // notice 1's detail on the server stays unchanged.
        w.sendTypedComment();
        QCOMPARE(r.messages, QStringList{QStringLiteral("لا يمكن الوصول الي معرف الطلب")});
        QCOMPARE(test::column(QStringLiteral("select detail from work where orderid = 1")),
                 QStringList{QStringLiteral("Ready from April")});
    }

    // Comments sent at the same moment from two places, each on its own connection, are all kept.
    void simultaneousCommentsAllKept() {
        // Each of the two senders adds 15 comments to notice 6, whose seeded detail is "y".
        const int each = 15;
        const QString connString = BuildConnectionString();
        // Both threads wait at the latch, so their sends start together.
        std::latch start(2);
        std::atomic<int> failed{0};
        std::vector<std::thread> senders;
        for (int s = 0; s < 2; ++s) {
            senders.emplace_back([&, s] {
                db::Connection c;
                try {
                    c.open(connString);
                } catch (const db::Error&) {
                    // A sender that cannot connect counts all 15 of its comments as failed. It
                    // still counts the latch down, so the other thread does not wait forever.
                    failed += each;
                    start.count_down();
                    return;
                }
                start.arrive_and_wait();
                for (int i = 0; i < each; ++i) {
                    const QString block = CommentBlock(
                        QStringLiteral("Pharmacist %1").arg(s), QStringLiteral("Cairo.Nasr City"),
                        QStringLiteral("0100"), QDateTime(QDate(2014, 3, 15), QTime(10, 0)),
                        QStringLiteral("comment %1-%2;").arg(s).arg(i));
                    PendingComment comment{block, {}};
                    // Any outcome other than Done counts as one lost comment.
                    if (SendNoticeComment(c, 6, comment, QString()).outcome != Outcome::Done)
                        ++failed;
                }
            });
        }
        for (auto& t : senders)
            t.join();
        QCOMPARE(failed.load(), 0);
        const QString stored =
            test::column(QStringLiteral("select detail from work where orderid = 6")).value(0);
        // The stored detail must still begin with the original "y", followed by the comment
        // separator.
        QVERIFY(stored.startsWith(QStringLiteral("y\r\n")));
        // Every one of the 30 comments must appear. For example, sender 1's fifth send leaves
        // "\r\ncomment 1-4;".
        for (int s = 0; s < 2; ++s)
            for (int i = 0; i < each; ++i)
                QVERIFY2(stored.contains(QStringLiteral("\r\ncomment %1-%2;").arg(s).arg(i)),
                         qPrintable(QStringLiteral("comment %1-%2 lost").arg(s).arg(i)));
    }

    // A sort forgets the clicked notice: a withdrawal right after it deletes nothing and removes no row.
    void withdrawalAfterASortRemovesNothing() {
        // Logs in as Hany, who owns notices 5, 6 and 8.
        m_session = test::session(QStringLiteral("Hany"), QStringLiteral("القاهرة.المعادي"), 9);
        test::ScriptedResponder r;
        FormWorkReader w(m_session);
        DARVEL_CHECKED(showWindow(w));
        r.inputs.push_back(QStringLiteral("Hany"));
        w.searchPharmacist();
        test::clickRow(w.grid(), rowOf(w.grid(), 5));
        // Sorting by date, newest first, orders 6 (20140315), 5 (20140313) and 8 (20140228).
        test::child<QAction>(&w, QStringLiteral("mnu0823454"))->trigger();
        const QStringList sortedRows = test::gridColumn(w.grid(), 5);
        QCOMPARE(sortedRows, (QStringList{"6", "5", "8"}));
        // The clicked notice 5 was forgotten by the sort, so the withdrawal reports one message.
        w.withdrawShownNotice();
        QCOMPARE(r.messages, QStringList{QStringLiteral("Faild to delete")});
        // The grid keeps its three sorted rows, and the table still holds all nine notices.
        QCOMPARE(test::gridColumn(w.grid(), 5), sortedRows);
        QCOMPARE(countNotices(), int(std::size(kNotices)));
    }

  private:
    // Set by init before each test; withdrawalAfterASortRemovesNothing replaces it for that test
    // only.
    Session m_session;
};

// QTEST_MAIN creates the application and runs every private slot. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestJobBoard)
#include "test_job_board.moc"
