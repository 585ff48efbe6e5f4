#include "widgets/text_boxes.h"

#include "core/comment_thread.h"
#include "core/secret_text.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>
#include <QtMath>
#include <algorithm>

namespace darvel {

QLineEdit* addCaptionedBox(QGridLayout* grid, int row, const QString& boxName, const QString& caption,
                           const QString& labelName, const QString& toolTip) {
    auto* label = new QLabel(caption);
    if (!labelName.isEmpty())
        label->setObjectName(labelName);
    auto* box = new QLineEdit;
    box->setObjectName(boxName);
    box->setAccessibleName(caption);
    if (!toolTip.isEmpty())
        box->setToolTip(toolTip);
    label->setBuddy(box);
    grid->addWidget(label, row, 0);
    grid->addWidget(box, row, 1);
    return box;
}

namespace {

// A plain text box lays every paragraph out against the one edge its document's alignment names, and
// leaves each to read in the direction of its own first letter. This layout then sets each line of a
// right-to-left paragraph against the right edge. It is done where the box asks for a paragraph's place,
// which it does before it draws the paragraph, puts the cursor in it or finds a clicked position in it,
// so all three agree; a paragraph laid out anew is set again the next time.
class OwnDirectionLayout : public QPlainTextDocumentLayout {
  public:
    using QPlainTextDocumentLayout::QPlainTextDocumentLayout;

    QRectF blockBoundingRect(const QTextBlock& block) const override {
        const QRectF rect = QPlainTextDocumentLayout::blockBoundingRect(block);
        QTextLayout* layout = block.layout();
        if (!layout)
            return rect;
        const bool rightToLeft = block.textDirection() == Qt::RightToLeft;
        const qreal margin = document()->documentMargin();
        for (int i = 0; i < layout->lineCount(); ++i) {
            QTextLine line = layout->lineAt(i);
            const qreal x =
                rightToLeft ? margin + std::max<qreal>(line.width() - line.naturalTextWidth(), 0) : margin;
            if (line.x() != x)
                line.setPosition(QPointF(x, line.y()));
        }
        return rect;
    }
};

} // namespace

void AlignParagraphsByDirection(QPlainTextEdit* box) {
    if (dynamic_cast<OwnDirectionLayout*>(box->document()->documentLayout()))
        return;
    auto* doc = new QTextDocument(box);
    doc->setDocumentLayout(new OwnDirectionLayout(doc));
    doc->setDefaultFont(box->font());
    QTextOption option = box->document()->defaultTextOption();
    // Each paragraph takes its direction from its first letter and starts at its own edge.
    option.setTextDirection(Qt::LayoutDirectionAuto);
    option.setAlignment(Qt::AlignLeft);
    doc->setDefaultTextOption(option);
    doc->setPlainText(box->toPlainText());
    box->setDocument(doc);
}

int CommentBoxWidth(const QPlainTextEdit* box, CommentLines lines) {
    const QFontMetrics metrics = box->fontMetrics();
    int text = metrics.horizontalAdvance(kCommentSeparator + QLatin1Char(' '));
    if (lines == CommentLines::SeparatorAndHeader) {
        // A comment's date, address and telephone line, for an address longer than those of three
        // pharmacies in four and a mobile number; a longer address may still wrap.
        const QString header =
            CommentBlock(QString(), QStringLiteral("القاهرة.مصر الجديدة"), QStringLiteral("01001234567"),
                         QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)), QString())
                .split(QStringLiteral("\r\n"))
                .value(3);
        text = std::max(text, metrics.horizontalAdvance(header + QLatin1Char(' ')));
    }
    const int margins = 2 * qCeil(box->document()->documentMargin()) + 2 * box->frameWidth() +
                        box->contentsMargins().left() + box->contentsMargins().right();
    const int scrollBar = box->verticalScrollBar()->sizeHint().width();
    return text + margins + scrollBar;
}

void FitCommentLines(QPlainTextEdit* box) {
    box->setMinimumWidth(qMax(box->minimumWidth(), CommentBoxWidth(box, CommentLines::SeparatorAndHeader)));
}

void ShowLastComment(QPlainTextEdit* box) {
    // To the end first, then back to where the last comment begins if that went out of sight above: a
    // comment longer than the box shows its beginning.
    box->moveCursor(QTextCursor::End);
    box->ensureCursorVisible();
    const QTextCursor start =
        box->document()->find(kCommentSeparator, box->textCursor(), QTextDocument::FindBackward);
    if (!start.isNull()) {
        QTextCursor at(box->document());
        at.setPosition(start.selectionStart());
        box->setTextCursor(at);
        box->ensureCursorVisible();
    }
}

void SelectAllText(QLineEdit* box, bool focus) {
    box->setSelection(0, int(box->text().size()));
    if (focus)
        box->setFocus();
}

void EmptyPasswordBox(QLineEdit* box) {
    QString text = box->text();
    // setText, not clear(): a cleared box can undo back to the text it held.
    box->setText(QString());
    DropText(text);
}

} // namespace darvel
