// The order lookup against the private server: the pharmacy's own orders, the row click, and the
// withdrawal on the day of the order only.
#include "accounts/session.h"
#include "core/clock.h"
#include "core/connection.h"
#include "orders/order_lookup_window.h"
#include "support/fixtures.h"
#include "widgets/result_grid.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

using namespace darvel;

namespace {

// Shown when the chosen order was not placed on the current day; kGone is shown after an order has
// been withdrawn.
const QString kTooOld = QStringLiteral("لا يمكنك حذف هذا الدواء لقدم اضافته");
const QString kGone = QStringLiteral("تم حذف الطلب بنجاح");

// One seeded row; loadOrders gives every row the same quantity, address, phone and payment.
struct Order {
    const char* postid;
    const char* drug;
    const char* name;
    const char* date;
    const char* detail; // nullptr stores NULL
};

// The orders every test case starts from: Sara's three, and two of others.
const Order kOrders[] = {
    {"111", "Panadol", "Sara", "20140106", "two boxes"},
    {"222", "Augmentin", "Sara", "20140105", ""},
    {"39999999996", "Brufen", "Sara", "20140106", nullptr},
    {"333", "Zantac", "Sara Pharmacy", "20140106", "x"},
    {"444", "Panadol", "Omar", "20140106", "y"},
};

// Empties orders and reinserts the five rows; a null detail becomes an empty QVariant, which is
// bound as SQL NULL, and the largest id has eleven digits, beyond the range of a 32-bit int.
void loadOrders() {
    test::truncate({QStringLiteral("orders")});
    for (const Order& o : kOrders)
        test::sql(QStringLiteral("INSERT INTO orders (postid, drug, quant, name, date, adress, tel, agel, "
                                 "detail) VALUES (?, ?, 3, ?, ?, ?, '0100', '0', ?)"),
                  {QString::fromLatin1(o.postid), QString::fromUtf8(o.drug), QString::fromUtf8(o.name),
                   QString::fromLatin1(o.date), QStringLiteral("القاهرة.المعادي"),
                   o.detail ? QVariant(QString::fromUtf8(o.detail)) : QVariant()});
}

// Returns a sorted copy, so the tests check which ids are listed but not the order of the grid
// rows.
QStringList sorted(QStringList l) {
    l.sort();
    return l;
}

// Command1 lists the session's orders and Command2 withdraws the chosen one.
void press(FormOrederSearch& w, const char* button) {
    test::child<QPushButton>(&w, QLatin1String(button))->click();
}

// The window shown, with Sara's orders listed.
void listMine(FormOrederSearch& w) {
    // Waiting for the window to be exposed lets the later clicks and key events reach a visible
    // grid; a failing QVERIFY here returns only from this helper.
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    press(w, "Command1");
}

// The order is numeric: withdrawalRemovesTheHighlightedOrder expects the eleven-digit id after
// 444.
QStringList remainingIds() {
    return test::column(QStringLiteral("select postid from orders order by postid"));
}

} // namespace

// Each slot starts from the five seeded rows, a session with Sara's name and address, and a clock
// fixed at 10:00 on the day of most seeded orders.
class TestOrderSearch : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { DARVEL_REQUIRE_DATABASE(); }
    void init() {
        test::connectShared();
        loadOrders();
        m_session = test::session(QStringLiteral("Sara"), QStringLiteral("القاهرة.المعادي"));
        setFixedNow(QDateTime(QDate(2014, 1, 6), QTime(10, 0)));
    }
    void cleanup() { setFixedNow(QDateTime()); }

    void gridLayout() {
        FormOrederSearch w(m_session);
        ResultGrid* g = w.grid();
        // Thirty rows before anything is listed; row 0 holds the headers.
        QCOMPARE(g->rowCount(), 30);
        QCOMPARE(g->colCount(), 10);
        const int widths[10] = {0, 3500, 0, 800, 0, 2000, 2400, 1300, 1600, 0};
        const QStringList headers = {"",         "Drug name", "تفاصيل", "كمية",  "صلاحية",
                                     "الصيدلية", "العنوان",   "تاريخ",  "تلفون", ""};
        for (int c = 0; c < 10; ++c) {
            QCOMPARE(g->colWidth(c), widths[c]);
            // A zero width means the column is hidden: columns 0, 2, 4 and 9; column 9 holds the
            // order id that FindRowByKey searches.
            QCOMPARE(g->isColumnHidden(c), widths[c] == 0);
            QCOMPARE(g->textMatrix(0, c), headers[c]);
            // Only the drug column, column 1, gets alignment 2.
            QCOMPARE(g->colAlignment(c), c == 1 ? 2 : 3);
        }
    }

    void myOrdersListsExactlyMine_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("ids");
        // The name match is exact: "Sara Pharmacy" sees only order 333, and Sara's list leaves it
        // out; the name with quotes matches no order.
        QTest::newRow("three orders") << "Sara" << QStringList{"111", "222", "39999999996"};
        QTest::newRow("a name that contains another is its own") << "Sara Pharmacy" << QStringList{"333"};
        QTest::newRow("no orders") << "Hany" << QStringList{};
        QTest::newRow("an apostrophe in the name") << "Mona's' OR '1'='1" << QStringList{};
    }
    void myOrdersListsExactlyMine() {
        QFETCH(QString, name);
        QFETCH(QStringList, ids);
        m_session.name = name;
        test::ScriptedResponder r;
        FormOrederSearch w(m_session);
        DARVEL_CHECKED(listMine(w));
        QVERIFY(r.messages.isEmpty());
        ResultGrid* g = w.grid();
        // Listing adds one row per order to the thirty empty ones, for example 30 + 3 = 33 for
        // Sara.
        QCOMPARE(g->rowCount(), 30 + int(ids.size()));
        QCOMPARE(sorted(test::gridColumn(g, 9)), ids);
        // Data rows start at row 1, below the headers.
        for (int row = 1; row <= ids.size(); ++row) {
            QCOMPARE(g->textMatrix(row, 5), name);
            QCOMPARE(g->textMatrix(row, 3), QStringLiteral("3"));
            QCOMPARE(g->textMatrix(row, 8), QStringLiteral("0100"));
            QVERIFY(g->textMatrix(row, 0).isEmpty());
            QVERIFY(g->textMatrix(row, 4).isEmpty());
        }
        // Rows after the listed orders stay empty in every column.
        for (int row = int(ids.size()) + 1; row < g->rowCount(); ++row)
            for (int c = 0; c < 10; ++c)
                QVERIFY(g->textMatrix(row, c).isEmpty());
        QVERIFY(!QApplication::overrideCursor());
    }

    void rowClickShowsTheOrder_data() {
        QTest::addColumn<QString>("postid");
        QTest::addColumn<QString>("drug");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("detail");
        // The date label shows the stored eight digits with dashes between year, month and day,
        // and a NULL description shows as empty text.
        QTest::newRow("with a description") << "111"
                                            << "Panadol"
                                            << "2014-01-06"
                                            << "two boxes";
        QTest::newRow("an older one") << "222"
                                      << "Augmentin"
                                      << "2014-01-05"
                                      << "";
        QTest::newRow("Null description, the largest id") << "39999999996"
                                                          << "Brufen"
                                                          << "2014-01-06"
                                                          << "";
    }
    void rowClickShowsTheOrder() {
        QFETCH(QString, postid);
        QFETCH(QString, drug);
        QFETCH(QString, date);
        QFETCH(QString, detail);
        test::ScriptedResponder r;
        FormOrederSearch w(m_session);
        DARVEL_CHECKED(listMine(w));
        const int row = FindRowByKey(w.grid(), 9, postid);
        // A row of 1 or more means the id was found below the header row.
        QVERIFY(row >= 1);
        test::clickRow(w.grid(), row);
        QCOMPARE(w.grid()->currentRow(), row);
        QCOMPARE(w.clickedOrderId(), postid);
        QCOMPARE(test::labelText(&w, QStringLiteral("LLLDrugName")), drug);
        QCOMPARE(test::labelText(&w, QStringLiteral("LLLADress")), QStringLiteral("القاهرة.المعادي"));
        QCOMPARE(test::labelText(&w, QStringLiteral("LLLDateNormal")), date);
        QCOMPARE(test::labelText(&w, QStringLiteral("LLLDetails")), detail);
        // A row click leaves the pharmacist name label empty.
        QVERIFY(test::labelText(&w, QStringLiteral("LLLPharmacistNameV")).isEmpty());
    }

    void withdrawalOnTheDayOnly_data() {
        QTest::addColumn<QString>("postid");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("message");
        const QDateTime morning(QDate(2014, 1, 6), QTime(10, 0));
        // Withdrawal depends only on whether the current day matches the order's day: one second
        // before midnight is still allowed, one second after is refused.
        QTest::newRow("placed today") << "111" << morning << kGone;
        QTest::newRow("placed today, just before midnight")
            << "111" << QDateTime(QDate(2014, 1, 6), QTime(23, 59, 59)) << kGone;
        QTest::newRow("placed yesterday") << "222" << morning << kTooOld;
        QTest::newRow("the same order after midnight")
            << "111" << QDateTime(QDate(2014, 1, 7), QTime(0, 0, 1)) << kTooOld;
    }
    void withdrawalOnTheDayOnly() {
        QFETCH(QString, postid);
        QFETCH(QDateTime, now);
        QFETCH(QString, message);
        test::ScriptedResponder r;
        FormOrederSearch w(m_session);
        DARVEL_CHECKED(listMine(w));
        test::clickRow(w.grid(), FindRowByKey(w.grid(), 9, postid));
        // The clock is moved after the row is clicked, so only the withdrawal sees the new time.
        setFixedNow(now);
        press(w, "Command2");
        QCOMPARE(r.messages, QStringList{message});
        const bool withdrawn = message == kGone;
        QCOMPARE(remainingIds().contains(postid), !withdrawn);
        QCOMPARE(FindRowByKey(w.grid(), 9, postid) >= 1, !withdrawn);
        // Sara has three listed orders, so a withdrawal leaves 2 in the grid and 5 - 1 = 4 in the
        // table.
        QCOMPARE(test::gridColumn(w.grid(), 9).size(), withdrawn ? 2 : 3);
        QCOMPARE(remainingIds().size(), withdrawn ? 4 : 5);
        if (!withdrawn)
            return;
        // After a withdrawal the current row goes back to the header row, and the details are
        // cleared.
        QCOMPARE(w.grid()->currentRow(), 0);
        // The withdrawn order's details are no longer on show.
        for (const char* label : {"LLLDrugName", "LLLADress", "LLLDateNormal", "LLLDetails"})
            QVERIFY(test::labelText(&w, QLatin1String(label)).isEmpty());
        QVERIFY(w.clickedOrderId().isEmpty());
    }

    // What is highlighted is what is shown and what is withdrawn: the arrow keys move the details with
    // the highlight, and a second lookup leaves no order of the first on show.
    void withdrawalRemovesTheHighlightedOrder_data() {
        QTest::addColumn<QString>("highlighted");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("remaining");
        QTest::newRow("an order of today")
            << "39999999996" << kGone << QStringList{"111", "222", "333", "444"};
        QTest::newRow("an older order: nothing is withdrawn")
            << "222" << kTooOld << QStringList{"111", "222", "333", "444", "39999999996"};
    }
    void withdrawalRemovesTheHighlightedOrder() {
        QFETCH(QString, highlighted);
        QFETCH(QString, message);
        QFETCH(QStringList, remaining);
        test::ScriptedResponder r;
        FormOrederSearch w(m_session);
        DARVEL_CHECKED(listMine(w));
        ResultGrid* g = w.grid();
        // A row of the first lookup is chosen so that the second lookup can be seen to clear it.
        test::clickRow(g, FindRowByKey(g, 9, QStringLiteral("111")));
        QCOMPARE(w.clickedOrderId(), QStringLiteral("111"));
        // A second lookup: nothing of the first is on show.
        press(w, "Command1");
        QVERIFY(w.clickedOrderId().isEmpty());
        QVERIFY(test::labelText(&w, QStringLiteral("LLLDrugName")).isEmpty());
        g->setFocus();
        const int target = FindRowByKey(g, 9, highlighted);
        // The bound of five presses stops the loop if the grid stops moving; each Down press also
        // updates the details.
        for (int i = 0; i < 5 && g->currentRow() < target; ++i)
            QTest::keyClick(g, Qt::Key_Down);
        QCOMPARE(g->currentRow(), target);
        QCOMPARE(w.clickedOrderId(), highlighted);
        QCOMPARE(test::labelText(&w, QStringLiteral("LLLDrugName")), g->textMatrix(target, 1));
        press(w, "Command2");
        QCOMPARE(r.messages, QStringList{message});
        QCOMPARE(remainingIds(), remaining);
    }

    void enterOnARowShowsIt() {
        FormOrederSearch w(m_session);
        DARVEL_CHECKED(listMine(w));
        ResultGrid* g = w.grid();
        test::clickRow(g, 1);
        g->setFocus();
        QTest::keyClick(g, Qt::Key_Down);
        // After clicking row 1, Down moves the highlight to row 2, and Return shows that row.
        QTest::keyClick(g, Qt::Key_Return);
        QCOMPARE(w.clickedOrderId(), g->textMatrix(2, 9));
        QCOMPARE(test::labelText(&w, QStringLiteral("LLLDrugName")), g->textMatrix(2, 1));
    }

    // Three states in which Command2 must do nothing: listed but no row chosen, nothing listed, or
    // a second press after a withdrawal has already cleared the chosen id.
    void nothingToWithdraw_data() {
        QTest::addColumn<bool>("listFirst");
        QTest::addColumn<bool>("twice");
        QTest::newRow("no row chosen") << true << false;
        QTest::newRow("nothing listed") << false << false;
        QTest::newRow("withdrawn already: the second press does nothing") << true << true;
    }
    void nothingToWithdraw() {
        QFETCH(bool, listFirst);
        QFETCH(bool, twice);
        test::ScriptedResponder r;
        FormOrederSearch w(m_session);
        w.show();
        if (listFirst)
            press(w, "Command1");
        QStringList expected;
        if (twice) {
            test::clickRow(w.grid(), FindRowByKey(w.grid(), 9, QStringLiteral("111")));
            press(w, "Command2");
            expected << kGone;
        }
        const QStringList before = remainingIds();
        press(w, "Command2");
        QCOMPARE(r.messages, expected);
        QCOMPARE(remainingIds(), before);
    }

    void orderGoneBehindTheWindow() {
        test::ScriptedResponder r;
        FormOrederSearch w(m_session);
        DARVEL_CHECKED(listMine(w));
        test::clickRow(w.grid(), FindRowByKey(w.grid(), 9, QStringLiteral("111")));
        // The row is deleted over another statement after being listed, so the withdrawal finds
        // nothing to delete.
        test::sql(QStringLiteral("DELETE FROM orders WHERE postid = 111"));
        press(w, "Command2");
        QCOMPARE(r.messages, QStringList{QStringLiteral("Faild to delete")});
        // On that failure the grid keeps the row, with all three of Sara's orders still listed.
        QVERIFY(FindRowByKey(w.grid(), 9, QStringLiteral("111")) >= 1);
        QCOMPARE(test::gridColumn(w.grid(), 9).size(), 3);
    }

    void failuresAreReported_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("my orders") << "Command1";
        QTest::newRow("withdrawal") << "Command2";
    }
    void failuresAreReported() {
        QFETCH(QString, button);
        test::ScriptedResponder r;
        FormOrederSearch w(m_session);
        DARVEL_CHECKED(listMine(w));
        test::clickRow(w.grid(), FindRowByKey(w.grid(), 9, QStringLiteral("111")));
        const QStringList shown = test::gridColumn(w.grid(), 9);
        // The connection is closed after listing, so each button meets a lost connection.
        CloseConnection();
        press(w, qPrintable(button));
        QCOMPARE(r.messages, QStringList{QStringLiteral("تم قطع الاتصال بالسرفر يمكنك متابعة مرة اخري")});
        QVERIFY(!QApplication::overrideCursor());
        // The grid keeps what it showed, no row is deleted, and no override cursor remains.
        QCOMPARE(test::gridColumn(w.grid(), 9), shown);
        QCOMPARE(remainingIds().size(), 5);
    }

  private:
    // Rebuilt by init before each slot; myOrdersListsExactlyMine changes its name before building
    // the window.
    Session m_session;
};

QTEST_MAIN(TestOrderSearch)
#include "test_order_search.moc"
