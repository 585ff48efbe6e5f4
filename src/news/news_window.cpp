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
    LLLDate->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    tttDetail = new QPlainTextEdit(this);
    tttDetail->setObjectName(QStringLiteral("tttDetail"));
    tttDetail->setAccessibleName(QStringLiteral("تفاصيل الخبر"));
    tttDetail->setReadOnly(true);
    tttDetail->setTabChangesFocus(true);
    AlignParagraphsByDirection(tttDetail);
    Label2 = searchLabel(this, QStringLiteral("Label2"), QStringLiteral("التالي"));
    Label3 = searchLabel(this, QStringLiteral("Label3"), QStringLiteral("السابق"));
    connect(Label2, &ClickableLabel::clicked, this, &FormLiveNews::Label2_Click);
    connect(Label3, &ClickableLabel::clicked, this, &FormLiveNews::Label3_Click);

    auto* steps = new QHBoxLayout;
    steps->addWidget(Label3);
    steps->addStretch();
    steps->addWidget(Label2);
    auto* top = new QVBoxLayout(this);
    top->addWidget(lllTitle);
    top->addWidget(LLLDate);
    top->addWidget(tttDetail, 1);
    top->addLayout(steps);
    setTabOrder(Label2, Label3);

    showItem(m_selected);
    Label2->setFocus();
}

void FormLiveNews::showItem(int n) {
    if (n < 0 || n > kMaxHeadlines)
        return;
    const NewsItem item = m_headlines.at(n);
    lllTitle->setText(item.title);
    tttDetail->setPlainText(ThreadForDisplay(item.detail));
    LLLDate->setText(item.date > 0 ? DateWithDashes(NumberText(item.date)) : QString());
}

void FormLiveNews::Label2_Click() {
    if (m_selected < m_headlines.NewsCount())
        ++m_selected;
    showItem(m_selected);
}

void FormLiveNews::Label3_Click() {
    if (m_selected > 1)
        --m_selected;
    showItem(m_selected);
}

} // namespace darvel
