// What is new since the last visit, against the private server: the comments others added to the
// pharmacy's own posts and job notices (read from the stamps of the comment blocks), the new notices of
// the saved job search, and how the main window tells them and opens the boards on them.
#include "board/drug_board_window.h"
#include "core/account_settings.h"
#include "core/clock.h"
#include "core/comment_thread.h"
#include "core/connection.h"
#include "jobs/job_board_window.h"
#include "jobs/saved_job_search.h"
#include "jobs/saved_search_window.h"
#include "shell/main_window.h"
#include "shell/whats_new.h"
#include "support/fixtures.h"
#include "widgets/clickable_label.h"
#include "widgets/result_grid.h"

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTest>

using namespace darvel;

namespace {

// The signed-in pharmacy in every test. Posts and notices under this name are the ones whose
// comments are counted, and comments signed with this name are its own, so they are never counted.
const QString kSara = QStringLiteral("Sara");
// These are two distinct values of the work table's need column. The saved search in
// savedJobSearchFindsNewNotices picks kKind, so notice 102 of kOtherKind is there to be filtered
// out.
const QString kKind = QStringLiteral("مطلوب صيدلي للعمل");
const QString kOtherKind = QStringLiteral("جاهز للعمل");

// All stamps fall in March 2014 with zero seconds, so at(14, 23, 30) is the 14th at 23:30.
QDateTime at(int day, int hour, int minute) {
    return QDateTime(QDate(2014, 3, day), QTime(hour, minute));
}

// Address, telephone and text are fixed, so a count can turn only on the author and the stamp.
QString comment(const QString& name, const QDateTime& when) {
    return CommentBlock(name, QStringLiteral("القاهرة.المعادي"), QStringLiteral("0100"), when,
                        QStringLiteral("still there?"));
}

// Every post is dated the 10th. The comment blocks sit after the post text in detail, and that is
// where the counts read their stamps from.
void addPost(int id, const QString& pharmacy, const QString& detail) {
    test::sql(
        QStringLiteral("INSERT INTO rakid (postid, drugname, pharmacyname, date, adress, expire, HaveNeed, "
                       "detail) VALUES (?, ?, ?, '20140310', 'القاهرة.المعادي', '201412', 'I Have', ?)"),
        {id, QStringLiteral("Drug %1").arg(id), pharmacy, detail});
}

// date is a yyyyMMdd string and adress is governorate and area joined by a dot. A
// governorate-level saved search takes every area after the dot, as notices 104 and 105 show.
void addNotice(int id, const QString& name, const char* date, const QString& adress, const QString& kind,
               const QString& detail = QStringLiteral("x")) {
    test::sql(QStringLiteral(
                  "INSERT INTO work (orderid, name, date, adress, need, detail) VALUES (?, ?, ?, ?, ?, ?)"),
              {id, name, QString::fromLatin1(date), adress, kind, detail});
}

// Sorted so that comparisons do not depend on the order the query returns. The ids are whole
// numbers, so qint64 loses nothing.
QStringList ids(const std::vector<double>& v) {
    QStringList l;
    for (const double d : v)
        l << QString::number(qint64(d));
    l.sort();
    return l;
}

} // namespace

class TestWhatsNew : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { DARVEL_REQUIRE_DATABASE(); }

    // The saved search offers the governorates from the beginning of the alphabet, "other" last.
    void governoratesFromAlifToYa() {
        // Nothing is saved yet, so the form opens with no search to show.
        FormSavedJobSearch w(std::nullopt);
        auto* box = test::child<QComboBox>(&w, QStringLiteral("ComboGovernorate"));
        QStringList offered;
        for (int i = 0; i < box->count(); ++i)
            offered << box->itemText(i);
        // There are 29 entries: the first entry, 27 governorates in order, and the last entry.
        QCOMPARE(offered.size(), 29);
        QCOMPARE(offered.mid(0, 4), (QStringList{"كل المحافظات", "اسوان", "اسيوط", "الاسكندرية"}));
        // These two names share their first three letters, so their being adjacent shows the sort
        // reaches the fourth letter.
        QCOMPARE(offered.indexOf("القاهرة") + 1, offered.indexOf("القليوبية"));
        QCOMPARE(offered.mid(25), (QStringList{"قنا", "كفرالشيخ", "مطروح", "اخري"}));
    }
    // Both tables are emptied and the settings file is deleted, so no last visit, seen notice or
    // saved search carries over. The session's account 55 is the key that AccountSettings is
    // opened with below.
    void init() {
        test::connectShared();
        test::truncate({QStringLiteral("rakid"), QStringLiteral("work")});
        QFile::remove(accountSettingsFilePath());
        m_session = test::session(kSara, QStringLiteral("القاهرة.المعادي"), 0, QStringLiteral("0100"), 55);
    }
    void cleanup() {
        // Fixed time is cleared here so the next test does not inherit it.
        setFixedNow(QDateTime());
        QFile::remove(accountSettingsFilePath());
    }

    void commentsByOthersSince_data() {
        QTest::addColumn<QString>("thread");
        QTest::addColumn<int>("count");
        // The short row of equals signs is not the comment separator, so this description alone
        // holds no comment block.
        const QString description = QStringLiteral("Need 10 boxes\r\n=====\r\nnot a comment");
        QTest::newRow("none") << description << 0;
        // The visit is at 23:30 on the 14th. The 23:10 comment is before it. The 23:45 comment and
        // the 00:20 comment of the next day are after it, so the count is 2. The date part of the
        // stamp counts, not just the time.
        QTest::newRow("before the visit, and across midnight after it")
            << description + comment("Omar", at(14, 23, 10)) + comment("Omar", at(14, 23, 45)) +
                   comment("Hany", at(15, 0, 20))
            << 2;
        // Names are compared after trimming, so " Sara " is her own comment just like kSara at
        // 23:50. That leaves only Omar at 00:05.
        QTest::newRow("the pharmacy's own comments are not counted")
            << description + comment(kSara, at(14, 23, 50)) + comment("Omar", at(15, 0, 5)) +
                   comment(QStringLiteral(" Sara "), at(15, 0, 30))
            << 1;
        // A stamp equal to the visit is seen. Only comments strictly later than the visit are
        // counted.
        QTest::newRow("at the very second of the visit: seen") << comment("Omar", at(14, 23, 30)) << 0;
        // The header under this separator has no date that can be read. The block is skipped
        // without spoiling the thread, and Hany's comment on the 16th still counts.
        QTest::newRow("a block without a readable date is left out")
            << QStringLiteral("\r\n") + kCommentSeparator +
                   QStringLiteral("\r\nOmar\r\nyesterday  x   y\r\nhi") + comment("Hany", at(16, 9, 0))
            << 1;
    }
    void commentsByOthersSince() {
        QFETCH(QString, thread);
        QFETCH(int, count);
        QCOMPARE(CommentsByOthersSince(thread, at(14, 23, 30), kSara), count);
    }

    // No last visit is stored yet. Although post 1 has a comment by another, no line shows and no
    // message is raised.
    void firstVisitCountsNothingAndIsRemembered() {
        addPost(1, kSara, QStringLiteral("d") + comment("Omar", at(10, 9, 0)));
        FormMain main;
        main.setSession(m_session);
        setFixedNow(at(15, 8, 0));
        test::ScriptedResponder r;
        main.checkWhatIsNew();
        QVERIFY(r.messages.isEmpty());
        for (const char* name : {"LLLNewComments", "LLLNewNoticeComments", "LLLNewNotices", "LLLNothingNew"})
            QVERIFY2(main.findChild<QWidget*>(QLatin1String(name))->isHidden(), name);
        // The current fixed time becomes the last visit, so the next check counts from 08:00 on
        // the 15th.
        QCOMPARE(AccountSettings(QStringLiteral("55")).lastVisit(), std::optional<QDateTime>(at(15, 8, 0)));
    }

    void newCommentsAreToldAndOpenTheBoards() {
        // Sara's post 1 has two comments by others since her visit (one after midnight) and one of her
        // own; her post 2 only her own; Omar's post 3 is not hers; her notice 50 has one new comment.
        addPost(1, kSara,
                QStringLiteral("Need 10 boxes") + comment("Omar", at(14, 23, 10)) +
                    comment("Omar", at(14, 23, 45)) + comment("Hany", at(15, 0, 20)) +
                    comment(kSara, at(15, 0, 30)));
        // Only her own comment is here, so this post adds nothing.
        addPost(2, kSara, QStringLiteral("d") + comment(kSara, at(15, 1, 0)));
        // This post is not hers, so Hany's comment after the visit is ignored.
        addPost(3, QStringLiteral("Omar"), QStringLiteral("d") + comment("Hany", at(15, 1, 0)));
        addNotice(50, kSara, "20140301", QStringLiteral("القاهرة.المعادي"), kKind,
                  QStringLiteral("d") + comment("Omar", at(15, 7, 0)));
        // This is Omar's notice, so it is not counted for Sara.
        addNotice(51, QStringLiteral("Omar"), "20140301", QStringLiteral("القاهرة.المعادي"), kKind,
                  QStringLiteral("d") + comment("Hany", at(15, 7, 0)));
        {
            // The braces end this settings object before the main window opens its own for account
            // 55.
            AccountSettings settings(QStringLiteral("55"));
            settings.setLastVisit(at(14, 23, 30));
            QVERIFY(settings.save());
        }
        FormMain main;
        main.setSession(m_session);
        setFixedNow(at(15, 8, 0));
        test::ScriptedResponder r;
        main.checkWhatIsNew();
        QVERIFY(r.messages.isEmpty());
        auto* posts = test::child<ClickableLabel>(&main, QStringLiteral("LLLNewComments"));
        auto* notices = test::child<ClickableLabel>(&main, QStringLiteral("LLLNewNoticeComments"));
        QVERIFY(!posts->isHidden() && !notices->isHidden());
        // 2 is Omar at 23:45 plus Hany at 00:20 on post 1. Sara's 00:30 comment, post 2 and post 3
        // add nothing.
        QCOMPARE(posts->text(), QStringLiteral("تعليقات جديدة على طلبات ادويتك منذ زيارتك الاخيرة: 2"));
        QCOMPARE(posts->accessibleName(), posts->text());
        QCOMPARE(notices->text(),
                 QStringLiteral("تعليقات جديدة على طلبات العمل الخاصة بك منذ زيارتك الاخيرة: 1"));
        QVERIFY(main.findChild<QWidget*>(QStringLiteral("LLLNewNotices"))->isHidden());
        QVERIFY(main.findChild<QWidget*>(QStringLiteral("LLLNothingNew"))->isHidden());

        // A click (or Enter on the focused line) opens the board on those posts only.
        QStringList shown;
        // Column 9 of the drug board's grid holds the post id. It is read while the modal board is
        // open.
        r.modalActions.push_back(
            [&](QDialog* d) { shown = test::gridColumn(static_cast<FormSearch*>(d)->grid(), 9); });
        main.show();
        posts->setFocus();
        // Return on the focused label acts as a click.
        QTest::keyClick(posts, Qt::Key_Return);
        QCOMPARE(r.modalNames, QStringList{"FormSearch"});
        QCOMPARE(shown, QStringList{"1"});
        r.modalActions.push_back(
            [&](QDialog* d) { shown = test::gridColumn(static_cast<FormWorkReader*>(d)->grid(), 5); });
        notices->clicked();
        QCOMPARE(r.modalNames, (QStringList{"FormSearch", "FormWorkReader"}));
        QCOMPARE(shown, QStringList{"50"});

        // The next sign-in counts from this one.
        setFixedNow(at(15, 9, 0));
        // The 08:00 check is now the last visit, and every comment is older than it. Both count
        // lines hide and the nothing-new line shows.
        main.checkWhatIsNew();
        QVERIFY(posts->isHidden() && notices->isHidden());
        auto* nothing = test::child<QLabel>(&main, QStringLiteral("LLLNothingNew"));
        QVERIFY(!nothing->isHidden());
        QCOMPARE(nothing->text(), QStringLiteral("لا جديد على طلباتك منذ زيارتك الاخيرة"));
        // Signing out hides it all.
        main.signInOrOut();
        QVERIFY(nothing->isHidden());
    }

    void savedJobSearchFindsNewNotices() {
        const QString cairo = QStringLiteral("القاهرة.المعادي");
        // Notice 100 matches. Notice 101 is in another governorate, 102 is another kind, and 103
        // is Sara's own.
        addNotice(100, QStringLiteral("Omar"), "20140314", cairo, kKind);
        addNotice(101, QStringLiteral("Omar"), "20140314", QStringLiteral("الجيزة.امبابة"), kKind);
        addNotice(102, QStringLiteral("Hany"), "20140314", cairo, kOtherKind);
        addNotice(103, kSara, "20140314", cairo, kKind);

        // Saved from the job board on the 14th: the board shows what it finds, and what it showed is seen.
        setFixedNow(at(14, 10, 0));
        test::ScriptedResponder r;
        r.modalActions.push_back([&](QDialog* d) {
            auto* kind = test::child<QComboBox>(d, QStringLiteral("ComboWorkType"));
            auto* governorate = test::child<QComboBox>(d, QStringLiteral("ComboGovernorate"));
            // Index 0 is the entry for no kind chosen, since nothing is saved yet.
            QCOMPARE(kind->currentIndex(), 0);
            kind->setCurrentIndex(kind->findText(kKind));
            governorate->setCurrentIndex(governorate->findText(QStringLiteral("القاهرة")));
            test::child<QPushButton>(d, QStringLiteral("CmdSave"))->click();
        });
        {
            FormWorkReader board(m_session);
            board.searchSaved();
            QVERIFY2(r.messages.isEmpty(), qPrintable(r.messages.join('|')));
            QCOMPARE(r.modalNames, QStringList{"FormSavedJobSearch"});
            // Saving runs the search at once, and only 100 passes.
            QCOMPARE(test::gridColumn(board.grid(), 5), QStringList{"100"});
        }
        {
            AccountSettings settings(QStringLiteral("55"));
            // Only the kind and the governorate are stored, not the area.
            QCOMPARE(ReadSavedJobSearch(settings),
                     std::optional<SavedJobSearch>({kKind, QStringLiteral("القاهرة")}));
            // The visit is recorded at the time of the save, so the 100 the board showed counts as
            // seen.
            settings.setLastVisit(at(14, 10, 0));
            QVERIFY(settings.save());
        }
        // Later on the 14th and on the 15th: the notices of the search that the visit did not see.
        addNotice(104, QStringLiteral("Omar"), "20140314", cairo, kKind);
        // Notices have only a date. 104 shares the visit's day but was never shown, so it is new.
        // 105 is another area of the same governorate. 106 is Sara's own and 107 is in another
        // governorate, so the count is 2.
        addNotice(105, QStringLiteral("Hany"), "20140315", QStringLiteral("القاهرة.شبرا"), kKind);
        addNotice(106, kSara, "20140315", cairo, kKind);
        addNotice(107, QStringLiteral("Hany"), "20140315", QStringLiteral("الجيزة.امبابة"), kKind);
        FormMain main;
        main.setSession(m_session);
        setFixedNow(at(15, 8, 0));
        main.checkWhatIsNew();
        auto* line = test::child<ClickableLabel>(&main, QStringLiteral("LLLNewNotices"));
        QVERIFY(!line->isHidden());
        QCOMPARE(line->text(), QStringLiteral("طلبات عمل جديدة تطابق بحثك المحفوظ: 2"));
        QStringList shown;
        r.clear();
        r.modalActions.push_back(
            [&](QDialog* d) { shown = test::gridColumn(static_cast<FormWorkReader*>(d)->grid(), 5); });
        line->clicked();
        QCOMPARE(r.modalNames, QStringList{"FormWorkReader"});
        // The order of the grid's rows is not fixed, so the ids are sorted first.
        shown.sort();
        QCOMPARE(shown, (QStringList{"104", "105"}));

        // Later the same day, one more: only it is new.
        addNotice(108, QStringLiteral("Omar"), "20140315", cairo, kKind);
        // The 08:00 check is the last visit and its notices of the 15th count as seen, which
        // leaves only 108.
        setFixedNow(at(15, 12, 0));
        main.checkWhatIsNew();
        QCOMPARE(line->text(), QStringLiteral("طلبات عمل جديدة تطابق بحثك المحفوظ: 1"));

        // Forgotten from the board: nothing is counted any more.
        r.clear();
        // Forget removes the saved search.
        r.modalActions.push_back(
            [](QDialog* d) { test::child<QPushButton>(d, QStringLiteral("CmdForget"))->click(); });
        {
            FormWorkReader board(m_session);
            board.searchSaved();
        }
        QVERIFY(!ReadSavedJobSearch(AccountSettings(QStringLiteral("55"))));
        addNotice(109, QStringLiteral("Omar"), "20140316", cairo, kKind);
        setFixedNow(at(16, 8, 0));
        main.checkWhatIsNew();
        // Notice 109 would match, but with no saved search the line hides.
        QVERIFY(line->isHidden());
    }

    void newSavedSearchNoticesAcrossVisits() {
        const QString cairo = QStringLiteral("القاهرة.المعادي");
        addNotice(100, QStringLiteral("Omar"), "20140314", cairo, kKind);
        AccountSettings settings(QStringLiteral("55"));
        // An empty kind takes every kind, which is why 101 of kOtherKind counts below.
        StoreSavedJobSearch(settings, SavedJobSearch{QString(), QStringLiteral("القاهرة")});
        // Before the first visit nothing is new; what the visit sees that day is remembered.
        QCOMPARE(
            ids(TakeNewSavedSearchNotices(test::direct(), settings, kSara, std::nullopt, QDate(2014, 3, 14))),
            QStringList{});
        addNotice(101, QStringLiteral("Omar"), "20140314", cairo, kOtherKind);
        addNotice(102, QStringLiteral("Hany"), "20140316", cairo, kKind);
        // The visit is on the 14th and today is the 16th. 101 was never seen and 102 is later, so
        // both are new.
        QCOMPARE(ids(TakeNewSavedSearchNotices(test::direct(), settings, kSara, at(14, 10, 0),
                                               QDate(2014, 3, 16))),
                 (QStringList{"101", "102"}));
        // A visit dated after today (a clock set back) counts from today.
        addNotice(103, QStringLiteral("Hany"), "20140316", cairo, kKind);
        // A visit after today counts from the 16th. 102 was taken there already, so only 103 is
        // new.
        QCOMPARE(ids(TakeNewSavedSearchNotices(test::direct(), settings, kSara, at(20, 10, 0),
                                               QDate(2014, 3, 16))),
                 QStringList{"103"});
    }

  private:
    // Set up in init for account 55 and passed to every window.
    Session m_session;
};

QTEST_MAIN(TestWhatsNew)
#include "test_whats_new.moc"
