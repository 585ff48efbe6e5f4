/*
 * Provides the dialog that posts a job notice, and the kinds list that both job windows share. The
 * constructor lays out a kind list, a detail box and a publish button, with tab order kind, text,
 * button. publish checks the entries, builds a NewWorkNotice from the session and the entries, and
 * passes it to PublishNotice together with m_unsettled. The dialog closes only on success; every
 * failure shows a message and keeps the entries for another try.
 */
#include "jobs/job_post_window.h"

#include "core/comment_thread.h"
#include "core/connection.h"
#include "core/dates.h"
#include "core/events.h"
#include "core/failure_text.h"
#include "core/messages.h"
#include "core/text.h"
#include "jobs/jobs_store.h"
#include "widgets/text_boxes.h"
#include "widgets/window_facade.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace darvel {

namespace {
const QString kNoticePublished = QStringLiteral("تم نشر طلبك بنجاح يمكنك تتبعه في شاشة البحث");
const QString kNoticeNotPublished =
    QStringLiteral("عذرا ..لم نتمكن من اضافة طلبك حاول مرة اخري او اتصل بالدعم الفني");
} // namespace

// Each kind of kWorkTypes is appended in order, the empty entry first, after whatever the box
// already holds.
void FillWorkTypes(QComboBox* box) {
    for (const QString& kind : kWorkTypes)
        box->addItem(kind);
}

FormWorkWrite::FormWorkWrite(const Session& session, QWidget* parent) : QDialog(parent), m_session(session) {
    setObjectName(QStringLiteral("FormWorkWrite"));
    setWindowTitle(QStringLiteral("تقديم طلب للعمل"));
    setLayoutDirection(Qt::RightToLeft);
    resize(520, 320);

    ComboWorkType = new QComboBox(this);
    ComboWorkType->setObjectName(QStringLiteral("ComboWorkType"));
    ComboWorkType->setAccessibleName(QStringLiteral("نوع الطلب"));
    ComboWorkType->setEditable(false);
    tttDetail = new QPlainTextEdit(this);
    tttDetail->setObjectName(QStringLiteral("tttDetail"));
    tttDetail->setAccessibleName(QStringLiteral("تفاصيل الطلب"));
    // Tab leaves the box instead of typing a tab character, so the tab order reaches the button.
    tttDetail->setTabChangesFocus(true);
    AlignParagraphsByDirection(tttDetail);
    m_publish = new QPushButton(QStringLiteral("حفظ"), this);
    m_publish->setObjectName(QStringLiteral("Command1"));
    // As the default button, it is pressed by Enter in widgets that do not use that key
    // themselves.
    m_publish->setDefault(true);
    connect(m_publish, &QPushButton::clicked, this, &FormWorkWrite::publish);

    auto* form = new QFormLayout;
    auto* Label1 = new QLabel(QStringLiteral("نوع الطلب"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setBuddy(ComboWorkType);
    form->addRow(Label1, ComboWorkType);
    auto* Label2 = new QLabel(QStringLiteral("تفاصيل الطلب"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setBuddy(tttDetail);
    form->addRow(Label2, tttDetail);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_publish);
    auto* top = new QVBoxLayout(this);
    top->addLayout(form, 1);
    top->addLayout(buttons);
    setTabOrder(ComboWorkType, tttDetail);
    setTabOrder(tttDetail, m_publish);

    // Nothing is chosen: the list shows its empty first entry.
    FillWorkTypes(ComboWorkType);
    ComboWorkType->setFocus();
}

void FormWorkWrite::publish() {
    ProcessEvents();
    // Both values are trimmed, so the empty first kind and a text of only spaces both count as
    // missing.
    if (TrimText(tttDetail->toPlainText()).isEmpty() || TrimText(ComboWorkType->currentText()).isEmpty()) {
        ui::message(kFieldsRequired);
        return;
    }
    // The limit is checked on the untrimmed text as typed.
    if (tttDetail->toPlainText().size() > kMaxTypedChars) {
        ui::message(kTextTooLong);
        return;
    }
    ProcessEvents();
    NewWorkNotice notice;
    notice.name = m_session.name;
    // Today's day number, kept as text as the notice stores it.
    notice.date = NumberText(TodayNumber());
    notice.adress = m_session.adress;
    notice.need = ComboWorkType->currentText();
    // Stored with the line ends of the comment threads that follow it.
    notice.detail = NeutraliseQuotes(TypedText(tttDetail->toPlainText()));
    notice.tel = m_session.tel;
    notice.email = m_session.email;
    bool published = false;
    try {
        // m_unsettled lets a repeat of the same send find a row that an earlier send with an
        // unknown outcome may have stored.
        published = PublishNotice(Conn(), notice, &m_unsettled);
    } catch (const db::Error& e) {
        // The dialog stays open with its entries after this message, so the same notice can be
        // sent again.
        if (e.isOutcomeUnknown()) {
            ui::message(kWriteUnconfirmed); // the entries stay for the same send again
            return;
        }
        // Any other store error ends in the not-published message below.
        published = false; // a refused statement: the entries stay for a retry
    }
    if (!published) {
        ui::message(kNoticeNotPublished);
        return;
    }
    ui::message(kNoticePublished);
    accept();
}

} // namespace darvel
