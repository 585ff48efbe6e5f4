/*
 * Dialog where the signed-in pharmacy places an order for a drug chosen from a list read from the
 * database, with a quantity, a payment choice and a description. The drug list is read when the
 * window opens. A failed read is kept in m_drugListFailure, and when no drug is chosen placeOrder
 * first tries the read again. placeOrder checks the entries, builds a NewOrder from them and from
 * the session, and reports a placed, duplicate, refused or unconfirmed outcome as a message. The
 * browse button opens the order lookup as a modal window over this one.
 */
#include "orders/order_window.h"

#include "core/comment_thread.h"
#include "core/connection.h"
#include "core/dates.h"
#include "core/events.h"
#include "core/failure_text.h"
#include "core/messages.h"
#include "core/text.h"
#include "orders/order_lookup_window.h"
#include "orders/orders_store.h"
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
#include <QStyle>
#include <QVBoxLayout>

namespace darvel {

namespace {
const QString kPlaced = QStringLiteral("تم نشر طلبك بنجاح يمكنك متابعته من شاشة البحث");
const QString kNotPlaced = QStringLiteral("لم نتمكن من نشر طلبك حاول مرة اخري");
const QString kDrugListNotRead =
    QStringLiteral("لم نتمكن من تحميل قائمة الادوية من السيرفر، لذلك لا يمكن اختيار الدواء");
const QString kDrugListReadNow = QStringLiteral("تم تحميل قائمة الادوية الان، اختر الدواء ثم ارسل الطلب");
} // namespace

FormOrderus::FormOrderus(const Session& session, QWidget* parent) : QDialog(parent), m_session(session) {
    setObjectName(QStringLiteral("FormOrderus"));
    setWindowTitle(QStringLiteral("الطللبيات الموحدة"));
    setLayoutDirection(Qt::RightToLeft);

    ComboDrugs = new QComboBox(this);
    ComboDrugs->setObjectName(QStringLiteral("ComboDrugs"));
    ComboDrugs->setAccessibleName(QStringLiteral("اختر الدواء"));
    // Sizes the box for 28 characters, whatever names are loaded into it.
    ComboDrugs->setMinimumContentsLength(28);
    tttQuant = new QLineEdit(this);
    tttQuant->setObjectName(QStringLiteral("tttQuant"));
    tttQuant->setAccessibleName(QStringLiteral("كمية تكفي لستة اشهر"));
    ComboAgel = new QComboBox(this);
    ComboAgel->setObjectName(QStringLiteral("ComboAgel"));
    ComboAgel->setAccessibleName(QStringLiteral("الدفع"));
    tttDetail = new QPlainTextEdit(this);
    tttDetail->setObjectName(QStringLiteral("tttDetail"));
    tttDetail->setAccessibleName(QStringLiteral("أضف وصفا للطلب هنا"));
    tttDetail->setTabChangesFocus(true);
    AlignParagraphsByDirection(tttDetail);
    m_place = new QPushButton(QStringLiteral("ارسل طلبك"), this);
    m_place->setObjectName(QStringLiteral("Command1"));
    m_place->setDefault(true);
    m_lookup = new QPushButton(QStringLiteral("تصفح"), this);
    m_lookup->setObjectName(QStringLiteral("Command2"));
    m_lookup->setAutoDefault(false);
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("Picture1"));
    m_picture->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(48, 48));
    m_picture->setAlignment(Qt::AlignCenter);

    connect(m_place, &QPushButton::clicked, this, &FormOrderus::placeOrder);
    connect(m_lookup, &QPushButton::clicked, this, &FormOrderus::openOrderLookup);

    auto* form = new QFormLayout;
    addFormRow(form, QStringLiteral("اختر الدواء"), ComboDrugs, QStringLiteral("Label1"));
    addFormRow(form, QStringLiteral("كمية تكفي لستة اشهر"), tttQuant, QStringLiteral("Label3"));
    addFormRow(form, QStringLiteral("الدفع"), ComboAgel, QStringLiteral("Label2"));
    addFormRow(form, QStringLiteral("أضف وصفا للطلب هنا"), tttDetail, QStringLiteral("Label5"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_place);
    buttons->addWidget(m_lookup);
    buttons->addStretch();
    auto* top = new QVBoxLayout(this);
    top->addWidget(m_picture);
    top->addLayout(form);
    top->addLayout(buttons);

    fillChoices();
}

void FormOrderus::fillChoices() {
    // The window opens all the same, with the empty entry only, when the list cannot be read; a send
    // then says why no drug can be chosen.
    m_drugListFailure = loadDrugNames();
    ComboAgel->clear();
    // The payment choice is stored by its index, so index 0 (cash) and index 1 (deferred) must
    // stay in this order.
    ComboAgel->addItems({QStringLiteral("نقدي"), QStringLiteral("اجل")});
    ComboAgel->setCurrentIndex(0);
}

QString FormOrderus::loadDrugNames() {
    ComboDrugs->clear();
    // The empty first entry is what the box shows at first and after an order is placed, and it
    // counts as no drug chosen.
    ComboDrugs->addItem(QString());
    try {
        ComboDrugs->addItems(OrderDrugNames(Conn()));
    } catch (const db::Error& e) {
        // Returns the failure text, or an empty string when the list was read; the empty entry
        // stays in either case.
        return FailureText(e);
    }
    return QString();
}

void FormOrderus::placeOrder() {
    ProcessEvents();
    // No drug could be chosen from a list that was never read: read it again, and say why when that
    // fails too, rather than ask for the fields.
    if (!m_drugListFailure.isEmpty() && TrimText(ComboDrugs->currentText()).isEmpty()) {
        // The first failure is kept so the message can still say why the earlier read failed once
        // a retry succeeds.
        const QString failure = m_drugListFailure;
        m_drugListFailure = loadDrugNames();
        const QString crlf = QStringLiteral("\r\n");
        if (!m_drugListFailure.isEmpty()) {
            ui::message(kDrugListNotRead + crlf + m_drugListFailure);
            return;
        }
        // The drug was not left out: there was none to choose. Say what happened, and that the list is
        // there now.
        ui::message(kDrugListNotRead + crlf + failure + crlf + kDrugListReadNow);
        return;
    }
    bool complete = true;
    if (TrimText(ComboDrugs->currentText()).isEmpty())
        complete = false;
    // A quantity whose leading number is 0 or less, such as "0" or "-3", counts as not filled in.
    if (LeadingNumber(tttQuant->text()) <= 0)
        complete = false;
    if (!complete) {
        ui::message(kFieldsRequired);
        return;
    }
    // The limit applies to the text as typed, before its line ends become CR LF.
    if (tttDetail->toPlainText().size() > kMaxTypedChars) {
        ui::message(kTextTooLong);
        return;
    }
    ProcessEvents();
    NewOrder order;
    order.drug = NeutraliseQuotes(ComboDrugs->currentText());
    // Only the leading number of the quantity is stored, not any text after it.
    order.quant = NumberText(LeadingNumber(tttQuant->text()));
    order.name = m_session.name;
    order.date = NumberText(TodayNumber());
    order.adress = m_session.adress;
    order.tel = m_session.tel;
    // qMax turns the -1 of a box with no current item into 0.
    order.agel = QString::number(qMax(ComboAgel->currentIndex(), 0));
    // Stored with CR LF line ends, as every typed text is.
    order.detail = NeutraliseQuotes(TypedText(tttDetail->toPlainText()));
    OrderResult result;
    bool unconfirmed = false;
    {
        ui::WaitCursor wait;
        try {
            result = PlaceOrder(Conn(), order, &m_unsettled);
        } catch (const db::Error& e) {
            // A lost connection leaves the order's outcome unknown; the entries stay for the same send again.
            unconfirmed = e.isOutcomeUnknown();
            result = OrderResult::NotPlaced; // or a refused statement
        }
    }
    // An unknown outcome returns before any other message and keeps the entries; a failed or
    // duplicate order keeps them as well.
    if (unconfirmed) {
        ui::message(kWriteUnconfirmed);
        return;
    }
    if (result == OrderResult::Duplicate) {
        ui::message(kDuplicateDrug);
        return;
    }
    if (result != OrderResult::Placed) {
        ui::message(kNotPlaced);
        return;
    }
    ui::message(kPlaced);
    // Only a placed order clears the drug and the quantity; payment and description stay for the
    // next order.
    ComboDrugs->setCurrentIndex(0);
    tttQuant->clear();
}

void FormOrderus::openOrderLookup() {
    // The lookup is built again on each press and lives on the stack only while it is shown
    // modally; its grid stays empty until its own button runs a search.
    FormOrederSearch search(m_session, this);
    ui::showModal(&search);
}

} // namespace darvel
