/*
 * Read-only dialog that shows one item of a copied headline store at a time, starting at the
 * 1-based position the caller passes. showNext and showPrevious move m_selected within 1 ..
 * NewsCount() and redraw through showItem, which fills the title, detail and date.
 */
#include "news/news_window.h"

#include "core/comment_thread.h"
#include "core/dates.h"
#include "core/text.h"
#include "news/news_store.h"
#include "widgets/clickable_label.h"
#include "widgets/labels.h"
#include "widgets/text_boxes.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace darvel {

FormLiveNews::FormLiveNews(const NewsHeadlines& headlines, int selected, QWidget* parent)
    : QDialog(parent), m_headlines(headlines), m_selected(selected) {
    setObjectName(QStringLiteral("FormLiveNews"));
    setWindowTitle(QStringLiteral("شاشة الاخبار"));
    setLayoutDirection(Qt::RightToLeft);
    resize(520, 360);

    lllTitle = valueLabel(this, QStringLiteral("lllTitle"), QStringLiteral("عنوان الخبر"));
    lllTitle->setStyleSheet(QStringLiteral("color: #0b3d91; font-weight: bold;"));
    LLLDate = valueLabel(this, QStringLiteral("LLLDate"), QStringLiteral("تاريخ الخبر"));
    // AlignAbsolute keeps the date at the right edge; in the right-to-left layout a plain
    // AlignRight would be mirrored.
    LLLDate->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    tttDetail = new QPlainTextEdit(this);
    tttDetail->setObjectName(QStringLiteral("tttDetail"));
    tttDetail->setAccessibleName(QStringLiteral("تفاصيل الخبر"));
    tttDetail->setReadOnly(true);
    tttDetail->setTabChangesFocus(true);
    AlignParagraphsByDirection(tttDetail);
    m_next = searchLabel(this, QStringLiteral("Label2"), QStringLiteral("التالي"));
    m_previous = searchLabel(this, QStringLiteral("Label3"), QStringLiteral("السابق"));
    connect(m_next, &ClickableLabel::clicked, this, &FormLiveNews::showNext);
    connect(m_previous, &ClickableLabel::clicked, this, &FormLiveNews::showPrevious);

    auto* steps = new QHBoxLayout;
    steps->addWidget(m_previous);
    steps->addStretch();
    steps->addWidget(m_next);
    auto* top = new QVBoxLayout(this);
    top->addWidget(lllTitle);
    top->addWidget(LLLDate);
    top->addWidget(tttDetail, 1);
    top->addLayout(steps);
    setTabOrder(m_next, m_previous);

    // `selected` is not clamped here; a position outside the store shows an empty item, or nothing
    // at all when showItem rejects it.
    showItem(m_selected);
    m_next->setFocus();
}

void FormLiveNews::showItem(int n) {
    // Positions below 0 or above kMaxHeadlines leave the widgets as they were; 0, or a position up
    // to 20 but beyond NewsCount(), shows an empty item through at().
    if (n < 0 || n > kMaxHeadlines)
        return;
    const NewsItem item = m_headlines.at(n);
    lllTitle->setText(item.title);
    tttDetail->setPlainText(ThreadForDisplay(item.detail));
    // A date of 0, as in an empty item, shows no text rather than a formatted zero.
    LLLDate->setText(item.date > 0 ? DateWithDashes(NumberText(item.date)) : QString());
}

void FormLiveNews::showNext() {
    // Stepping stops at the last item: at position 3 of 3, Next redraws item 3.
    if (m_selected < m_headlines.NewsCount())
        ++m_selected;
    showItem(m_selected);
}

void FormLiveNews::showPrevious() {
    // It also stops at the first item: at position 1, Previous redraws item 1. A position beyond
    // NewsCount() still steps down by one.
    if (m_selected > 1)
        --m_selected;
    showItem(m_selected);
}

} // namespace darvel
