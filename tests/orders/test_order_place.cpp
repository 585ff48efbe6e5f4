// The order window against the private server: the drug list, the checks, the stored order, the one
// order per drug and pharmacy, and what a failure leaves.
#include "accounts/session.h"
#include "core/clock.h"
#include "core/connection.h"
#include "core/dates.h"
#include "core/record_insert.h"
#include "orders/order_window.h"
#include "orders/orders_store.h"
#include "support/fixtures.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace darvel;

namespace {

// Shown after an order is stored; kNotPlaced is shown when storing fails, and kTwice when the
// pharmacy already has an order for that drug.
const QString kPlaced = QStringLiteral("تم نشر طلبك بنجاح يمكنك متابعته من شاشة البحث");
const QString kNotPlaced = QStringLiteral("لم نتمكن من نشر طلبك حاول مرة اخري");
const QString kTwice = QStringLiteral("لا يمكنك تكرار اضافة نفس الدواء فلقد اضفته سابقا");
// The two payment entries, at index 0 and 1; the chosen index is what lands in the agel column, as
// the trailing |0| or |1| of the expected rows in storedOrder shows.
const QString kCash = QStringLiteral("نقدي");
const QString kDeferred = QStringLiteral("اجل");

// The network's drug-name table as every test case starts it, in the order the server keeps it.
const QStringList kDrugs = {QStringLiteral("PANADOL 500MG"), QStringLiteral("Doctor's Choice"),
                            QStringLiteral("AUGMENTIN 1GM")};

// Finds a combo box of the window by object name; the tests use it for "ComboDrugs" and
// "ComboAgel".
QComboBox* combo(QWidget* w, const char* name) {
    return test::child<QComboBox>(w, QLatin1String(name));
}
QLineEdit* quantity(QWidget* w) {
    return test::child<QLineEdit>(w, QStringLiteral("tttQuant"));
}
QPlainTextEdit* description(QWidget* w) {
    return test::child<QPlainTextEdit>(w, QStringLiteral("tttDetail"));
}

// Sets the four inputs as a user would before sending; drug index 0 is the empty first entry, so 1
// picks PANADOL 500MG, 2 Doctor's Choice and 3 AUGMENTIN 1GM, and agel 0 is the first payment
// entry.
void fill(QWidget* w, int drug, const QString& quant, int agel = 0, const QString& detail = QString()) {
    combo(w, "ComboDrugs")->setCurrentIndex(drug);
    quantity(w)->setText(quant);
    combo(w, "ComboAgel")->setCurrentIndex(agel);
    description(w)->setPlainText(detail);
}

// Clicks Command1, the send button; what happened is then read from the responder's messages and
// from the orders table.
void place(QWidget* w) {
    test::child<QPushButton>(w, QStringLiteral("Command1"))->click();
}

// Every column of the orders but the id, one line per order.
QStringList storedOrders() {
    // Ordering by drug, then name, keeps the list stable when a test stores more than one order.
    return test::column(QStringLiteral("select concat_ws('|', drug, quant, name, date, adress, tel, agel, "
                                       "detail) from orders order by drug, name"));
}

} // namespace

// Each slot starts with a fresh connection, empty orders, the three drugs reinserted, a session
// whose address and phone reappear in every expected row, and a fixed clock whose day is the
// eight-digit date stored with each order.
class TestOrderPlace : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { DARVEL_REQUIRE_DATABASE(); }
    // Connecting comes first because the truncate and the inserts that follow run over the shared
    // connection.
    void init() {
        test::connectShared();
        test::truncate({QStringLiteral("orders"), QStringLiteral("darveldrugs")});
        for (const QString& d : kDrugs)
            test::sql(QStringLiteral("INSERT INTO darveldrugs (drugname) VALUES (?)"), {d});
        m_session = test::session(QStringLiteral("Sara"), QStringLiteral("القاهرة.المعادي"), 0,
                                  QStringLiteral("0100"), 55);
        setFixedNow(QDateTime(QDate(2014, 1, 6), QTime(14, 7, 9)));
        // Clears any id source a previous slot installed, as takenOrderIdIsDrawnAgain does.
        SetRecordIdSource(nullptr);
    }
    // Undoes the global changes of init and of the slots: the clock is unfixed, the id source
    // cleared, and the refusing trigger dropped so that the next slot's inserts succeed.
    void cleanup() {
        setFixedNow(QDateTime());
        SetRecordIdSource(nullptr);
        test::sql(QStringLiteral("DROP TRIGGER IF EXISTS orders_refuse"));
    }

    void listsOnLoad() {
        FormOrderus w(m_session);
        QComboBox* drugs = combo(&w, "ComboDrugs");
        QStringList shown;
        for (int i = 0; i < drugs->count(); ++i)
            shown << drugs->itemText(i);
        // The drug list is the empty entry followed by the names in table order, so a list index
        // is one more than the index into kDrugs.
        QCOMPARE(shown, QStringList{QString()} + kDrugs);
        QCOMPARE(drugs->currentIndex(), 0);
        QComboBox* agel = combo(&w, "ComboAgel");
        QCOMPARE(agel->count(), 2);
        QCOMPARE(agel->itemText(0), kCash);
        QCOMPARE(agel->itemText(1), kDeferred);
        QCOMPARE(agel->currentIndex(), 0);
    }

    // The window opens without the list; a send says why no drug can be chosen, not that a field is
    // missing, and reads the list again once the connection is back, saying so; only then is an empty
    // drug a field left out.
    void unreadableDrugListLeavesTheEmptyEntry() {
        // Closing the connection before the window is built means its constructor cannot read the
        // drug list, and no message is shown at that point.
        CloseConnection();
        test::ScriptedResponder r;
        FormOrderus w(m_session);
        w.show();
        QCOMPARE(combo(&w, "ComboDrugs")->count(), 1);
        QCOMPARE(combo(&w, "ComboDrugs")->itemText(0), QString());
        QVERIFY(r.messages.isEmpty());
        quantity(&w)->setText(QStringLiteral("3"));
        // The first send explains why no drug can be chosen instead of reporting a missing field,
        // and keeps the quantity typed.
        place(&w);
        QCOMPARE(r.messages,
                 QStringList{QStringLiteral("لم نتمكن من تحميل قائمة الادوية من السيرفر، لذلك لا يمكن اختيار "
                                            "الدواء\r\nتم قطع الاتصال بالسرفر يمكنك متابعة مرة اخري")});
        QCOMPARE(quantity(&w)->text(), QStringLiteral("3"));
        r.messages.clear();
        test::connectShared();
        // Once reconnected, the send reloads the list (1 + 3 = 4 entries) and adds a line to the
        // same message, but still stores nothing because the chosen drug is the empty entry.
        place(&w);
        QCOMPARE(combo(&w, "ComboDrugs")->count(), 1 + int(kDrugs.size()));
        QCOMPARE(r.messages,
                 QStringList{QStringLiteral("لم نتمكن من تحميل قائمة الادوية من السيرفر، لذلك لا يمكن اختيار "
                                            "الدواء\r\nتم قطع الاتصال بالسرفر يمكنك متابعة مرة اخري\r\n"
                                            "تم تحميل قائمة الادوية الان، اختر الدواء ثم ارسل الطلب")});
        QCOMPARE(quantity(&w)->text(), QStringLiteral("3"));
        r.messages.clear();
        // With the list loaded, the empty drug is now treated as a missing field.
        place(&w);
        QCOMPARE(r.messages, QStringList{QStringLiteral("All Felds required!")});
        QCOMPARE(test::column(QStringLiteral("select count(*) from orders")), QStringList{"0"});
    }

    // Each row leaves exactly one field invalid; "boxes 5" is refused while "5 boxes" in
    // storedOrder is accepted, so a quantity must begin with its number, and that number must be
    // above zero.
    void incompleteOrdersAreRefused_data() {
        QTest::addColumn<int>("drug");
        QTest::addColumn<QString>("quant");
        QTest::newRow("the empty drug entry") << 0 << "3";
        QTest::newRow("quantity empty") << 1 << "";
        QTest::newRow("quantity zero") << 1 << "0";
        QTest::newRow("quantity negative") << 1 << "-2";
        QTest::newRow("quantity not a number") << 1 << "abc";
        QTest::newRow("quantity a word first") << 3 << "boxes 5";
    }
    void incompleteOrdersAreRefused() {
        QFETCH(int, drug);
        QFETCH(QString, quant);
        test::ScriptedResponder r;
        FormOrderus w(m_session);
        w.show();
        // Payment and description are set away from their defaults so that the checks below prove
        // nothing was reset.
        fill(&w, drug, quant, 1, QStringLiteral("urgent"));
        place(&w);
        QCOMPARE(r.messages, QStringList{QStringLiteral("All Felds required!")});
        QVERIFY(w.isVisible());
        QCOMPARE(combo(&w, "ComboDrugs")->currentIndex(), drug);
        QCOMPARE(quantity(&w)->text(), quant);
        QCOMPARE(combo(&w, "ComboAgel")->currentIndex(), 1);
        QCOMPARE(description(&w)->toPlainText(), QStringLiteral("urgent"));
        // No row is stored, so the checks come before any insert.
        QCOMPARE(test::column(QStringLiteral("select count(*) from orders")), QStringList{"0"});
    }

    void storedOrder_data() {
        QTest::addColumn<int>("drug");
        QTest::addColumn<QString>("quant");
        QTest::addColumn<int>("agel");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("row");
        // Worked cases of the row column: "5 boxes" is stored as 5, "  x  " as x, Arabic-Indic
        // digits as ASCII digits, and the Arabic decimal separator as a point, giving 2.5.
        QTest::newRow("cash") << 1 << "3" << 0 << "before Thursday"
                              << "Sara"
                              << "PANADOL 500MG|3|Sara|20140106|القاهرة.المعادي|0100|0|before Thursday";
        QTest::newRow("deferred payment, 5 boxes is 5")
            << 3 << "5 boxes" << 1 << ""
            << "Sara"
            << "AUGMENTIN 1GM|5|Sara|20140106|القاهرة.المعادي|0100|1|";
        QTest::newRow("two and a half") << 1 << "2.5" << 0 << "  x  "
                                        << "Sara"
                                        << "PANADOL 500MG|2.5|Sara|20140106|القاهرة.المعادي|0100|0|x";
        QTest::newRow("arabic-indic quantity") << 1 << "٣" << 0 << ""
                                               << "Sara"
                                               << "PANADOL 500MG|3|Sara|20140106|القاهرة.المعادي|0100|0|";
        QTest::newRow("eastern arabic-indic quantity with the arabic decimal separator")
            << 3 << "۲٫۵ علبة" << 1 << ""
            << "Sara"
            << "AUGMENTIN 1GM|2.5|Sara|20140106|القاهرة.المعادي|0100|1|";
        // Apostrophes in the drug name and the description are stored as spaces, so "it's 'fine'"
        // becomes "it s  fine ".
        QTest::newRow("apostrophes in the drug name and the description")
            << 2 << "1" << 0 << "it's 'fine'"
            << "Sara"
            << "Doctor s Choice|1|Sara|20140106|القاهرة.المعادي|0100|0|it s  fine ";
        // The pharmacist's name, quotes and dashes included, is stored character for character,
        // unlike the drug and the description.
        QTest::newRow("apostrophe in the pharmacist's own name")
            << 1 << "4" << 1 << ""
            << "Mona's', '0');--"
            << "PANADOL 500MG|4|Mona's', '0');--|20140106|القاهرة.المعادي|0100|1|";
    }
    void storedOrder() {
        QFETCH(int, drug);
        QFETCH(QString, quant);
        QFETCH(int, agel);
        QFETCH(QString, detail);
        QFETCH(QString, name);
        QFETCH(QString, row);
        // Set before the window is built, because the window takes the session when it is
        // constructed.
        m_session.name = name;
        test::ScriptedResponder r;
        FormOrderus w(m_session);
        w.show();
        fill(&w, drug, quant, agel, detail);
        place(&w);
        QCOMPARE(r.messages, QStringList{kPlaced});
        QCOMPARE(storedOrders(), QStringList{row});
        // The id must read as a number that is not negative; its exact value depends on the id
        // source.
        QVERIFY(test::column(QStringLiteral("select postid from orders")).value(0).toDouble() >= 0);
        // Ready for the next order: drug and quantity cleared, payment and description kept.
        QVERIFY(w.isVisible());
        QCOMPARE(combo(&w, "ComboDrugs")->currentIndex(), 0);
        QVERIFY(quantity(&w)->text().isEmpty());
        QCOMPARE(combo(&w, "ComboAgel")->currentIndex(), agel);
        QCOMPARE(description(&w)->toPlainText(), detail);
        // No override cursor may remain once the send has returned.
        QVERIFY(!QApplication::overrideCursor());
    }

    // A second order is refused only when both the drug and the pharmacy name match exactly; "Sara
    // Pharmacy" merely contains the first name, so it counts as another pharmacy.
    void oneOrderPerDrugAndPharmacy_data() {
        QTest::addColumn<int>("drug");
        QTest::addColumn<QString>("secondName");
        QTest::addColumn<bool>("refused");
        QTest::newRow("same drug, same pharmacy") << 1 << "Sara" << true;
        QTest::newRow("apostrophe drug, same pharmacy") << 2 << "Sara" << true;
        QTest::newRow("same drug, another pharmacy") << 1 << "Omar" << false;
        QTest::newRow("a name that only contains the first") << 1 << "Sara Pharmacy" << false;
    }
    void oneOrderPerDrugAndPharmacy() {
        QFETCH(int, drug);
        QFETCH(QString, secondName);
        QFETCH(bool, refused);
        test::ScriptedResponder r;
        {
            // The first window lives in its own block, so it is destroyed before the second opens;
            // its stored order is the one the second send must meet.
            FormOrderus first(m_session);
            first.show();
            fill(&first, drug, QStringLiteral("3"), 0);
            place(&first);
        }
        // Whatever the quantity or the payment kind.
        m_session.name = secondName;
        FormOrderus w(m_session);
        w.show();
        fill(&w, drug, QStringLiteral("7"), 1, QStringLiteral("again"));
        place(&w);
        // Both sends report through the same responder, so the first message is always the success
        // message.
        QCOMPARE(r.messages, (QStringList{kPlaced, refused ? kTwice : kPlaced}));
        QCOMPARE(test::column(QStringLiteral("select count(*) from orders")),
                 QStringList{refused ? "1" : "2"});
        if (refused) {
            // A refused send keeps the drug and the quantity on show.
            QCOMPARE(combo(&w, "ComboDrugs")->currentIndex(), drug);
            QCOMPARE(quantity(&w)->text(), QStringLiteral("7"));
        }
    }

    // Eight sessions of one pharmacy order the same drug at once under READ COMMITTED (whose test before
    // the insert takes no locks): the table's unique key keeps one order, the others are told it exists.
    void simultaneousOrdersStoreOne() {
        // Each sender gets its own connection, sets READ COMMITTED, and sends the same drug and
        // name with quantity i + 1, from 1 to 8; the expected outcome is 1 stored, 8 - 1 = 7
        // refused and none failed.
        constexpr int kSenders = 8;
        const test::SendOutcome sent = test::sendAtOnce(
            kSenders, [](int) { return BuildConnectionString(); },
            QStringLiteral("SET SESSION TRANSACTION ISOLATION LEVEL READ COMMITTED"),
            [](db::Connection& c, int i) {
                NewOrder order;
                order.drug = QStringLiteral("PANADOL 500MG");
                order.quant = QString::number(i + 1);
                order.name = QStringLiteral("Sara");
                order.date = QStringLiteral("20140106");
                order.agel = QStringLiteral("0");
                // A sender counts as stored only when PlaceOrder returns Placed.
                return PlaceOrder(c, order) == OrderResult::Placed;
            });
        QCOMPARE(test::column(QStringLiteral("select count(*) from orders")), QStringList{"1"});
        QCOMPARE(sent.stored, 1);
        QCOMPARE(sent.refused, kSenders - 1);
        QCOMPARE(sent.failed, 0);
    }

    void takenOrderIdIsDrawnAgain() {
        // The first id drawn is already used by a row of another pharmacy and the second is free;
        // the order must end up with the free id after exactly two draws, and the existing row
        // must stay unchanged.
        test::takenId = 987654321.0;
        test::freshId = 555000111.0;
        test::idDraws = 0;
        test::sql(QStringLiteral("INSERT INTO orders (postid, drug, name) VALUES (?, 'Other', 'Omar')"),
                  {QStringLiteral("987654321")});
        SetRecordIdSource(test::drawTakenIdOnce);
        test::ScriptedResponder r;
        FormOrderus w(m_session);
        fill(&w, 1, QStringLiteral("3"));
        // placeOrder is called directly, without showing the window or clicking the button.
        w.placeOrder();
        QCOMPARE(r.messages, QStringList{kPlaced});
        QCOMPARE(test::idDraws, 2);
        QCOMPARE(test::column(QStringLiteral("select concat(postid, ' ', drug) from orders order by postid")),
                 (QStringList{QStringLiteral("555000111 PANADOL 500MG"), QStringLiteral("987654321 Other")}));
    }

    void failureKeepsTheEntries_data() {
        QTest::addColumn<bool>("refuseInsert"); // else the connection is gone before the duplicate test
        QTest::newRow("connection lost") << false;
        QTest::newRow("insert refused by the server") << true;
    }
    void failureKeepsTheEntries() {
        QFETCH(bool, refuseInsert);
        test::ScriptedResponder r;
        FormOrderus w(m_session);
        w.show();
        fill(&w, 3, QStringLiteral("4"), 1, QStringLiteral("soon"));
        // The trigger signals SQLSTATE 45000 on every insert into orders, so the server refuses
        // the row while the connection stays open; cleanup drops it.
        if (refuseInsert)
            test::sql(QStringLiteral("CREATE TRIGGER orders_refuse BEFORE INSERT ON orders FOR EACH ROW "
                                     "SIGNAL SQLSTATE '45000'"));
        else
            CloseConnection();
        place(&w);
        // Both kinds of failure show the same message, keep every entry and store no row.
        QCOMPARE(r.messages, QStringList{kNotPlaced});
        QVERIFY(w.isVisible());
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(combo(&w, "ComboDrugs")->currentIndex(), 3);
        QCOMPARE(quantity(&w)->text(), QStringLiteral("4"));
        QCOMPARE(combo(&w, "ComboAgel")->currentIndex(), 1);
        QCOMPARE(description(&w)->toPlainText(), QStringLiteral("soon"));
        QCOMPARE(test::column(QStringLiteral("select count(*) from orders")), QStringList{"0"});
    }

    void browseOpensTheLookup() {
        test::ScriptedResponder r;
        FormOrderus w(m_session);
        // Command2 opens FormOrederSearch modally; the responder records the name of the modal
        // window instead of running it.
        test::child<QPushButton>(&w, QStringLiteral("Command2"))->click();
        QCOMPARE(r.modalNames, QStringList{QStringLiteral("FormOrederSearch")});
    }

    void enterPlacesTheOrder() {
        test::ScriptedResponder r;
        FormOrderus w(m_session);
        w.show();
        // Waiting for the window to be exposed lets the key event reach the focused quantity
        // field.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        fill(&w, 1, QStringLiteral("2"));
        quantity(&w)->setFocus();
        // Return in the quantity field sends the order just as Command1 does.
        QTest::keyClick(quantity(&w), Qt::Key_Return);
        QCOMPARE(r.messages, QStringList{kPlaced});
    }

  private:
    // Rebuilt by init before each slot; storedOrder and oneOrderPerDrugAndPharmacy change its name
    // before building a window.
    Session m_session;
};

QTEST_MAIN(TestOrderPlace)
#include "test_order_place.moc"
