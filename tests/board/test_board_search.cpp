// The drug board against the private server: its searches, sorting from the menu, and the withdrawal
// of a post after the current row moved. What it shares with the job board (the row click,
// comments, the withdrawal) is tested on both in tests/widgets/test_record_board.cpp.
#include "board/drug_board_window.h"
#include "core/clock.h"
#include "core/connection.h"
#include "core/text.h"
#include "drugindex/drug_index.h"
#include "drugindex/drugfile_fixture.h"
#include "support/fixtures.h"
#include "widgets/result_grid.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

using namespace darvel;

namespace {

// One row of the board as the test cases seed it; loadPosts fills the table's other columns from
// the id.
struct Post {
    int id;
    const char* drug;
    const char* pharmacy;
    const char* date;
    const char* adress;
    const char* expire;
    const char* detail; // nullptr stores NULL
};

// The board as every test case starts it.
const Post kPosts[] = {
    {1, "Panadol Extra", "Sara", "20140301", "القاهرة.المعادي", "201406", "Need 10 boxes"},
    {2, "Augmentin 1g", "Omar", "20140302", "الجيزة.حى الدقي", "201512", "\r\n=====\r\nSara\r\nstill?"},
    {3, "Panadol Cold", "Omar", "20140227", "القاهرة.شبرا", "201409", ""},
    {4, "Brufen 400", "Mona's", "20140226", "الاسكندرية.حي وسط", "201501", nullptr},
    {5, "Cataflam", "Hany", "20140312", "القاهرة.المعادي", "201411", "x"},
    {6, "Zantac", "Hany", "20140315", "اسوان.كوم أمبو", "201402", "y"},
    {7, "Old drug", "Sara", "20140211", "الجيزة.امبابة", "201312", "z"},
};

// Empties rakid and inserts each of kPosts. Price is id*10, quant is id, the telephone is "010"
// followed by the id, and HaveNeed is "I Have" for odd ids and "I Need" for even ones. For
// example, post 4 gets price 40, quant 4, tel "0104", "I Need" and a NULL detail.
void loadPosts() {
    // Truncating first lets every test case start from the same seven rows, whatever the previous
    // case inserted or deleted.
    test::truncate({QStringLiteral("rakid")});
    for (const Post& p : kPosts)
        test::sql(QStringLiteral(
                      "INSERT INTO rakid (postid, drugname, price, quant, pharmacyname, date, adress, tel, "
                      "expire, HaveNeed, detail) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {p.id, QString::fromUtf8(p.drug), p.id * 10, p.id, QString::fromUtf8(p.pharmacy),
                   QString::fromLatin1(p.date), QString::fromUtf8(p.adress),
                   QStringLiteral("010%1").arg(p.id), QString::fromLatin1(p.expire),
                   p.id % 2 ? QStringLiteral("I Have") : QStringLiteral("I Need"),
                   p.detail ? QVariant(QString::fromUtf8(p.detail)) : QVariant()});
}

// The grid holds the rows of `query` in reverse order, the offers whose expiry month has passed below the
// others, the header, and 29 empty rows below.
void checkGridShows(const ResultGrid* g, const QString& query, const QVariantList& params) {
    // The expected order comes from running the search's own statement on the server, so the check
    // does not depend on the order the server happens to return.
    QStringList expected, expired;
    // The current month is written as yyyymm to compare with the expire column; on 2014-03-15 it
    // is 201403.
    const int month = currentDateTime().date().year() * 100 + currentDateTime().date().month();
    auto rs = test::direct().execute(query, params);
    for (; rs && !rs->eof(); rs->moveNext()) {
        // Only an offer ("I Have") can be past; a request never is. With month 201403, post 7
        // (odd, expire 201312) goes below the others, while post 6 (even, expire 201402) stays in
        // place although its month has passed.
        const bool past = rs->field(QStringLiteral("HaveNeed")) == QLatin1String("I Have") &&
                          rs->field(QStringLiteral("expire")).toInt() < month;
        (past ? expired : expected).prepend(rs->field(QStringLiteral("postid")));
    }
    // The expired offers are appended after all the others, so they sit at the bottom; within each
    // group, prepending has already reversed the server's order.
    expected += expired;
    // The header row and 29 empty rows come on top of the posts: 30 + 3 = 33 rows for three hits,
    // and 30 rows for none.
    QCOMPARE(g->rowCount(), 30 + int(expected.size()));
    // Column 9 holds the postid, which is how every check here identifies a row.
    QCOMPARE(test::gridColumn(g, 9), expected);
    QCOMPARE(g->textMatrix(0, 1), QStringLiteral("Drug name"));
    QCOMPARE(g->textMatrix(0, 8), QStringLiteral("تلفون"));
    // Every row after the last post, down to the end of the grid, must be empty in all ten
    // columns.
    for (int r = int(expected.size()) + 1; r < g->rowCount(); ++r)
        for (int c = 0; c < 10; ++c)
            QVERIFY(g->textMatrix(r, c).isEmpty());
}

// Takes the list by value and returns a sorted copy, so a set of ids can be compared without
// regard to the order in which the grid shows them.
QStringList sorted(QStringList l) {
    l.sort();
    return l;
}

// Every post in the grid: the date search from the first day the date dialog offers.
void showAllPosts(FormSearch& w, test::ScriptedResponder& r) {
    // The day is queued before the search runs, so the dialog that the search opens finds its
    // answer waiting.
    r.modalActions.push_back(
        test::pickDay(QStringLiteral("2013"), QStringLiteral("01"), QStringLiteral("01")));
    w.searchSinceDay();
}

// Scans from row 1, since row 0 is the header, and returns the first row whose column 9 equals
// postid, or -1 when no row shows it.
int rowOf(const ResultGrid* g, int postid) {
    for (int r = 1; r < g->rowCount(); ++r)
        if (g->textMatrix(r, 9) == QString::number(postid))
            return r;
    return -1;
}

// Finds the window's text box by its object name.
QPlainTextEdit* box(FormSearch& w, const char* name) {
    return test::child<QPlainTextEdit>(&w, QLatin1String(name));
}

} // namespace

class TestBoardSearch : public QObject {
    Q_OBJECT
  private slots:
    // Without the database no test case can run, so the whole suite is gated here.
    void initTestCase() { DARVEL_REQUIRE_DATABASE(); }
    // Runs before each test function and before each data row. It reconnects, reseeds the seven
    // posts, logs in as Sara of القاهرة.المعادي and pins the time at 2014-03-15 10:00.
    void init() {
        test::connectShared();
        loadPosts();
        m_session = test::session(QStringLiteral("Sara"), QStringLiteral("القاهرة.المعادي"));
        setFixedNow(QDateTime(QDate(2014, 3, 15), QTime(10, 0)));
    }
    // A null QDateTime undoes the pinned time, so it cannot leak into the next case.
    void cleanup() { setFixedNow(QDateTime()); }

    void searches_data() {
        QTest::addColumn<QString>("trigger");
        // Queued as an input answer in every row, including the triggers that ask no question.
        QTest::addColumn<QString>("answer"); // input box answer, or the address the picker leaves
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("query"); // the statement the search runs, for the server's order
        QTest::addColumn<QVariantList>("params");
        QTest::addColumn<QStringList>("ids"); // the posts it must find
        const QDate mid(2014, 3, 15);
        // Sara's governorate is the part of her address before the dot, القاهرة; three posts have
        // an address containing it: 1, 3 and 5.
        QTest::newRow("my governorate") << "Label3"
                                        << "" << mid << "select * from rakid where adress like ?"
                                        << QVariantList{"%القاهرة%"} << QStringList{"1", "3", "5"};
        // On the 15th the statement takes dates after 20140311, four days earlier, which finds
        // posts 5 (0312) and 6 (0315).
        QTest::newRow("newest on the 15th")
            << "Label5"
            << "" << mid << "select * from rakid where date > ? order by date, postid"
            << QVariantList{"20140311"} << QStringList{"5", "6"};
        // Four days before March 2 is 20140226; posts 3 (0227), 1, 2, 5 and 6 come after it, but
        // post 4, dated exactly 0226, does not, because the comparison is strict.
        QTest::newRow("newest on the 2nd reaches into the last month")
            << "Label5"
            << "" << QDate(2014, 3, 2) << "select * from rakid where date > ? order by date, postid"
            << QVariantList{"20140226"} << QStringList{"1", "2", "3", "5", "6"};
        // Four days before 2015-01-02 is 20141229, in the previous year, and no seeded post is
        // that recent.
        QTest::newRow("newest on the 2nd of January reaches into the last year")
            << "Label5"
            << "" << QDate(2015, 1, 2) << "select * from rakid where date > ? order by date, postid"
            << QVariantList{"20141229"} << QStringList{};
        // "nado" matches inside "Panadol Extra" and "Panadol Cold", so the drug-name search is a
        // contains match.
        QTest::newRow("drug names") << "LLLDrugNameSearch"
                                    << "nado" << mid << "select * from rakid where drugname like ?"
                                    << QVariantList{"%nado%"} << QStringList{"1", "3"};
        QTest::newRow("pharmacist names") << "LLLPharmacist"
                                          << "Hany" << mid << "select * from rakid where pharmacyname like ?"
                                          << QVariantList{"%Hany%"} << QStringList{"5", "6"};
        // The apostrophe travels as a bound parameter, and only post 4 is found.
        QTest::newRow("an apostrophe in the answer")
            << "LLLPharmacist"
            << "Mona's" << mid << "select * from rakid where pharmacyname like ?" << QVariantList{"%Mona's%"}
            << QStringList{"4"};
        // The picker leaves "الجيزة.الباويطي", but the statement searches only the part before the
        // dot, which finds posts 2 and 7.
        QTest::newRow("address through the picker")
            << "LLLSA"
            << "الجيزة" << mid << "select * from rakid where adress like ?" << QVariantList{"%الجيزة%"}
            << QStringList{"2", "7"};
        // With no hits, checkGridShows still expects the header and the 29 empty rows.
        QTest::newRow("no hits") << "LLLDrugNameSearch"
                                 << "zzz" << mid << "select * from rakid where drugname like ?"
                                 << QVariantList{"%zzz%"} << QStringList{};
    }
    void searches() {
        QFETCH(QString, trigger);
        QFETCH(QString, answer);
        QFETCH(QDate, today);
        QFETCH(QString, query);
        QFETCH(QVariantList, params);
        QFETCH(QStringList, ids);
        // Replaces the time pinned by init with this row's day; only the newest-posts rows depend
        // on the date.
        setFixedNow(QDateTime(today, QTime(9, 30)));
        test::ScriptedResponder r;
        r.inputs.push_back(answer);
        // The address search opens a modal picker, which is answered with the governorate plus a
        // district.
        if (trigger == QLatin1String("LLLSA"))
            r.modalActions.push_back(test::pickAddress(answer + QStringLiteral(".الباويطي"), 2));
        FormSearch w(m_session);
        // Something shown before the search is cleared by it.
        box(w, "tttDetail")->setPlainText(QStringLiteral("old"));
        // The lambda runs at once, because w lives in this thread and the default connection type
        // then calls it directly.
        QMetaObject::invokeMethod(&w, [&] {
            if (trigger == "Label3")
                w.searchMyGovernorate();
            else if (trigger == "Label5")
                w.searchNewest();
            else if (trigger == "LLLDrugNameSearch")
                w.searchDrugName();
            else if (trigger == "LLLPharmacist")
                w.searchPharmacist();
            else if (trigger == "LLLSA")
                w.searchAddress();
        });
        // A failed search would have left a message; joining them all makes a failure show what
        // went wrong.
        QVERIFY2(r.messages.isEmpty(), qPrintable(r.messages.join('|')));
        QCOMPARE(sorted(test::gridColumn(w.grid(), 9)), ids);
        checkGridShows(w.grid(), query, params);
        // The "old" text set before the search must have been cleared.
        QVERIFY(box(w, "tttDetail")->toPlainText().isEmpty());
        // No post is current after a search; postid is compared as a double.
        QCOMPARE(w.CurrentPost().postid, 0.0);
        // The address search must open exactly one modal, the one named FFFAdress.
        if (trigger == QLatin1String("LLLSA"))
            QCOMPARE(r.modalNames, QStringList{QStringLiteral("FFFAdress")});
        // The date the window chose, written as a number, equals the parameter of the statement,
        // for example 20140311.
        if (trigger == QLatin1String("Label5"))
            QCOMPARE(NumberText(w.ChosenDate()), params.first().toString());
    }

    // With Sara's session, the "my posts" search finds her own posts by pharmacy name, plus post
    // 2, whose detail thread names her.
    void ownPostsByNameAndByComment() {
        test::ScriptedResponder r;
        FormSearch w(m_session);
        w.searchMine();
        QVERIFY(r.messages.isEmpty());
        // Sara's own posts 1 and 7, and post 2 of Omar whose thread names her; by pharmacy name.
        QCOMPARE(sorted(test::gridColumn(w.grid(), 9)), (QStringList{"1", "2", "7"}));
        // Column 5 is the pharmacy; the grid order puts Omar's post 2 above Sara's two posts.
        QStringList names;
        for (int row = 1; row <= 3; ++row)
            names << w.grid()->textMatrix(row, 5);
        QCOMPARE(names, (QStringList{"Omar", "Sara", "Sara"}));
        // 3 posts + 30 rows = 33.
        QCOMPARE(w.grid()->rowCount(), 33);
    }

    // A session name with an apostrophe must still find its own post 4 and nothing else.
    void ownPostsWithAnApostropheInTheName() {
        m_session = test::session(QStringLiteral("Mona's"), QStringLiteral("الاسكندرية.حي وسط"));
        test::ScriptedResponder r;
        FormSearch w(m_session);
        w.searchMine();
        QVERIFY(r.messages.isEmpty());
        QCOMPARE(test::gridColumn(w.grid(), 9), QStringList{"4"});
        // The seven rows are still stored, so the name did not change the table.
        QCOMPARE(test::column(QStringLiteral("select count(*) from rakid")), QStringList{"7"});
    }

    // A drug name search whose input is refused runs nothing: the posts are deleted behind the window's
    // back, so a search that ran would have emptied the grid. (The searches both boards share are tested
    // on both in tests/widgets/test_record_board.cpp.)
    void refusedInputRunsNothing_data() {
        QTest::addColumn<QString>("answer");
        // One character is refused; an empty answer stands for cancelling the input box.
        QTest::newRow("drug, one character") << "P";
        QTest::newRow("drug, cancel") << "";
    }
    void refusedInputRunsNothing() {
        QFETCH(QString, answer);
        test::ScriptedResponder r;
        FormSearch w(m_session);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // A real search first fills the grid with posts 1 and 3, and the click on row 1 fills the
        // detail box, so the second search has something to disturb.
        r.inputs.push_back(QStringLiteral("Panadol"));
        w.searchDrugName();
        test::clickRow(w.grid(), 1);
        const QString shown = box(w, "tttDetail")->toPlainText();
        QVERIFY(!shown.isEmpty());
        // After this, any search that runs would return nothing and empty the grid.
        test::sql(QStringLiteral("DELETE FROM rakid"));

        r.inputs.push_back(answer);
        w.searchDrugName();
        QVERIFY(r.messages.isEmpty());
        // Still the two rows from before: the refused answer ran no statement.
        QCOMPARE(test::gridColumn(w.grid(), 9).size(), 2);
        QCOMPARE(box(w, "tttDetail")->toPlainText(), shown);
    }

    void searchFailures_data() {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<bool>("connected");
        // Set as the session's address before the window is built, which is what makes the
        // governorate row fail.
        QTest::addColumn<QString>("adress");
        QTest::addColumn<QString>("message"); // exact text, or "*" for the driver's own description
        // With the connection closed, the newest-posts search reports this fixed text.
        QTest::newRow("newest, connection closed") << "Label5" << false << "القاهرة.المعادي"
                                                   << "تم قطع الاتصال بالانترنت";
        // "Cairo" has no dot to split a governorate from, and the search reports this exact text.
        QTest::newRow("governorate of an address without a dot") << "Label3" << true << "Cairo"
                                                                 << "Invalid procedure call or argument";
        // Here the driver's own error text is shown; the test only asks that it is not empty.
        QTest::newRow("drug names, connection closed") << "LLLDrugNameSearch" << false << "القاهرة.المعادي"
                                                       << "*";
    }
    void searchFailures() {
        QFETCH(QString, trigger);
        QFETCH(bool, connected);
        QFETCH(QString, adress);
        QFETCH(QString, message);
        m_session.adress = adress;
        test::ScriptedResponder r;
        FormSearch w(m_session);
        // A successful search first puts two rows in the grid, so the checks below can tell that
        // the failure left them untouched.
        r.inputs.push_back(QStringLiteral("Panadol"));
        w.searchDrugName();
        QCOMPARE(test::gridColumn(w.grid(), 9).size(), 2);
        // The connection is closed only after the first search has succeeded.
        if (!connected)
            CloseConnection();
        r.inputs.push_back(QStringLiteral("Zantac"));
        if (trigger == QLatin1String("Label5"))
            w.searchNewest();
        else if (trigger == QLatin1String("Label3"))
            w.searchMyGovernorate();
        else
            w.searchDrugName();
        // Exactly one message, whichever search failed.
        QCOMPARE(r.messages.size(), 1);
        if (message == QLatin1String("*"))
            QVERIFY(!r.messages.first().isEmpty());
        else
            QCOMPARE(r.messages.first(), message);
        QVERIFY(r.modalNames.isEmpty());
        QCOMPARE(test::gridColumn(w.grid(), 9).size(), 2);
        // No override cursor may be left set after the failure.
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void sortMenu_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("col");
        QTest::addColumn<bool>("numeric");
        // Each row names the menu action's object name, the column it must sort by, and whether
        // the values compare as numbers (expiry yyyymm, date yyyymmdd) or as text.
        QTest::newRow("drug name") << "mnu3564563" << 1 << false;
        QTest::newRow("expiry") << "mnu4564" << 4 << true;
        QTest::newRow("post date") << "mnu645646" << 7 << true;
        QTest::newRow("type") << "mnu4576475" << 0 << false;
        QTest::newRow("pharmacy") << "mnu853534" << 5 << false;
        QTest::newRow("address") << "mnu4764575" << 6 << false;
    }
    void sortMenu() {
        QFETCH(QString, entry);
        QFETCH(int, col);
        QFETCH(bool, numeric);
        test::ScriptedResponder r;
        FormSearch w(m_session);
        r.inputs.push_back(QStringLiteral("a"));
        r.inputs.push_back(QStringLiteral("  "));
        w.searchPharmacist(); // "a" is refused; "  " has two characters and finds every post
        w.searchPharmacist();
        QCOMPARE(test::gridColumn(w.grid(), 9).size(), 0);
        // The date search from 2013-01-01 finds all seven seeded posts.
        showAllPosts(w, r);
        QCOMPARE(test::gridColumn(w.grid(), 9).size(), 7);
        // Text put in the detail box before sorting shows whether the sort clears it.
        box(w, "tttDetail")->setPlainText(QStringLiteral("kept"));
        test::child<QAction>(&w, entry)->trigger();
        // 7 posts + 30 = 37: sorting neither adds nor drops rows.
        QCOMPARE(w.grid()->rowCount(), 37);
        // The sorted column becomes the grid's current column.
        QCOMPARE(w.grid()->currentCol(), col);
        // Rows 1 to 7 are checked pairwise for ascending order: by toLongLong for the numeric
        // columns, by QString::compare, which compares UTF-16 code units, for the text ones.
        for (int row = 2; row <= 7; ++row) {
            const QString a = w.grid()->textMatrix(row - 1, col), b = w.grid()->textMatrix(row, col);
            if (numeric)
                QVERIFY2(a.toLongLong() <= b.toLongLong(), qPrintable(a + " " + b));
            else
                QVERIFY2(QString::compare(a, b) <= 0, qPrintable(a + " " + b));
        }
        QCOMPARE(box(w, "tttDetail")->toPlainText(), QStringLiteral("kept"));
    }

    void searchTextIsLiteral_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("ids");
        // In C++ "a\\b" is a\b; it must find 101 ("a\b 10 TABS.") but not 102 ("ab 10 TABS."),
        // which a backslash escape would match.
        QTest::newRow("backslash") << "a\\b" << QStringList{"101"};
        // As a wildcard, % would also match 104 ("1000 IU"); taken literally, only 103 matches.
        QTest::newRow("percent sign") << "100%" << QStringList{"103"};
        // As a wildcard, _ would also match 106 ("ax CREAM"); taken literally, only 105 matches.
        QTest::newRow("underscore") << "_x" << QStringList{"105"};
        // No drug name contains two percent signs, so nothing is found; as wildcards they would
        // match every row.
        QTest::newRow("two percent signs") << "%%" << QStringList{};
    }
    void searchTextIsLiteral() {
        // What the pharmacist typed is what is looked for: no character of it acts as a wildcard.
        QFETCH(QString, typed);
        QFETCH(QStringList, ids);
        // Inserted as posts 101 to 106, all under the pharmacy name Hany, alongside the seven
        // seeded posts.
        const QStringList names = {"a\\b 10 TABS.", "ab 10 TABS.", "100% COTTON",
                                   "1000 IU",       "_x CREAM",    "ax CREAM"};
        for (int i = 0; i < names.size(); ++i)
            test::sql(
                QStringLiteral("INSERT INTO rakid (postid, drugname, pharmacyname, detail) VALUES (?, ?, "
                               "'Hany', '')"),
                {101 + i, names[i]});
        test::ScriptedResponder r;
        FormSearch w(m_session);
        r.inputs.push_back(typed);
        w.searchDrugName();
        // Each row expects at most one id, so the order is compared as is.
        QCOMPARE(test::gridColumn(w.grid(), 9), ids);
        // The same text in the pharmacist search must find nothing; for "%%", a wildcard reading
        // would match every pharmacy.
        r.inputs.push_back(typed);
        w.searchPharmacist();
        QCOMPARE(test::gridColumn(w.grid(), 9), QStringList{});
    }

    // A name is found as the pharmacists spell it: an Arabic drug name finds the posts of the products
    // whose Arabic name it matches in the drug index, and Arabic is compared with its letters folded
    // (ة/ه, ى/ي, the alef forms, the tatweel, the diacritics) on both sides.
    void searchesFindThePharmacistsSpellings_data() {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("ids");
        // Expects the two posts stored under the index's English trade names (202 in lower case)
        // and the three Arabic spellings 203 to 205.
        QTest::newRow("arabic brand finds the english posts and the other spellings")
            << "LLLDrugNameSearch"
            << "بنادول" << QStringList{"201", "202", "203", "204", "205"};
        // The fatha and the tatweel must fold away, giving the same five posts as the plain
        // spelling.
        QTest::newRow("arabic brand with diacritics and a tatweel")
            << "LLLDrugNameSearch"
            << "بَنـادول" << QStringList{"201", "202", "203", "204", "205"};
        // Matches the Arabic posts 211 and 213 and the English posts 210 and 212.
        QTest::newRow("arabic brand as pharmacists write it")
            << "LLLDrugNameSearch"
            << "كونجستال" << QStringList{"210", "211", "212", "213"};
        // The Latin name finds the English posts 210 and 212 and post 213, written as the index
        // spells it in Arabic, but not 211, whose Arabic spelling differs.
        QTest::newRow("latin brand finds the index's arabic spelling")
            << "LLLDrugNameSearch"
            << "CONGESTAL" << QStringList{"210", "212", "213"};
        // Post 220 is stored with a plain alef and still matches; 221 is the English post.
        QTest::newRow("alef with hamza typed, plain alef stored") << "LLLDrugNameSearch"
                                                                  << "أوجمنتين" << QStringList{"220", "221"};
        // Not in the index, so only the folded ة/ه spelling finds post 230.
        QTest::newRow("arabic name the index does not know") << "LLLDrugNameSearch"
                                                             << "مرهم الجدة" << QStringList{"230"};
        // الرحمه matches 201 (ة), 203 (ة with a tatweel), 210 (with a shadda) and 220 (written
        // with ه).
        QTest::newRow("ta marbuta typed as ha") << "LLLPharmacist"
                                                << "الرحمه" << QStringList{"201", "203", "210", "220"};
        // Finds 202, stored as صيدليه الهدي, and 211, stored with a damma as صيدلية الهُدى.
        QTest::newRow("ha typed as ta marbuta, ya as alef maqsura")
            << "LLLPharmacist"
            << "صيدلية الهدى" << QStringList{"202", "211"};
        QTest::newRow("latin pharmacy names as before") << "LLLPharmacist"
                                                        << "Hany" << QStringList{"5", "6"};
        // The tatweel is dropped from the Latin name, so it finds the same posts 5 and 6.
        QTest::newRow("a tatweel typed into a latin name") << "LLLPharmacist"
                                                           << "Haـny" << QStringList{"5", "6"};
    }
    void searchesFindThePharmacistsSpellings() {
        QFETCH(QString, trigger);
        QFETCH(QString, typed);
        QFETCH(QStringList, ids);
        // The directory and the index file written into it are removed when the test function
        // returns.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("KVB.Dll"));
        // Builds one index entry from its number, trade name and Arabic name; the other fields are
        // the same for all six drugs.
        auto drug = [](int n, const QString& trade, const QString& arabic) {
            return test::FixtureDrug{n,  trade, QStringLiteral("X"), QStringLiteral("ACME"),
                                     10, 10,    QString(),           arabic};
        };
        QVERIFY(test::writeFile(
            path,
            test::fixtureFile(
                {drug(1, QStringLiteral("PANADOL ADVANCE 500 MG 24 F.C.TABS."),
                      QStringLiteral("بانادول أدفانسي")),
                 drug(2, QStringLiteral("PANADOL EXTRA 24 F.C. TABS."), QStringLiteral("بانادول إكسترا")),
                 drug(3, QStringLiteral("CONGESTAL 20 TABS."), QStringLiteral("كونجيستال")),
                 drug(4, QStringLiteral("CONGESTAL SYRUP 120ML"), QStringLiteral("كونجيستال")),
                 drug(5, QStringLiteral("AUGMENTIN 1 GM 14 F.C.TABS."), QStringLiteral("أوجمينتين")),
                 drug(6, QStringLiteral("BRUFEN 400 MG 30 TABS."), QStringLiteral("بروفين"))},
                8)));
        QString error;
        // Loads the index from the file just written; on failure the loader's error text is
        // printed.
        QVERIFY2(LoadDrugFileFrom(path, &error), qPrintable(error));
        struct Row {
            int id;
            QString drug;
            QString pharmacy;
        };
        // Posts 201 to 230 mix English trade names, changes of case, and Arabic spellings with and
        // without folded letters, diacritics and tatweels.
        const QList<Row> rows = {
            {201, QStringLiteral("PANADOL ADVANCE 500 MG 24 F.C.TABS."), QStringLiteral("صيدلية الرحمة")},
            {202, QStringLiteral("panadol extra 24 f.c. tabs."), QStringLiteral("صيدليه الهدي")},
            {203, QStringLiteral("بانادول"), QStringLiteral("صيدلية الرحمـة")},
            {204, QStringLiteral("بنادول اكسترا"), QStringLiteral("صيدلية النور")},
            {205, QStringLiteral("بـانادول أدفانس"), QStringLiteral("صيدلية النور")},
            {210, QStringLiteral("CONGESTAL 20 TABS."), QStringLiteral("صيدلية الرَّحمة")},
            {211, QStringLiteral("كونجستال"), QStringLiteral("صيدلية الهُدى")},
            {212, QStringLiteral("congestal syrup 120ml"), QStringLiteral("صيدلية النور")},
            {213, QStringLiteral("كونجيستال شراب"), QStringLiteral("صيدلية النور")},
            {220, QStringLiteral("اوجمنتين 1 جم 14 قرص"), QStringLiteral("صيدليه الرحمه")},
            {221, QStringLiteral("AUGMENTIN 1 GM 14 F.C.TABS."), QStringLiteral("صيدلية النور")},
            {222, QStringLiteral("BRUFEN 400 MG 30 TABS."), QStringLiteral("صيدلية النور")},
            {230, QStringLiteral("مرهم الجده"), QStringLiteral("صيدلية النور")},
        };
        for (const Row& row : rows)
            test::sql(QStringLiteral(
                          "INSERT INTO rakid (postid, drugname, pharmacyname, detail) VALUES (?, ?, ?, '')"),
                      {row.id, row.drug, row.pharmacy});
        test::ScriptedResponder r;
        FormSearch w(m_session);
        r.inputs.push_back(typed);
        if (trigger == QLatin1String("LLLDrugNameSearch"))
            w.searchDrugName();
        else
            w.searchPharmacist();
        // Reset before the checks below, because a failing QVERIFY returns from the function and
        // would otherwise leave this index loaded.
        ResetDrugTable();
        QVERIFY2(r.messages.isEmpty(), qPrintable(r.messages.join('|')));
        QCOMPARE(sorted(test::gridColumn(w.grid(), 9)), ids);
    }

    // A long drug name shows its pack size and a long pharmacy name shows whole, in a grid as wide as
    // ever: the short columns give up the room their texts leave; the tooltip holds the whole text.
    void longNamesShownWhole() {
        const QString drug = QStringLiteral("PANADOL ADVANCE 500 MG 24 F.C.TABS.");
        const QString pharmacy = QStringLiteral("صيدلية الرحمة بالمنصورة للأدوية");
        // Post 40 is the only one whose drug name contains ADVANCE, so the search below shows just
        // this row.
        test::sql(
            QStringLiteral("INSERT INTO rakid (postid, drugname, price, quant, pharmacyname, date, adress, "
                           "tel, expire, HaveNeed, detail) VALUES (40, ?, 46, 10, ?, '20140314', "
                           "'القاهرة.شبرا', '0100000001', '201512', 'I Have', '')"),
            {drug, pharmacy});
        test::ScriptedResponder r;
        FormSearch w(m_session);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const ResultGrid* g = w.grid();
        // The sum of the visible columns' widths before the search, to compare with the sum after
        // it.
        int total = 0;
        for (int c = 0; c < 10; ++c)
            total += g->isColumnHidden(c) ? 0 : g->columnWidth(c);
        // As the cells show them, the drug name cut at the start of the pack would read "PANADOL ADVANCE 500
        // MG 24 F.C…".
        QVERIFY(g->fontMetrics().horizontalAdvance(drug) > g->columnWidth(1));
        r.inputs.push_back(QStringLiteral("ADVANCE"));
        w.searchDrugName();
        QCOMPARE(test::gridColumn(g, 9), QStringList{"40"});
        int after = 0;
        for (int c = 0; c < 10; ++c)
            after += g->isColumnHidden(c) ? 0 : g->columnWidth(c);
        // The columns are shared out again, but the grid as a whole keeps its width.
        QCOMPARE(after, total);
        // The text shown keeps both ends of the drug name, the brand and the pack size, so
        // anything cut comes from the middle.
        QVERIFY2(g->shownText(1, 1).endsWith(QStringLiteral("24 F.C.TABS.")), qPrintable(g->shownText(1, 1)));
        QVERIFY2(g->shownText(1, 1).startsWith(QStringLiteral("PANADOL")), qPrintable(g->shownText(1, 1)));
        QCOMPARE(g->shownText(1, 5), pharmacy);
        // After the redistribution, the pharmacy name fits its column with room to spare.
        QVERIFY(g->fontMetrics().horizontalAdvance(pharmacy) < g->columnWidth(5));
        // The tooltips hold the full texts of both cells.
        QCOMPARE(g->model()->index(1, 1).data(Qt::ToolTipRole).toString(), drug);
        QCOMPARE(g->model()->index(1, 5).data(Qt::ToolTipRole).toString(), pharmacy);
        // The telephone and the date are still shown whole.
        for (int c : {7, 8})
            QVERIFY(g->fontMetrics().horizontalAdvance(g->textMatrix(1, c)) < g->columnWidth(c));
    }

    // A sort moves other posts under the highlighted row: the withdrawal asks about the post now
    // highlighted, by name, and withdraws that one and removes its row; every other row stays.
    void withdrawalAfterASortTakesTheHighlightedRow_data() {
        QTest::addColumn<QString>("sort");
        QTest::newRow("sort by drug name") << "mnu3564563";
        QTest::newRow("sort by expiry") << "mnu4564";
    }
    void withdrawalAfterASortTakesTheHighlightedRow() {
        QFETCH(QString, sort);
        // Logs in as Mona's, who owns post 4.
        m_session = test::session(QStringLiteral("Mona's"), QStringLiteral("الاسكندرية.حي وسط"), 6);
        test::ScriptedResponder r;
        FormSearch w(m_session);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        showAllPosts(w, r);
        // Finds the row where post 2 landed once all posts are shown.
        const int clicked = rowOf(w.grid(), 2);
        // Post 2 must sit between rows 2 and 6, so it is neither the first nor the last post.
        QVERIFY(clicked > 1 && clicked < 7);
        test::clickRow(w.grid(), clicked);
        // After the click, post 2 is the current post.
        QCOMPARE(w.CurrentPost().postid, 2.0);
        test::child<QAction>(&w, sort)->trigger();
        // The current row now holds another post.
        const QString highlighted = w.grid()->textMatrix(w.grid()->currentRow(), 9);
        QVERIFY(highlighted != QStringLiteral("2"));
        QVERIFY(!highlighted.isEmpty());
        const QString drug = w.grid()->textMatrix(w.grid()->currentRow(), 1);
        // The rows expected to remain: every id but the highlighted one.
        QStringList left = test::gridColumn(w.grid(), 9);
        left.removeAll(highlighted);
        r.prompts.clear();
        // Answers yes to the confirmation, so the withdrawal goes through.
        r.answers.push_back(true);
        w.withdrawShownPost();
        QCOMPARE(r.prompts.size(), 1);
        // The question opens with a fixed Arabic line, then the drug name of the highlighted row,
        // each line ending in CRLF.
        QVERIFY(r.prompts.first().startsWith(QStringLiteral("انت علي وشك ان تحذف هذا الطلب\r\n") + drug +
                                             QStringLiteral("\r\n")));
        QCOMPARE(r.messages, QStringList{QStringLiteral("تم حذف الطلب بنجاح")});
        QCOMPARE(test::gridColumn(w.grid(), 9), left);
        // One row fewer than before: 6 posts + 30 = 36.
        QCOMPARE(w.grid()->rowCount(), 36);
        // In the table, exactly the highlighted post is gone; post 2, clicked before the sort,
        // stays unless it was the one highlighted.
        QStringList stored = {"1", "2", "3", "4", "5", "6", "7"};
        stored.removeAll(highlighted);
        QCOMPARE(test::column(QStringLiteral("select postid from rakid order by postid")), stored);
        // After the withdrawal, the current row goes back to the header row.
        QCOMPARE(w.grid()->currentRow(), 0);
    }

  private:
    // Set anew by init before each case, so a case that replaces it affects no other case.
    Session m_session;
};

// Builds the application object and runs every private slot as a test, each data row as its own
// case.
QTEST_MAIN(TestBoardSearch)
#include "test_board_search.moc"
