// The result grid: row and column bookkeeping, alignment, the linear fill and the four sort modes.
#include "core/connection.h"
#include "support/fixtures.h"
#include "widgets/result_grid.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace darvel;

namespace {

// A grid as the board leaves it after a reset: header, then the given keys in column `col` of rows
// 1.., then 29 empty rows. Column 9 numbers the rows so that their movement can be followed.
void load(ResultGrid& g, int col, const QStringList& keys) {
    ResetResultGrid(&g);
    for (int i = 0; i < keys.size(); ++i)
        g.insertRowAt(1 + i);
    for (int i = 0; i < keys.size(); ++i) {
        g.setTextMatrix(1 + i, col, keys[i]);
        g.setTextMatrix(1 + i, 9, QString::number(i + 1));
    }
}

QStringList columnOf(const ResultGrid& g, int col, int from, int to) {
    QStringList out;
    for (int r = from; r <= to; ++r)
        out << g.textMatrix(r, col);
    return out;
}

} // namespace

class TestResultGrid : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        DARVEL_REQUIRE_DATABASE();
        test::connectShared();
    }

    void sortModes_data() {
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("mode"); // a SortMode
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("sortedRowIds"); // column 9 of the filled rows after the sort
        const int az = int(SortMode::TextAscending), za = int(SortMode::TextDescending),
                  up = int(SortMode::NumberAscending), down = int(SortMode::NumberDescending);
        const QStringList numbers = {"100", "99", "201512", "201406", "5"};
        QTest::newRow("AZ as text") << 4 << az << numbers << QStringList{"1", "4", "3", "5", "2"};
        QTest::newRow("ZA as text") << 4 << za << numbers << QStringList{"2", "5", "3", "4", "1"};
        QTest::newRow("123 as numbers") << 4 << up << numbers << QStringList{"5", "2", "1", "4", "3"};
        QTest::newRow("321 as numbers") << 4 << down << numbers << QStringList{"3", "4", "1", "2", "5"};
        QTest::newRow("AZ is case-sensitive")
            << 1 << az << QStringList{"b", "B", "a", "A"} << QStringList{"4", "2", "3", "1"};
        QTest::newRow("equal keys keep their order")
            << 5 << az << QStringList{"Sara", "Omar", "Sara", "Omar"} << QStringList{"2", "4", "1", "3"};
        QTest::newRow("empty key inside sorts first")
            << 1 << az << QStringList{"Zantac", "", "Brufen"} << QStringList{"2", "3", "1"};
        QTest::newRow("empty key in the last filled row stays below")
            << 1 << az << QStringList{"Zantac", "Brufen", ""} << QStringList{"2", "1", "3"};
        QTest::newRow("text that is not a number counts as 0")
            << 2 << up << QStringList{"12", "abc", "3 boxes"} << QStringList{"2", "3", "1"};
        QTest::newRow("a mode of no known value leaves the rows")
            << 1 << 99 << QStringList{"b", "a", "c"} << QStringList{"1", "2", "3"};
    }
    void sortModes() {
        QFETCH(int, col);
        QFETCH(int, mode);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, sortedRowIds);
        ResultGrid g;
        g.setTextMatrix(0, 1, QStringLiteral("Drug name"));
        load(g, col, keys);
        const int rows = g.rowCount();
        SortGrid(&g, qint16(col), SortMode(mode));
        QCOMPARE(g.rowCount(), rows);
        QCOMPARE(g.currentCol(), col);
        QCOMPARE(g.textMatrix(0, 1), QStringLiteral("Drug name"));
        QCOMPARE(columnOf(g, 9, 1, int(keys.size())), sortedRowIds);
        // Everything below the posts is still empty.
        for (int r = int(keys.size()) + 1; r < g.rowCount(); ++r)
            QVERIFY(g.textMatrix(r, 9).isEmpty());
    }

    void sortEmptyGrid_data() {
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("mode"); // a SortMode
        const int az = int(SortMode::TextAscending), za = int(SortMode::TextDescending),
                  down = int(SortMode::NumberDescending);
        QTest::newRow("column 0, empty header") << 0 << az;
        QTest::newRow("column 9, empty header") << 9 << down;
        QTest::newRow("column 1, header text") << 1 << za;
    }
    void sortEmptyGrid() {
        QFETCH(int, col);
        QFETCH(int, mode);
        ResultGrid g;
        g.setTextMatrix(0, 1, QStringLiteral("Drug name"));
        ResetResultGrid(&g);
        SortGrid(&g, qint16(col), SortMode(mode));
        QCOMPARE(g.rowCount(), 30);
        QCOMPARE(g.textMatrix(0, 1), QStringLiteral("Drug name"));
        for (int r = 1; r < 30; ++r)
            for (int c = 0; c < 10; ++c)
                QVERIFY(g.textMatrix(r, c).isEmpty());
    }

    void rowsInsertedAndRemoved() {
        ResultGrid g;
        QCOMPARE(g.rowCount(), 30);
        QCOMPARE(g.colCount(), 10);
        g.setTextMatrix(1, 1, QStringLiteral("first"));
        g.insertRowAt(1);
        QCOMPARE(g.rowCount(), 31);
        QVERIFY(g.textMatrix(1, 1).isEmpty());
        QCOMPARE(g.textMatrix(2, 1), QStringLiteral("first"));
        g.setCurrentRow(2);
        g.removeRowAt(1);
        QCOMPARE(g.rowCount(), 30);
        QCOMPARE(g.textMatrix(1, 1), QStringLiteral("first"));
        g.setRowCount(1);
        g.setRowCount(30);
        QVERIFY(g.textMatrix(1, 1).isEmpty());
        QCOMPARE(g.currentRow(), 0);
    }

    void widthsAndAlignment() {
        ResultGrid g;
        g.setColWidth(1, 3000);
        g.setColWidth(9, 0);
        QCOMPARE(g.colWidth(1), 3000);
        QCOMPARE(g.columnWidth(1), 200);
        QVERIFY(g.isColumnHidden(9));
        CenterColumns(&g);
        LeftAlignColumn(&g, 1);
        QCOMPARE(g.colAlignment(0), 3);
        QCOMPARE(g.colAlignment(1), 2);
        QCOMPARE(g.colAlignment(9), 3);
        const int left = g.model()->index(1, 1).data(Qt::TextAlignmentRole).toInt();
        const int centre = g.model()->index(1, 2).data(Qt::TextAlignmentRole).toInt();
        QVERIFY(left & Qt::AlignLeft);
        QVERIFY(centre & Qt::AlignHCenter);
    }

    void headerStaysInSight() {
        // Row 0 is the header the windows read and write; on screen it is the column header, above
        // the rows wherever they are scrolled, and not one of the rows.
        ResultGrid g;
        g.setColWidth(9, 0);
        g.setTextMatrix(0, 1, QStringLiteral("Drug name"));
        g.setTextMatrix(0, 2, QStringLiteral("سعر"));
        load(g, 1, [] {
            QStringList keys;
            for (int i = 0; i < 200; ++i)
                keys << QStringLiteral("drug %1").arg(i);
            return keys;
        }());
        g.resize(600, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QHeaderView* header = g.horizontalHeader();
        QVERIFY(header->isVisible());
        QVERIFY(g.isRowHidden(0));
        QCOMPARE(g.rowCount(), 230);
        g.scrollToBottom();
        QVERIFY(g.verticalScrollBar()->value() > 0);
        QVERIFY(header->isVisible());
        QCOMPARE(header->geometry().top(), g.frameWidth());
        QVERIFY(header->height() > 0);
        QCOMPARE(g.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Drug name"));
        QCOMPARE(g.model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("سعر"));
        // The first row in sight at the top is row 1, not the header row.
        g.scrollToTop();
        QCOMPARE(g.rowAt(0), 1);
        // A header written later shows at once.
        g.setTextMatrix(0, 2, QStringLiteral("السعر"));
        QCOMPARE(g.model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("السعر"));
        // Dropping a large result resets the model; the header row stays out of the rows.
        load(g, 1, QStringList(2000, QStringLiteral("x")));
        ResetResultGrid(&g);
        QCOMPARE(g.rowCount(), 30);
        QVERIFY(g.isRowHidden(0));
        QCOMPARE(g.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Drug name"));
    }

    void userWidensAColumn() {
        ResultGrid g;
        g.setColWidth(1, 1500);
        g.resize(700, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QHeaderView* header = g.horizontalHeader();
        const int before = g.columnWidth(1);
        // Drag the right edge of the column's header 60 pixels further.
        const int edge = header->sectionViewportPosition(1) + header->sectionSize(1) - 1;
        const int y = header->height() / 2;
        QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(edge, y));
        QTest::mouseMove(header->viewport(), QPoint(edge + 30, y));
        QTest::mouseMove(header->viewport(), QPoint(edge + 60, y));
        QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(edge + 60, y));
        QCOMPARE(g.columnWidth(1), before + 60);
        // The hidden key column cannot be dragged into sight.
        g.setColWidth(9, 0);
        QVERIFY(g.isColumnHidden(9));
    }

    void cellsOfARowShareOneLine() {
        // Whatever vertical place an alignment code names, the texts of a row are centred on one line.
        ResultGrid g;
        for (int code = 0; code <= 9; ++code) {
            g.setColAlignment(0, code);
            const int a = g.model()->index(1, 0).data(Qt::TextAlignmentRole).toInt();
            QCOMPARE(a & Qt::AlignVertical_Mask, int(Qt::AlignVCenter));
        }
        QVERIFY(!g.wordWrap());
    }

    // A long drug name keeps its pack size in sight: cut in the middle, the whole of it in the tooltip.
    void longNameCutInTheMiddle() {
        const QString drug = QStringLiteral("PANADOL ADVANCE 500 MG 24 F.C.TABS.");
        ResultGrid g(nullptr, 30, 3);
        g.setColWidth(0, 1200);
        g.setColWidth(1, 1200);
        g.setColWidth(2, 0);
        g.setColElideMode(1, Qt::ElideMiddle);
        load(g, 0, {drug});
        g.setTextMatrix(1, 1, drug);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        const QString shown = g.shownText(1, 1);
        QVERIFY2(shown.startsWith(QStringLiteral("PA")) && shown.endsWith(QStringLiteral("S.")) &&
                     shown.contains(QChar(0x2026)) && shown.size() < drug.size(),
                 qPrintable(shown));
        // A column cut at the end shows what the view cuts; the text itself is unchanged either way.
        QCOMPARE(g.shownText(1, 0), drug);
        QCOMPARE(g.textMatrix(1, 1), drug);
        for (int c : {0, 1})
            QCOMPARE(g.model()->index(1, c).data(Qt::ToolTipRole).toString(), drug);
        // An empty cell and the header have no tooltip.
        QVERIFY(g.model()->index(2, 1).data(Qt::ToolTipRole).isNull());
        QVERIFY(g.model()->index(0, 1).data(Qt::ToolTipRole).isNull());
    }

    // The names that would be cut take the room the other columns' texts leave, at the same total width.
    void columnsFitTheirTexts() {
        const QString drug = QStringLiteral("PANADOL ADVANCE 500 MG 24 F.C.TABS.");
        ResultGrid g(nullptr, 30, 4);
        g.setColWidth(0, 3000);
        g.setColWidth(1, 1500);
        g.setColWidth(2, 3000);
        g.setColWidth(3, 0);
        g.setColElideMode(1, Qt::ElideMiddle);
        load(g, 1, {drug, QStringLiteral("ZANTAC")});
        g.setTextMatrix(1, 0, QStringLiteral("12"));
        g.setTextMatrix(1, 2, QStringLiteral("0100"));
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QVERIFY(g.shownText(1, 1) != drug);
        const int total = g.columnWidth(0) + g.columnWidth(1) + g.columnWidth(2);
        FitColumnsToTexts(&g, {1});
        QCOMPARE(g.columnWidth(0) + g.columnWidth(1) + g.columnWidth(2), total);
        QCOMPARE(g.shownText(1, 1), drug);
        QVERIFY(g.columnWidth(1) > 100);
        QVERIFY(g.columnWidth(0) < 200 && g.columnWidth(2) < 200);
        QVERIFY(g.isColumnHidden(3));
        // The widths as set stay, and a result of short names gives the other columns their room back.
        QCOMPARE(g.colWidth(1), 1500);
        load(g, 1, {QStringLiteral("ZANTAC")});
        FitColumnsToTexts(&g, {1});
        QCOMPARE(g.columnWidth(0), 200);
        QCOMPARE(g.columnWidth(1), 100);
        QCOMPARE(g.columnWidth(2), 200);
    }

    void preferredWidthHoldsEveryColumn() {
        ResultGrid g(nullptr, 30, 4);
        g.setColWidth(0, 1500);
        g.setColWidth(1, 3000);
        g.setColWidth(2, 0);
        g.setColWidth(3, 1200);
        g.resize(g.sizeHint());
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QCOMPARE(g.horizontalScrollBar()->maximum(), 0);
        for (int c : {0, 1, 3}) {
            QVERIFY(g.columnViewportPosition(c) >= 0);
            QVERIFY(g.columnViewportPosition(c) + g.columnWidth(c) <= g.viewport()->width());
        }
    }

    void clickMakesTheRowCurrent() {
        ResultGrid g;
        g.resize(600, 400);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        g.setTextMatrix(2, 1, QStringLiteral("Panadol"));
        QSignalSpy clicks(&g, &ResultGrid::cellClicked);
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.visualRect(g.model()->index(2, 1)).center());
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(g.currentRow(), 2);
        QCOMPARE(g.currentCol(), 1);
        // The header row is fixed: a click on it changes nothing. It is shown as the column header.
        QHeaderView* header = g.horizontalHeader();
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(3) + header->sectionSize(3) / 2, header->height() / 2));
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(g.currentRow(), 2);
        // The arrow keys move the current row without a click; they never reach the header row.
        QTest::keyClick(&g, Qt::Key_Down);
        QCOMPARE(g.currentRow(), 3);
        QTest::keyClick(&g, Qt::Key_Up);
        QTest::keyClick(&g, Qt::Key_Up);
        QCOMPARE(g.currentRow(), 1);
        QTest::keyClick(&g, Qt::Key_Up);
        QCOMPARE(g.currentRow(), 1);
        QCOMPARE(clicks.count(), 1);
        // Rows inserted above it do not change which row number is current.
        g.insertRowAt(1);
        QCOMPARE(g.currentRow(), 1);
    }

    void fillPutsTheLastRecordOnTop() {
        test::truncate({QStringLiteral("rakid")});
        for (int i = 1; i <= 3; ++i)
            test::sql(
                QStringLiteral("INSERT INTO rakid (postid, drugname, HaveNeed) VALUES (?, ?, 'I Have')"),
                {i, QStringLiteral("drug %1").arg(i)});
        ResultGrid g;
        g.setTextMatrix(0, 1, QStringLiteral("Drug name"));
        ResetResultGrid(&g);
        auto rs = Conn().execute(QStringLiteral("select * from rakid order by postid"));
        const QStringList fields = {"HaveNeed",     "drugname", "price", "quant", "expire",
                                    "pharmacyname", "adress",   "date",  "tel",   "postid"};
        FillResultGrid(&g, *rs, fields);
        QCOMPARE(g.rowCount(), 33);
        QCOMPARE(columnOf(g, 9, 1, 3), (QStringList{"3", "2", "1"}));
        QCOMPARE(g.textMatrix(1, 1), QStringLiteral("drug 3"));
        QCOMPARE(g.textMatrix(1, 0), QStringLiteral("I Have"));
        QCOMPARE(g.textMatrix(0, 1), QStringLiteral("Drug name"));
        QVERIFY(g.textMatrix(4, 9).isEmpty());
    }

    void fillStopsAtANullButKeepsWhatCame() {
        test::truncate({QStringLiteral("rakid")});
        test::sql(QStringLiteral(
            "INSERT INTO rakid (postid, drugname, detail) VALUES (1, 'a', 'x'), (2, 'b', NULL), "
            "(3, 'c', 'y')"));
        ResultGrid g;
        ResetResultGrid(&g);
        auto rs = Conn().execute(QStringLiteral("select * from rakid order by postid"));
        QVERIFY_THROWS_EXCEPTION(db::Error, FillResultGrid(&g, *rs, {"drugname", "detail"}));
        QCOMPARE(g.rowCount(), 31);
        QCOMPARE(g.textMatrix(1, 0), QStringLiteral("a"));
    }

    void fillRules() {
        // Columns with no field stay empty; the rule trims and shows a Null as "".
        test::truncate({QStringLiteral("rakid")});
        test::sql(QStringLiteral("INSERT INTO rakid (postid, drugname, detail) VALUES (1, '  a  ', NULL)"));
        ResultGrid g(nullptr, 30, 4);
        ResetResultGrid(&g);
        auto rs = Conn().execute(QStringLiteral("select * from rakid"));
        FillResultGrid(
            &g, *rs,
            {QString(), QStringLiteral("drugname"), QStringLiteral("detail"), QStringLiteral("postid")},
            CellRule{true, true});
        QCOMPARE(g.rowCount(), 31);
        QCOMPARE(columnOf(g, 0, 1, 1), QStringList{""});
        QCOMPARE(columnOf(g, 1, 1, 1), QStringList{"a"});
        QCOMPARE(columnOf(g, 2, 1, 1), QStringList{""});
        QCOMPARE(columnOf(g, 3, 1, 1), QStringList{"1"});
    }

    void fillShowsEachRecordToTheCaller() {
        // The caller sees every record in the order read, fields the grid does not show included.
        test::truncate({QStringLiteral("rakid")});
        test::sql(QStringLiteral("INSERT INTO rakid (postid, drugname, detail) VALUES (1, 'a', 'x'), "
                                 "(2, 'b', 'y'), (3, 'c', 'z')"));
        ResultGrid g(nullptr, 1, 2);
        auto rs = Conn().execute(QStringLiteral("select * from rakid order by postid"));
        QStringList seen;
        FillResultGrid(&g, *rs, {QStringLiteral("drugname"), QString()}, CellRule{true, true},
                       [&](const db::Recordset& record) {
                           seen << record.field(QStringLiteral("postid")) +
                                       record.field(QStringLiteral("detail"));
                       });
        QCOMPARE(seen, (QStringList{"1x", "2y", "3z"}));
        QCOMPARE(columnOf(g, 0, 1, 3), (QStringList{"c", "b", "a"}));
        QCOMPARE(columnOf(g, 1, 1, 3), (QStringList{"", "", ""}));
    }

    void removeRowByKey() {
        // The row that holds the key goes, wherever the current row is.
        ResultGrid g;
        load(g, 1, {"a", "b", "c"});
        g.setCurrentRow(1);
        QVERIFY(RemoveRowByKey(&g, 9, QStringLiteral("2")));
        QCOMPARE(columnOf(g, 9, 1, 2), (QStringList{"1", "3"}));
        QCOMPARE(g.currentRow(), 0);
        QCOMPARE(g.rowCount(), 32);
        QVERIFY(!RemoveRowByKey(&g, 9, QStringLiteral("2")));
        QCOMPARE(g.rowCount(), 32);
    }
};

QTEST_MAIN(TestResultGrid)
#include "test_result_grid.moc"
