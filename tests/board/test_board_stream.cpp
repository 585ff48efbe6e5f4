// The drug board's rows coming in blocks, on a board of 3,000 posts: the first rows are in sight before
// the rest are read, the whole result is the grid a whole fill gives, a search started while another loads
// replaces it without a row of the first, and the window answers the user between two blocks.
#include "board/board_store.h"
#include "board/drug_board_window.h"
#include "core/clock.h"
#include "core/connection.h"
#include "support/fixtures.h"
#include "widgets/result_grid.h"

#include <QAction>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <functional>

using namespace darvel;

namespace {

constexpr int kPosts = 3000;

// 40 pharmacies "P0" to "P39" in four districts, of 3,000 posts dated over 400 days to 2014-03-14, half of
// them offers, some expired; the threads name a pharmacy. The ids are large and far apart.
void loadPosts() {
    test::truncate({QStringLiteral("rakid")});
    test::sql(QStringLiteral(
        "INSERT INTO rakid (postid, drugname, price, quant, pharmacyname, date, adress, tel, expire, "
        "HaveNeed, "
        "detail) SELECT seq * 7919 + 4000000000, CONCAT(ELT(seq % 4 + 1, 'Panadol', 'Augmentin', 'Brufen', "
        "'Zantac'), ' ', seq % 97), seq % 300, seq % 40 + 1, CONCAT('P', seq % 40), "
        "DATE_FORMAT('2014-03-14' - INTERVAL (seq % 400) DAY, '%Y%m%d'), ELT(seq % 4 + 1, "
        "'القاهرة.المعادي', 'الجيزة.الدقي', 'القاهرة.شبرا', 'اسوان.كوم أمبو'), CONCAT('010', seq), "
        "CONCAT(2013 + seq % 3, LPAD(seq % 12 + 1, 2, '0')), IF(seq % 2, 'I Have', 'I Need'), "
        "CONCAT('from P', seq % 37) FROM seq_1_to_3000"));
}

// Every filled row of the grid, all its cells.
QList<QStringList> rows(const ResultGrid* g) {
    QList<QStringList> all;
    for (int r = 1; r < g->rowCount() && !g->textMatrix(r, 9).isEmpty(); ++r) {
        QStringList cells;
        for (int c = 0; c < 10; ++c)
            cells << g->textMatrix(r, c);
        all << cells;
    }
    return all;
}

// The grid a whole fill gives: the statement read whole into a reset grid (the last row read on top),
// `afterFill`, then the offers whose expiry month has passed (before March 2014) below the others.
QList<QStringList> wholeFill(const std::function<std::unique_ptr<db::Recordset>()>& search,
                             const std::function<void(ResultGrid*)>& afterFill = {}) {
    ResultGrid g(nullptr, 30, 10);
    ResetResultGrid(&g);
    auto rs = search();
    FillResultGrid(&g, *rs, kBoardGridFields);
    if (afterFill)
        afterFill(&g);
    g.gridModel()->moveRowsLast([&g](int row) {
        return g.textMatrix(row, 0) == QLatin1String("I Have") && g.textMatrix(row, 4).toInt() < 201403;
    });
    return rows(&g);
}

QList<QStringList> wholeSearch(const QString& trigger) {
    if (trigger == QLatin1String("LLLDate"))
        return wholeFill([] { return SearchPostsSince(Conn(), 20130101); });
    if (trigger == QLatin1String("LLLPharmacist"))
        return wholeFill([] { return SearchPostsByPharmacy(Conn(), QStringLiteral("P1")); });
    if (trigger == QLatin1String("LLLSA"))
        return wholeFill([] { return SearchPostsByAddress(Conn(), QStringLiteral("الجيزة")); });
    if (trigger == QLatin1String("Label3"))
        return wholeFill([] { return SearchPostsByAddress(Conn(), QStringLiteral("القاهرة")); });
    return wholeFill([] { return SearchOwnPosts(Conn(), QStringLiteral("P7")); },
                     [](ResultGrid* g) { SortGrid(g, 5, SortMode::TextAscending); });
}

// Starts the search the trigger names, answering its question (all posts since 2013-01-01, "P1", the
// governorate of Giza).
void startSearch(FormSearch& w, test::ScriptedResponder& r, const QString& trigger) {
    if (trigger == QLatin1String("LLLDate")) {
        r.modalActions.push_back(
            test::pickDay(QStringLiteral("2013"), QStringLiteral("01"), QStringLiteral("01")));
        w.searchSinceDay();
    } else if (trigger == QLatin1String("LLLPharmacist")) {
        r.inputs.push_back(QStringLiteral("P1"));
        w.searchPharmacist();
    } else if (trigger == QLatin1String("LLLSA")) {
        r.modalActions.push_back(test::pickAddress(QStringLiteral("الجيزة.الدقي"), 2));
        w.searchAddress();
    } else if (trigger == QLatin1String("Label3")) {
        w.searchMyGovernorate();
    } else {
        w.searchMine();
    }
}

// Lets the event loop run until the grid holds more than `count` rows; true when rows are still to come.
bool loadSomeMore(FormSearch& w, int count) {
    while (w.loadingResult() && rows(w.grid()).size() <= count)
        QCoreApplication::processEvents();
    return w.loadingResult();
}

} // namespace

class TestBoardStream : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        DARVEL_REQUIRE_DATABASE();
        test::connectShared();
        loadPosts();
        m_session = test::session(QStringLiteral("P7"), QStringLiteral("القاهرة.المعادي"));
    }
    void init() { setFixedNow(QDateTime(QDate(2014, 3, 15), QTime(10, 0))); }
    void cleanup() { setFixedNow(QDateTime()); }

    // Each search shows its first 50 rows before it reads the others, and ends as the whole fill.
    void firstBlockThenTheWholeResult_data() {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<int>("found");
        QTest::newRow("since a day: every post") << "LLLDate" << kPosts;
        QTest::newRow("pharmacist names") << "LLLPharmacist" << 825;
        QTest::newRow("address") << "LLLSA" << 750;
        QTest::newRow("my governorate") << "Label3" << 1500;
        QTest::newRow("own posts and threads, sorted by pharmacy") << "Label4" << 153;
    }
    void firstBlockThenTheWholeResult() {
        QFETCH(QString, trigger);
        QFETCH(int, found);
        const QList<QStringList> whole = wholeSearch(trigger);
        QCOMPARE(whole.size(), found);
        test::ScriptedResponder r;
        FormSearch w(m_session);
        w.loader()->setBlockRows(50, 400);
        startSearch(w, r, trigger);
        QVERIFY2(r.messages.isEmpty(), qPrintable(r.messages.join('|')));
        QVERIFY(w.loadingResult());
        QCOMPARE(rows(w.grid()).size(), 50);
        QTRY_VERIFY(!w.loadingResult());
        QVERIFY2(r.messages.isEmpty(), qPrintable(r.messages.join('|')));
        QCOMPARE(rows(w.grid()), whole);
        QCOMPARE(w.grid()->rowCount(), 30 + found);
    }

    // A result smaller than the first block is whole when the click returns.
    void smallResultAtOnce() {
        test::ScriptedResponder r;
        FormSearch w(m_session);
        w.loader()->setBlockRows(1000, 1000);
        startSearch(w, r, QStringLiteral("LLLPharmacist"));
        QVERIFY(!w.loadingResult());
        QCOMPARE(rows(w.grid()), wholeSearch(QStringLiteral("LLLPharmacist")));
    }

    // The store's blocks, read a part of the table at a time: every row of the whole search once, in the
    // grid's order, also where a block or a part ends on the last row of another.
    void blocksAcrossParts_data() {
        QTest::addColumn<bool>("everyPost"); // the search since 2013-01-01, else the pharmacist "P1"
        QTest::addColumn<int>("blockRows");
        QTest::addColumn<int>("partRows");
        QTest::newRow("blocks smaller than the parts") << false << 40 << 97;
        QTest::newRow("parts smaller than the blocks") << false << 500 << 120;
        QTest::newRow("both of 100 rows") << false << 100 << 100;
        QTest::newRow("one part") << false << 60 << 50000;
        QTest::newRow("every row of a part found: the rest without parts") << true << 30 << 40;
    }
    void blocksAcrossParts() {
        QFETCH(bool, everyPost);
        QFETCH(int, blockRows);
        QFETCH(int, partRows);
        QStringList whole;
        for (auto rs = everyPost ? SearchPostsSince(Conn(), 20130101)
                                 : SearchPostsByPharmacy(Conn(), QStringLiteral("P1"));
             !rs->eof(); rs->moveNext())
            whole.prepend(rs->field(QStringLiteral("postid")));
        QCOMPARE(whole.size(), everyPost ? kPosts : 825);
        PostSearch search = everyPost ? PostsSince(20130101) : PostsByPharmacy(QStringLiteral("P1"));
        search.setPartRows(partRows);
        QStringList blocks;
        int statements = 0;
        while (auto rs = search.nextBlock(Conn(), blockRows)) {
            QVERIFY(++statements <= kPosts);
            for (; !rs->eof(); rs->moveNext()) {
                search.passed(*rs);
                blocks << rs->field(QStringLiteral("postid"));
            }
            if (search.finished())
                break;
        }
        QVERIFY(search.finished());
        QCOMPARE(blocks, whole);
    }

    void newSearchCancelsTheLoadingOne() {
        const QList<QStringList> second = wholeSearch(QStringLiteral("LLLPharmacist"));
        test::ScriptedResponder r;
        FormSearch w(m_session);
        w.loader()->setBlockRows(20, 100);
        startSearch(w, r, QStringLiteral("LLLDate"));
        QVERIFY(w.loadingResult());
        // A few blocks of the first search come in.
        QVERIFY(loadSomeMore(w, 200));
        startSearch(w, r, QStringLiteral("LLLPharmacist"));
        QVERIFY(w.loadingResult());
        QTRY_VERIFY(!w.loadingResult());
        QTest::qWait(100);
        QVERIFY(r.messages.isEmpty());
        QCOMPARE(rows(w.grid()), second);
        QCOMPARE(w.grid()->rowCount(), 30 + int(second.size()));
    }

    // Between two blocks the user opens a row, types a comment and sorts; the rows keep coming, the row
    // opened stays highlighted, and the sort holds for the whole result.
    void windowAnswersBetweenBlocks() {
        test::ScriptedResponder r;
        FormSearch w(m_session);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.loader()->setBlockRows(20, 100);
        startSearch(w, r, QStringLiteral("LLLDate"));
        QVERIFY(w.loadingResult());

        const QString id = w.grid()->textMatrix(3, 9);
        test::clickRow(w.grid(), 3);
        QCOMPARE(NumberText(w.CurrentPost().postid), id);
        QVERIFY(w.loadingResult());
        auto* comment = test::child<QPlainTextEdit>(&w, QStringLiteral("tttAdd"));
        comment->setFocus();
        QTest::keyClicks(comment, QStringLiteral("still there?"));
        QCOMPARE(comment->toPlainText(), QStringLiteral("still there?"));
        QVERIFY(loadSomeMore(w, 300));
        QCOMPARE(w.grid()->textMatrix(w.grid()->currentRow(), 9), id);

        test::child<QAction>(&w, QStringLiteral("mnu3564563"))->trigger(); // by drug name
        QVERIFY(w.loadingResult());
        QTRY_VERIFY(!w.loadingResult());
        const QStringList names = test::gridColumn(w.grid(), 1);
        QCOMPARE(names.size(), kPosts);
        QStringList sorted = names;
        sorted.sort();
        QCOMPARE(names, sorted);
        QCOMPARE(NumberText(w.CurrentPost().postid), id);
        QCOMPARE(comment->toPlainText(), QStringLiteral("still there?"));
        QVERIFY(r.messages.isEmpty());
    }

    // The server ends the session between two blocks: the next block opens the connection again (as any
    // action does) and the loading goes on to the whole result, no row lost or shown twice.
    void connectionLostWhileLoading() {
        test::ScriptedResponder r;
        FormSearch w(m_session);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        startSearch(w, r, QStringLiteral("LLLDate"));
        QVERIFY(w.loadingResult());
        const int shown = int(rows(w.grid()).size());
        QVERIFY(shown > 0 && shown < kPosts);
        auto id = Conn().execute(QStringLiteral("select connection_id()"));
        const qint64 before = id->field(0).toLongLong();
        test::sql(QStringLiteral("KILL CONNECTION %1").arg(before));
        while (w.loadingResult())
            QCoreApplication::processEvents();
        QVERIFY2(r.messages.isEmpty(), qPrintable(r.messages.join(QLatin1Char('|'))));
        QCOMPARE(rows(w.grid()), wholeSearch(QStringLiteral("LLLDate")));
        QVERIFY(Conn().execute(QStringLiteral("select connection_id()"))->field(0).toLongLong() != before);
    }

  private:
    Session m_session;
};

QTEST_MAIN(TestBoardStream)
#include "test_board_stream.moc"
