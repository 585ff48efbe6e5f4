/*
 * Administrator dialog that adds news items to the table and deletes them by title, keeping its
 * own copy of the headline store. Choosing a listed title fills the title and detail boxes from
 * the database. Save and delete each write through the shared connection and, when a row changed,
 * read the store again with RefreshNewsHeadlines and emit headlinesChanged so the owner can take
 * headlines(). Database errors from save and delete are shown as messages; an error while showing
 * a title is ignored.
 */
#include "news/news_editor_window.h"

#include "core/comment_thread.h"
#include "core/connection.h"
#include "core/dates.h"
#include "core/failure_text.h"
#include "core/messages.h"
#include "core/text.h"
#include "news/news_store.h"
#include "widgets/form_row.h"
#include "widgets/text_boxes.h"
#include "widgets/window_facade.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace darvel {

Form_Add_News::Form_Add_News(const NewsHeadlines& headlines, QWidget* parent)
    : QDialog(parent), m_headlines(headlines) {
    setObjectName(QStringLiteral("Form_Add_News"));
    setWindowTitle(QStringLiteral("اضافة وتعديل خبر"));
    setLayoutDirection(Qt::RightToLeft);
    resize(560, 400);

    CCCLastNews = new QComboBox(this);
    CCCLastNews->setObjectName(QStringLiteral("CCCLastNews"));
    CCCLastNews->setAccessibleName(QStringLiteral("اخر الاخبار"));
    // A title may be typed as well as chosen; typing never adds it to the list.
    CCCLastNews->setEditable(true);
    CCCLastNews->setInsertPolicy(QComboBox::NoInsert);
    // The editable box's line edit is a widget of its own, so it is given the same accessible
    // name.
    CCCLastNews->lineEdit()->setAccessibleName(QStringLiteral("اخر الاخبار"));
    tttTitle = new QLineEdit(this);
    tttTitle->setObjectName(QStringLiteral("tttTitle"));
    tttTitle->setAccessibleName(QStringLiteral("عنوان الخبر"));
    tttDetail = new QPlainTextEdit(this);
    tttDetail->setObjectName(QStringLiteral("tttDetail"));
    tttDetail->setAccessibleName(QStringLiteral("تفاصيل الخبر"));
    tttDetail->setTabChangesFocus(true);
    AlignParagraphsByDirection(tttDetail);
    m_save = new QPushButton(QStringLiteral("حفظ"), this);
    m_save->setObjectName(QStringLiteral("CmdSave"));
    m_deleteByTitle = new QPushButton(QStringLiteral("Delete"), this);
    m_deleteByTitle->setObjectName(QStringLiteral("Command1"));
    // Enter in a box neither publishes nor deletes: both take a deliberate press.
    m_save->setAutoDefault(false);
    m_deleteByTitle->setAutoDefault(false);

    // activated fires on a user's choice and not on setCurrentIndex, so filling the list below
    // does not query the database.
    connect(CCCLastNews, &QComboBox::activated, this, &Form_Add_News::showChosenTitle);
    connect(m_save, &QPushButton::clicked, this, &Form_Add_News::saveItem);
    connect(m_deleteByTitle, &QPushButton::clicked, this, &Form_Add_News::deleteByTitle);

    auto* form = new QFormLayout;
    addFormRow(form, QStringLiteral("اخر الاخبار"), CCCLastNews);
    addFormRow(form, QStringLiteral("عنوان الخبر"), tttTitle);
    addFormRow(form, QStringLiteral("تفاصيل الخبر"), tttDetail);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_save);
    buttons->addWidget(m_deleteByTitle);
    buttons->addStretch();
    auto* top = new QVBoxLayout(this);
    top->addLayout(form, 1);
    top->addLayout(buttons);

    for (const NewsItem& item : m_headlines.items)
        CCCLastNews->addItem(item.title);
    // No title is chosen at first, so Delete does nothing until one is chosen or typed.
    CCCLastNews->setCurrentIndex(-1);
    CCCLastNews->clearEditText();
    tttTitle->setFocus();
}

void Form_Add_News::showChosenTitle() {
    const QString title = CCCLastNews->currentText();
    QString detail;
    try {
        // A title with no stored item gives an empty detail, which then replaces the detail box.
        detail = NewsDetailByTitle(Conn(), title);
    } catch (const db::Error&) {
        return; // the boxes stay as they were
    }
    tttTitle->setText(title);
    tttDetail->setPlainText(detail);
}

void Form_Add_News::saveItem() {
    // The emptiness check runs on the title after NeutraliseQuotes, the text that is stored.
    const QString title = NeutraliseQuotes(tttTitle->text());
    if (title.isEmpty()) {
        ui::message(kFieldsRequired);
        return;
    }
    qint64 added = 0;
    try {
        added = SaveNewsItem(Conn(), NumberText(TodayNumber()), title,
                             NeutraliseQuotes(TypedText(tttDetail->toPlainText())));
    } catch (const db::Error& e) {
        ui::message(FailureText(e));
        return;
    }
    // Zero rows added is treated as a failure even though no exception was thrown.
    if (added <= 0) {
        ui::message(QStringLiteral("Can not Add this quetion"));
        return;
    }
    // The store is read again only after a write succeeded; if that read fails the old store
    // stays, yet the signal is still emitted.
    RefreshNewsHeadlines(Conn(), m_headlines);
    emit headlinesChanged();
    ui::message(QStringLiteral("This question is added successfully"));
}

void Form_Add_News::deleteByTitle() {
    // The title deleted is the combo box's text, not the title box's, so editing the title box
    // does not change what Delete removes.
    const QString title = CCCLastNews->currentText();
    if (TrimText(title).isEmpty())
        return;
    qint64 deleted = 0;
    try {
        deleted = DeleteNewsByTitle(Conn(), title);
    } catch (const db::Error& e) {
        ui::message(FailureText(e));
        return;
    }
    // No matching row, for instance a typed title that was never stored, leaves the list and the
    // box as they were.
    if (deleted <= 0) {
        ui::message(kWithdrawFailed);
        return;
    }
    RefreshNewsHeadlines(Conn(), m_headlines);
    emit headlinesChanged();
    // Every entry of that title goes; a typed title that is not listed has nothing to remove. The box is
    // left empty, so that a second press cannot delete another item.
    for (int i = CCCLastNews->findText(title); i >= 0; i = CCCLastNews->findText(title))
        CCCLastNews->removeItem(i);
    CCCLastNews->setCurrentIndex(-1);
    CCCLastNews->clearEditText();
}

} // namespace darvel
