// Texts read in their own direction inside the right-to-left windows: a Latin name keeps its closing dot
// at its end, an Arabic one reads right to left, in grid cells, labels, entry boxes and every paragraph of
// a multi-line box. Checked on the drawn pixels: the text drawn with its closing dot must be the text drawn
// without it, plus a dot at the end its own direction ends on.
#include "support/fixtures.h"
#include "widgets/clickable_label.h"
#include "widgets/labels.h"
#include "widgets/result_grid.h"
#include "widgets/text_boxes.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <vector>

using namespace darvel;

namespace {

const QString kLatin = QStringLiteral("ANTINAL 200MG 24 CAPS.");
const QString kArabic = QStringLiteral("صيدلية النور بالمعادي.");

// The text in each column of the image: how much darker than its row's background (the grey of most of
// the row, gradients of a header included) each pixel is, summed down the column, and the darkest pixel.
struct Columns {
    std::vector<int> sum;
    std::vector<int> darkest;
};

Columns columnsOf(const QImage& img) {
    Columns c;
    c.sum.assign(size_t(img.width()), 0);
    c.darkest.assign(size_t(img.width()), 0);
    std::vector<int> row(size_t(img.width()));
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x)
            row[size_t(x)] = qGray(img.pixel(x, y));
        std::vector<int> sorted = row;
        std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
        const int background = sorted[sorted.size() / 2];
        for (int x = 0; x < img.width(); ++x) {
            const int dark = std::max(background - row[size_t(x)], 0);
            c.sum[size_t(x)] += dark;
            c.darkest[size_t(x)] = std::max(c.darkest[size_t(x)], dark);
        }
    }
    return c;
}

// The first and last columns with a stroke of text in them.
struct Ink {
    int left = -1;
    int right = -1;
    bool any() const { return left >= 0; }
};

Ink inkOf(const Columns& c) {
    Ink ink;
    for (int x = 0; x < int(c.darkest.size()); ++x)
        if (c.darkest[size_t(x)] > 90) {
            if (ink.left < 0)
                ink.left = x;
            ink.right = x;
        }
    return ink;
}

// `withDot` and `withoutDot` are the same place drawn with the text and with the text less its closing
// dot. The letters of both are matched up (the dot may move them, when the text is centred or set
// against the edge it ends on); in its own direction the dot then lies past the letters on the side
// that direction ends on. Drawn the other way round, the dot lies on the side the text begins on.
void checkDotAtTheEnd(const QImage& withDot, const QImage& withoutDot, Qt::LayoutDirection textDirection) {
    QCOMPARE(withDot.size(), withoutDot.size());
    const Columns plain = columnsOf(withoutDot), dotted = columnsOf(withDot);
    const std::vector<int>&a = plain.sum, &b = dotted.sum;
    const Ink letters = inkOf(plain);
    const Ink all = inkOf(dotted);
    QVERIFY2(letters.any() && all.any(), "nothing was drawn");
    int best = 0;
    qint64 bestError = -1;
    for (int dx = -20; dx <= 20; ++dx) {
        qint64 error = 0;
        for (int x = letters.left; x <= letters.right; ++x) {
            const int y = x + dx;
            error += std::abs(a[size_t(x)] - (y >= 0 && y < int(b.size()) ? b[size_t(y)] : 0));
        }
        if (bestError < 0 || error < bestError) {
            bestError = error;
            best = dx;
        }
    }
    const int before = letters.left + best - all.left;    // ink columns on the left of the letters
    const int after = all.right - (letters.right + best); // and on their right
    if (textDirection == Qt::LeftToRight) {
        QVERIFY2(after > 1 && before <= 1,
                 qPrintable(QStringLiteral("dot on the left: %1 %2").arg(before).arg(after)));
    } else {
        QVERIFY2(before > 1 && after <= 1,
                 qPrintable(QStringLiteral("dot on the right: %1 %2").arg(before).arg(after)));
    }
}

// Large enough that a dot is several columns wide.
QFont bigFont() {
    QFont f;
    f.setPixelSize(26);
    return f;
}

QString withoutDot(const QString& text) {
    return text.chopped(1);
}

// A window of the program's direction holding the widget under test.
struct Window {
    QWidget top;
    QGridLayout* layout;
    Window() : layout(new QGridLayout(&top)) {
        top.setLayoutDirection(Qt::RightToLeft);
        top.setFont(bigFont());
        top.resize(760, 400);
    }
    void show() {
        top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&top));
    }
};

} // namespace

class TestTextDirection : public QObject {
    Q_OBJECT
  private slots:
    void gridCells_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<Qt::LayoutDirection>("gridDirection");
        QTest::addColumn<Qt::LayoutDirection>("textDirection");
        // The drug-name column is left-aligned; an Arabic name is checked against the right edge.
        QTest::newRow("Latin drug name, right-to-left window")
            << kLatin << 2 << Qt::RightToLeft << Qt::LeftToRight;
        QTest::newRow("Arabic name, right-to-left window")
            << kArabic << 8 << Qt::RightToLeft << Qt::RightToLeft;
        QTest::newRow("Arabic name, left-to-right window")
            << kArabic << 8 << Qt::LeftToRight << Qt::RightToLeft;
        QTest::newRow("Latin drug name, general alignment")
            << kLatin << 9 << Qt::RightToLeft << Qt::LeftToRight;
    }
    void gridCells() {
        QFETCH(QString, text);
        QFETCH(int, alignment);
        QFETCH(Qt::LayoutDirection, gridDirection);
        QFETCH(Qt::LayoutDirection, textDirection);
        ResultGrid g(nullptr, 30, 3);
        g.setFont(bigFont());
        g.setLayoutDirection(gridDirection);
        g.setColWidth(1, 7500);
        g.setColAlignment(1, alignment);
        g.resize(760, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        auto cell = [&](const QString& t) {
            g.setTextMatrix(2, 1, t);
            QCoreApplication::processEvents();
            // Inside the grid lines of the cell.
            const QRect r = g.visualRect(g.model()->index(2, 1)).adjusted(2, 2, -2, -2);
            return g.viewport()->grab(r).toImage();
        };
        DARVEL_CHECKED(checkDotAtTheEnd(cell(text), cell(withoutDot(text)), textDirection));
        // The header, which stays in sight over the rows, too.
        auto header = [&](const QString& t) {
            g.setTextMatrix(0, 1, t);
            QCoreApplication::processEvents();
            QHeaderView* h = g.horizontalHeader();
            const QRect r(h->sectionViewportPosition(1) + 3, 2, h->sectionSize(1) - 6, h->height() - 4);
            return h->viewport()->grab(r).toImage();
        };
        DARVEL_CHECKED(checkDotAtTheEnd(header(text), header(withoutDot(text)), textDirection));
    }

    // A column of general alignment (the control panel's names and addresses) sets each cell against the
    // edge its own text begins on: an Arabic name at the right, a Latin one at the left.
    void generalAlignmentStartsWhereTheTextBegins_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Qt::LayoutDirection>("gridDirection");
        QTest::addColumn<bool>("atTheRight");
        QTest::newRow("Arabic name, right-to-left window") << kArabic << Qt::RightToLeft << true;
        QTest::newRow("Arabic address, left-to-right window")
            << QStringLiteral("القاهرة.المعادي") << Qt::LeftToRight << true;
        QTest::newRow("Latin name, right-to-left window") << kLatin << Qt::RightToLeft << false;
    }
    void generalAlignmentStartsWhereTheTextBegins() {
        QFETCH(QString, text);
        QFETCH(Qt::LayoutDirection, gridDirection);
        QFETCH(bool, atTheRight);
        ResultGrid g(nullptr, 30, 3);
        g.setFont(bigFont());
        g.setLayoutDirection(gridDirection);
        g.setColWidth(1, 9000);
        QCOMPARE(g.colAlignment(1), 9);
        g.resize(760, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        g.setTextMatrix(2, 1, text);
        QCoreApplication::processEvents();
        const QRect r = g.visualRect(g.model()->index(2, 1)).adjusted(2, 2, -2, -2);
        const Ink ink = inkOf(columnsOf(g.viewport()->grab(r).toImage()));
        QVERIFY2(ink.any(), "nothing was drawn");
        const int leftGap = ink.left, rightGap = r.width() - 1 - ink.right;
        QVERIFY2(atTheRight ? rightGap < 20 && leftGap > 100 : leftGap < 20 && rightGap > 100,
                 qPrintable(QStringLiteral("gaps: left %1, right %2").arg(leftGap).arg(rightGap)));
    }

    void labelsAndBoxes_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Qt::LayoutDirection>("textDirection");
        for (const char* kind : {"value label", "search label", "entry box"}) {
            QTest::addRow("%s, Latin", kind) << kind << kLatin << Qt::LeftToRight;
            QTest::addRow("%s, Arabic", kind) << kind << kArabic << Qt::RightToLeft;
        }
    }
    void labelsAndBoxes() {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(Qt::LayoutDirection, textDirection);
        Window w;
        QWidget* shown = nullptr;
        std::function<void(const QString&)> set;
        QRect inside;
        if (kind == QLatin1String("entry box")) {
            QLineEdit* box = addCaptionedBox(w.layout, 0, QStringLiteral("tttName"), QStringLiteral("الاسم"));
            // Without the focus, so that no text cursor is drawn.
            box->setFocusPolicy(Qt::NoFocus);
            set = [box](const QString& t) { box->setText(t); };
            shown = box;
        } else {
            ClickableLabel* l = kind == QLatin1String("value label")
                                    ? valueLabel(&w.top, QStringLiteral("LLLName"), QStringLiteral("الاسم"))
                                    : searchLabel(&w.top, QStringLiteral("LLLName"), QStringLiteral("الاسم"));
            w.layout->addWidget(l, 0, 1);
            set = [l](const QString& t) { l->setText(t); };
            shown = l;
        }
        set(text);
        w.show();
        if (QTest::currentTestFailed())
            return;
        auto drawn = [&](const QString& t) {
            set(t);
            QCoreApplication::processEvents();
            // Inside a box's frame.
            return shown->grab(shown->contentsRect().adjusted(3, 3, -3, -3)).toImage();
        };
        DARVEL_CHECKED(checkDotAtTheEnd(drawn(text), drawn(withoutDot(text)), textDirection));
    }

    void multiLineBoxParagraphs() {
        // Each paragraph in its own direction, from the edge that direction starts at.
        Window w;
        auto* box = new QPlainTextEdit;
        box->setReadOnly(true);
        AlignParagraphsByDirection(box);
        w.layout->addWidget(box, 0, 0);
        w.show();
        if (QTest::currentTestFailed())
            return;
        const QString longArabic =
            QStringLiteral("عشر علب متاحة للتبادل وهذا وصف طويل ينكسر الى اكثر من سطر في "
                           "المربع الصغير ليظهر كل سطر منه عند الحافة اليمنى");
        const QStringList paragraphs = {
            kArabic,
            kLatin,
            QStringLiteral("2014-01-06 14:07:09  القاهرة.المعادي   0100"),
            QStringLiteral("0100"),
            longArabic,
            QStringLiteral("A long English description that runs over more than one line "
                           "of the box, every line of it starting at the left edge.")};
        box->setPlainText(paragraphs.join(QLatin1Char('\n')));
        QCoreApplication::processEvents();
        const Qt::LayoutDirection expected[] = {Qt::RightToLeft, Qt::LeftToRight, Qt::RightToLeft,
                                                Qt::LeftToRight, Qt::RightToLeft, Qt::LeftToRight};
        const qreal margin = box->document()->documentMargin();
        QTextBlock block = box->document()->firstBlock();
        for (int i = 0; i < paragraphs.size(); ++i, block = block.next()) {
            QVERIFY(block.isValid());
            QCOMPARE(block.textDirection(), expected[i]);
            box->document()->documentLayout()->blockBoundingRect(block); // laid out and placed now
            QTextLayout* layout = block.layout();
            if (i >= 4)
                QVERIFY2(layout->lineCount() > 1, "the long paragraph fits one line: make it longer");
            for (int l = 0; l < layout->lineCount(); ++l) {
                const QTextLine line = layout->lineAt(l);
                const QRectF text = line.naturalTextRect();
                if (expected[i] == Qt::RightToLeft)
                    QVERIFY2(qAbs(text.right() - (margin + line.width())) < 1.5, qPrintable(paragraphs[i]));
                else
                    QVERIFY2(qAbs(text.left() - margin) < 1.5, qPrintable(paragraphs[i]));
            }
        }

        // And drawn with the closing dot at the end of each paragraph.
        auto drawn = [&](const QString& t) {
            box->setPlainText(t);
            QCoreApplication::processEvents();
            return box->viewport()->grab(box->viewport()->rect().adjusted(2, 2, -2, -2)).toImage();
        };
        DARVEL_CHECKED(checkDotAtTheEnd(drawn(kLatin), drawn(withoutDot(kLatin)), Qt::LeftToRight));
        DARVEL_CHECKED(checkDotAtTheEnd(drawn(kArabic), drawn(withoutDot(kArabic)), Qt::RightToLeft));
    }
};

QTEST_MAIN(TestTextDirection)
#include "test_text_direction.moc"
