// The news window and the news editor against the private server: stepping through the cached items,
// saving, choosing and deleting by title, and the headline store read again after a change.
#include "core/clock.h"
#include "core/connection.h"
#include "core/text.h"
#include "news/news_editor_window.h"
#include "news/news_store.h"
#include "news/news_window.h"
#include "support/fixtures.h"
#include "widgets/clickable_label.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace darvel;

namespace {

// Checks the news reader FormLiveNews and the news editor Form_Add_News against the livenews
// table, with both windows working from a NewsHeadlines cache that LoadNewsHeadlines fills from
// the table. The reader steps through cached items with two clickable labels. The editor lists
// cached titles in a combo box, saves new items, looks up a chosen title's detail on the server
// and deletes every row of a title. Tests seed the table with loadNews or insertNews, sometimes
// change it after the cache was read, and then compare the widgets, the recorded messages, the
// table and the editor's headlines().
const QString kAdded = QStringLiteral("This question is added successfully");

// `count` items "title n" / "detail n" dated 2014-01-n, read into the headline store.
void loadNews(int count, NewsHeadlines& headlines) {
    // Truncating first makes item n the n-th row, so the item numbers used in the tests line up
    // with the cache positions.
    test::truncate({QStringLiteral("livenews")});
    for (int i = 1; i <= count; ++i)
        test::sql(QStringLiteral("INSERT INTO livenews (date, title, detail) VALUES (?, ?, ?)"),
                  {QStringLiteral("201401%1").arg(i, 2, 10, QLatin1Char('0')),
                   QStringLiteral("title %1").arg(i), QStringLiteral("detail %1").arg(i)});
    // The cache is read only here; later table changes stay invisible to it until
    // LoadNewsHeadlines runs again.
    LoadNewsHeadlines(Conn(), headlines);
}

void insertNews(const QString& title, const QString& detail) {
    // Adds a row without reading the cache again; every row inserted this way gets the same fixed
    // day.
    test::sql(QStringLiteral("INSERT INTO livenews (date, title, detail) VALUES ('20131201', ?, ?)"),
              {title, detail});
}

QStringList comboItems(QComboBox* c) {
    QStringList items;
    for (int i = 0; i < c->count(); ++i)
        items << c->itemText(i);
    return items;
}

QComboBox* titles(QWidget* w) {
    return test::child<QComboBox>(w, QStringLiteral("CCCLastNews"));
}
QLineEdit* titleBox(QWidget* w) {
    return test::child<QLineEdit>(w, QStringLiteral("tttTitle"));
}
QPlainTextEdit* detailBox(QWidget* w) {
    return test::child<QPlainTextEdit>(w, QStringLiteral("tttDetail"));
}
void press(QWidget* w, const char* button) {
    test::child<QPushButton>(w, QLatin1String(button))->click();
}
// Chooses an entry of the title list as the user does: opens the list and takes the entry.
void choose(QComboBox* c, int index) {
    c->setFocus();
    c->setCurrentIndex(index);
    // setCurrentIndex never emits activated, so the signal is emitted here to reach the editor the
    // way a user's pick does.
    emit c->activated(index);
}

QStringList storedNews() {
    // Ordered by title, so the result does not depend on insert order.
    return test::column(
        QStringLiteral("select concat_ws('|', date, title, detail) from livenews order by title"));
}

} // namespace

class TestNews : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { DARVEL_REQUIRE_DATABASE(); }
    void init() {
        test::connectShared();
        test::truncate({QStringLiteral("livenews")});
        // Each test starts from an empty cache and fills it through loadNews or LoadNewsHeadlines.
        m_news = NewsHeadlines{};
        // The fixed clock supplies the day that a saved item is stored with.
        setFixedNow(QDateTime(QDate(2014, 1, 6), QTime(9, 30)));
    }
    void cleanup() { setFixedNow(QDateTime()); }

    void stepping_data() {
        // rows is how many items are seeded, start is the 1-based item the window opens on, steps
        // is the clicks in order, and item is where it should end.
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("steps"); // "+" Label2 (forward), "-" Label3 (back)
        QTest::addColumn<int>("item");
        QTest::newRow("opens on the clicked item") << 3 << 2 << "" << 2;
        QTest::newRow("back on the first item does nothing") << 3 << 1 << "-" << 1;
        QTest::newRow("forward on the last item does nothing") << 3 << 3 << "+" << 3;
        QTest::newRow("forward twice, back once") << 3 << 1 << "++-" << 2;
        QTest::newRow("back to the first and no further") << 3 << 3 << "----" << 1;
        // Only the first 20 of 25 rows are cached, so from item 19 the first forward step reaches
        // 20 and the next two do nothing.
        QTest::newRow("only the first twenty of 25") << 25 << 19 << "+++" << 20;
        QTest::newRow("a single item") << 1 << 1 << "+-+" << 1;
    }
    void stepping() {
        QFETCH(int, rows);
        QFETCH(int, start);
        QFETCH(QString, steps);
        QFETCH(int, item);
        DARVEL_CHECKED(loadNews(rows, m_news));
        // The window takes the shared cache and a 1-based item number.
        FormLiveNews w(m_news, start);
        for (const QChar s : steps)
            test::child<ClickableLabel>(&w, s == QLatin1Char('+') ? QStringLiteral("Label2")
                                                                  : QStringLiteral("Label3"))
                ->clicked();
        // The item number is the one the headline goes on with.
        QCOMPARE(w.SelectedNewsIndex(), item);
        QCOMPARE(test::labelText(&w, QStringLiteral("lllTitle")), QStringLiteral("title %1").arg(item));
        QCOMPARE(detailBox(&w)->toPlainText(), QStringLiteral("detail %1").arg(item));
        // The date label shows the stored yyyyMMdd day with dashes, as yyyy-MM-dd.
        QCOMPARE(test::labelText(&w, QStringLiteral("LLLDate")),
                 QStringLiteral("2014-01-%1").arg(item, 2, 10, QLatin1Char('0')));
    }

    void editorListsTheCachedTitles() {
        // With 25 rows the editor lists only the 20 cached titles, in cache order, with nothing
        // chosen and an empty title box.
        DARVEL_CHECKED(loadNews(25, m_news));
        Form_Add_News w(m_news);
        QStringList expected;
        for (int i = 1; i <= 20; ++i)
            expected << QStringLiteral("title %1").arg(i);
        QCOMPARE(comboItems(titles(&w)), expected);
        QVERIFY(titles(&w)->currentText().isEmpty());
        QVERIFY(titleBox(&w)->text().isEmpty());
    }

    void savedItemIsShownWithTodaysDate() {
        DARVEL_CHECKED(loadNews(2, m_news));
        test::ScriptedResponder r;
        Form_Add_News w(m_news);
        // The blanks around the title and the apostrophes in both boxes are removed by the save:
        // the title is trimmed and each apostrophe becomes one blank in title and detail.
        titleBox(&w)->setText(QStringLiteral("  Pharmacists' day  "));
        detailBox(&w)->setPlainText(QStringLiteral("Don't miss it"));
        press(&w, "CmdSave");
        QCOMPARE(r.messages, QStringList{kAdded});
        QCOMPARE(test::column(QStringLiteral("select concat_ws('|', date, title, detail) from livenews "
                                             "where date = '20140106'")),
                 QStringList{QStringLiteral("20140106|Pharmacists  day|Don t miss it")});
        // Nothing is cleared and the list is not refreshed.
        QCOMPARE(titleBox(&w)->text(), QStringLiteral("  Pharmacists' day  "));
        // The list keeps only the two titles loaded before the save.
        QCOMPARE(titles(&w)->count(), 2);
        // The headline store holds the new item at once; the news window shows it with dashes.
        QCOMPARE(w.headlines().NewsCount(), 3);
        // The new item is appended as item 3 after the two loaded ones and keeps the cleaned
        // title.
        QCOMPARE(w.headlines().at(3).title, QStringLiteral("Pharmacists  day"));
        // Opening the reader on that item proves the reader can show an item added by the editor,
        // without reading the table again.
        FormLiveNews news(w.headlines(), 3);
        QCOMPARE(test::labelText(&news, QStringLiteral("LLLDate")), QStringLiteral("2014-01-06"));
        QCOMPARE(detailBox(&news)->toPlainText(), QStringLiteral("Don t miss it"));
    }

    void emptyTitleIsNotSaved_data() {
        QTest::addColumn<QString>("title");
        QTest::newRow("empty") << "";
        QTest::newRow("blanks") << "   ";
    }
    // A title that trims to empty is refused with the same message the job window uses, and no row
    // is stored.
    void emptyTitleIsNotSaved() {
        QFETCH(QString, title);
        test::ScriptedResponder r;
        Form_Add_News w(m_news);
        titleBox(&w)->setText(title);
        detailBox(&w)->setPlainText(QStringLiteral("a detail without a title"));
        press(&w, "CmdSave");
        QCOMPARE(r.messages, QStringList{QStringLiteral("All Felds required!")});
        QCOMPARE(storedNews(), QStringList());
    }

    void choosingATitleShowsItsDetail() {
        DARVEL_CHECKED(loadNews(3, m_news));
        // The detail is changed after the cache was read, so the text shown must come from a new
        // lookup on the server, not from the cache.
        test::sql(
            QStringLiteral("UPDATE livenews SET detail = 'changed on the server' WHERE title = 'title 2'"));
        Form_Add_News w(m_news);
        // Index 1 is the second cached title, which is title 2.
        choose(titles(&w), 1);
        QCOMPARE(titleBox(&w)->text(), QStringLiteral("title 2"));
        QCOMPARE(detailBox(&w)->toPlainText(), QStringLiteral("changed on the server"));
    }

    void failedLookupLeavesTheBoxes() {
        DARVEL_CHECKED(loadNews(3, m_news));
        test::ScriptedResponder r;
        Form_Add_News w(m_news);
        titleBox(&w)->setText(QStringLiteral("typed title"));
        detailBox(&w)->setPlainText(QStringLiteral("typed detail"));
        // With the shared connection closed the lookup fails, and the boxes must keep what was
        // typed.
        CloseConnection();
        choose(titles(&w), 2);
        QCOMPARE(titleBox(&w)->text(), QStringLiteral("typed title"));
        QCOMPARE(detailBox(&w)->toPlainText(), QStringLiteral("typed detail"));
        // Nor can the helper's connection text be saved as news afterwards.
        press(&w, "CmdSave");
        // Only kAdded is ruled out; any failure message may still be shown.
        QVERIFY(!r.messages.contains(kAdded));
        QCOMPARE(test::column(QStringLiteral("select count(*) from livenews where detail = ?"),
                              {QStringLiteral("تم قطع الاتصال بالسرفر يمكنك متابعة مرة اخري")}),
                 QStringList{"0"});
    }

    // At press time the table holds title 1, two rows of title 2, title 3 and late news. The list
    // was filled before late news was stored: title 1, title 2, title 3, title 2. The list only
    // drops the entries of the deleted title, while the headline store is read again from the
    // table, so late news never joins the list but is counted in the store.
    void deleteByTitle_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("chosen"); // chosen from the list, or typed
        QTest::addColumn<QStringList>("message");
        QTest::addColumn<QStringList>("left"); // the titles left in the table
        QTest::addColumn<QStringList>("listed");
        const QStringList all = {"late news", "title 1", "title 2", "title 2", "title 3"};
        const QStringList list = {"title 1", "title 2", "title 3", "title 2"};
        // Choosing title 2 removes both of its rows and both of its list entries.
        QTest::newRow("chosen: every row of that title")
            << "title 2" << true << QStringList() << QStringList{"late news", "title 1", "title 3"}
            << QStringList{"title 1", "title 3"};
        // A typed title is deleted just as a chosen one is, and its one list entry goes.
        QTest::newRow("typed title of the list") << "title 3" << false << QStringList()
                                                 << QStringList{"late news", "title 1", "title 2", "title 2"}
                                                 << QStringList{"title 1", "title 2", "title 2"};
        // late news is stored but not listed: its row is deleted and the list stays as it was.
        QTest::newRow("typed title that is not listed")
            << "late news" << false << QStringList()
            << QStringList{"title 1", "title 2", "title 2", "title 3"} << list;
        // A title that matches no row gives the failure message and changes nothing.
        QTest::newRow("no such title")
            << "nothing" << false << QStringList{QStringLiteral("Faild to delete")} << all << list;
        // A title of blanks trims to empty, so the press is ignored without any message.
        QTest::newRow("empty: nothing happens") << "  " << false << QStringList() << all << list;
    }
    void deleteByTitle() {
        QFETCH(QString, title);
        QFETCH(bool, chosen);
        QFETCH(QStringList, message);
        QFETCH(QStringList, left);
        QFETCH(QStringList, listed);
        DARVEL_CHECKED(loadNews(3, m_news));
        insertNews(QStringLiteral("title 2"), QStringLiteral("the same title again"));
        LoadNewsHeadlines(Conn(), m_news);
        insertNews(QStringLiteral("late news"), QStringLiteral("saved after the list was read"));
        test::ScriptedResponder r;
        Form_Add_News w(m_news);
        QComboBox* c = titles(&w);
        if (chosen)
            choose(c, c->findText(title));
        else
            c->setEditText(title);
        press(&w, "Command1");
        QCOMPARE(r.messages, message);
        QCOMPARE(test::column(QStringLiteral("select title from livenews order by title")), left);
        QCOMPARE(comboItems(c), listed);
        // The follow-up checks apply only when a row was actually deleted.
        if (message.isEmpty() && !TrimText(title).isEmpty()) {
            QVERIFY(c->currentText().isEmpty()); // a second press deletes nothing else
            // The headline store is read again: the deleted item no longer rotates.
            QCOMPARE(w.headlines().NewsCount(), int(left.size()));
            for (const NewsItem& item : w.headlines().items)
                QVERIFY(item.title != title);
        }
    }

    // A title is one title byte for byte: titles that differ only in letter case, blanks at the end,
    // an accent or an invisible mark are other items, which neither the delete nor the lookup touches.
    void titlesMatchExactly_data() {
        QTest::addColumn<QString>("other");
        QTest::newRow("capitals") << "EXAMS";
        QTest::newRow("small letters") << "exams";
        QTest::newRow("blank at the end") << "Exams ";
        QTest::newRow("invisible mark at the end") << QStringLiteral("Exams\u200F");
        QTest::newRow("accent") << QStringLiteral("\u00C9xams");
    }
    void titlesMatchExactly() {
        QFETCH(QString, other);
        test::truncate({QStringLiteral("livenews")});
        insertNews(other, QStringLiteral("the other item"));
        insertNews(QStringLiteral("Exams"), QStringLiteral("the exams item"));
        LoadNewsHeadlines(Conn(), m_news);
        test::ScriptedResponder r;
        Form_Add_News w(m_news);
        choose(titles(&w), titles(&w)->findText(QStringLiteral("Exams"), Qt::MatchExactly));
        QCOMPARE(detailBox(&w)->toPlainText(), QStringLiteral("the exams item"));
        // Typing the title as well makes the delete use exactly this text.
        titles(&w)->setEditText(QStringLiteral("Exams"));
        press(&w, "Command1");
        // No message means the delete succeeded, and only the other item's row is left.
        QVERIFY2(r.messages.isEmpty(), qPrintable(r.messages.join('|')));
        QCOMPARE(test::column(QStringLiteral("select title from livenews")), QStringList{other});
        // The other item is still listed, and its lookup still finds its own detail.
        choose(titles(&w), titles(&w)->findText(other, Qt::MatchExactly));
        QCOMPARE(detailBox(&w)->toPlainText(), QStringLiteral("the other item"));
    }

    void deletingTheLastItemEmptiesTheHeadlines() {
        DARVEL_CHECKED(loadNews(1, m_news));
        test::ScriptedResponder r;
        Form_Add_News w(m_news);
        choose(titles(&w), 0);
        press(&w, "Command1");
        QVERIFY(r.messages.isEmpty());
        // With no rows left the store is empty, and at(1) still returns an item, one with an empty
        // title.
        QCOMPARE(w.headlines().NewsCount(), 0);
        QVERIFY(w.headlines().at(1).title.isEmpty());
    }

    void failuresShowTheirDescription_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("save") << "CmdSave";
        QTest::newRow("delete") << "Command1";
    }
    // Each button must report its failure with a single non-empty message other than kAdded,
    // leaving the list, the store and the table as loaded.
    void failuresShowTheirDescription() {
        QFETCH(QString, button);
        DARVEL_CHECKED(loadNews(2, m_news));
        test::ScriptedResponder r;
        Form_Add_News w(m_news);
        // The title is set in both boxes so that either button has input to act on.
        titleBox(&w)->setText(QStringLiteral("title 1"));
        titles(&w)->setEditText(QStringLiteral("title 1"));
        CloseConnection();
        press(&w, qPrintable(button));
        QCOMPARE(r.messages.size(), 1);
        QVERIFY(!r.messages.first().isEmpty());
        QVERIFY(r.messages.first() != kAdded);
        QCOMPARE(comboItems(titles(&w)), (QStringList{"title 1", "title 2"}));
        QCOMPARE(w.headlines().NewsCount(), 2);
        QCOMPARE(test::column(QStringLiteral("select count(*) from livenews")), QStringList{"2"});
    }

  private:
    // A headline cache for each test, emptied in init and handed to every window the test builds.
    NewsHeadlines m_news;
};

QTEST_MAIN(TestNews)
#include "test_news.moc"
