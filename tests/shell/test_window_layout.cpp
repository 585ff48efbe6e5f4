// Every window as it opens, at its own size: multi-line boxes set each paragraph by its own direction,
// thread boxes hold the comment separator and a comment's header line on one line each, grids show every
// column, and the board's header stays in sight over a long result; every window is wide enough for its
// title and shows the program's mark.
#include "accounts/account_window.h"
#include "accounts/session.h"
#include "accounts/sign_in_window.h"
#include "admin/control_panel_window.h"
#include "admin/service_flags_window.h"
#include "board/drug_board_window.h"
#include "board/drug_post_window.h"
#include "core/clock.h"
#include "core/comment_thread.h"
#include "drugindex/drug_lookup_window.h"
#include "jobs/job_board_window.h"
#include "jobs/job_post_window.h"
#include "jobs/saved_search_window.h"
#include "news/news_editor_window.h"
#include "news/news_window.h"
#include "orders/order_lookup_window.h"
#include "orders/order_window.h"
#include "shell/settings_window.h"
#include "support/fixtures.h"
#include "widgets/address_picker.h"
#include "widgets/date_dialog.h"
#include "widgets/input_dialog.h"
#include "widgets/result_grid.h"
#include "widgets/window_frame.h"

#include <QApplication>
#include <QHeaderView>
#include <QMessageBox>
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
    else if (window == QLatin1String("FormSignin"))
        w = std::make_unique<FormSignin>(false);
    else if (window == QLatin1String("FormSignUp"))
        w = std::make_unique<FormSignUp>(SignUpMode::NewAccount);
    else if (window == QLatin1String("FormControls"))
        w = std::make_unique<FormControls>(ServiceFlags{});
    else if (window == QLatin1String("FormSettings"))
        w = std::make_unique<FormSettings>();
    else if (window == QLatin1String("FormSavedJobSearch"))
        w = std::make_unique<FormSavedJobSearch>(std::nullopt);
    else if (window == QLatin1String("FFFDS"))
        w = std::make_unique<FFFDS>();
    else if (window == QLatin1String("FFFDay"))
        w = std::make_unique<FFFDay>(DateKind::Day);
    else if (window == QLatin1String("FFFAdress"))
        w = std::make_unique<FFFAdress>(AddressPickerMode::WholeAddressOnly);
    else if (window == QLatin1String("FFFIB"))
        w = std::make_unique<FFFIB>();
    else if (window == QLatin1String("QMessageBox"))
        w = std::make_unique<QMessageBox>(QMessageBox::NoIcon, QStringLiteral("Darvel"),
                                          QStringLiteral("Wel Come\nصيدلية النور"));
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
        FitWindowsToTheirTitles();
        UseProgramIcon();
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

    // The comment separator, and a comment's line of date, address and telephone, each on one line of the
    // thread box at the size the board opens with, for the addresses of most pharmacies.
    void threadLinesFit_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("adress");
        for (const char* w : {"FormSearch", "FormWorkReader"}) {
            QTest::addRow("%s, a short address", w) << w << QStringLiteral("القاهرة.شبرا");
            QTest::addRow("%s, an address longer than three in four", w)
                << w << QStringLiteral("القاهرة.مصر الجديدة");
        }
    }
    void threadLinesFit() {
        QFETCH(QString, window);
        QFETCH(QString, adress);
        auto w = open(window);
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        auto* box = test::child<QPlainTextEdit>(w.get(), QStringLiteral("tttDetail"));
        const QString thread =
            QStringLiteral("مطلوب صيدلي") +
            CommentBlock(QStringLiteral("صيدلية النور"), adress, QStringLiteral("01001234567"),
                         QDateTime(QDate(2026, 12, 10), QTime(10, 15)), QStringLiteral("متاح"));
        box->setPlainText(ThreadForDisplay(thread));
        int checked = 0;
        for (QTextBlock block = box->document()->firstBlock(); block.isValid(); block = block.next()) {
            if (block.text() != QString(33, QLatin1Char('=')) && !block.text().startsWith("2026-12-10"))
                continue;
            firstLine(box, block);
            QVERIFY2(block.layout()->lineCount() == 1, qPrintable(block.text()));
            ++checked;
        }
        QCOMPARE(checked, 2);
    }

    // Every window opens wide enough for its title beside the title bar's buttons, and carries the
    // program's mark as its icon.
    void titleAndIcon_data() {
        QTest::addColumn<QString>("window");
        for (const char* w : {"FormSearch", "FormAddQuesFromEnUser", "FormWorkReader", "FormWorkWrite",
                              "FormOrderus", "FormOrederSearch", "Form_Add_News", "FormLiveNews",
                              "FormMaster", "FormSignin", "FormSignUp", "FormControls", "FormSettings",
                              "FormSavedJobSearch", "FFFDS", "FFFAdress", "FFFIB", "QMessageBox"})
            QTest::newRow(w) << w;
    }
    void titleAndIcon() {
        QFETCH(QString, window);
        auto w = open(window);
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QVERIFY(!w->windowTitle().isEmpty());
        QFont bold = QApplication::font();
        bold.setBold(true);
        // The title's letters, the icon and three buttons of about 24 pixels each.
        const int need = QFontMetrics(bold).horizontalAdvance(w->windowTitle()) + 16 + 3 * 24;
        QVERIFY2(w->width() >= need, qPrintable(QStringLiteral("%1 < %2").arg(w->width()).arg(need)));
        const QImage icon = w->windowIcon().pixmap(64, 64).toImage();
        QCOMPARE(icon.size(), QSize(64, 64));
        QCOMPARE(icon.pixelColor(10, 10), QColor(0x1b, 0x7f, 0x5b)); // the green square
        QCOMPARE(icon.pixelColor(32, 16), QColor(Qt::white));        // the cross
        QCOMPARE(icon.pixelColor(0, 0).alpha(), 0);                  // the rounded corner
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
