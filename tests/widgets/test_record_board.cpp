// What the drug board and the job board share, run on both against the private server: the searches
// that ask for a day, a name or an address first, the row click and the record it makes current, the
// comment panel (its checks, the thread as stored, others' comments kept) and the withdrawal of the
// record shown. Each case is one table over both boards.
#include "board/drug_board_window.h"
#include "core/address_list.h"
#include "core/clock.h"
#include "core/connection.h"
#include "jobs/job_board_window.h"
#include "shell/main_window.h"
#include "support/fixtures.h"
#include "widgets/clickable_label.h"
#include "widgets/result_grid.h"

#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleHints>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <memory>

using namespace darvel;

namespace {

enum Board { Drugs, Jobs };

const char* boardName(int board) {
    return board == Drugs ? "drug board" : "job board";
}

// The records both boards start from: the same ids, authors, dates, addresses and threads.
struct Record {
    int id;
    const char* drug;
    const char* need;
    const char* name;
    const char* date;
    const char* adress;
    const char* detail; // nullptr stores NULL
};
const Record kRecords[] = {
    {1, "Panadol Extra", "جاهز للعمل", "Sara", "20140301", "القاهرة.المعادي", "Need 10 boxes"},
    {2, "Augmentin 1g", "مطلوب صيدلي للعمل", "Omar", "20140302", "الجيزة.حى الدقي",
     "\r\n=====\r\nSara\r\nstill?"},
    {3, "Panadol Cold", "لدي صيدليه للايجار", "Omar", "20140227", "القاهرة.شبرا", ""},
    {4, "Brufen 400", "مطلوب صيدليه للايجار", "Mona's", "20140226", "الاسكندرية.حي وسط", nullptr},
    {5, "Cataflam", "جاهز كمدير", "Hany", "20140312", "القاهرة.المعادي", "x"},
    {6, "Zantac", "مطلوب مدير", "Hany", "20140315", "اسوان.كوم أمبو", "y"},
};
const int kRecordCount = int(std::size(kRecords));

QString table(int board) {
    return board == Drugs ? QStringLiteral("rakid") : QStringLiteral("work");
}
QString keyColumn(int board) {
    return board == Drugs ? QStringLiteral("postid") : QStringLiteral("orderid");
}
QString kindOf(int board, const Record& r) {
    return QString::fromUtf8(board == Drugs ? r.drug : r.need);
}
// The control names of the panel's first fact, the search by a part of a pharmacist's name and the
// withdrawal's menu entry.
QString kindLabel(int board) {
    return board == Drugs ? QStringLiteral("LLLDrugName") : QStringLiteral("LLLNeed");
}
QString nameSearch(int board) {
    return board == Drugs ? QStringLiteral("LLLPharmacist") : QStringLiteral("LLLSearchName");
}
QString withdrawEntry(int board) {
    return board == Drugs ? QStringLiteral("mnu983474") : QStringLiteral("mnu345634");
}

void loadRecords() {
    test::truncate({QStringLiteral("rakid"), QStringLiteral("work")});
    for (const Record& r : kRecords) {
        const QVariant detail = r.detail ? QVariant(QString::fromUtf8(r.detail)) : QVariant();
        const QString tel = QStringLiteral("010%1").arg(r.id);
        test::sql(QStringLiteral(
                      "INSERT INTO rakid (postid, drugname, price, quant, pharmacyname, date, adress, tel, "
                      "expire, HaveNeed, detail) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {r.id, QString::fromUtf8(r.drug), r.id * 10, r.id, QString::fromUtf8(r.name),
                   QString::fromLatin1(r.date), QString::fromUtf8(r.adress), tel, QStringLiteral("201512"),
                   QStringLiteral("I Have"), detail});
        test::sql(QStringLiteral("INSERT INTO work (orderid, name, date, adress, need, detail, tel, email) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                  {r.id, QString::fromUtf8(r.name), QString::fromLatin1(r.date), QString::fromUtf8(r.adress),
                   QString::fromUtf8(r.need), detail, tel, QStringLiteral("n%1@example.com").arg(r.id)});
    }
}

std::unique_ptr<RecordBoard> openBoard(int board, const Session& session) {
    std::unique_ptr<RecordBoard> w;
    if (board == Drugs)
        w = std::make_unique<FormSearch>(session);
    else
        w = std::make_unique<FormWorkReader>(session);
    w->show();
    if (!QTest::qWaitForWindowExposed(w.get()))
        qWarning("the board was not shown");
    return w;
}

// The record the board holds current, whichever board it is.
struct Current {
    double key;
    QString owner;
    QString thread;
    QString tel;
};
Current current(RecordBoard* w) {
    if (auto* drugs = qobject_cast<FormSearch*>(w)) {
        const BoardPost& p = drugs->CurrentPost();
        return {p.postid, p.pharmacyname, p.detail, p.tel};
    }
    const WorkNotice& n = static_cast<FormWorkReader*>(w)->CurrentNotice();
    return {n.orderid, n.name, n.detail, n.tel};
}

int keyCol(RecordBoard* w) {
    return w->grid()->colCount() - 1;
}
int rowOf(RecordBoard* w, int id) {
    return FindRowByKey(w->grid(), keyCol(w), QString::number(id));
}
QStringList keys(RecordBoard* w) {
    return test::gridColumn(w->grid(), keyCol(w));
}

// Lists the records whose author's name holds `part`, through the board's name search.
void searchName(int board, RecordBoard* w, test::ScriptedResponder& r, const QString& part) {
    r.inputs.push_back(part);
    emit test::child<ClickableLabel>(w, nameSearch(board))->clicked();
}
// Lists every record: the search since the first day the date dialog offers.
void showAll(RecordBoard* w, test::ScriptedResponder& r) {
    r.modalActions.push_back(
        test::pickDay(QStringLiteral("2013"), QStringLiteral("01"), QStringLiteral("01")));
    emit test::child<ClickableLabel>(w, QStringLiteral("LLLDate"))->clicked();
    QCOMPARE(keys(w).size(), kRecordCount);
}

// The board with Hany's record 5 found by his name and clicked.
std::unique_ptr<RecordBoard> openHanysPost(int board, const Session& session, test::ScriptedResponder& r) {
    auto w = openBoard(board, session);
    searchName(board, w.get(), r, QStringLiteral("Hany"));
    test::clickRow(w->grid(), rowOf(w.get(), 5));
    return w;
}
void setThreadOfPost5(int board, const QString& thread) {
    test::sql(QStringLiteral("UPDATE ") + table(board) + QStringLiteral(" SET detail = ? WHERE ") +
                  keyColumn(board) + QStringLiteral(" = 5"),
              {thread});
}

QPlainTextEdit* box(RecordBoard* w, const char* name) {
    return test::child<QPlainTextEdit>(w, QLatin1String(name));
}
void send(RecordBoard* w, const QString& typed) {
    box(w, "tttAdd")->setPlainText(typed);
    emit test::child<ClickableLabel>(w, QStringLiteral("Label1"))->clicked();
}
void withdraw(int board, RecordBoard* w) {
    test::child<QAction>(w, withdrawEntry(board))->trigger();
}

QString stored(int board, int id) {
    return test::column(QStringLiteral("select detail from ") + table(board) + QStringLiteral(" where ") +
                            keyColumn(board) + QStringLiteral(" = ?"),
                        {id})
        .value(0);
}
int count(int board, const QString& where = QString()) {
    return test::column(QStringLiteral("select count(*) from ") + table(board) + where).value(0).toInt();
}

// Every case runs on both boards: a column `board` and a row per board.
void bothBoards() {
    QTest::addColumn<int>("board");
    for (int b : {Drugs, Jobs})
        QTest::addRow("%s", boardName(b)) << b;
}
QTestData& row(int board, const char* name) {
    return QTest::addRow("%s: %s", boardName(board), name) << board;
}

const QString kSending = QStringLiteral("يجري الان ارسال تعليقك الي الخادم");
const QString kNoRecord = QStringLiteral("لا يمكن الوصول الي معرف الطلب");
const QString kStored = QStringLiteral("تمت العملية بنجاح");
const QString kHint = QStringLiteral("يمكنك اضافة تعليقاتك في المربع ادناه");

QString withdrawalQuestion(const QString& kind, const QString& owner) {
    return QStringLiteral("انت علي وشك ان تحذف هذا الطلب\r\n") + kind + QStringLiteral("\r\n") + owner +
           QStringLiteral("\r\nهل تريد فعلا تنفيذ ذلك؟");
}

} // namespace

class TestRecordBoard : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { DARVEL_REQUIRE_DATABASE(); }
    void init() {
        test::connectShared();
        loadRecords();
        m_session = test::session(QStringLiteral("Sara"), QStringLiteral("القاهرة.المعادي"));
        setFixedNow(QDateTime(QDate(2014, 3, 15), QTime(10, 0)));
    }
    void cleanup() { setFixedNow(QDateTime()); }

    void sinceADate_data() { bothBoards(); }
    void sinceADate() {
        QFETCH(int, board);
        test::ScriptedResponder r;
        bool dayMode = false;
        r.modalActions.push_back([&dayMode](QDialog* d) {
            // A whole day is asked for, not a month.
            dayMode = test::child<QComboBox>(d, QStringLiteral("CCCDay"))->isEnabled();
            test::pickDay(QStringLiteral("2014"), QStringLiteral("03"), QStringLiteral("01"))(d);
        });
        auto w = openBoard(board, m_session);
        emit test::child<ClickableLabel>(w.get(), QStringLiteral("LLLDate"))->clicked();
        QVERIFY(r.messages.isEmpty());
        QCOMPARE(r.modalNames, QStringList{QStringLiteral("FFFDay")});
        QVERIFY(dayMode);
        QCOMPARE(w->ChosenDate(), 20140301.0);
        // Each record went in under the header: the grid holds the server's order reversed.
        QStringList expected;
        auto rs = test::direct().execute(QStringLiteral("select * from ") + table(board) +
                                             QStringLiteral(" where date > ?"),
                                         {QStringLiteral("20140301")});
        for (; rs && !rs->eof(); rs->moveNext())
            expected.prepend(rs->field(keyColumn(board)));
        QCOMPARE(keys(w.get()), expected);
        QStringList ids = expected;
        ids.sort();
        QCOMPARE(ids, (QStringList{"2", "5", "6"}));
        QCOMPARE(w->grid()->rowCount(), 33);
    }

    // A search whose input is refused runs nothing: the records are deleted behind the window's back,
    // so a search that ran would have emptied the grid.
    void refusedInputRunsNothing_data() {
        QTest::addColumn<int>("board");
        QTest::addColumn<QString>("trigger"); // "name", "date" or "address"
        QTest::addColumn<QString>("answer");
        for (int b : {Drugs, Jobs}) {
            row(b, "name, one character") << "name"
                                          << "S";
            row(b, "name, cancel") << "name"
                                   << "";
            row(b, "date dialog cancelled") << "date"
                                            << "";
            row(b, "address picker closed without a choice") << "address"
                                                             << "";
            row(b, "address picker leaves one character") << "address"
                                                          << "ا";
        }
    }
    void refusedInputRunsNothing() {
        QFETCH(int, board);
        QFETCH(QString, trigger);
        QFETCH(QString, answer);
        test::ScriptedResponder r;
        auto w = openBoard(board, m_session);
        searchName(board, w.get(), r, QStringLiteral("Hany"));
        test::clickRow(w->grid(), 1);
        const QString shown = box(w.get(), "tttDetail")->toPlainText();
        QVERIFY(!shown.isEmpty());
        test::sql(QStringLiteral("DELETE FROM ") + table(board));

        if (trigger == QLatin1String("name")) {
            searchName(board, w.get(), r, answer);
        } else if (trigger == QLatin1String("date")) {
            r.modalActions.push_back(
                [](QDialog* d) { test::child<QPushButton>(d, QStringLiteral("Command2"))->click(); });
            emit test::child<ClickableLabel>(w.get(), QStringLiteral("LLLDate"))->clicked();
        } else {
            if (answer.isEmpty())
                r.modalActions.push_back([](QDialog* d) { d->close(); });
            else
                r.modalActions.push_back(test::pickAddress(answer + QStringLiteral(".ب"), 2));
            emit test::child<ClickableLabel>(w.get(), QStringLiteral("LLLSA"))->clicked();
        }
        QVERIFY(r.messages.isEmpty());
        QCOMPARE(keys(w.get()).size(), 2);
        QCOMPARE(box(w.get(), "tttDetail")->toPlainText(), shown);
        QVERIFY(current(w.get()).key != 0);
    }

    // A search that fails leaves the grid as it was and the pointer as it was.
    void searchFailures_data() {
        QTest::addColumn<int>("board");
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("message");
        for (int b : {Drugs, Jobs}) {
            row(b, "since a date: the connection is tested first")
                << "date" << QStringLiteral("تم قطع الاتصال بالانترنت");
            row(b, "name: what happened, in Arabic")
                << "name" << QStringLiteral("تم قطع الاتصال بالسرفر يمكنك متابعة مرة اخري");
        }
    }
    void searchFailures() {
        QFETCH(int, board);
        QFETCH(QString, trigger);
        QFETCH(QString, message);
        test::ScriptedResponder r;
        auto w = openBoard(board, m_session);
        searchName(board, w.get(), r, QStringLiteral("Hany"));
        QCOMPARE(keys(w.get()).size(), 2);
        CloseConnection();
        if (trigger == QLatin1String("date"))
            emit test::child<ClickableLabel>(w.get(), QStringLiteral("LLLDate"))->clicked();
        else
            searchName(board, w.get(), r, QStringLiteral("Omar"));
        QCOMPARE(r.messages, QStringList{message});
        QVERIFY(r.modalNames.isEmpty());
        QCOMPARE(keys(w.get()).size(), 2);
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void rowClick_data() {
        QTest::addColumn<int>("board");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("date");
        for (int b : {Drugs, Jobs}) {
            row(b, "record with a description") << 1 << "Need 10 boxes"
                                                << "2014-03-01";
            row(b, "thread shown with its line breaks") << 2 << "\n=====\nSara\nstill?"
                                                        << "2014-03-02";
            row(b, "empty detail shows the hint") << 3 << kHint << "2014-02-27";
            row(b, "null detail shows the hint") << 4 << kHint << "2014-02-26";
        }
    }
    void rowClick() {
        QFETCH(int, board);
        QFETCH(int, id);
        QFETCH(QString, detail);
        QFETCH(QString, date);
        test::ScriptedResponder r;
        auto w = openBoard(board, m_session);
        DARVEL_CHECKED(showAll(w.get(), r));
        const int row = rowOf(w.get(), id);
        QVERIFY(row > 0);
        test::clickRow(w->grid(), row);
        QVERIFY(r.messages.isEmpty());
        QCOMPARE(w->grid()->currentRow(), row);
        const Record& rec = kRecords[id - 1];
        QCOMPARE(current(w.get()).key, double(id));
        QCOMPARE(current(w.get()).tel, QStringLiteral("010%1").arg(id));
        QCOMPARE(box(w.get(), "tttDetail")->toPlainText(), detail);
        QCOMPARE(test::labelText(w.get(), kindLabel(board)), kindOf(board, rec));
        QCOMPARE(test::labelText(w.get(), QStringLiteral("LLLDateNormal")), date);
        QCOMPARE(test::labelText(w.get(), QStringLiteral("LLLPharmacistNameV")), QString::fromUtf8(rec.name));
        QCOMPARE(test::labelText(w.get(), QStringLiteral("LLLADress")), QString::fromUtf8(rec.adress));
    }

    void emptyRowClickKeepsThePanel_data() { bothBoards(); }
    void emptyRowClickKeepsThePanel() {
        QFETCH(int, board);
        test::ScriptedResponder r;
        auto w = openBoard(board, m_session);
        searchName(board, w.get(), r, QStringLiteral("Sara"));
        test::clickRow(w->grid(), rowOf(w.get(), 1));
        test::clickRow(w->grid(), 5);
        QVERIFY(r.messages.isEmpty());
        QCOMPARE(w->grid()->currentRow(), 5);
        QCOMPARE(current(w.get()).key, 0.0);
        QCOMPARE(box(w.get(), "tttDetail")->toPlainText(), QStringLiteral("Need 10 boxes"));
        QCOMPARE(test::labelText(w.get(), kindLabel(board)), kindOf(board, kRecords[0]));
        // Nothing to comment on, and nothing for the owner of the record shown to withdraw.
        send(w.get(), QStringLiteral("Is it still there?"));
        QCOMPARE(r.messages, QStringList{kNoRecord});
        withdraw(board, w.get());
        QCOMPARE(r.lastMessage(), QStringLiteral("Faild to delete"));
        QCOMPARE(count(board), kRecordCount);
    }

    // Sara clicks her own record, then another pharmacist's record whose load fails: the owner check
    // must not let her withdraw that record on the strength of the one shown before.
    void failedLoadForgetsTheRecord_data() { bothBoards(); }
    void failedLoadForgetsTheRecord() {
        QFETCH(int, board);
        test::ScriptedResponder r;
        auto w = openBoard(board, m_session);
        DARVEL_CHECKED(showAll(w.get(), r));
        test::clickRow(w->grid(), rowOf(w.get(), 1));
        QCOMPARE(current(w.get()).owner, QStringLiteral("Sara"));
        CloseConnection();
        test::clickRow(w->grid(), rowOf(w.get(), 2));
        QCOMPARE(r.messages,
                 QStringList{QStringLiteral("لم نتمكن من جلب المعلومات من السرفر حاول مرة اخري")});
        QCOMPARE(current(w.get()).key, 0.0);
        QVERIFY(current(w.get()).owner.isEmpty());
        QCOMPARE(box(w.get(), "tttDetail")->toPlainText(), QStringLiteral("Need 10 boxes"));
        DARVEL_CHECKED(test::connectShared());
        r.clear();
        withdraw(board, w.get());
        QCOMPARE(r.messages, QStringList{QStringLiteral("Faild to delete")});
        QCOMPARE(count(board), kRecordCount);
        QCOMPARE(keys(w.get()).size(), kRecordCount);
    }

    // A record withdrawn by someone else after the search: its row click finds nothing and no record is
    // current, so the owner of the record shown before cannot act on that row's id.
    void vanishedRecordForgetsTheRecord_data() { bothBoards(); }
    void vanishedRecordForgetsTheRecord() {
        QFETCH(int, board);
        test::ScriptedResponder r;
        auto w = openBoard(board, m_session);
        DARVEL_CHECKED(showAll(w.get(), r));
        test::clickRow(w->grid(), rowOf(w.get(), 1));
        test::sql(QStringLiteral("DELETE FROM ") + table(board) + QStringLiteral(" WHERE ") +
                  keyColumn(board) + QStringLiteral(" = 2"));
        test::clickRow(w->grid(), rowOf(w.get(), 2));
        QVERIFY(r.messages.isEmpty());
        QCOMPARE(current(w.get()).key, 0.0);
        QVERIFY(current(w.get()).owner.isEmpty());
        QCOMPARE(box(w.get(), "tttDetail")->toPlainText(), QStringLiteral("Need 10 boxes"));
        send(w.get(), QStringLiteral("Is it still there?"));
        QCOMPARE(r.messages, QStringList{kNoRecord});
    }

    void commentThreadByteForByte_data() { bothBoards(); }
    void commentThreadByteForByte() {
        QFETCH(int, board);
        m_session = test::session(QStringLiteral("Sara"), QStringLiteral("Cairo.Nasr City"), 0,
                                  QStringLiteral("0100"));
        setFixedNow(QDateTime(QDate(2014, 1, 6), QTime(14, 7, 9)));
        test::ScriptedResponder r;
        auto w = openBoard(board, m_session);
        searchName(board, w.get(), r, QStringLiteral("Sara"));
        test::clickRow(w->grid(), rowOf(w.get(), 1));
        send(w.get(), QStringLiteral("Still there?"));
        QCOMPARE(r.messages, QStringList{kSending});
        const QByteArray expected = "Need 10 boxes\r\n" + QByteArray(33, '=') +
                                    "\r\nSara\r\n2014-01-06 14:07:09  Cairo.Nasr City   0100\r\nStill there?";
        QCOMPARE(test::column(QStringLiteral("select hex(detail) from ") + table(board) +
                              QStringLiteral(" where ") + keyColumn(board) + QStringLiteral(" = 1")),
                 QStringList{QString::fromLatin1(expected.toHex().toUpper())});
        QCOMPARE(test::labelText(w.get(), QStringLiteral("LLLStatus")), kStored);
        QVERIFY(box(w.get(), "tttAdd")->toPlainText().isEmpty());
        QCOMPARE(box(w.get(), "tttDetail")->toPlainText(),
                 QString::fromLatin1(expected).replace("\r\n", "\n"));
        QCOMPARE(current(w.get()).thread, QString::fromLatin1(expected));
    }

    void commentTexts_data() {
        QTest::addColumn<int>("board");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QString>("storedText"); // the comment as it ends the stored thread
        const QString head = QStringLiteral("2014-03-15 10:00:00  القاهرة.المعادي   0100\r\n");
        for (int b : {Drugs, Jobs}) {
            row(b, "three letters") << "abc"
                                    << "Sara" << false << "";
            row(b, "three letters among blanks") << "  abc   "
                                                 << "Sara" << false << "";
            row(b, "four letters") << "abcd"
                                   << "Sara" << true << "\r\nSara\r\n" + head + "abcd";
            row(b, "two blanks and four letters") << "  abcd"
                                                  << "Sara" << true << "\r\nSara\r\n" + head + "  abcd";
            row(b, "apostrophes in comment and name")
                << "it's ok' OR '1'='1"
                << "Mona's" << true << "\r\nMona's\r\n" + head + "it's ok' OR '1'='1";
            row(b, "line breaks are stored as CR LF")
                << "first line\nsecond"
                << "Sara" << true << "\r\nSara\r\n" + head + "first line\r\nsecond";
            row(b, "Arabic with line breaks")
                << "هل ما زالت متاحة؟\nاتصل بي"
                << "Sara" << true << "\r\nSara\r\n" + head + "هل ما زالت متاحة؟\r\nاتصل بي";
        }
    }
    void commentTexts() {
        QFETCH(int, board);
        QFETCH(QString, typed);
        QFETCH(QString, name);
        QFETCH(bool, sent);
        QFETCH(QString, storedText);
        m_session.name = name;
        test::ScriptedResponder r;
        auto w = openHanysPost(board, m_session, r);
        QCOMPARE(current(w.get()).key, 5.0);
        send(w.get(), typed);
        if (!sent) {
            QVERIFY(r.messages.isEmpty());
            QCOMPARE(stored(board, 5), QStringLiteral("x"));
            QCOMPARE(box(w.get(), "tttAdd")->toPlainText(), typed);
            return;
        }
        QCOMPARE(r.messages, QStringList{kSending});
        QCOMPARE(stored(board, 5), QStringLiteral("x\r\n") + QString(33, '=') + storedText);
        QCOMPARE(count(board), kRecordCount);
    }

    void overlongCommentIsRefusedAndKept_data() { bothBoards(); }
    void overlongCommentIsRefusedAndKept() {
        QFETCH(int, board);
        test::ScriptedResponder r;
        auto w = openHanysPost(board, m_session, r);
        const QString typed = QString(4001, QLatin1Char('c'));
        send(w.get(), typed);
        QCOMPARE(r.messages, QStringList{QStringLiteral(
                                 "النص طويل جدا، اختصره الي 4000 حرف على الاكثر ثم ارسله مرة اخري")});
        QCOMPARE(box(w.get(), "tttAdd")->toPlainText(), typed);
        QCOMPARE(stored(board, 5), QStringLiteral("x"));
    }

    // A comment that is not stored says why, in the status line, and stays in its box to be sent again.
    void commentRefusals_data() {
        QTest::addColumn<int>("board");
        QTest::addColumn<QString>("fault"); // "closed", "withdrawn" or "locked"
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("status");
        for (int b : {Drugs, Jobs}) {
            row(b, "connection closed")
                << "closed" << QStringList{QStringLiteral("تم قطع الاتصال بالانترنت")} << "";
            // Not an input error: the record is gone.
            row(b, "record withdrawn meanwhile")
                << "withdrawn" << QStringList{kSending}
                << QStringLiteral("لم يعد هذا الطلب موجودا على السيرفر، ربما حذفه صاحبه، ولم يرسل تعليقك");
            // The server ends the wait for the row lock after 4 s and the connection lives on: it was
            // not cut.
            row(b, "record locked by another session")
                << "locked" << QStringList{kSending}
                << QStringLiteral(
                       "السجل مشغول الان بتعديل اخر على السيرفر ولم يتم طلبك، حاول مرة اخري بعد لحظات");
        }
    }
    void commentRefusals() {
        QFETCH(int, board);
        QFETCH(QString, fault);
        QFETCH(QStringList, messages);
        QFETCH(QString, status);
        test::ScriptedResponder r;
        auto w = openBoard(board, m_session);
        searchName(board, w.get(), r, QStringLiteral("Hany"));
        test::clickRow(w->grid(), rowOf(w.get(), 6));
        const QString one = QStringLiteral(" WHERE ") + keyColumn(board) + QStringLiteral(" = 6");
        if (fault == QLatin1String("withdrawn"))
            test::sql(QStringLiteral("DELETE FROM ") + table(board) + one);
        if (fault == QLatin1String("closed"))
            CloseConnection();
        if (fault == QLatin1String("locked")) {
            test::direct().setAutoCommit(false);
            test::sql(QStringLiteral("UPDATE ") + table(board) + QStringLiteral(" SET tel = tel") + one);
        }
        send(w.get(), QStringLiteral("anyone there?"));
        if (fault == QLatin1String("locked")) {
            test::direct().rollback();
            test::direct().setAutoCommit(true);
            QVERIFY(IsConnected());
            QCOMPARE(stored(board, 6), QStringLiteral("y"));
        }
        QCOMPARE(r.messages, messages);
        QCOMPARE(test::labelText(w.get(), QStringLiteral("LLLStatus")), status);
        QCOMPARE(box(w.get(), "tttAdd")->toPlainText(), QStringLiteral("anyone there?"));
        QCOMPARE(box(w.get(), "tttDetail")->toPlainText(), QStringLiteral("y"));
    }

    // A thread that cannot take one more comment: the join would be larger than the server's
    // max_allowed_packet (16 MB). A strict server refuses the statement; one that is not strict would
    // make the thread Null. Either way the thread stays whole and the status line says why.
    void threadTooLongForTheServer_data() {
        QTest::addColumn<int>("board");
        QTest::addColumn<bool>("strict");
        for (int b : {Drugs, Jobs}) {
            row(b, "strict server") << true;
            row(b, "server that is not strict") << false;
        }
    }
    void threadTooLongForTheServer() {
        QFETCH(int, board);
        QFETCH(bool, strict);
        const QString one = QStringLiteral(" WHERE ") + keyColumn(board) + QStringLiteral(" = 6");
        test::sql(QStringLiteral("UPDATE ") + table(board) +
                  QStringLiteral(" SET detail = CONCAT('y', REPEAT('x', 16777150))") + one);
        test::ScriptedResponder r;
        auto w = openBoard(board, m_session);
        searchName(board, w.get(), r, QStringLiteral("Hany"));
        test::clickRow(w->grid(), rowOf(w.get(), 6));
        QCOMPARE(current(w.get()).thread.size(), 16777151);
        if (!strict)
            Conn().exec(QStringLiteral("SET SESSION sql_mode = ''"));
        send(w.get(), QStringLiteral("anyone there?"));
        QCOMPARE(r.messages, QStringList{kSending});
        QCOMPARE(test::labelText(w.get(), QStringLiteral("LLLStatus")),
                 QStringLiteral("اصبحت التعليقات على هذا الطلب اطول مما يقبله السيرفر، ولم يرسل تعليقك"));
        QVERIFY(IsConnected());
        QCOMPARE(test::column(QStringLiteral("SELECT LENGTH(detail) FROM ") + table(board) + one),
                 QStringList{QStringLiteral("16777151")});
        QCOMPARE(box(w.get(), "tttAdd")->toPlainText(), QStringLiteral("anyone there?"));
    }

    // Another pharmacist comments after the click and before the send: both comments are kept, and the
    // panel shows the thread as stored.
    void commentsOfOthersSurvive_data() { bothBoards(); }
    void commentsOfOthersSurvive() {
        QFETCH(int, board);
        test::ScriptedResponder r;
        auto w = openBoard(board, m_session);
        searchName(board, w.get(), r, QStringLiteral("Hany"));
        test::clickRow(w->grid(), rowOf(w.get(), 6));
        test::sql(QStringLiteral("UPDATE ") + table(board) +
                      QStringLiteral(" SET detail = CONCAT(detail, ?) WHERE ") + keyColumn(board) +
                      QStringLiteral(" = 6"),
                  {QStringLiteral("\r\nfrom Omar")});
        send(w.get(), QStringLiteral("mine too"));
        const QString thread = stored(board, 6);
        QVERIFY(thread.startsWith(QStringLiteral("y\r\nfrom Omar\r\n=")));
        QVERIFY(thread.endsWith(QStringLiteral("\r\nmine too")));
        QCOMPARE(box(w.get(), "tttDetail")->toPlainText(), QString(thread).replace("\r\n", "\n"));
    }

    // Every block of a thread is public: another member can type Sara's next block (her name, address,
    // telephone, the second she sends in, her text) into a comment of his own before she sends, and Sara
    // can send two comments in one second, the second the beginning of the first. Her comment is stored
    // all the same, and she is told so only when it is.
    void commentNeverTakenForAnother_data() {
        QTest::addColumn<int>("board");
        QTest::addColumn<QString>("earlier"); // "planted": Omar's comment holds Sara's block; "longer": hers
        for (int b : {Drugs, Jobs}) {
            row(b, "her block typed by another member") << "planted";
            row(b, "a longer comment of hers in the same second") << "longer";
        }
    }
    void commentNeverTakenForAnother() {
        QFETCH(int, board);
        QFETCH(QString, earlier);
        test::ScriptedResponder r;
        auto w = openBoard(board, m_session);
        searchName(board, w.get(), r, QStringLiteral("Hany"));
        test::clickRow(w->grid(), rowOf(w.get(), 6));
        const QString crlf = QStringLiteral("\r\n");
        const QString hers =
            crlf + QString(33, QLatin1Char('=')) + crlf +
            QStringLiteral("Sara\r\n2014-03-15 10:00:00  القاهرة.المعادي   0100\r\nIs it still there?");
        if (earlier == QLatin1String("planted")) {
            test::sql(QStringLiteral("UPDATE ") + table(board) +
                          QStringLiteral(" SET detail = CONCAT(detail, ?) WHERE ") + keyColumn(board) +
                          QStringLiteral(" = 6"),
                      {crlf + QString(33, QLatin1Char('=')) + crlf +
                       QStringLiteral("Omar\r\n2014-03-15 09:59:58  الجيزة.حى الدقي   0102\r\nlook:") +
                       hers});
        } else {
            send(w.get(), QStringLiteral("Is it still there? 3 boxes"));
            QCOMPARE(test::labelText(w.get(), QStringLiteral("LLLStatus")), kStored);
        }
        const QString before = stored(board, 6);
        send(w.get(), QStringLiteral("Is it still there?"));
        QCOMPARE(test::labelText(w.get(), QStringLiteral("LLLStatus")), kStored);
        QCOMPARE(stored(board, 6), before + hers);
        QVERIFY(box(w.get(), "tttAdd")->toPlainText().isEmpty());
    }

    // Two pharmacists open the same record; both send, the second from a panel that does not show the
    // first one's comment. The thread keeps both, and the second panel shows both.
    void twoWindowsCommentingBothKept_data() { bothBoards(); }
    void twoWindowsCommentingBothKept() {
        QFETCH(int, board);
        test::ScriptedResponder r;
        auto first = openBoard(board, m_session);
        auto second = openBoard(board, m_session);
        searchName(board, first.get(), r, QStringLiteral("Hany"));
        searchName(board, second.get(), r, QStringLiteral("Hany"));
        test::clickRow(first->grid(), rowOf(first.get(), 6));
        test::clickRow(second->grid(), rowOf(second.get(), 6));
        send(first.get(), QStringLiteral("from the first"));
        send(second.get(), QStringLiteral("from the second"));
        const QString thread = stored(board, 6);
        QVERIFY(thread.startsWith(QStringLiteral("y\r\n=")));
        QVERIFY(thread.contains(QStringLiteral("\r\nfrom the first\r\n=")));
        QVERIFY(thread.endsWith(QStringLiteral("\r\nfrom the second")));
        QCOMPARE(box(second.get(), "tttDetail")->toPlainText(), QString(thread).replace("\r\n", "\n"));
    }

    void longThreadReadWhole_data() {
        QTest::addColumn<int>("board");
        QTest::addColumn<QString>("thread");
        QTest::addColumn<QString>("head");       // what the panel shows before the cut; "" for no cut
        QTest::addColumn<QString>("tailBegins"); // how the newest part after the cut begins
        const QString description = QStringLiteral("مطلوب 10 علب\r\nNeed 10 boxes, the description");
        QString comments;
        for (int i = 0; i < 2000; ++i)
            comments += QStringLiteral("\r\n") + QString(33, QLatin1Char('=')) +
                        QStringLiteral("\r\nOmar\r\n2014-03-15 10:00:00  القاهرة.شبرا   0100\r\n") +
                        QStringLiteral("تعليق رقم %1 - comment number %1").arg(i);
        const QString line(2 * 1024 * 1024, QLatin1Char('x'));
        for (int b : {Drugs, Jobs}) {
            row(b, "a little over a kilobyte, shown whole")
                << description + comments.left(1200) << QString() << QString();
            // The description on top, then the newest comments from a whole comment on.
            row(b, "many comments") << description + comments << QString(description).replace("\r\n", "\n")
                                    << QString(33, QLatin1Char('=')) + QStringLiteral("\nOmar\n");
            // A description of one endless line: its first part, then the end.
            row(b, "one line of 2 MB")
                << line + QStringLiteral("end") << line.left(5000) << QStringLiteral("xxx");
        }
    }
    void longThreadReadWhole() {
        // The whole thread is read; the panel shows the record's own description and the newest
        // comments, the cut marked between them, so that a thread of any size opens at once.
        QFETCH(int, board);
        QFETCH(QString, thread);
        QFETCH(QString, head);
        QFETCH(QString, tailBegins);
        setThreadOfPost5(board, thread);
        test::ScriptedResponder r;
        auto w = openHanysPost(board, m_session, r);
        QCOMPARE(current(w.get()).thread.size(), thread.size());
        QCOMPARE(current(w.get()).thread, thread);
        const QString shown = box(w.get(), "tttDetail")->toPlainText();
        const QString whole = QString(thread).replace("\r\n", "\n");
        if (head.isEmpty()) {
            QCOMPARE(shown, whole);
        } else {
            const QString cutNote =
                QStringLiteral("… لا تعرض هنا التعليقات الاقدم من هذا الموضع، والنص كاملا محفوظ …");
            const QString top = head + QLatin1Char('\n') + cutNote + QLatin1Char('\n');
            QVERIFY2(shown.startsWith(top), qPrintable(shown.left(200)));
            const QString tail = shown.mid(top.size());
            QVERIFY2(tail.startsWith(tailBegins), qPrintable(tail.left(80)));
            QVERIFY(whole.endsWith(tail));
            // Most of what the panel may show is the newest part; never more than its bound.
            QVERIFY(shown.size() <= 20000 + cutNote.size() + 2);
            QVERIFY(tail.size() >= 12000);
        }
        QCOMPARE(test::labelText(w.get(), kindLabel(board)), kindOf(board, kRecords[4]));
    }

    // A comment sent under a long thread is in sight at once, its first line at least, however far up
    // the thread was scrolled when it was sent; a comment taller than the box shows its beginning.
    void sentCommentIsInSight_data() {
        QTest::addColumn<int>("board");
        QTest::addColumn<int>("lines"); // of the comment sent
        for (int b : {Drugs, Jobs}) {
            row(b, "one line") << 1;
            row(b, "taller than the box") << 80;
        }
    }
    void sentCommentIsInSight() {
        QFETCH(int, board);
        QFETCH(int, lines);
        QString thread = QStringLiteral("Need 10 boxes");
        for (int i = 0; i < 60; ++i)
            thread +=
                QStringLiteral("\r\n") + QString(33, QLatin1Char('=')) +
                QStringLiteral("\r\nOmar\r\n2014-03-15 10:00:00  القاهرة.شبرا   0100\r\nتعليق %1").arg(i);
        setThreadOfPost5(board, thread);
        test::ScriptedResponder r;
        auto w = openHanysPost(board, m_session, r);
        QPlainTextEdit* detail = box(w.get(), "tttDetail");
        detail->verticalScrollBar()->setValue(0);
        QStringList typed{QStringLiteral("رد جديد new reply")};
        for (int i = 1; i < lines; ++i)
            typed << QStringLiteral("سطر %1").arg(i);
        send(w.get(), typed.join(QLatin1Char('\n')));
        QCOMPARE(test::labelText(w.get(), QStringLiteral("LLLStatus")), kStored);
        const QTextCursor found = detail->document()->find(QStringLiteral("رد جديد new reply"));
        QVERIFY(!found.isNull());
        const QRect where = detail->cursorRect(found);
        QVERIFY2(detail->viewport()->rect().contains(where),
                 qPrintable(QStringLiteral("%1,%2 in %3")
                                .arg(where.top())
                                .arg(where.bottom())
                                .arg(detail->viewport()->height())));
    }

    // The read-only thread box shows where the keyboard is when the focus comes to it.
    void threadBoxShowsTheFocus_data() { bothBoards(); }
    void threadBoxShowsTheFocus() {
        QFETCH(int, board);
        test::ScriptedResponder r;
        auto w = openHanysPost(board, m_session, r);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        const int flash = QGuiApplication::styleHints()->cursorFlashTime();
        QGuiApplication::styleHints()->setCursorFlashTime(0); // a caret that does not blink away
        QPlainTextEdit* detail = box(w.get(), "tttDetail");
        w->grid()->setFocus();
        QTRY_VERIFY(w->grid()->hasFocus());
        const QImage resting = detail->grab().toImage();
        detail->setFocus();
        QTRY_VERIFY(detail->hasFocus());
        const QImage focused = detail->grab().toImage();
        QGuiApplication::styleHints()->setCursorFlashTime(flash);
        QVERIFY(focused != resting);
    }

    void withdrawal_data() {
        QTest::addColumn<int>("board");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("auth");
        QTest::addColumn<bool>("allowed");
        for (int b : {Drugs, Jobs}) {
            row(b, "the owner") << "Hany" << 0 << true;
            row(b, "another pharmacist, level 5") << "Sara" << 5 << false;
            row(b, "another pharmacist, level 6") << "Sara" << 6 << true;
            row(b, "the owner's name in other letter case") << "hany" << 0 << false;
        }
    }
    void withdrawal() {
        QFETCH(int, board);
        QFETCH(QString, name);
        QFETCH(int, auth);
        QFETCH(bool, allowed);
        m_session = test::session(name, QStringLiteral("القاهرة.المعادي"), qint16(auth));
        test::ScriptedResponder r;
        auto w = openHanysPost(board, m_session, r);
        r.answers.push_back(true);
        withdraw(board, w.get());
        const QString one = QStringLiteral(" where ") + keyColumn(board) + QStringLiteral(" = 5");
        if (!allowed) {
            QCOMPARE(r.messages, QStringList{QStringLiteral(
                                     "You are not allowed to edit any question comes from another centers")});
            QCOMPARE(r.prompts.size(), 1); // the search's input box, and no question
            QCOMPARE(count(board, one), 1);
            QCOMPARE(w->grid()->rowCount(), 32);
            return;
        }
        QCOMPARE(r.prompts.last(), withdrawalQuestion(kindOf(board, kRecords[4]), QStringLiteral("Hany")));
        QCOMPARE(r.messages, QStringList{QStringLiteral("تم حذف الطلب بنجاح")});
        QCOMPARE(count(board, one), 0);
        QCOMPARE(count(board), kRecordCount - 1);
        QCOMPARE(w->grid()->rowCount(), 31);
        QCOMPARE(keys(w.get()), QStringList{"6"});
        QCOMPARE(w->grid()->currentRow(), 0);
        // The panel no longer shows the withdrawn record, and no record is current.
        QVERIFY(box(w.get(), "tttDetail")->toPlainText().isEmpty());
        for (const QString& label : {kindLabel(board), QStringLiteral("LLLPharmacistNameV"),
                                     QStringLiteral("LLLADress"), QStringLiteral("LLLDateNormal")})
            QVERIFY(test::labelText(w.get(), label).isEmpty());
        QCOMPARE(current(w.get()).key, 0.0);
        // The header row is current now: a second withdrawal does nothing until a row is clicked.
        withdraw(board, w.get());
        QCOMPARE(r.messages.size(), 1);
        QCOMPARE(count(board), kRecordCount - 1);
        // A comment typed now has no record to go to: it is refused for that reason and kept.
        send(w.get(), QStringLiteral("is it still there?"));
        QCOMPARE(r.lastMessage(), kNoRecord);
        QCOMPARE(box(w.get(), "tttAdd")->toPlainText(), QStringLiteral("is it still there?"));
        QCOMPARE(count(board, QStringLiteral(" where detail like '%still there%'")), 0);
    }

    // The arrow keys move the highlighted row away from the row clicked: the panel follows, and the
    // withdrawal asks about the highlighted row's record, by name, and withdraws that one only when the
    // answer is Yes.
    void withdrawalOfTheHighlightedRow_data() {
        QTest::addColumn<int>("board");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("clicked"); // the row clicked; the key highlights the other one
        for (int b : {Drugs, Jobs}) {
            row(b, "down") << int(Qt::Key_Down) << 1;
            row(b, "up") << int(Qt::Key_Up) << 2;
        }
    }
    void withdrawalOfTheHighlightedRow() {
        QFETCH(int, board);
        QFETCH(int, key);
        QFETCH(int, clicked);
        m_session = test::session(QStringLiteral("Hany"), QStringLiteral("القاهرة.المعادي"));
        test::ScriptedResponder r;
        auto w = openBoard(board, m_session);
        searchName(board, w.get(), r, QStringLiteral("Hany"));
        const QStringList listed = keys(w.get());
        QCOMPARE(listed.size(), 2);
        const int highlighted = 3 - clicked;
        const int clickedId = listed.at(clicked - 1).toInt();
        const int highlightedId = listed.at(highlighted - 1).toInt();
        test::clickRow(w->grid(), clicked);
        QCOMPARE(current(w.get()).key, double(clickedId));
        QTest::keyClick(w->grid(), Qt::Key(key));
        QCOMPARE(w->grid()->currentRow(), highlighted);
        QCOMPARE(current(w.get()).key, double(highlightedId));
        const Record& rec = kRecords[highlightedId - 1];
        QCOMPARE(test::labelText(w.get(), kindLabel(board)), kindOf(board, rec));
        QCOMPARE(box(w.get(), "tttDetail")->toPlainText(), QString::fromUtf8(rec.detail));
        r.prompts.clear();

        // No (the default answer) withdraws nothing.
        withdraw(board, w.get());
        QCOMPARE(r.prompts, QStringList{withdrawalQuestion(kindOf(board, rec), QStringLiteral("Hany"))});
        QVERIFY(r.messages.isEmpty());
        QCOMPARE(count(board), kRecordCount);
        QCOMPARE(keys(w.get()), listed);

        r.answers.push_back(true);
        withdraw(board, w.get());
        QCOMPARE(r.messages, QStringList{QStringLiteral("تم حذف الطلب بنجاح")});
        QCOMPARE(count(board, QStringLiteral(" where ") + keyColumn(board) + QStringLiteral(" = ") +
                                  QString::number(highlightedId)),
                 0);
        QCOMPARE(count(board), kRecordCount - 1);
        QCOMPARE(keys(w.get()), QStringList{QString::number(clickedId)});
    }

    void withdrawalFailureKeepsTheGrid_data() { bothBoards(); }
    void withdrawalFailureKeepsTheGrid() {
        QFETCH(int, board);
        m_session = test::session(QStringLiteral("Hany"), QStringLiteral("القاهرة.المعادي"));
        test::ScriptedResponder r;
        auto w = openHanysPost(board, m_session, r);
        CloseConnection();
        r.answers.push_back(true);
        withdraw(board, w.get());
        QCOMPARE(r.messages, QStringList{QStringLiteral("تم قطع الاتصال بالسرفر يمكنك متابعة مرة اخري")});
        QCOMPARE(keys(w.get()).size(), 2);
        QCOMPARE(count(board), kRecordCount);
    }

    // Nine entries of the address list end in a blank; stored addresses do not (sign-up trims what it
    // stores). The search by address finds them, whether the whole entry or its district is picked.
    void addressEndingInABlank_data() {
        QTest::addColumn<int>("board");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("button"); // 0 the whole entry, 1 its district
        const QStringList entries = {QStringLiteral("قنا.قفط "),          QStringLiteral("بورسعيد.بورفؤاد "),
                                     QStringLiteral("المنوفية.أشمون "),   QStringLiteral("الفيوم.الفيوم "),
                                     QStringLiteral("الغربية.قطور "),     QStringLiteral("الغربية.سمنود "),
                                     QStringLiteral("الشرقية.الزقازيق "), QStringLiteral("اسيوط.أبو تيج "),
                                     QStringLiteral("اسيوط.صدفا ")};
        for (int b : {Drugs, Jobs})
            for (const QString& e : entries)
                for (int button : {0, 1})
                    QTest::addRow("%s: %s, %s", boardName(b), qPrintable(e),
                                  button == 0 ? "whole" : "district")
                        << b << e << button;
    }
    void addressEndingInABlank() {
        QFETCH(int, board);
        QFETCH(QString, entry);
        QFETCH(int, button);
        // These are entries of the list, and the only ones that end in a blank.
        QCOMPARE(FindAddress(entry), qint16(1));
        int endingInBlank = 0;
        for (int i = 1; i <= 308; ++i)
            endingInBlank += AddressList()[size_t(i)].endsWith(QLatin1Char(' '));
        QCOMPARE(endingInBlank, 9);
        const QString stored = entry.trimmed();
        test::sql(QStringLiteral("UPDATE ") + table(board) + QStringLiteral(" SET adress = ? WHERE ") +
                      keyColumn(board) + QStringLiteral(" = 4"),
                  {stored});
        test::ScriptedResponder r;
        auto w = openBoard(board, m_session);
        r.modalActions.push_back(test::pickAddress(entry, button));
        emit test::child<ClickableLabel>(w.get(), QStringLiteral("LLLSA"))->clicked();
        QVERIFY(r.messages.isEmpty());
        QCOMPARE(keys(w.get()), QStringList{QStringLiteral("4")});
    }

    // The record on show belongs to one opening of a board: a comment typed into a board opened again
    // from the main window has no record to go to, whatever was clicked in the earlier opening.
    void reopenedBoardHasNoRecord_data() { bothBoards(); }
    void reopenedBoardHasNoRecord() {
        QFETCH(int, board);
        FormMain main;
        main.setSession(m_session);
        test::ScriptedResponder r;
        double clicked = 0;
        r.modalActions.push_back([&](QDialog* d) {
            auto* w = static_cast<RecordBoard*>(d);
            searchName(board, w, r, QStringLiteral("Hany"));
            test::clickRow(w->grid(), rowOf(w, 6));
            clicked = current(w).key;
        });
        QString panel;
        r.modalActions.push_back([&](QDialog* d) {
            auto* w = static_cast<RecordBoard*>(d);
            panel = box(w, "tttDetail")->toPlainText();
            send(w, QStringLiteral("is it still there?"));
        });
        const auto open = [&] {
            if (board == Drugs)
                main.openDrugBoard();
            else
                main.openJobBoard();
        };
        open();
        QCOMPARE(clicked, 6.0);
        open();
        const QString window =
            board == Drugs ? QStringLiteral("FormSearch") : QStringLiteral("FormWorkReader");
        QCOMPARE(r.modalNames, (QStringList{window, window}));
        QVERIFY(panel.isEmpty());
        QCOMPARE(r.messages, QStringList{kNoRecord});
        QCOMPARE(stored(board, 6), QStringLiteral("y"));
    }

    // A new result starts at the top, wherever the earlier one was scrolled to.
    void newResultStartsAtTheTop_data() { bothBoards(); }
    void newResultStartsAtTheTop() {
        QFETCH(int, board);
        // A pharmacy posts a drug once: its sixty posts are of sixty drugs.
        for (int id = 100; id < 160; ++id)
            test::sql(
                QStringLiteral("INSERT INTO ") + table(board) + QStringLiteral(" (") + keyColumn(board) +
                    QStringLiteral(", ") +
                    (board == Drugs ? QStringLiteral("pharmacyname, drugname")
                                    : QStringLiteral("name, need")) +
                    QStringLiteral(", date, adress, tel) VALUES (?, 'Bulk', CONCAT('D', ?), '20140310', "
                                   "'a.b', '0')"),
                {id, id});
        test::ScriptedResponder r;
        auto w = openBoard(board, m_session);
        ResultGrid* g = w->grid();
        searchName(board, w.get(), r, QStringLiteral("Bulk"));
        QCOMPARE(keys(w.get()).size(), 60);
        g->scrollToBottom();
        QTest::qWait(50);
        QVERIFY(g->verticalScrollBar()->value() > 0);
        searchName(board, w.get(), r, QStringLiteral("Mona"));
        QTest::qWait(50);
        QCOMPARE(keys(w.get()), QStringList{QStringLiteral("4")});
        QCOMPARE(g->verticalScrollBar()->value(), 0);
        const QRect hit = g->visualRect(g->model()->index(1, 1));
        QVERIFY(g->viewport()->rect().contains(hit.center()));
    }

    // The keyboard opens a row as a click does: the arrow keys move the panel with the highlighted row,
    // and Enter or Space loads the row again.
    void keyboardOpensTheRow_data() {
        QTest::addColumn<int>("board");
        QTest::addColumn<int>("key");
        for (int b : {Drugs, Jobs}) {
            row(b, "Enter") << int(Qt::Key_Return);
            row(b, "Enter of the keypad") << int(Qt::Key_Enter);
            row(b, "Space") << int(Qt::Key_Space);
        }
    }
    void keyboardOpensTheRow() {
        QFETCH(int, board);
        QFETCH(int, key);
        test::ScriptedResponder r;
        auto w = openBoard(board, m_session);
        DARVEL_CHECKED(showAll(w.get(), r));
        ResultGrid* g = w->grid();
        g->setFocus();
        QTest::keyClick(g, Qt::Key_Down);
        QTest::keyClick(g, Qt::Key_Down);
        const int row = g->currentRow();
        QVERIFY(row >= 1);
        QCOMPARE(current(w.get()).key, double(g->textMatrix(row, keyCol(w.get())).toInt()));
        test::sql(QStringLiteral("UPDATE ") + table(board) + QStringLiteral(" SET detail = 'read again'"));
        QTest::keyClick(g, Qt::Key(key));
        QCOMPARE(box(w.get(), "tttDetail")->toPlainText(), QStringLiteral("read again"));
        QCOMPARE(g->currentRow(), row);
        const int id = g->textMatrix(row, keyCol(w.get())).toInt();
        QCOMPARE(current(w.get()).key, double(id));
        QCOMPARE(test::labelText(w.get(), kindLabel(board)), kindOf(board, kRecords[id - 1]));
        // And the comment goes to it.
        send(w.get(), QStringLiteral("from the keyboard"));
        QVERIFY(stored(board, id).endsWith(QStringLiteral("\r\nfrom the keyboard")));
    }

    // A screen reader hears the values of the panel and the outcome of a send, not fixed captions.
    void screenReaderHearsTheValues_data() { bothBoards(); }
    void screenReaderHearsTheValues() {
        QFETCH(int, board);
        test::ScriptedResponder r;
        auto w = openBoard(board, m_session);
        searchName(board, w.get(), r, QStringLiteral("Hany"));
        test::clickRow(w->grid(), rowOf(w.get(), 6));
        const Record& rec = kRecords[5];
        const auto heard = [&](const QString& name) {
            QAccessibleInterface* a =
                QAccessible::queryAccessibleInterface(test::child<QWidget>(w.get(), name));
            return a ? a->text(QAccessible::Name) : QString();
        };
        const auto described = [&](const QString& name) {
            QAccessibleInterface* a =
                QAccessible::queryAccessibleInterface(test::child<QWidget>(w.get(), name));
            return a ? a->text(QAccessible::Description) : QString();
        };
        QCOMPARE(heard(kindLabel(board)), kindOf(board, rec));
        QCOMPARE(heard(QStringLiteral("LLLPharmacistNameV")), QString::fromUtf8(rec.name));
        QCOMPARE(heard(QStringLiteral("LLLADress")), QString::fromUtf8(rec.adress));
        QCOMPARE(heard(QStringLiteral("LLLDateNormal")), QStringLiteral("2014-03-15"));
        QCOMPARE(described(QStringLiteral("LLLADress")), QStringLiteral("العنوان"));
        QCOMPARE(described(QStringLiteral("LLLStatus")), QStringLiteral("حالة الارسال"));
        send(w.get(), QStringLiteral("anyone there?"));
        QCOMPARE(heard(QStringLiteral("LLLStatus")), kStored);
    }

  private:
    Session m_session;
};

QTEST_MAIN(TestRecordBoard)
#include "test_record_board.moc"
