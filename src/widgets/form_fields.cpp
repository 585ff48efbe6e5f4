#include "widgets/form_fields.h"

#include "core/comment_thread.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextOption>
#include <QtMath>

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

void AlignParagraphsByDirection(QPlainTextEdit* box) {
    QTextOption option = box->document()->defaultTextOption();
    // Each paragraph takes its direction from its first letter.
    option.setTextDirection(Qt::LayoutDirectionAuto);
    // A plain text box gives every paragraph the one alignment of its document, left or right alike;
    // justified is the one alignment it sets against the edge of each paragraph's own direction
    // (the last line of a paragraph, and so every one-line paragraph, is not stretched).
    option.setAlignment(Qt::AlignJustify);
    box->document()->setDefaultTextOption(option);
}

void FitCommentSeparator(QPlainTextEdit* box) {
    const int text = box->fontMetrics().horizontalAdvance(kCommentSeparator + QLatin1Char(' '));
    const int margins = 2 * qCeil(box->document()->documentMargin()) + 2 * box->frameWidth() +
                        box->contentsMargins().left() + box->contentsMargins().right();
    const int scrollBar = box->verticalScrollBar()->sizeHint().width();
    box->setMinimumWidth(qMax(box->minimumWidth(), text + margins + scrollBar));
}

} // namespace darvel
