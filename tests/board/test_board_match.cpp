// The board's matching against the private server: the posts of other pharmacies that meet the
// pharmacy's own (the same drug, or a product of the same ingredients and strength from the drug index),
// nearest first; the offer after a publish; and the expiry marks on every listing, with their order.
#include "board/drug_board_window.h"
#include "board/drug_post_window.h"
#include "core/clock.h"
#include "core/connection.h"
#include "core/record_insert.h"
#include "drugindex/drug_index.h"
#include "drugindex/drugfile_fixture.h"
#include "support/fixtures.h"
#include "widgets/clickable_label.h"
#include "widgets/result_grid.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace darvel;

namespace {

const QString kAugmentin1g = QStringLiteral("AUGMENTIN 1 GM 14 F.C.TABS.");
const QString kHibiotic1g = QStringLiteral("HIBIOTIC 1 GM 14 F.C.TABS.");
const QString kAugmentin625 = QStringLiteral("AUGMENTIN 625 MG 10 F.C.TABS.");
const QString kPanadol = QStringLiteral("PANADOL 500MG 20 TABS");

const QString kCairoMaadi = QStringLiteral("القاهرة.المعادي");

struct Post {
    int id;
    QString drug;
    const char* pharmacy;
    const char* date;
    QString adress;
    const char* expire;
    const char* kind;
};

// Sara (القاهرة.المعادي) needs Augmentin 1 g and has Panadol; what the others posted.
const QList<Post> kPosts = {
    {1, kAugmentin1g, "Sara", "20140301", kCairoMaadi, "201406", "I Need"},
    {2, kPanadol, "Sara", "20140302", kCairoMaadi, "201412", "I Have"},
    // Her own offer of the drug she needs is no match; it meets Kamal's need (22).
    {3, kHibiotic1g, "Sara", "20140302", kCairoMaadi, "201412", "I Have"},
    // Offers of the same medicine: the same brand in another letter case, another brand.
    {10, kAugmentin1g.toLower(), "Mona", "20140310", QStringLiteral("الاسكندرية.حي وسط"), "201412", "I Have"},
    {11, kHibiotic1g, "Hany", "20140305", QStringLiteral("القاهرة.شبرا"), "201501", "I Have"},
    {12, kAugmentin1g, "Omar", "20140301", kCairoMaadi, "201406", "I Have"},
    {13, kAugmentin1g, "Zaki", "20140311", QStringLiteral("اسوان.كوم أمبو"), "201403", "I Have"},
    // Not matched: another strength, an expired offer, a need like Sara's own.
    {20, kAugmentin625, "Omar", "20140301", kCairoMaadi, "201412", "I Have"},
    {21, kAugmentin1g, "Hany", "20140301", QStringLiteral("القاهرة.شبرا"), "201402", "I Have"},
    {22, kAugmentin1g, "Kamal", "20140303", kCairoMaadi, "201412", "I Need"},
    // A need met by Sara's offer of Panadol.
    {30, kPanadol, "Zaki", "20140304", QStringLiteral("اسوان.كوم أمبو"), "201401", "I Need"},
};

void loadPosts(const QList<Post>& posts) {
    test::truncate({QStringLiteral("rakid")});
    for (const Post& p : posts)
        test::sql(QStringLiteral(
                      "INSERT INTO rakid (postid, drugname, price, quant, pharmacyname, date, adress, tel, "
                      "expire, HaveNeed, detail) VALUES (?, ?, 10, 1, ?, ?, ?, '0100', ?, ?, 'x')"),
                  {p.id, p.drug, QString::fromUtf8(p.pharmacy), QString::fromLatin1(p.date), p.adress,
                   QString::fromLatin1(p.expire), QString::fromLatin1(p.kind)});
}

// The statements the server has run that read rows, over every connection.
int selectCount() {
    auto rs = test::direct().execute(QStringLiteral("SHOW GLOBAL STATUS LIKE 'Com_select'"));
    return rs && !rs->eof() ? rs->field(1).toInt() : -1;
}

QStringList column(const ResultGrid* g, int col) {
    return test::gridColumn(g, col);
}

} // namespace

class TestBoardMatch : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        DARVEL_REQUIRE_DATABASE();
        QVERIFY(m_dir.isValid());
        const QString path = m_dir.filePath(QStringLiteral("KVB.Dll"));
        auto drug = [](int n, const QString& trade, const char* generic, double price,
                       const QString& arabic) {
            return test::FixtureDrug{n,
                                     trade,
                                     QString::fromLatin1(generic),
                                     QStringLiteral("ACME"),
                                     test::storedFor(price, n),
                                     10,
                                     QString(),
                                     arabic};
        };
        QVERIFY(test::writeFile(
            path, test::fixtureFile(
                      {drug(1, kAugmentin1g, "AMOXICILLIN+CLAVULANIC ACID", 96, QStringLiteral("أوجمينتين")),
                       drug(2, kHibiotic1g, "AMOXICILLIN+CLAVULANIC ACID", 80, QStringLiteral("هايبيوتك")),
                       drug(3, kAugmentin625, "AMOXICILLIN+CLAVULANIC ACID", 71, QStringLiteral("أوجمينتين")),
                       drug(4, kPanadol, "PARACETAMOL", 20, QStringLiteral("بانادول"))},
                      8)));
        QString error;
        QVERIFY2(LoadDrugFileFrom(path, &error), qPrintable(error));
    }
    void cleanupTestCase() { ResetDrugTable(); }
    void init() {
        test::connectShared();
        loadPosts(kPosts);
        m_session = test::session(QStringLiteral("Sara"), kCairoMaadi, 0, QStringLiteral("0100"), 55);
        setFixedNow(QDateTime(QDate(2014, 3, 15), QTime(10, 0)));
    }
    void cleanup() {
        setFixedNow(QDateTime());
        SetRecordIdSource(nullptr);
    }

    void matchesOfOwnPostsNearestFirst() {
        test::ScriptedResponder r;
        FormSearch w(m_session);
        const int selects = selectCount();
        w.searchMatches();
        QVERIFY2(r.messages.isEmpty(), qPrintable(r.messages.join('|')));
        // Sara's three posts are read, then matched by one statement.
        QCOMPARE(selectCount() - selects, 2);
        // The same district, the same governorate, then the rest, the newest first within each; the offer
        // of another brand of the same ingredients and strength is among them, and one expiring this month.
        // Another strength, an expired offer, a need met by a need and Sara's own posts are left out.
        QCOMPARE(column(w.grid(), 9), (QStringList{"22", "12", "11", "13", "10", "30"}));
        QCOMPARE(column(w.grid(), 5), (QStringList{"Kamal", "Omar", "Hany", "Zaki", "Mona", "Zaki"}));
        // The result is a listing like any other: a row click shows the post.
        test::clickRow(w.grid(), 3);
        QCOMPARE(w.CurrentPost().postid, 11.0);
        QCOMPARE(w.CurrentPost().drugname, kHibiotic1g);
    }

    void aNameOutsideTheIndexMatchesItselfOnly() {
        loadPosts(
            {{1, QStringLiteral("Home made syrup"), "Sara", "20140301", kCairoMaadi, "201406", "I Have"},
             {2, QStringLiteral("HOME MADE SYRUP"), "Omar", "20140301", kCairoMaadi, "201406", "I Need"},
             {3, QStringLiteral("Home made syrup 2"), "Omar", "20140301", kCairoMaadi, "201406", "I Need"},
             {4, QStringLiteral("Home made syrup"), "Hany", "20140301", kCairoMaadi, "201406", "I Have"}});
        test::ScriptedResponder r;
        FormSearch w(m_session);
        w.searchMatches();
        QVERIFY2(r.messages.isEmpty(), qPrintable(r.messages.join('|')));
        QCOMPARE(column(w.grid(), 9), QStringList{"2"});
    }

    // Posts typed in Arabic meet through the drug index: another pharmacy's Arabic post meets a product
    // when it writes the product's Arabic name (in any of its spellings' vowels) and its strength, in any
    // digit set; an own post typed in Arabic meets the posts of the products it names.
    void postsTypedInArabicMatch() {
        loadPosts({
            {1, kAugmentin1g, "Sara", "20140301", kCairoMaadi, "201406", "I Need"},
            {2, QStringLiteral("بانادول 500 مجم"), "Sara", "20140302", kCairoMaadi, "201412", "I Have"},
            {40, QStringLiteral("اوجمنتين 1 جم 14 قرص"), "Omar", "20140301", kCairoMaadi, "201412", "I Have"},
            {41, QStringLiteral("هايبيوتيك ١ جم"), "Hany", "20140305", QStringLiteral("القاهرة.شبرا"),
             "201501", "I Have"},
            // Not met: another strength, a strength not written, an expired offer, a need like Sara's.
            {42, QStringLiteral("اوجمنتين 625 مجم 14 قرص"), "Mona", "20140310", kCairoMaadi, "201412",
             "I Have"},
            {43, QStringLiteral("أوجمنتين"), "Mona", "20140310", kCairoMaadi, "201412", "I Have"},
            {44, QStringLiteral("اوجمنتين 1 جم"), "Zaki", "20140311", kCairoMaadi, "201402", "I Have"},
            {45, QStringLiteral("اوجمنتين 1 جم"), "Kamal", "20140303", kCairoMaadi, "201412", "I Need"},
            // Needs of Panadol, in English and in Arabic, met by Sara's offer typed in Arabic.
            {30, kPanadol, "Zaki", "20140304", QStringLiteral("اسوان.كوم أمبو"), "201401", "I Need"},
            {31, QStringLiteral("بنادول 500"), "Kamal", "20140303", kCairoMaadi, "201412", "I Need"},
            {32, QStringLiteral("بانادول 1000"), "Kamal", "20140303", kCairoMaadi, "201412", "I Need"},
        });
        test::ScriptedResponder r;
        FormSearch w(m_session);
        const int selects = selectCount();
        w.searchMatches();
        QVERIFY2(r.messages.isEmpty(), qPrintable(r.messages.join('|')));
        QCOMPARE(selectCount() - selects, 2);
        QStringList ids = column(w.grid(), 9);
        ids.sort();
        QCOMPARE(ids, (QStringList{"30", "31", "40", "41"}));
    }

    void noMatchIsSaid() {
        loadPosts({{1, kPanadol, "Sara", "20140301", kCairoMaadi, "201406", "I Need"},
                   {2, kPanadol, "Omar", "20140301", kCairoMaadi, "201406", "I Need"}});
        test::ScriptedResponder r;
        FormSearch w(m_session);
        w.searchMatches();
        QCOMPARE(r.messages, QStringList{"لا توجد الان عند الصيدليات الاخرى طلبات تطابق طلباتك"});
        QVERIFY(column(w.grid(), 9).isEmpty());
    }

    void noOwnPostsIsSaid() {
        test::ScriptedResponder r;
        FormSearch w(test::session(QStringLiteral("Nobody"), kCairoMaadi));
        w.searchMatches();
        QCOMPARE(r.messages, QStringList{"ليس لديك طلبات منشورة على المعرض للبحث عما يطابقها"});
        QCOMPARE(w.grid()->rowCount(), 30);
    }

    void offerAfterPublishing_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("drug");
        QTest::addColumn<QString>("prompt"); // "" when none is asked
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("shown");
        const QString need =
            QStringLiteral("عدد الصيدليات التي لديها هذا الدواء او مثيله بنفس المادة والتركيز: "
                           "4\r\nهل تريد عرضها الان؟");
        QTest::newRow("a need met by four pharmacies, shown")
            << "I Need" << kHibiotic1g << need << true << true;
        QTest::newRow("a need met by four pharmacies, not shown")
            << "I Need" << kHibiotic1g << need << false << false;
        QTest::newRow("an offer wanted by one pharmacy")
            << "I Have" << kAugmentin1g
            << QStringLiteral("عدد الصيدليات التي تحتاج هذا الدواء او مثيله بنفس المادة والتركيز: 1\r\n"
                              "هل تريد عرضها الان؟")
            << true << true;
        QTest::newRow("nothing meets it: nothing asked") << "I Need" << kAugmentin625 << "" << true << false;
    }
    void offerAfterPublishing() {
        QFETCH(QString, kind);
        QFETCH(QString, drug);
        QFETCH(QString, prompt);
        QFETCH(bool, answer);
        QFETCH(bool, shown);
        // Sara's earlier posts are gone, and so is the offer of the other strength.
        test::sql(QStringLiteral("DELETE FROM rakid WHERE postid IN (1, 3, 20)"));
        test::ScriptedResponder r;
        r.answers.push_back(answer);
        FormAddQuesFromEnUser w(m_session);
        if (kind == QLatin1String("I Need"))
            test::child<ClickableLabel>(&w, QStringLiteral("LLLHaveNeed"))->clicked();
        QCOMPARE(test::child<ClickableLabel>(&w, QStringLiteral("LLLHaveNeed"))->text(), kind);
        test::child<QLineEdit>(&w, QStringLiteral("tttDrugName"))->setText(drug);
        test::child<QLineEdit>(&w, QStringLiteral("tttPrice"))->setText(QStringLiteral("10"));
        test::child<QLineEdit>(&w, QStringLiteral("tttQuant"))->setText(QStringLiteral("1"));
        test::child<QLineEdit>(&w, QStringLiteral("tttExpire"))->setText(QStringLiteral("201412"));
        w.publish();
        QCOMPARE(r.messages, QStringList{"تم نشر طلبك بنجاح يمكنك متابعته من شاشة البحث"});
        QCOMPARE(r.prompts, prompt.isEmpty() ? QStringList{} : QStringList{prompt});
        QCOMPARE(w.MatchesToShow().has_value(), shown);
        if (!shown)
            return;
        // The main window opens the board on the matches of that post alone.
        FormSearch board(m_session);
        board.showMatchesFor({*w.MatchesToShow()});
        QCOMPARE(column(board.grid(), 9), kind == QLatin1String("I Need")
                                              ? (QStringList{"12", "11", "13", "10"})
                                              : (QStringList{"22"}));
    }

    void postingExpiredStockAsksFirst_data() {
        QTest::addColumn<QString>("expire");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("stored");
        QTest::newRow("expired, posted anyway") << "201402" << true << true << true;
        QTest::newRow("expired, not posted") << "201402" << false << true << false;
        QTest::newRow("this month is not expired") << "201403" << false << false << true;
    }
    void postingExpiredStockAsksFirst() {
        QFETCH(QString, expire);
        QFETCH(bool, answer);
        QFETCH(bool, asked);
        QFETCH(bool, stored);
        test::truncate({QStringLiteral("rakid")});
        test::ScriptedResponder r;
        r.answers.push_back(answer);
        FormAddQuesFromEnUser w(m_session);
        test::child<QLineEdit>(&w, QStringLiteral("tttDrugName"))->setText(kPanadol);
        test::child<QLineEdit>(&w, QStringLiteral("tttPrice"))->setText(QStringLiteral("10"));
        test::child<QLineEdit>(&w, QStringLiteral("tttQuant"))->setText(QStringLiteral("1"));
        test::child<QLineEdit>(&w, QStringLiteral("tttExpire"))->setText(expire);
        w.publish();
        const QString question = QStringLiteral("انتهت صلاحية هذا الدواء (201402)، هل تريد نشره رغم ذلك؟");
        QCOMPARE(r.prompts, asked ? QStringList{question} : QStringList{});
        QCOMPARE(test::column(QStringLiteral("SELECT expire FROM rakid")),
                 stored ? QStringList{expire} : QStringList{});
        // A need names no stock: its month is never asked about.
        if (!asked)
            return;
        test::truncate({QStringLiteral("rakid")});
        r.clear();
        FormAddQuesFromEnUser need(m_session);
        need.findChild<ClickableLabel*>(QStringLiteral("LLLHaveNeed"))->clicked();
        test::child<QLineEdit>(&need, QStringLiteral("tttDrugName"))->setText(kPanadol);
        test::child<QLineEdit>(&need, QStringLiteral("tttPrice"))->setText(QStringLiteral("10"));
        test::child<QLineEdit>(&need, QStringLiteral("tttQuant"))->setText(QStringLiteral("1"));
        test::child<QLineEdit>(&need, QStringLiteral("tttExpire"))->setText(expire);
        need.publish();
        QCOMPARE(r.prompts, QStringList{});
        QCOMPARE(test::column(QStringLiteral("SELECT HaveNeed FROM rakid")), QStringList{"I Need"});
    }

    void expiryMarksAndOrder() {
        // Today is 2014-03-15: 201402 has passed, 201403 .. 201406 are near, 201407 is not.
        loadPosts({{1, QStringLiteral("A"), "Omar", "20140301", kCairoMaadi, "201402", "I Have"},
                   {2, QStringLiteral("B"), "Omar", "20140302", kCairoMaadi, "201403", "I Have"},
                   {3, QStringLiteral("C"), "Omar", "20140303", kCairoMaadi, "201406", "I Have"},
                   {4, QStringLiteral("D"), "Omar", "20140304", kCairoMaadi, "201407", "I Have"},
                   {5, QStringLiteral("E"), "Omar", "20140305", kCairoMaadi, "201312", "I Need"},
                   {6, QStringLiteral("F"), "Omar", "20140306", kCairoMaadi, "201312", "I Have"}});
        test::ScriptedResponder r;
        r.inputs.push_back(QStringLiteral("Omar"));
        FormSearch w(m_session);
        w.searchPharmacist();
        QVERIFY2(r.messages.isEmpty(), qPrintable(r.messages.join('|')));
        ResultGrid* g = w.grid();
        // The expired offers go below the others, each part in the order the listing gives it (newest on
        // top); a need's month names no stock.
        QCOMPARE(column(g, 9), (QStringList{"5", "4", "3", "2", "6", "1"}));
        const QStringList shown = {"201312",       "201407",      "201406 ينتهي قريبا", "201403 ينتهي قريبا",
                                   "201312 منتهي", "201402 منتهي"};
        const QStringList words = {"", "", "ينتهي قريبا", "ينتهي قريبا", "منتهي", "منتهي"};
        for (int row = 1; row <= 6; ++row) {
            const QModelIndex expiry = g->model()->index(row, 4);
            const QModelIndex name = g->model()->index(row, 1);
            QCOMPARE(expiry.data(Qt::DisplayRole).toString(), shown[row - 1]);
            QCOMPARE(expiry.data(Qt::AccessibleTextRole).toString(), shown[row - 1]);
            QCOMPARE(name.data(Qt::AccessibleDescriptionRole).toString(), words[row - 1]);
            // The cell keeps its stored text, and the marked rows a colour of their own.
            QCOMPARE(g->textMatrix(row, 4), shown[row - 1].left(6));
            QCOMPARE(expiry.data(Qt::BackgroundRole).isValid(), !words[row - 1].isEmpty());
        }
        QVERIFY(g->model()->index(5, 4).data(Qt::BackgroundRole) !=
                g->model()->index(3, 4).data(Qt::BackgroundRole));
        // A sort the user asks for orders every row by its column.
        w.findChild<QAction*>(QStringLiteral("mnu4564"))->trigger();
        QCOMPARE(column(g, 9), (QStringList{"5", "6", "1", "2", "3", "4"}));
        QCOMPARE(g->model()->index(2, 4).data().toString(), QStringLiteral("201312 منتهي"));
    }

  private:
    QTemporaryDir m_dir;
    Session m_session;
};

QTEST_MAIN(TestBoardMatch)
#include "test_board_match.moc"
