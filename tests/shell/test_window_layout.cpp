// Every window as it opens, at its own size: multi-line boxes set each paragraph by its own direction,
// thread boxes hold the comment separator on one line, grids show every column, and the board's header
// stays in sight over a long result.
#include "accounts/session.h"
#include "admin/control_panel_window.h"
#include "board/drug_board_window.h"
#include "board/drug_post_window.h"
#include "core/clock.h"
#include "core/comment_thread.h"
#include "jobs/job_board_window.h"
#include "jobs/job_post_window.h"
#include "news/news_editor_window.h"
#include "news/news_window.h"
#include "orders/order_lookup_window.h"
#include "orders/order_window.h"
#include "support/fixtures.h"
#include "widgets/date_dialog.h"
#include "widgets/result_grid.h"

#include <QApplication>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <memory>

using namespace darvel;

namespace {

// An administrator of level 9, so that every window opens.
const Session kAdministrator =
    test::session(QStringLiteral("صيدلية النور"), QStringLiteral("القاهرة.شبرا"), 9);

std::unique_ptr<QDialog> open(const QString& window) {
    std::unique_ptr<QDialog> w;
    if (window == QLatin1String("FormSearch"))
        w = std::make_unique<FormSearch>(kAdministrator);
    else if (window == QLatin1String("FormAddQuesFromEnUser"))
        w = std::make_unique<FormAddQuesFromEnUser>(kAdministrator);
    else if (window == QLatin1String("FormWorkReader"))
        w = std::make_unique<FormWorkReader>(kAdministrator);
    else if (window == QLatin1String("FormWorkWrite"))
        w = std::make_unique<FormWorkWrite>(kAdministrator);
    else if (window == QLatin1String("FormOrderus"))
        w = std::make_unique<FormOrderus>(kAdministrator);
    else if (window == QLatin1String("FormOrederSearch"))
        w = std::make_unique<FormOrederSearch>(kAdministrator);
    else if (window == QLatin1String("Form_Add_News"))
        w = std::make_unique<Form_Add_News>(NewsHeadlines{});
    else if (window == QLatin1String("FormLiveNews"))
        w = std::make_unique<FormLiveNews>(NewsHeadlines{}, 0);
    else if (window == QLatin1String("FormMaster"))
        w = std::make_unique<FormMaster>();
    if (w)
        w->show();
    return w;
}

// Lays the block out now and gives its first line.
QTextLine firstLine(QPlainTextEdit* box, const QTextBlock& block) {
    box->document()->documentLayout()->blockBoundingRect(block);
    return block.layout()->lineAt(0);
}

} // namespace

class TestWindowLayout : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        // The program's own face and direction, as its start-up sets them.
        QApplication::setLayoutDirection(Qt::RightToLeft);
        QFont font(QStringLiteral("Noto Sans Arabic"));
        font.setPointSize(10);
        QApplication::setFont(font);
        DARVEL_REQUIRE_DATABASE();
        test::connectShared();
    }

    void multiLineBoxes_data() {
        QTest::addColumn<QString>("window");
        for (const char* w : {"FormSearch", "FormAddQuesFromEnUser", "FormWorkReader", "FormWorkWrite",
                              "FormOrderus", "Form_Add_News", "FormLiveNews"})
            QTest::newRow(w) << w;
    }
    void multiLineBoxes() {
        // An Arabic description with a Latin drug name on its own line: the Arabic paragraph starts at the
        // right edge and reads right to left, the Latin one starts at the left with its dot at its end.
        QFETCH(QString, window);
        auto w = open(window);
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        const QList<QPlainTextEdit*> boxes = w->findChildren<QPlainTextEdit*>();
        QVERIFY(!boxes.isEmpty());
        for (QPlainTextEdit* box : boxes) {
            box->setPlainText(QStringLiteral("عشر علب متاحة للتبادل\nANTINAL 200MG 24 CAPS."));
            const QTextBlock arabic = box->document()->firstBlock();
            const QTextBlock latin = arabic.next();
            QCOMPARE(arabic.textDirection(), Qt::RightToLeft);
            QCOMPARE(latin.textDirection(), Qt::LeftToRight);
            const QTextLine a = firstLine(box, arabic);
            const QTextLine l = firstLine(box, latin);
            const qreal margin = box->document()->documentMargin();
            QVERIFY2(qAbs(a.naturalTextRect().right() - (margin + a.width())) < 1.5,
                     qPrintable(box->objectName()));
            QVERIFY2(qAbs(l.naturalTextRect().left() - margin) < 1.5, qPrintable(box->objectName()));
        }
    }

    void threadSeparatorFits_data() {
        QTest::addColumn<QString>("window");
        QTest::newRow("drug board") << "FormSearch";
        QTest::newRow("job board") << "FormWorkReader";
    }
    void threadSeparatorFits() {
        QFETCH(QString, window);
        auto w = open(window);
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        auto* box = test::child<QPlainTextEdit>(w.get(), QStringLiteral("tttDetail"));
        const QString thread =
            QStringLiteral("مطلوب صيدلي") +
            CommentBlock(QStringLiteral("صيدلية النور"), QStringLiteral("القاهرة.شبرا"),
                         QStringLiteral("0100000001"), QDateTime(QDate(2026, 12, 10), QTime(10, 15)),
                         QStringLiteral("متاح"));
        box->setPlainText(ThreadForDisplay(thread));
        QTextBlock block = box->document()->firstBlock();
        while (block.isValid() && block.text() != QString(33, QLatin1Char('=')))
            block = block.next();
        QVERIFY(block.isValid());
        firstLine(box, block);
        QCOMPARE(block.layout()->lineCount(), 1);
    }

    void gridShowsEveryColumn_data() {
        QTest::addColumn<QString>("window");
        QTest::newRow("drug board") << "FormSearch";
        QTest::newRow("job board") << "FormWorkReader";
        QTest::newRow("order lookup") << "FormOrederSearch";
        QTest::newRow("control panel") << "FormMaster";
    }
    void gridShowsEveryColumn() {
        // The telephone column and every other one are in sight at the size the window opens with.
        QFETCH(QString, window);
        auto w = open(window);
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        auto* g = test::child<ResultGrid>(w.get(), QStringLiteral("xxx"));
        QCOMPARE(g->horizontalScrollBar()->maximum(), 0);
        for (int c = 0; c < g->colCount(); ++c) {
            if (g->isColumnHidden(c))
                continue;
            const int left = g->columnViewportPosition(c);
            QVERIFY2(left >= 0 && left + g->columnWidth(c) <= g->viewport()->width(),
                     qPrintable(g->textMatrix(0, c)));
        }
        QVERIFY(g->horizontalHeader()->isVisible());
    }

    void boardHeaderAfterTheLastOf200Posts() {
        test::truncate({QStringLiteral("rakid")});
        for (int i = 1; i <= 200; ++i)
            test::sql(QStringLiteral(
                          "INSERT INTO rakid (postid, drugname, price, quant, pharmacyname, date, adress, "
                          "tel, expire, HaveNeed, detail) VALUES (?, ?, 46, 2, 'صيدلية النور', "
                          "'20261210', 'القاهرة.شبرا', '0100000001', '202712', 'I Have', 'x')"),
                      {i, QStringLiteral("PANADOL ADVANCE 500 MG 24 F.C.TABS. %1").arg(i)});
        test::ScriptedResponder r;
        FormSearch w(kAdministrator);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        r.inputs.push_back(QStringLiteral("PANADOL"));
        w.searchDrugName();
        ResultGrid* g = w.grid();
        QCOMPARE(test::gridColumn(g, 9).size(), 200);
        test::clickRow(g, 200);
        const double shown = w.CurrentPost().postid;
        QVERIFY(shown > 0);
        g->scrollToBottom();
        QHeaderView* header = g->horizontalHeader();
        QVERIFY(header->isVisible());
        QCOMPARE(header->geometry().top(), g->frameWidth());
        for (int c = 1; c <= 8; ++c)
            QCOMPARE(g->model()->headerData(c, Qt::Horizontal).toString(), g->textMatrix(0, c));
        QCOMPARE(g->model()->headerData(8, Qt::Horizontal).toString(), QStringLiteral("تلفون"));
        // A click on the header neither moves the current row nor loads a post.
        const int row = g->currentRow();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(1) + 10, header->height() / 2));
        QCOMPARE(g->currentRow(), row);
        QCOMPARE(w.CurrentPost().postid, shown);
        QVERIFY(r.messages.isEmpty());
    }
};

QTEST_MAIN(TestWindowLayout)
#include "test_window_layout.moc"
