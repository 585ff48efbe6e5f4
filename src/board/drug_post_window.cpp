/*
 * A dialog where a pharmacy composes a post on the drug board: the drug name is typed or picked
 * from the drug index, which also fills the price; the quantity is typed; the expiry month comes
 * from a date dialog; the kind is toggled by clicking its label; and a description is added.
 * publish checks the entries in a fixed order, builds a NewPost from them and the session, and
 * passes m_unsettled to PublishPost so that a send whose outcome stayed unknown is recognised when
 * it is repeated. After a successful publish, offerMatches counts the pharmacies whose posts meet
 * the new one and, if the user agrees, stores it in m_showMatches before the dialog is accepted.
 */
#include "board/drug_post_window.h"

#include "board/board_store.h"
#include "board/post_expiry.h"
#include "board/post_matching.h"
#include "core/clock.h"
#include "core/comment_thread.h"
#include "core/connection.h"
#include "core/dates.h"
#include "core/events.h"
#include "core/failure_text.h"
#include "core/messages.h"
#include "core/text.h"
#include "drugindex/drug_index.h"
#include "drugindex/drug_lookup_window.h"
#include "widgets/clickable_label.h"
#include "widgets/date_dialog.h"
#include "widgets/form_row.h"
#include "widgets/text_boxes.h"
#include "widgets/window_facade.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace darvel {

namespace {

const QString kPublishFailed = QStringLiteral("لم نتمكن من نشر طلبك حاول مرة اخري");
// The kind label's text is the post's kind as published, and it toggles between these two.
const QString kHave = QStringLiteral("I Have");
const QString kNeed = QStringLiteral("I Need");

QLineEdit* entry(QWidget* parent, const QString& name, const QString& caption) {
    // Each entry gets its object name and an accessible name equal to its caption; the parent owns
    // it.
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setAccessibleName(caption);
    return e;
}

} // namespace

FormAddQuesFromEnUser::FormAddQuesFromEnUser(const Session& session, QWidget* parent)
    : QDialog(parent), m_session(session) {
    setObjectName(QStringLiteral("FormAddQuesFromEnUser"));
    setWindowTitle(QStringLiteral("تقديم طلب"));
    setLayoutDirection(Qt::RightToLeft);

    const QString drugCaption = QStringLiteral("اسم الدواء كما هو مكتوب علي الغلاف بالانجيلزية");
    tttDrugName = entry(this, QStringLiteral("tttDrugName"), drugCaption);
    // Drug names are English: typed and shown left to right.
    tttDrugName->setLayoutDirection(Qt::LeftToRight);
    // A double-click on the drug name opens the index lookup, through eventFilter.
    tttDrugName->installEventFilter(this);
    // The "..." label opens the same lookup as the double-click.
    m_lookUp = new ClickableLabel(QStringLiteral("..."), this);
    m_lookUp->setObjectName(QStringLiteral("Label6"));
    m_lookUp->setAccessibleName(QStringLiteral("اختيار الدواء من الفهرس"));
    m_lookUp->setCursor(Qt::PointingHandCursor);
    tttPrice = entry(this, QStringLiteral("tttPrice"), QStringLiteral("سعر العلبة"));
    tttQuant = entry(this, QStringLiteral("tttQuant"), QStringLiteral("الكمية"));
    tttExpire = entry(this, QStringLiteral("tttExpire"), QStringLiteral("الصلاحية"));
    // The expiry cannot be typed; only pickExpiry writes it, as a number text.
    tttExpire->setReadOnly(true);
    tttExpire->setCursor(Qt::PointingHandCursor);
    tttExpire->setToolTip(QStringLiteral("انقر هنا او اضغط المسافة لاختيار شهر الصلاحية"));
    tttExpire->installEventFilter(this);
    // The kind starts as kHave; each click on the label switches it.
    LLLHaveNeed = new ClickableLabel(kHave, this);
    LLLHaveNeed->setObjectName(QStringLiteral("LLLHaveNeed"));
    LLLHaveNeed->setAccessibleName(QStringLiteral("النوع"));
    LLLHaveNeed->setCursor(Qt::PointingHandCursor);
    LLLHaveNeed->setStyleSheet(QStringLiteral("color: #0b4f9c; font-weight: bold;"));
    tttDetail = new QPlainTextEdit(this);
    tttDetail->setObjectName(QStringLiteral("tttDetail"));
    tttDetail->setAccessibleName(QStringLiteral("أضف وصفا للطلب هنا"));
    // Tab leaves the description instead of inserting a tab character.
    tttDetail->setTabChangesFocus(true);
    AlignParagraphsByDirection(tttDetail);
    m_publish = new QPushButton(QStringLiteral("ارسل طلبك"), this);
    m_publish->setObjectName(QStringLiteral("Command1"));
    m_help = new QPushButton(QStringLiteral("تعليمات"), this);
    m_help->setObjectName(QStringLiteral("Command2"));
    // Neither button is auto-default, so Enter in a field does not press Send.
    m_publish->setAutoDefault(false);
    m_help->setAutoDefault(false);

    connect(LLLHaveNeed, &ClickableLabel::clicked, this, &FormAddQuesFromEnUser::toggleHaveNeed);
    connect(m_lookUp, &ClickableLabel::clicked, this, &FormAddQuesFromEnUser::lookUpDrug);
    connect(m_publish, &QPushButton::clicked, this, &FormAddQuesFromEnUser::publish);

    auto* form = new QFormLayout;
    auto* drugRow = new QWidget(this);
    auto* drugLayout = new QHBoxLayout(drugRow);
    drugLayout->setContentsMargins(0, 0, 0, 0);
    drugLayout->addWidget(tttDrugName, 1);
    drugLayout->addWidget(m_lookUp);
    addFormRow(form, drugCaption, drugRow, QStringLiteral("Label1"));
    addFormRow(form, QStringLiteral("سعر العلبة"), tttPrice, QStringLiteral("Label2"));
    addFormRow(form, QStringLiteral("الكمية"), tttQuant, QStringLiteral("Label3"));
    addFormRow(form, QStringLiteral("الصلاحية"), tttExpire, QStringLiteral("Label4"));
    addFormRow(form, QStringLiteral("النوع"), LLLHaveNeed, QStringLiteral("LLLy"));
    addFormRow(form, QStringLiteral("أضف وصفا للطلب هنا"), tttDetail, QStringLiteral("Label5"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_publish);
    buttons->addWidget(m_help);
    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addLayout(buttons);
}

bool FormAddQuesFromEnUser::eventFilter(QObject* watched, QEvent* event) {
    if (watched == tttDrugName && event->type() == QEvent::MouseButtonDblClick) {
        // Returning true consumes the double-click, so the line edit does not also act on it.
        lookUpTypedDrug();
        return true;
    }
    if (watched == tttExpire && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        pickExpiry();
        return true;
    }
    // The expiry is chosen from the keyboard too: Space or Enter opens the date dialog.
    if (watched == tttExpire && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
            pickExpiry();
            return true;
        }
    }
    // Every other event goes on to QDialog unchanged.
    return QDialog::eventFilter(watched, event);
}

void FormAddQuesFromEnUser::toggleHaveNeed() {
    // Any text other than kHave becomes kHave, so the label always ends on one of the two kinds.
    LLLHaveNeed->setText(LLLHaveNeed->text() == kHave ? kNeed : kHave);
}

void FormAddQuesFromEnUser::lookUpTypedDrug() {
    std::optional<qint16> picked;
    {
        // The lookup window lives only in this block and is destroyed once its choice has been
        // read.
        FFFDS lookup(this);
        ui::showModal(&lookup);
        picked = lookup.SelectedDrug();
    }
    // Nothing picked: the entries stay as they are.
    const int n = picked.value_or(0);
    // No pick gives 0, which fails n < 1; an index at or past the table size is refused the same
    // way, so the entries are left alone.
    if (n < 1 || n >= DrugTableData().size())
        return;
    tttDrugName->setText(DrugTradeNameField(n));
    tttDrugName->setCursorPosition(0); // the name, not its trailing blanks, in view
    // The price as the lookup window showed it (49.9, not the single's 49.900002).
    tttPrice->setText(DrugPriceText(DrugPrice(n)));
    tttQuant->setFocus();
    // Focus moves to the quantity, which is cleared so the count for the newly picked drug is
    // typed fresh.
    tttQuant->clear();
}

void FormAddQuesFromEnUser::lookUpDrug() {
    // The "..." label and the double-click run the same lookup.
    lookUpTypedDrug();
}

void FormAddQuesFromEnUser::pickExpiry() {
    std::optional<double> month;
    {
        // The dialog picks a month, not a day, as the expiry format needs.
        FFFDay day(DateKind::Month, this);
        ui::showModal(&day);
        month = day.ChosenDate();
    }
    // A cancelled dialog leaves 0, which the send refuses as an expiry.
    tttExpire->setText(NumberText(month.value_or(0)));
}

void FormAddQuesFromEnUser::publish() {
    ProcessEvents();
    // The expiry is checked first: after a cancelled dialog its text is "0", one digit, so the
    // format message shows; "201406" has six digits and passes.
    if (NumberText(LeadingNumber(tttExpire->text())).size() < 6) {
        ui::message(QStringLiteral("Rong Format Of Expire ,It MustBe Like This 201406 Or 201512"));
        return;
    }
    if (TrimText(tttDrugName->text()).isEmpty() || TrimText(tttPrice->text()).isEmpty() ||
        TrimText(tttExpire->text()).isEmpty() || TrimText(tttQuant->text()).isEmpty()) {
        ui::message(kFieldsRequired);
        return;
    }
    // A price or a quantity of letters only would be published as 0.
    const std::optional<double> price = TypedNumber(tttPrice->text());
    if (!price) {
        ui::message(QStringLiteral("اكتب سعر العلبة بالارقام"));
        return;
    }
    const std::optional<double> quant = TypedNumber(tttQuant->text());
    if (!quant) {
        ui::message(QStringLiteral("اكتب الكمية بالارقام"));
        return;
    }
    // The length is counted on the description as typed, before TypedText converts it.
    if (tttDetail->toPlainText().size() > kMaxTypedChars) {
        ui::message(kTextTooLong);
        return;
    }
    const QDate today = currentDateTime().date();
    // Only "have" posts with a passed expiry month ask for confirmation; a "need" post with a past
    // month is published without asking.
    if (LLLHaveNeed->text() == kHaveKind && MonthHasPassed(tttExpire->text(), today) &&
        !ui::askYesNo(QStringLiteral("انتهت صلاحية هذا الدواء (%1)، هل تريد نشره رغم ذلك؟")
                          .arg(NumberText(LeadingNumber(tttExpire->text()))))) {
        return;
    }
    NewPost post;
    // The pharmacy, address and telephone come from the session, not from the entries, and the
    // date is today's.
    post.drugname = NeutraliseQuotes(tttDrugName->text());
    post.price = NumberText(*price);
    post.quant = NumberText(*quant);
    post.pharmacyname = m_session.name;
    post.date = NumberText(TodayNumber());
    post.adress = m_session.adress;
    post.tel = m_session.tel;
    post.expire = NumberText(LeadingNumber(tttExpire->text()));
    post.haveNeed = LLLHaveNeed->text();
    // Stored with the line ends of the comment threads that follow it.
    post.detail = NeutraliseQuotes(TypedText(tttDetail->toPlainText()));
    PublishResult result;
    try {
        result = PublishPost(Conn(), post, &m_unsettled);
    } catch (const db::Error& e) {
        // When the outcome is unknown the dialog stays open with its entries, and the same send
        // again is matched against m_unsettled so it is not stored twice.
        if (e.isOutcomeUnknown()) {
            ui::message(kWriteUnconfirmed); // the entries stay for the same send again
            return;
        }
        result = PublishResult::NotPublished; // a refused statement
    }
    // A duplicate is a post by the same pharmacy for the same drug name, and it is reported
    // without closing the dialog.
    if (result == PublishResult::Duplicate) {
        ui::message(kDuplicateDrug);
        return;
    }
    if (result != PublishResult::Published) {
        ui::message(kPublishFailed);
        return;
    }
    ui::message(QStringLiteral("تم نشر طلبك بنجاح يمكنك متابعته من شاشة البحث"));
    // The offer runs before accept(), so any matches the user wants are stored in m_showMatches by
    // the time the dialog closes.
    offerMatches({TrimText(post.drugname), post.haveNeed, post.expire}, today);
    accept();
}

void FormAddQuesFromEnUser::offerMatches(const OwnPost& published, const QDate& today) {
    qint64 pharmacies = 0;
    try {
        ui::WaitCursor wait;
        // The count uses a query built from this single post with the session's name and address
        // and today's date.
        pharmacies = CountMatchingPharmacies(
            Conn(), MatchQueryFor({published}, m_session.name, m_session.adress, today));
    } catch (const db::Error&) {
        // A failed count only skips the offer; the post is already published.
        return; // the post is published; the offer is only a help
    }
    // With no matching pharmacy, no question is asked.
    if (pharmacies < 1)
        return;
    // The question's wording depends on the post's kind, naming pharmacies that need the drug or
    // those that have it.
    const QString count =
        published.haveNeed == kHaveKind
            ? QStringLiteral("عدد الصيدليات التي تحتاج هذا الدواء او مثيله بنفس المادة والتركيز: %1")
            : QStringLiteral("عدد الصيدليات التي لديها هذا الدواء او مثيله بنفس المادة والتركيز: %1");
    if (ui::askYesNo(count.arg(pharmacies) + QStringLiteral("\r\n") + QStringLiteral("هل تريد عرضها الان؟")))
        m_showMatches = published;
}

} // namespace darvel
