// The administrators' control panel against the private server: the five searches and their guards,
// the row click and the clipboard, rename and delete.
#include "accounts/session.h"
#include "admin/control_panel_window.h"
#include "core/clock.h"
#include "core/connection.h"
#include "core/text.h"
#include "support/fixtures.h"
#include "widgets/date_dialog.h"
#include "widgets/image_button.h"
#include "widgets/input_dialog.h"
#include "widgets/result_grid.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace darvel;

namespace {

// One row of the pharmacy table as the fixtures store it. The fields carry the column names, and
// tel is left out because loadAccounts numbers it. Name and email are kept exactly as written,
// blanks included, because later cases compare against the untrimmed stored value.
struct Account {
    const char* name;
    const char* pw;
    const char* id;
    const char* email;
    const char* joindate;
    const char* adress;
    int auth;
};

// The accounts every test case starts from. The passwords stand for stored hash strings.
const Account kAccounts[] = {
    {"صيدلية النور للادوية", "$argon2id$v=19$nour-hash", "20001", "nour@example.com", "20140103",
     "القاهرة.شبرا", 0},
    {"Mona's Pharmacy", "$argon2id$v=19$mona-hash", "20002", "mona@example.com", "20140816", "كفر الشيخ.دسوق",
     0},
    {"  Sara Pharmacy  ", "$argon2id$v=19$sara-hash", "12", "  sara@example.com ", "20140916",
     "القاهرة.المعادي", 5},
    {"Kafr Omar Pharmacy", "$argon2id$v=19$omar-hash", "30003", "omar@example.com", "20141220",
     "كفر الزيات.مركز", 6},
    {"صيدلية الشفاء", "$argon2id$v=19$shifa-hash", "40004", "shifa@example.com", "20150110", "الجيزة.الدقي",
     9},
};

// The accounts, and no posts, notices or orders: rows left carrying a name would hold it.
void loadAccounts() {
    // Truncates all four tables so that each case starts from the five accounts and nothing else.
    // A post, notice or order left over from an earlier case would still carry a pharmacy name and
    // change the outcome of the rename checks.
    test::truncate({QStringLiteral("pharmacy"), QStringLiteral("rakid"), QStringLiteral("work"),
                    QStringLiteral("orders")});
    // n numbers the tel column: ++n runs 1 to 5, so the third account, id 12, gets "0100000003",
    // which rowShowsTrimmedFieldsAndNoPassword reads back in column 4.
    int n = 0;
    // Names and addresses are converted from UTF-8 because they hold Arabic. Ids, emails and dates
    // are plain ASCII, so fromLatin1 is enough for them.
    for (const Account& a : kAccounts)
        test::sql(QStringLiteral("INSERT INTO pharmacy (name, pw, id, email, tel, joindate, adress, auth) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                  {QString::fromUtf8(a.name), QString::fromUtf8(a.pw), QString::fromLatin1(a.id),
                   QString::fromLatin1(a.email), QStringLiteral("010000000%1").arg(++n),
                   QString::fromLatin1(a.joindate), QString::fromUtf8(a.adress), a.auth});
}

// Finds a push button by object name. Command2, Command4, Command5, Command6 and Command7 start
// the searches, Command1 starts a rename and Command3 starts a delete.
QPushButton* button(FormMaster& w, const char* name) {
    return test::child<QPushButton>(&w, QLatin1String(name));
}

// The one line edit that every search reads its input from.
QLineEdit* searchBox(FormMaster& w) {
    return test::child<QLineEdit>(&w, QStringLiteral("TttSearch"));
}

// The text must be in the box before the click, because the search reads the box when it runs.
// Searches that take no text, Command6 and Command7, are called here with an empty or ignored
// string.
void search(FormMaster& w, const char* trigger, const QString& text) {
    searchBox(w)->setText(text);
    button(w, trigger)->click();
}

// Every account in the grid: an address search for a part every fixture address holds.
void listAll(FormMaster& w) {
    // That two-letter part appears in all five fixture addresses, so the address search returns
    // every account. It is also the shortest input the address guard accepts, since one letter is
    // refused.
    search(w, "Command2", QStringLiteral("ال"));
}

// Column 1 holds the account number. Callers expect a row above 0, because row 0 is the header.
int rowOf(const ResultGrid* g, const QString& id) {
    return FindRowByKey(g, 1, id);
}

// init clears the clipboard, so whatever this returns was copied by the window during the case.
QString clipboard() {
    return QGuiApplication::clipboard()->text();
}

// Every cell of the grid, hidden columns included: what a screen reader could read out.
QStringList everyCell(const ResultGrid* g) {
    // Walks every row from the header at row 0 and every column. This includes columns 6 and 7,
    // which have width 0 and so cannot be seen.
    QStringList cells;
    for (int r = 0; r < g->rowCount(); ++r)
        for (int c = 0; c < g->colCount(); ++c)
            cells << g->textMatrix(r, c);
    return cells;
}

// The dialog that asks for the new name: answered, cancelled or closed with its close box.
std::function<void(QDialog*)> answerName(const QString& how, const QString& typed, QString* prompt) {
    // The lambda captures by value, but prompt is a pointer, so the caller's QString must stay
    // alive until the dialog has been answered. The info label is read before the text is typed,
    // so prompt holds the dialog's own question.
    return [=](QDialog* d) {
        *prompt = test::child<QLabel>(d, QStringLiteral("LLLInfo"))->text();
        test::child<QLineEdit>(d, QStringLiteral("Text1"))->setText(typed);
        // For ok and cancel the caption label inside the button is clicked, not the button itself.
        // Any value of how other than "ok" or "cancel" closes the dialog with its close box.
        if (how == QLatin1String("ok"))
            QTest::mouseClick(test::child<NevoButton>(d, QStringLiteral("CustomButton1"))->captionLabel(),
                              Qt::LeftButton);
        else if (how == QLatin1String("cancel"))
            QTest::mouseClick(test::child<NevoButton>(d, QStringLiteral("CustomButton2"))->captionLabel(),
                              Qt::LeftButton);
        else
            d->close();
    };
}

// The date dialog's answer: the day YYYYMMDD picked, or for 0 the dialog closed without one.
std::function<void(QDialog*)> leaveDay(double day) {
    // guards_data uses 0 to mean that the dialog was dismissed without a day being picked.
    if (day == 0)
        return [](QDialog* d) { d->close(); };
    // A day such as 20140608 becomes "20140608". left(4) is then the year, mid(4, 2) the month and
    // right(2) the day.
    const QString text = NumberText(day);
    return test::pickDay(text.left(4), text.mid(4, 2), text.right(2));
}

// Returns a null QString when no row has that number, so callers can use isNull to tell that an
// account is gone.
QString nameOf(const QString& id) {
    const QStringList names = test::column(QStringLiteral("SELECT name FROM pharmacy WHERE id = ?"), {id});
    return names.isEmpty() ? QString() : names.first();
}

// Lists every account and clicks the row of `id` in column `col`.
void listAndSelect(FormMaster& w, const QString& id, int col = 0) {
    // Lists all five accounts, clicks the row that holds the given number, and then checks that
    // the number label shows that account. Row clicks and renames need this step first.
    listAll(w);
    QCOMPARE(test::gridColumn(w.grid(), 1).size(), 5);
    const int row = rowOf(w.grid(), id);
    // Row 0 is the header, so only a row above it is a real account.
    QVERIFY(row > 0);
    test::clickRow(w.grid(), row, col);
    QCOMPARE(test::labelText(&w, QStringLiteral("LLLSyId")), id);
}

} // namespace

// Each case runs between init and cleanup, so every case sees fresh fixtures, a fixed clock and an
// empty clipboard.
class TestMaster : public QObject {
    Q_OBJECT
  private slots:
    // Runs once before the first case.
    void initTestCase() { DARVEL_REQUIRE_DATABASE(); }
    // The clock is fixed at 2014-09-16 10:00, which is also Sara's joindate. This makes the
    // last-month search and every dated check the same on every run.
    void init() {
        test::connectShared();
        loadAccounts();
        setFixedNow(QDateTime(QDate(2014, 9, 16), QTime(10, 0)));
        QGuiApplication::clipboard()->clear();
    }
    // An invalid QDateTime clears the fixed time set by init, and also the one set by searches.
    void cleanup() { setFixedNow(QDateTime()); }

    // Each row names the button to press, the text in the box, today's date, the days chosen in
    // the date dialogs, and the statement and parameters the search sends.
    void searches_data() {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QStringList>("days"); // the two days picked in the date dialog
        QTest::addColumn<QString>("query");    // the statement as the server sees it, for its order
        QTest::addColumn<QVariantList>("params");
        QTest::addColumn<QStringList>("ids"); // the accounts it must find, in any order
        // mid is the same date init fixes, so rows that use it run on 2014-09-16.
        const QDate mid(2014, 9, 16);
        // These statements are run again directly in searches to learn the order the server
        // returns rows in. They do not have to match the window's SQL text character for
        // character.
        const QString byAddress = QStringLiteral("select * from pharmacy where adress LIKE ?");
        const QString byName = QStringLiteral("select * from pharmacy where name LIKE ?");
        const QString byId = QStringLiteral("select * from pharmacy where id = ?");
        const QString between =
            QStringLiteral("select * from pharmacy where joindate >= ? AND joindate <= ?");
        // The governorate matches the addresses of 20001 and 12. ids is compared after sorting,
        // and "12" sorts before "20001".
        QTest::newRow("governorate") << "Command2"
                                     << "القاهرة" << mid << QStringList() << byAddress
                                     << QVariantList{"%القاهرة%"} << QStringList{"12", "20001"};
        QTest::newRow("district") << "Command2"
                                  << "دسوق" << mid << QStringList() << byAddress << QVariantList{"%دسوق%"}
                                  << QStringList{"20002"};
        // The part matches a word in two different governorates, so 20002 and 30003 are both
        // found.
        QTest::newRow("part of two governorates") << "Command2"
                                                  << "كفر" << mid << QStringList() << byAddress
                                                  << QVariantList{"%كفر%"} << QStringList{"20002", "30003"};
        // Only the three Latin names contain "Pharmacy", so the two Arabic names are left out.
        QTest::newRow("name") << "Command5"
                              << "Pharmacy" << mid << QStringList() << byName << QVariantList{"%Pharmacy%"}
                              << QStringList{"12", "20002", "30003"};
        // The apostrophe goes in as a bound parameter unchanged, inside the % wildcards.
        QTest::newRow("name with an apostrophe")
            << "Command5"
            << "Mona's" << mid << QStringList() << byName << QVariantList{"%Mona's%"} << QStringList{"20002"};
        QTest::newRow("number") << "Command4"
                                << "20001" << mid << QStringList() << byId << QVariantList{"20001"}
                                << QStringList{"20001"};
        // Only the leading digits are sent: "12abc" becomes the parameter "12" and finds Sara.
        QTest::newRow("number followed by letters")
            << "Command4"
            << "12abc" << mid << QStringList() << byId << QVariantList{"12"} << QStringList{"12"};
        QTest::newRow("no hits") << "Command5"
                                 << "zzz" << mid << QStringList() << byName << QVariantList{"%zzz%"}
                                 << QStringList();
        // Both ends are included: 20140816, Mona's joindate, lies on the upper bound and is still
        // found.
        QTest::newRow("between two days")
            << "Command6"
            << "" << mid << QStringList{"20140101", "20140816"} << between
            << QVariantList{"20140101", "20140816"} << QStringList{"20001", "20002"};
        // The same day twice gives a range one day wide, which holds only Sara's 20140916.
        QTest::newRow("between the same day twice")
            << "Command6"
            << "" << mid << QStringList{"20140916", "20140916"} << between
            << QVariantList{"20140916", "20140916"} << QStringList{"12"};
        // Last month runs from the same day one month earlier up to today: 2014-09-16 gives
        // 20140816 to 20140916, which finds 20002 and 12.
        QTest::newRow("last month in mid-year")
            << "Command7"
            << "" << mid << QStringList() << between << QVariantList{"20140816", "20140916"}
            << QStringList{"12", "20002"};
        // From 2015-01-15 the range goes back across the year to 20141215. That finds 30003, who
        // joined 20141220, and 40004, who joined 20150110.
        QTest::newRow("last month in January reaches into December")
            << "Command7"
            << "" << QDate(2015, 1, 15) << QStringList() << between << QVariantList{"20141215", "20150115"}
            << QStringList{"30003", "40004"};
        // December 31 has no match in November, so the start becomes 20141130. 40004, who joined
        // 20150110, is past the end, which leaves 30003.
        QTest::newRow("last month from the 31st")
            << "Command7"
            << "" << QDate(2014, 12, 31) << QStringList() << between << QVariantList{"20141130", "20141231"}
            << QStringList{"30003"};
    }
    void searches() {
        QFETCH(QString, trigger);
        QFETCH(QString, text);
        QFETCH(QDate, today);
        QFETCH(QStringList, days);
        QFETCH(QString, query);
        QFETCH(QVariantList, params);
        QFETCH(QStringList, ids);
        // Replaces the date init fixed with the row's own today, which the last-month rows depend
        // on.
        setFixedNow(QDateTime(today, QTime(9, 30)));
        test::ScriptedResponder r;
        // One pickDay answer is queued for each date dialog, in the order the dialogs open.
        for (const QString& day : days)
            r.modalActions.push_back(test::pickDay(day.left(4), day.mid(4, 2), day.right(2)));
        FormMaster w;
        // What an earlier search listed goes.
        search(w, "Command5", QStringLiteral("صيدلية"));
        QCOMPARE(test::gridColumn(w.grid(), 1).size(), 2);
        search(w, trigger.toLatin1().constData(), text);
        QVERIFY2(r.messages.isEmpty(), qPrintable(r.messages.join('|')));
        // The between-days search opens two date dialogs. Every other search opens none.
        QCOMPARE(r.modalNames.size(), days.size());

        // Sorting only checks which accounts were found. The order is checked against the server
        // below.
        QStringList found = test::gridColumn(w.grid(), 1);
        found.sort();
        QCOMPARE(found, ids);
        // Each record went in under the header, so the grid shows the server's order reversed, and
        // nothing below it.
        QStringList expected;
        // The statement runs on a direct connection, and each id is put at the front of the list.
        // The expected list is therefore the server's order reversed, which is how the grid lays
        // the records out under its header.
        auto rs = test::direct().execute(query, params);
        for (; rs && !rs->eof(); rs->moveNext())
            expected.prepend(rs->field(QStringLiteral("id")));
        QCOMPARE(test::gridColumn(w.grid(), 1), expected);
        // One header row plus one row per record. A row left over from the earlier search would
        // make this count too high.
        QCOMPARE(w.grid()->rowCount(), 1 + int(expected.size()));
        // Eight captions. The last two are empty because they belong to the hidden columns 6 and
        // 7.
        const QStringList headers = {"الاسم", "الرقم", "العنوان", "صلاحية", "تلفون", "انضمام", "", ""};
        for (int c = 0; c < 8; ++c)
            QCOMPARE(w.grid()->textMatrix(0, c), headers[c]);
    }

    // Sara is stored with blanks around her name and email. The grid shows both trimmed, and
    // column 6 is empty rather than holding the password.
    void rowShowsTrimmedFieldsAndNoPassword() {
        test::ScriptedResponder r;
        FormMaster w;
        search(w, "Command4", QStringLiteral("12"));
        QCOMPARE(w.grid()->rowCount(), 2);
        const QStringList cells = {"Sara Pharmacy", "12", "القاهرة.المعادي", "5", "0100000003",
                                   "20140916",      "",   "sara@example.com"};
        for (int c = 0; c < 8; ++c)
            QCOMPARE(w.grid()->textMatrix(1, c), cells[c]);
        // Columns 6 and 7 have width 0, so the email in column 7 is held in the grid but not
        // shown.
        const int widths[8] = {3400, 2200, 3100, 900, 1800, 1500, 0, 0};
        for (int c = 0; c < 8; ++c)
            QCOMPARE(w.grid()->colWidth(c), widths[c]);
    }

    void nullsShowAsEmpty() {
        // Accounts written by older clients can hold Nulls where this schema has none.
        struct Restore {
            ~Restore() {
                test::sql(QStringLiteral("DELETE FROM pharmacy WHERE tel IS NULL OR email IS NULL"));
                test::sql(QStringLiteral("ALTER TABLE pharmacy MODIFY tel VARCHAR(50) NOT NULL DEFAULT '', "
                                         "MODIFY email VARCHAR(100) NOT NULL DEFAULT ''"));
            }
        } restore;
        // Allows Nulls in tel and email so that the row below can be inserted the way an older
        // client would have written it.
        test::sql(QStringLiteral(
            "ALTER TABLE pharmacy MODIFY tel VARCHAR(50) NULL, MODIFY email VARCHAR(100) NULL"));
        // auth is left out here, so the row takes the column default.
        test::sql(QStringLiteral(
            "INSERT INTO pharmacy (name, pw, id, email, tel, joindate, adress) "
            "VALUES ('Old Account Pharmacy', 'x', '777', NULL, NULL, '20100101', 'اسوان.ادفو')"));
        test::ScriptedResponder r;
        FormMaster w;
        search(w, "Command4", QStringLiteral("777"));
        QVERIFY2(r.messages.isEmpty(), qPrintable(r.messages.join('|')));
        QCOMPARE(w.grid()->rowCount(), 2);
        QCOMPARE(w.grid()->textMatrix(1, 0), QStringLiteral("Old Account Pharmacy"));
        // Column 4 is tel and column 7 is email. A Null in either shows as an empty string, and no
        // message is raised.
        QCOMPARE(w.grid()->textMatrix(1, 4), QString());
        QCOMPARE(w.grid()->textMatrix(1, 7), QString());
    }

    // A search whose input is refused says so and sends nothing: the accounts are deleted behind the
    // window's back, so a search that ran would empty the grid.
    void guards_data() {
        // The rows are the button, the typed text, what each date dialog returns, the one message
        // expected, and what the search box holds afterwards.
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<double>>("days"); // what the two date dialogs leave
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("textAfter");
        const QString place = QStringLiteral("ضع حرفين علي الاقل من اسم المحافظة او المركز");
        const QString name = QStringLiteral("ضع حرفين علي الاقل من اسم الصيدلي");
        const QString number = QStringLiteral("ادخل رقم الصيدلي");
        // The range message is compared exactly as the program prints it.
        const QString range = QStringLiteral("Ypur search must be like this  20140608-20140916");
        // After the place guard refuses, the box holds "كفر". After the name and number guards, it
        // is empty. After the date guard, the typed text is left as it was.
        QTest::newRow("one letter of a place") << "Command2"
                                               << "ك" << QList<double>() << place << "كفر";
        QTest::newRow("no place") << "Command2"
                                  << "" << QList<double>() << place << "كفر";
        QTest::newRow("one letter of a name") << "Command5"
                                              << "S" << QList<double>() << name << "";
        QTest::newRow("letters for a number") << "Command4"
                                              << "abc" << QList<double>() << number << "";
        // The number 0 is refused in the same way as letters are.
        QTest::newRow("number 0") << "Command4"
                                  << "0" << QList<double>() << number << "";
        // A first day later than the second is refused. Both dialogs still open, because there are
        // two entries.
        QTest::newRow("days in the wrong order")
            << "Command6"
            << "kept" << QList<double>{20140916, 20140608} << range << "kept";
        // Even when the first dialog is closed without a day, the second still opens, so two
        // dialogs are counted.
        QTest::newRow("first dialog cancelled") << "Command6"
                                                << "kept" << QList<double>{0, 20140608} << range << "kept";
        QTest::newRow("second dialog cancelled") << "Command6"
                                                 << "kept" << QList<double>{20140608, 0} << range << "kept";
    }
    // Lists three accounts and then empties the table behind the window. If a refused search still
    // ran, the grid would lose those three rows.
    void guards() {
        QFETCH(QString, trigger);
        QFETCH(QString, text);
        QFETCH(QList<double>, days);
        QFETCH(QString, message);
        QFETCH(QString, textAfter);
        test::ScriptedResponder r;
        FormMaster w;
        search(w, "Command5", QStringLiteral("Pharmacy"));
        QCOMPARE(test::gridColumn(w.grid(), 1).size(), 3);
        test::sql(QStringLiteral("DELETE FROM pharmacy"));
        for (double day : days)
            r.modalActions.push_back(leaveDay(day));
        search(w, trigger.toLatin1().constData(), text);
        // Exactly one message is shown, and it is the guard's message, not a result.
        QCOMPARE(r.messages, QStringList{message});
        QCOMPARE(searchBox(w)->text(), textAfter);
        // The number of dialogs shown must equal the number of queued answers, so a guard cannot
        // skip a dialog or add one.
        QCOMPARE(r.modalNames.size(), days.size());
        QCOMPARE(test::gridColumn(w.grid(), 1).size(), 3);
    }

    void rowClickFillsLabelsAndCopiesTheCell() {
        test::ScriptedResponder r;
        FormMaster w;
        // The window is shown and exposed so that real mouse clicks reach the grid and the labels.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        DARVEL_CHECKED(listAndSelect(w, QStringLiteral("12"), 0));
        QCOMPARE(test::labelText(&w, QStringLiteral("LLLName")), QStringLiteral("Sara Pharmacy"));
        QCOMPARE(test::labelText(&w, QStringLiteral("LLLEmail")), QStringLiteral("sara@example.com"));
        // The password label shows eight stars, never the stored hash.
        QCOMPARE(test::labelText(&w, QStringLiteral("LLLPassWord")), QStringLiteral("********"));
        // The click in column 0 copied the name cell, which the grid holds already trimmed.
        QCOMPARE(clipboard(), QStringLiteral("Sara Pharmacy"));

        const int row = rowOf(w.grid(), QStringLiteral("20002"));
        // A click in column 2 of another row copies that row's address, and the labels switch to
        // the new account.
        test::clickRow(w.grid(), row, 2);
        QCOMPARE(clipboard(), QStringLiteral("كفر الشيخ.دسوق"));
        QCOMPARE(test::labelText(&w, QStringLiteral("LLLSyId")), QStringLiteral("20002"));
        QCOMPARE(test::labelText(&w, QStringLiteral("LLLName")), QStringLiteral("Mona's Pharmacy"));

        // A click on a label copies its caption; the password label copies nothing.
        const QStringList labels = {"LLLEmail", "LLLSyId", "LLLName"};
        const QStringList copied = {"mona@example.com", "20002", "Mona's Pharmacy"};
        for (int i = 0; i < labels.size(); ++i) {
            QTest::mouseClick(test::child<QLabel>(&w, labels[i]), Qt::LeftButton);
            QCOMPARE(clipboard(), copied[i]);
        }
        // The password label copies nothing, so the clipboard still holds the last caption copied,
        // Mona's name.
        QTest::mouseClick(test::child<QLabel>(&w, QStringLiteral("LLLPassWord")), Qt::LeftButton);
        QCOMPARE(clipboard(), QStringLiteral("Mona's Pharmacy"));
        QVERIFY(r.messages.isEmpty());
    }

    void passwordIsNeverShownOrCopied() {
        test::ScriptedResponder r;
        FormMaster w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        listAll(w);
        // The stored hashes are read straight from the table, so the checks below look for the
        // real values.
        const QStringList passwords = test::column(QStringLiteral("SELECT pw FROM pharmacy"));
        QCOMPARE(passwords.size(), 5);
        // Checks every cell, the hidden columns too, against every stored password.
        for (const QString& cell : everyCell(w.grid()))
            for (const QString& pw : passwords)
                QVERIFY2(!cell.contains(pw), qPrintable(cell));
        const QStringList labels = {"LLLSyId", "LLLName", "LLLPassWord", "LLLEmail"};
        // Every record row and every column is visited. The current cell is set and
        // showClickedAccount is called directly, without a mouse click. After each call, neither
        // the clipboard nor any label text or accessible name may contain a password.
        for (int row = 1; row <= 5; ++row) {
            for (int col = 0; col < 8; ++col) {
                w.grid()->setCurrentRow(row);
                w.grid()->setCurrentCol(col);
                w.showClickedAccount();
                for (const QString& pw : passwords) {
                    QVERIFY(!clipboard().contains(pw));
                    for (const QString& name : labels) {
                        auto* label = test::child<QLabel>(&w, name);
                        QVERIFY(!label->text().contains(pw));
                        QVERIFY(!label->accessibleName().contains(pw));
                    }
                }
            }
            // After each row, a click on the password label must not put the password on the
            // clipboard either.
            QTest::mouseClick(test::child<QLabel>(&w, QStringLiteral("LLLPassWord")), Qt::LeftButton);
            for (const QString& pw : passwords)
                QVERIFY(!clipboard().contains(pw));
        }
    }

    void keyboard() {
        // Enter in the search box looks for the name; Enter on a row selects it.
        test::ScriptedResponder r;
        FormMaster w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        searchBox(w)->setFocus();
        // Enter in the box runs the name search: "Kafr" matches only 30003.
        QTest::keyClicks(searchBox(w), QStringLiteral("Kafr"));
        QTest::keyClick(searchBox(w), Qt::Key_Return);
        QCOMPARE(test::gridColumn(w.grid(), 1), QStringList{"30003"});
        w.grid()->setFocus();
        // Down moves from the header to the one record row, and Return then selects it the way a
        // click would. The name from column 0 goes to the clipboard.
        QTest::keyClick(w.grid(), Qt::Key_Down);
        QTest::keyClick(w.grid(), Qt::Key_Return);
        QCOMPARE(test::labelText(&w, QStringLiteral("LLLSyId")), QStringLiteral("30003"));
        QCOMPARE(clipboard(), QStringLiteral("Kafr Omar Pharmacy"));
        // The row's Enter did not run the name search again.
        QCOMPARE(test::gridColumn(w.grid(), 1), QStringList{"30003"});
        QVERIFY(r.messages.isEmpty());
    }

    // The rows are how the dialog is answered, the text typed, the one message expected, and the
    // name then stored for account 12.
    void rename_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("stored");
        const QString tooShort = QStringLiteral("الاسم قصير جدا يجب ان يكون اكبر من خمسة عشر حرفا");
        const QString done = QStringLiteral("تم تغيير الاسم بنجاح");
        const QString old = QStringLiteral("  Sara Pharmacy  ");
        // Fifteen characters are refused and sixteen are accepted, so a name must be longer than
        // fifteen characters.
        QTest::newRow("15 characters") << "ok"
                                       << "ABCDEFGHIJKLMNO" << tooShort << old;
        QTest::newRow("16 characters") << "ok"
                                       << "ABCDEFGHIJKLMNOP" << done << "ABCDEFGHIJKLMNOP";
        // Sixteen Arabic characters pass. The length is counted in characters, not in UTF-8 bytes.
        QTest::newRow("16 Arabic characters") << "ok"
                                              << "صيدلية الحكمة ١٢" << done << "صيدلية الحكمة ١٢";
        // The text is trimmed before its length is counted: "   ABCDEFGHIJKLMNO   " counts as
        // fifteen and is refused.
        QTest::newRow("blanks around do not count") << "ok"
                                                    << "   ABCDEFGHIJKLMNO   " << tooShort << old;
        QTest::newRow("blanks around are not stored") << "ok"
                                                      << "  ABCDEFGHIJKLMNOP " << done << "ABCDEFGHIJKLMNOP";
        // An apostrophe in the new name is stored as a blank.
        QTest::newRow("apostrophe becomes a blank") << "ok"
                                                    << "Dr. O'Brien Pharm" << done << "Dr. O Brien Pharm";
        // Not a connection failure: the name column holds 100 characters.
        QTest::newRow("longer than the name column")
            << "ok" << QString(101, QLatin1Char('A'))
            << QStringLiteral("الاسم الجديد اطول مما يتسع له حقل الاسم في قاعدة البيانات، ولم يتغير الاسم")
            << old;
        // Exactly 100 characters fits the name column and is stored whole.
        QTest::newRow("as long as the name column")
            << "ok" << QString(100, QLatin1Char('A')) << done << QString(100, QLatin1Char('A'));
        // Cancel and the close box show the too-short message even though seventeen characters
        // were typed. The text in the box is not used once the dialog is left that way.
        QTest::newRow("cancel") << "cancel"
                                << "ABCDEFGHIJKLMNOPQ" << tooShort << old;
        QTest::newRow("close box") << "close"
                                   << "ABCDEFGHIJKLMNOPQ" << tooShort << old;
    }
    void rename() {
        QFETCH(QString, how);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, stored);
        test::ScriptedResponder r;
        FormMaster w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Selects Sara, whose stored name has blanks around it. That stored form is what stays
        // when a rename is refused.
        DARVEL_CHECKED(listAndSelect(w, QStringLiteral("12")));
        QString prompt;
        r.modalActions.push_back(answerName(how, typed, &prompt));
        button(w, "Command1")->click();
        // Exactly one modal dialog opens, the name input called FFFIB, and none opens after it.
        QCOMPARE(r.modalNames, QStringList{QStringLiteral("FFFIB")});
        QCOMPARE(prompt, QStringLiteral("ادخل الان الاسم الجديد للصيدلي"));
        QCOMPARE(r.messages, QStringList{message});
        QCOMPARE(nameOf(QStringLiteral("12")), stored);
        // The neighbour's name and Sara's password hash must be unchanged, so the update touched
        // only the name of account 12.
        QCOMPARE(nameOf(QStringLiteral("20002")), QStringLiteral("Mona's Pharmacy"));
        QCOMPARE(test::column(QStringLiteral("SELECT pw FROM pharmacy WHERE id = '12'")),
                 QStringList{"$argon2id$v=19$sara-hash"});
        // The grid and the label show the name the account now has.
        QCOMPARE(test::labelText(&w, QStringLiteral("LLLName")), stored.trimmed());
        // The grid row is updated in place without a new search, and it shows the trimmed stored
        // name.
        QCOMPARE(w.grid()->textMatrix(rowOf(w.grid(), QStringLiteral("12")), 0), stored.trimmed());
    }

    // The pharmacy's posts, job notices and orders carry its name: a rename carries them along (and no
    // other pharmacy's), the grid shows the new name at once, and a delete after it finds the account.
    void renameCarriesTheRows_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("a new name") << "Kafr Omar New Pharmacy";
        // A new spelling of the account's own name passes the look-alike check. It is still
        // carried to its rows.
        QTest::newRow("its own name in capitals") << "KAFR OMAR PHARMACY";
    }
    void renameCarriesTheRows() {
        QFETCH(QString, typed);
        const QString omar = QStringLiteral("Kafr Omar Pharmacy");
        const QString mona = QStringLiteral("Mona's Pharmacy");
        const QString post =
            QStringLiteral("INSERT INTO rakid (postid, drugname, pharmacyname) VALUES (?, ?, ?)");
        // Omar has two posts, and one notice and one order. Mona has one of each, and those must
        // keep her name.
        test::sql(post, {1, QStringLiteral("PANADOL"), omar});
        test::sql(post, {2, QStringLiteral("AUGMENTIN"), omar});
        test::sql(post, {3, QStringLiteral("PANADOL"), mona});
        test::sql(QStringLiteral("INSERT INTO work (orderid, name) VALUES (4, ?), (5, ?)"), {omar, mona});
        test::sql(QStringLiteral("INSERT INTO orders (postid, drug, name) VALUES (6, 'PANADOL', ?), "
                                 "(7, 'PANADOL', ?)"),
                  {omar, mona});
        test::ScriptedResponder r;
        FormMaster w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Selects Omar, whose stored name has no blanks around it.
        DARVEL_CHECKED(listAndSelect(w, QStringLiteral("30003")));
        QString prompt;
        r.modalActions.push_back(answerName(QStringLiteral("ok"), typed, &prompt));
        button(w, "Command1")->click();
        QCOMPARE(r.messages, QStringList{QStringLiteral("تم تغيير الاسم بنجاح")});
        // The names the rows carry, byte for byte, in sorted order.
        const auto owners = [](const QString& query) {
            QStringList names = test::column(query);
            names.sort();
            return names.join(QLatin1Char('|'));
        };
        const auto sorted = [](QStringList names) {
            names.sort();
            return names.join(QLatin1Char('|'));
        };
        // BINARY makes the comparison exact to the byte. Rows still holding the old spelling
        // cannot pass when only the case changed.
        QCOMPARE(owners(QStringLiteral("SELECT BINARY pharmacyname FROM rakid")),
                 sorted({mona, typed, typed}));
        QCOMPARE(owners(QStringLiteral("SELECT BINARY name FROM work")), sorted({mona, typed}));
        QCOMPARE(owners(QStringLiteral("SELECT BINARY name FROM orders")), sorted({mona, typed}));
        QCOMPARE(w.grid()->textMatrix(rowOf(w.grid(), QStringLiteral("30003")), 0), typed);
        QCOMPARE(test::labelText(&w, QStringLiteral("LLLName")), typed);

        // The responder is cleared and the delete question is answered yes.
        r.clear();
        r.answers.push_back(true);
        button(w, "Command3")->click();
        // The delete question and the lookup behind it use the new name. A delete that still
        // looked up the old listed name would not find the account.
        QCOMPARE(r.prompts, QStringList{QStringLiteral("انت علي وشك ان تحذف\r\n") + typed +
                                        QStringLiteral("\r\nهل تريد فعلا تنفيذ ذلك؟\r\n")});
        QCOMPARE(r.messages, QStringList{QStringLiteral("We Deleted 1 User")});
        // isNull shows the row is gone, not just that its name is empty.
        QVERIFY(nameOf(QStringLiteral("30003")).isNull());
    }

    // A look-alike stored after the window looked (by a sign-up or another panel at the same moment):
    // the server's key refuses one it holds equal, and one only folded here is found once the rename is
    // in, which is then taken back with the rows it carried. Either way the account and its rows keep
    // the name they had, and the name looked like is told.
    void renameMeetingALookAlikeStoredMeanwhile_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("held equal by the server") << "KAFR OMAR PHARMACY";
        // Cyrillic а in place of the Latin a. The two names only count as alike once the client
        // folds them.
        QTest::newRow("only folded alike") << QStringLiteral("Kafr Om\u0430r Pharmacy");
    }
    // RenamePharmacist is called directly on a direct connection, with Mona as she was listed and
    // her stored hash.
    void renameMeetingALookAlikeStoredMeanwhile() {
        QFETCH(QString, typed);
        test::sql(QStringLiteral("INSERT INTO rakid (postid, drugname, pharmacyname) VALUES (1, 'X', ?)"),
                  {QStringLiteral("Mona's Pharmacy")});
        const ListedAccount mona{QStringLiteral("20002"), QStringLiteral("Mona's Pharmacy"),
                                 QStringLiteral("$argon2id$v=19$mona-hash")};
        QString clash;
        // It returns 0 and sets clash to the name it met. Mona's name and her post keep the old
        // name.
        QCOMPARE(RenamePharmacist(test::direct(), mona, typed, &clash), 0);
        QCOMPARE(clash, QStringLiteral("Kafr Omar Pharmacy"));
        QCOMPARE(nameOf(QStringLiteral("20002")), QStringLiteral("Mona's Pharmacy"));
        QCOMPARE(test::column(QStringLiteral("SELECT BINARY pharmacyname FROM rakid")),
                 QStringList{QStringLiteral("Mona's Pharmacy")});
    }

    // A network whose posts keep shorter names than its accounts, on a server that cuts values: a new
    // name the posts could not hold whole is refused before anything is written.
    void renameLongerThanTheRowsHold() {
        // Puts the post name column back to 100 characters, even when the case stops early.
        struct Restore {
            ~Restore() {
                test::sql(
                    QStringLiteral("ALTER TABLE rakid MODIFY pharmacyname VARCHAR(100) NOT NULL DEFAULT ''"));
            }
        } restore;
        // Twenty characters still hold the current name, 18 characters. They cannot hold the new
        // one, which is 30.
        test::sql(QStringLiteral("ALTER TABLE rakid MODIFY pharmacyname VARCHAR(20) NOT NULL DEFAULT ''"));
        test::sql(QStringLiteral(
            "INSERT INTO rakid (postid, drugname, pharmacyname) VALUES (1, 'X', 'Kafr Omar Pharmacy')"));
        test::ScriptedResponder r;
        FormMaster w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        DARVEL_CHECKED(listAndSelect(w, QStringLiteral("30003")));
        // An empty sql_mode on the window's own connection makes the server cut values that are
        // too long instead of failing. The refusal must therefore come from a check before
        // anything is written.
        Conn().exec(QStringLiteral("SET SESSION sql_mode = ''"));
        QString prompt;
        r.modalActions.push_back(
            answerName(QStringLiteral("ok"), QStringLiteral("Kafr Omar Pharmacy On The Nile"), &prompt));
        button(w, "Command1")->click();
        QCOMPARE(r.messages,
                 QStringList{QStringLiteral(
                     "الاسم الجديد اطول مما يتسع له حقل الاسم في قاعدة البيانات، ولم يتغير الاسم")});
        QCOMPARE(nameOf(QStringLiteral("30003")), QStringLiteral("Kafr Omar Pharmacy"));
        QCOMPARE(test::column(QStringLiteral("SELECT pharmacyname FROM rakid")),
                 QStringList{QStringLiteral("Kafr Omar Pharmacy")});
    }

    // Rows of another pharmacy (one deleted or renamed) still carry their name: a rename to it, or to a
    // look-alike of it, is refused while they are there.
    void renameToANameRowsCarryIsRefused_data() {
        // Each row stores the name in one of the three tables, in a row that belongs to no
        // pharmacy.
        QTest::addColumn<QString>("insert");
        QTest::addColumn<QString>("typed");
        QTest::newRow("a post's name")
            << "INSERT INTO rakid (postid, drugname, pharmacyname) VALUES (1, 'X', ?)"
            << "Gone Pharmacy Of Old Days";
        QTest::newRow("a notice's name in capitals") << "INSERT INTO work (orderid, name) VALUES (1, ?)"
                                                     << "GONE PHARMACY OF OLD DAYS";
        // A trailing right-to-left mark, U+200F, still counts as the stored name.
        QTest::newRow("an order's name with a mark")
            << "INSERT INTO orders (postid, drug, name) VALUES (1, 'X', ?)"
            << QStringLiteral("Gone Pharmacy Of Old Days\u200F");
    }
    void renameToANameRowsCarryIsRefused() {
        QFETCH(QString, insert);
        QFETCH(QString, typed);
        // The name is bound as a parameter into whichever insert the row gives.
        test::sql(insert, {QStringLiteral("Gone Pharmacy Of Old Days")});
        test::ScriptedResponder r;
        FormMaster w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        DARVEL_CHECKED(listAndSelect(w, QStringLiteral("12")));
        QString prompt;
        r.modalActions.push_back(answerName(QStringLiteral("ok"), typed, &prompt));
        button(w, "Command1")->click();
        QCOMPARE(r.messages, QStringList{QStringLiteral("هذا الاسم تحمله مشاركات او اعلانات او طلبات صيدلية "
                                                        "اخرى: \"Gone Pharmacy Of Old Days\"\r\n"
                                                        "اختر اسما يميز صيدليتك")});
        // The stored name keeps its blanks, and the label still shows the trimmed form.
        QCOMPARE(nameOf(QStringLiteral("12")), QStringLiteral("  Sara Pharmacy  "));
        QCOMPARE(test::labelText(&w, QStringLiteral("LLLName")), QStringLiteral("Sara Pharmacy"));
    }

    // A new name that looks like another account's is refused with that name; an account may take
    // another spelling of its own name.
    void renameToALookAlike_data() {
        // The rows are the selected account, the text typed, the message expected, and the name
        // stored afterwards.
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("stored");
        QTest::newRow("another's name in capitals")
            << "12"
            << "KAFR OMAR PHARMACY"
            << QStringLiteral("هذا الاسم يشبه اسم صيدلية مسجلة من قبل: \"Kafr Omar Pharmacy\"\r\n"
                              "اختر اسما يميز صيدليتك")
            << "  Sara Pharmacy  ";
        // A zero-width space, U+200B, inside the name does not make it different.
        QTest::newRow("another's name with a mark")
            << "12" << QStringLiteral("Kafr Omar\u200B Pharmacy")
            << QStringLiteral("هذا الاسم يشبه اسم صيدلية مسجلة من قبل: \"Kafr Omar Pharmacy\"\r\n"
                              "اختر اسما يميز صيدليتك")
            << "  Sara Pharmacy  ";
        QTest::newRow("another's name with a Cyrillic letter")
            << "12" << QStringLiteral("Kafr Om\u0430r Pharmacy")
            << QStringLiteral("هذا الاسم يشبه اسم صيدلية مسجلة من قبل: \"Kafr Omar Pharmacy\"\r\n"
                              "اختر اسما يميز صيدليتك")
            << "  Sara Pharmacy  ";
        // Other letter forms and a stretched letter still match the first Arabic account.
        QTest::newRow("another's Arabic name spelled otherwise")
            << "12" << QStringLiteral("صيدليه النـور للادويه")
            << QStringLiteral("هذا الاسم يشبه اسم صيدلية مسجلة من قبل: \"صيدلية النور للادوية\"\r\n"
                              "اختر اسما يميز صيدليتك")
            << "  Sara Pharmacy  ";
        // The same capitals that are refused for Sara are accepted for Omar, since the name is his
        // own.
        QTest::newRow("its own name in capitals")
            << "30003"
            << "KAFR OMAR PHARMACY" << QStringLiteral("تم تغيير الاسم بنجاح") << "KAFR OMAR PHARMACY";
    }
    void renameToALookAlike() {
        QFETCH(QString, id);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, stored);
        test::ScriptedResponder r;
        FormMaster w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        DARVEL_CHECKED(listAndSelect(w, id));
        QString prompt;
        r.modalActions.push_back(answerName(QStringLiteral("ok"), typed, &prompt));
        button(w, "Command1")->click();
        QCOMPARE(r.messages, QStringList{message});
        QCOMPARE(nameOf(id), stored);
    }

    void deleteAsksFirst_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no sends nothing") << false;
    }
    // With yes the account is deleted and one deletion is reported. With no, no message is shown
    // and all five rows remain.
    void deleteAsksFirst() {
        QFETCH(bool, yes);
        test::ScriptedResponder r;
        FormMaster w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        DARVEL_CHECKED(listAndSelect(w, QStringLiteral("20002")));
        r.answers.push_back(yes);
        button(w, "Command3")->click();
        // The question names the listed account between lines that end in \r\n.
        QCOMPARE(r.prompts, QStringList{QStringLiteral("انت علي وشك ان تحذف\r\nMona's Pharmacy\r\n"
                                                       "هل تريد فعلا تنفيذ ذلك؟\r\n")});
        QCOMPARE(r.messages, yes ? QStringList{QStringLiteral("We Deleted 1 User")} : QStringList());
        QCOMPARE(test::column(QStringLiteral("SELECT id FROM pharmacy WHERE id = '20002'")).size(),
                 yes ? 0 : 1);
        QCOMPARE(test::column(QStringLiteral("SELECT count(*) FROM pharmacy")),
                 QStringList{yes ? QStringLiteral("4") : QStringLiteral("5")});
        // The grid is not refreshed.
        QVERIFY(rowOf(w.grid(), QStringLiteral("20002")) > 0);
    }

    // The question before a delete, as the program shows it: No is its default button, so that Enter (or
    // Escape) deletes nothing.
    void deleteQuestionDefaultsToNo_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Escape") << int(Qt::Key_Escape);
    }
    // No responder is active around the click, so the real message boxes open.
    void deleteQuestionDefaultsToNo() {
        QFETCH(int, key);
        FormMaster w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        {
            // The responder exists only for the listing and is destroyed before the delete click.
            test::ScriptedResponder r;
            DARVEL_CHECKED(listAndSelect(w, QStringLiteral("20002")));
        }
        // The real message boxes: the question is answered with the key, and any box after it closed.
        QString question;
        bool noIsDefault = false;
        // A timer every 10 ms finds the modal box. It keeps firing inside the box's own event loop
        // while the click is blocked.
        QTimer answer;
        answer.setInterval(10);
        connect(&answer, &QTimer::timeout, &w, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            // Once the question has been answered, any later box is closed instead of being
            // answered.
            if (!question.isEmpty()) {
                box->close();
                return;
            }
            question = box->text();
            // The default button is read before the key is sent, while the question is still open.
            noIsDefault = box->defaultButton() == box->button(QMessageBox::No);
            QTest::keyClick(box, Qt::Key(key));
        });
        answer.start();
        button(w, "Command3")->click();
        answer.stop();
        QVERIFY(question.startsWith(QStringLiteral("انت علي وشك ان تحذف")));
        QVERIFY(noIsDefault);
        // Both Enter and Escape left all five accounts in place.
        QCOMPARE(test::column(QStringLiteral("SELECT count(*) FROM pharmacy")), QStringList{"5"});
    }

    // Rename matches the number and the listed password, delete the number, the listed name and the
    // listed password: an account changed since it was listed is left alone, and nothing is reported.
    // Account 30003 is stored exactly as listed (no blanks around its name), so that only the change
    // stands between the delete and the row; unchanged, the same steps delete it.
    void changedSinceListingIsLeftAlone_data() {
        // The rows are the action, an UPDATE run after listing, and whether the action still goes
        // through.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("change"); // "" for none
        QTest::addColumn<bool>("done");
        // The stored password no longer matches the one listed, so the rename is skipped without a
        // message.
        QTest::newRow("rename after a new password")
            << "rename"
            << "UPDATE pharmacy SET pw = 'new-hash' WHERE id = '30003'" << false;
        QTest::newRow("delete after a new name")
            << "delete"
            << "UPDATE pharmacy SET name = 'Kafr Omar New Name' WHERE id = '30003'" << false;
        QTest::newRow("delete after a new password")
            << "delete"
            << "UPDATE pharmacy SET pw = 'new-hash' WHERE id = '30003'" << false;
        // With no change, the same delete steps remove the account, which shows the other rows
        // fail only because of their change.
        QTest::newRow("delete of the account as listed") << "delete"
                                                         << "" << true;
    }
    void changedSinceListingIsLeftAlone() {
        QFETCH(QString, action);
        QFETCH(QString, change);
        QFETCH(bool, done);
        const QString id = QStringLiteral("30003");
        test::ScriptedResponder r;
        FormMaster w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        DARVEL_CHECKED(listAndSelect(w, id));
        // The change is made after the listing, so the window still holds the old values.
        if (!change.isEmpty())
            test::sql(change);
        // The name is read after the change, so a refused action must leave exactly this name.
        const QString before = nameOf(id);
        QString prompt;
        if (action == QLatin1String("rename")) {
            r.modalActions.push_back(
                answerName(QStringLiteral("ok"), QStringLiteral("A Brand New Name Here"), &prompt));
            button(w, "Command1")->click();
        } else {
            r.answers.push_back(true);
            button(w, "Command3")->click();
        }
        if (done) {
            QCOMPARE(r.messages, QStringList{QStringLiteral("We Deleted 1 User")});
            QVERIFY(nameOf(id).isEmpty());
            QCOMPARE(test::column(QStringLiteral("SELECT count(*) FROM pharmacy")), QStringList{"4"});
            return;
        }
        QVERIFY2(r.messages.isEmpty(), qPrintable(r.messages.join('|')));
        QCOMPARE(nameOf(id), before);
        QCOMPARE(test::column(QStringLiteral("SELECT count(*) FROM pharmacy")), QStringList{"5"});
    }

    // The number is matched as stored, never as the number it reads as: a neighbour whose number reads
    // the same (and, with clear passwords, has the same password) is never touched. The same steps on
    // an account stored with blanks around its name delete it.
    void changesTheListedAccountOnly_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("neighbour");
        QTest::addColumn<QString>("pw");
        // Each number case runs once with a clear password and once with a hash.
        const QStringList passwords = {QStringLiteral("1234"), QStringLiteral("$argon2id$v=19$same-hash")};
        for (const QString& pw : passwords) {
            const char* kind = pw.startsWith('$') ? "hash" : "clear";
            // Each pair reads as the same number. 012345 and 12345 match. 12346x reads as 12346.
            // 1e5 reads as 100000. 10001.0 reads as 10001. The two 18-digit values round to the
            // same double.
            QTest::addRow("leading zero, %s", kind) << "012345"
                                                    << "12345" << pw;
            QTest::addRow("letter after, %s", kind) << "12346x"
                                                    << "12346" << pw;
            QTest::addRow("exponent, %s", kind) << "1e5"
                                                << "100000" << pw;
            QTest::addRow("decimal point, %s", kind) << "10001.0"
                                                     << "10001" << pw;
            QTest::addRow("18 digits, %s", kind) << "123456789012345678"
                                                 << "123456789012345680" << pw;
        }
    }
    void changesTheListedAccountOnly() {
        QFETCH(QString, id);
        QFETCH(QString, neighbour);
        QFETCH(QString, pw);
        // Two accounts of one name: a network from before the names' key.
        test::truncate({QStringLiteral("pharmacy")});
        // Held for the whole case, so two accounts can share one name.
        const test::NamesNotUnique names;
        const QString insert =
            QStringLiteral("INSERT INTO pharmacy (name, pw, id, adress) VALUES (?, ?, ?, ?)");
        // Both rows have the same name with blanks, and the same password. Only the number and the
        // address differ.
        test::sql(insert, {QStringLiteral(" Listed Pharmacy Name "), pw, id, QStringLiteral("الجيزة")});
        test::sql(insert,
                  {QStringLiteral(" Listed Pharmacy Name "), pw, neighbour, QStringLiteral("القاهرة")});
        test::ScriptedResponder r;
        FormMaster w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The address of the first account matches only that account, so row 1 is it.
        search(w, "Command2", QStringLiteral("الجيزة"));
        QCOMPARE(test::gridColumn(w.grid(), 1), QStringList{id});
        test::clickRow(w.grid(), 1, 0);
        QString prompt;
        r.modalActions.push_back(
            answerName(QStringLiteral("ok"), QStringLiteral("A Brand New Name Here"), &prompt));
        button(w, "Command1")->click();
        QCOMPARE(r.messages, QStringList{QStringLiteral("تم تغيير الاسم بنجاح")});
        QCOMPARE(nameOf(id), QStringLiteral("A Brand New Name Here"));
        // The neighbour keeps its name, blanks and all.
        QCOMPARE(nameOf(neighbour), QStringLiteral(" Listed Pharmacy Name "));

        // Listed again (the name changed), then deleted.
        r.clear();
        // Listed again because the window's copy still has the old name.
        search(w, "Command2", QStringLiteral("الجيزة"));
        test::clickRow(w.grid(), 1, 0);
        r.answers.push_back(true);
        button(w, "Command3")->click();
        QCOMPARE(r.messages, QStringList{QStringLiteral("We Deleted 1 User")});
        // The delete matched the stored number, so only the neighbour remains.
        QCOMPARE(test::column(QStringLiteral("SELECT id FROM pharmacy")), QStringList{neighbour});

        // The neighbour, stored with blanks around its name, is deleted as listed.
        r.clear();
        // The neighbour is listed under its trimmed name, and the delete still finds the row
        // stored with blanks.
        search(w, "Command2", QStringLiteral("القاهرة"));
        test::clickRow(w.grid(), 1, 0);
        r.answers.push_back(true);
        button(w, "Command3")->click();
        QCOMPARE(r.messages, QStringList{QStringLiteral("We Deleted 1 User")});
        QCOMPARE(test::column(QStringLiteral("SELECT count(*) FROM pharmacy")), QStringList{"0"});
    }

    // Two numbers that the grid shows alike (one stored with a blank before it) are two accounts: the
    // row clicked is the account deleted, and the other stays.
    void numbersShownAlikeStayApart_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("kept");
        QTest::newRow("the one stored with a blank") << "Blank Number Pharmacy"
                                                     << "Plain Number Pharmacy";
        QTest::newRow("the one stored without") << "Plain Number Pharmacy"
                                                << "Blank Number Pharmacy";
    }
    void numbersShownAlikeStayApart() {
        QFETCH(QString, chosen);
        QFETCH(QString, kept);
        // Both accounts have one password and one address. Only the name and the leading blank of
        // the number tell them apart.
        test::truncate({QStringLiteral("pharmacy")});
        const QString insert =
            QStringLiteral("INSERT INTO pharmacy (name, pw, id, adress) VALUES (?, 'same-pw', ?, 'الجيزة')");
        test::sql(insert, {QStringLiteral("Plain Number Pharmacy"), QStringLiteral("20001")});
        test::sql(insert, {QStringLiteral("Blank Number Pharmacy"), QStringLiteral(" 20001")});
        test::ScriptedResponder r;
        FormMaster w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        search(w, "Command2", QStringLiteral("الجيزة"));
        // The grid shows both numbers as 20001, so the row is found by name in column 0 instead.
        QCOMPARE(test::gridColumn(w.grid(), 1), (QStringList{"20001", "20001"}));
        const int row = FindRowByKey(w.grid(), 0, chosen);
        QVERIFY(row > 0);
        test::clickRow(w.grid(), row, 0);
        QCOMPARE(test::labelText(&w, QStringLiteral("LLLName")), chosen);
        r.answers.push_back(true);
        button(w, "Command3")->click();
        QCOMPARE(r.messages, QStringList{QStringLiteral("We Deleted 1 User")});
        // Only the other account is left.
        QCOMPARE(test::column(QStringLiteral("SELECT name FROM pharmacy")), QStringList{kept});
    }

    // Rows are listed but none is clicked, so rename and delete show no prompt, no dialog and no
    // message, and all five accounts stay.
    void nothingSelectedDoesNothing() {
        test::ScriptedResponder r;
        FormMaster w;
        listAll(w);
        r.answers.push_back(true);
        button(w, "Command1")->click();
        button(w, "Command3")->click();
        QVERIFY(r.messages.isEmpty());
        QVERIFY(r.prompts.isEmpty());
        QVERIFY(r.modalNames.isEmpty());
        QCOMPARE(test::column(QStringLiteral("SELECT count(*) FROM pharmacy")), QStringList{"5"});
    }

    // Lists and selects Sara, then closes the connection before anything else is sent.
    void failures() {
        test::ScriptedResponder r;
        FormMaster w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        DARVEL_CHECKED(listAndSelect(w, QStringLiteral("12")));
        CloseConnection();
        // The failed search reports the connection, leaves the grid with only its header, and
        // restores the override cursor.
        search(w, "Command5", QStringLiteral("Pharmacy"));
        QCOMPARE(r.messages, QStringList{QStringLiteral("Bad internet Connection")});
        QCOMPARE(w.grid()->rowCount(), 1);
        QVERIFY(!QGuiApplication::overrideCursor());

        r.clear();
        QString prompt;
        r.modalActions.push_back(
            answerName(QStringLiteral("ok"), QStringLiteral("A Brand New Name Here"), &prompt));
        // The rename and the delete each report the failure once, and Sara's stored name is
        // unchanged.
        button(w, "Command1")->click();
        r.answers.push_back(true);
        button(w, "Command3")->click();
        QCOMPARE(r.messages, (QStringList{QStringLiteral("فشل في الاتصال بالسيرفر"),
                                          QStringLiteral("فشل في الاتصال بالسيرفر")}));
        QCOMPARE(nameOf(QStringLiteral("12")), QStringLiteral("  Sara Pharmacy  "));
    }
};

// Creates the application that the widgets, the clipboard and the message boxes need, then runs
// every case.
QTEST_MAIN(TestMaster)
#include "test_master.moc"
