#include "jobs/job_board_window.h"

#include "accounts/session.h"
#include "core/address_list.h"
#include "core/clock.h"
#include "core/comment_thread.h"
#include "core/connection.h"
#include "core/dates.h"
#include "core/events.h"
#include "core/messages.h"
#include "core/text.h"
#include "jobs/job_post_window.h"
#include "widgets/address_picker.h"
#include "widgets/clickable_label.h"
#include "widgets/comment_panel.h"
#include "widgets/date_dialog.h"
#include "widgets/labels.h"
#include "widgets/result_grid.h"
#include "widgets/text_boxes.h"
#include "widgets/window_facade.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace darvel {

namespace {
const QString kLoadFailed = QStringLiteral("لم نتمكن من جلب المعلومات من السرفر حاول مرة اخري");

// No notice: id and date 0, every text empty.
void forgetCurrentNotice() {
    CurrentNotice = WorkNotice{};
    CurrentNotice.need = CurrentNotice.name = CurrentNotice.tel = CurrentNotice.detail =
        CurrentNotice.adress = QString(QLatin1String(""));
}
} // namespace

FormWorkReader::FormWorkReader(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormWorkReader"));
    setWindowTitle(QStringLiteral("بحث في طلبات العمل"));
    setLayoutDirection(Qt::RightToLeft);
    resize(1240, 680);

    auto* Label4 = new QLabel(QStringLiteral("نوع الطلب"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    ComboWorkType = new QComboBox(this);
    ComboWorkType->setObjectName(QStringLiteral("ComboWorkType"));
    ComboWorkType->setAccessibleName(QStringLiteral("نوع الطلب"));
    ComboWorkType->setEditable(false);
    ComboWorkType->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    Label4->setBuddy(ComboWorkType);
    // A choice made with the mouse or the arrow keys searches, even when it is the entry shown already.
    connect(ComboWorkType, &QComboBox::activated, this, &FormWorkReader::ComboWorkType_Click);

    Label3 = searchLabel(this, QStringLiteral("Label3"), QStringLiteral("الاحدث"));
    Label5 = searchLabel(this, QStringLiteral("Label5"), QStringLiteral("انا"));
    Label6 = searchLabel(this, QStringLiteral("Label6"), QStringLiteral("محافظتي"));
    LLLDate = searchLabel(this, QStringLiteral("LLLDate"), QStringLiteral("منذ تاريخ"));
    LLLSA = searchLabel(this, QStringLiteral("LLLSA"), QStringLiteral("في عنوان"));
    LLLSearchName = searchLabel(this, QStringLiteral("LLLSearchName"), QStringLiteral("في اسماء الصيادلة"));
    connect(Label3, &ClickableLabel::clicked, this, &FormWorkReader::Label3_Click);
    connect(Label5, &ClickableLabel::clicked, this, &FormWorkReader::Label5_Click);
    connect(Label6, &ClickableLabel::clicked, this, &FormWorkReader::Label6_Click);
    connect(LLLDate, &ClickableLabel::clicked, this, &FormWorkReader::LLLDate_Click);
    connect(LLLSA, &ClickableLabel::clicked, this, &FormWorkReader::LLLSA_Click);
    connect(LLLSearchName, &ClickableLabel::clicked, this, &FormWorkReader::LLLSearchName_Click);

    xxx = new ResultGrid(this, 30, 6);
    xxx->setObjectName(QStringLiteral("xxx"));
    xxx->setAccessibleName(QStringLiteral("طلبات العمل"));
    connect(xxx, &ResultGrid::cellClicked, this, &FormWorkReader::xxx_Click);

    LLLNeed = valueLabel(this, QStringLiteral("LLLNeed"), QStringLiteral("نوع الطلب"));
    LLLPharmacistNameV = valueLabel(this, QStringLiteral("LLLPharmacistNameV"), QStringLiteral("الصيدلي"));
    LLLADress = valueLabel(this, QStringLiteral("LLLADress"), QStringLiteral("العنوان"));
    LLLDateNormal = valueLabel(this, QStringLiteral("LLLDateNormal"), QStringLiteral("التاريخ"));
    LLLStatus = valueLabel(this, QStringLiteral("LLLStatus"), QStringLiteral("حالة الارسال"));

    const CommentWidgets comments = MakeCommentWidgets(this);
    tttDetail = comments.thread;
    auto* Label2 = comments.caption;
    tttAdd = comments.typed;
    Label1 = comments.send;
    connect(Label1, &ClickableLabel::clicked, this, &FormWorkReader::Label1_Click);

    auto* searches = new QHBoxLayout;
    searches->addWidget(Label4);
    searches->addWidget(ComboWorkType);
    for (QWidget* w :
         {static_cast<QWidget*>(Label3), static_cast<QWidget*>(Label5), static_cast<QWidget*>(Label6),
          static_cast<QWidget*>(LLLDate), static_cast<QWidget*>(LLLSA), static_cast<QWidget*>(LLLSearchName)})
        searches->addWidget(w);
    searches->addStretch();

    auto* panel = new QVBoxLayout;
    auto* facts = new QGridLayout;
    facts->addWidget(LLLNeed, 0, 0);
    facts->addWidget(LLLPharmacistNameV, 0, 1);
    facts->addWidget(LLLADress, 1, 0);
    facts->addWidget(LLLDateNormal, 1, 1);
    panel->addLayout(facts);
    panel->addWidget(tttDetail, 3);
    panel->addWidget(Label2);
    panel->addWidget(tttAdd, 1);
    auto* send = new QHBoxLayout;
    send->addWidget(Label1);
    send->addWidget(LLLStatus, 1);
    panel->addLayout(send);

    auto* body = new QHBoxLayout;
    body->addWidget(xxx, 3);
    body->addLayout(panel, 1);

    auto* top = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("menuBar"));
    buildMenus(bar);
    top->setMenuBar(bar);
    top->addLayout(searches);
    top->addLayout(body, 1);

    setUpGrid();
    FillWorkTypes(ComboWorkType);
}

void FormWorkReader::buildMenus(QMenuBar* bar) {
    QMenu* tools = bar->addMenu(QStringLiteral("أدوات"));
    tools->setObjectName(QStringLiteral("mn835634"));
    QAction* del = tools->addAction(QStringLiteral("حذف الطلب"));
    del->setObjectName(QStringLiteral("mnu345634"));
    connect(del, &QAction::triggered, this, &FormWorkReader::mnu345634_Click);

    QMenu* view = bar->addMenu(QStringLiteral("عرض"));
    view->setObjectName(QStringLiteral("mnu837453"));
    QMenu* order = view->addMenu(QStringLiteral("ترتيب"));
    order->setObjectName(QStringLiteral("mnu00783453"));
    struct Entry {
        const char* name;
        QString caption;
        qint16 col;
        const char* mode;
    };
    const Entry entries[] = {
        {"mnu0823454", QStringLiteral("حسب التاريخ"), 3, "321"},
        {"mnu9476", QStringLiteral("حسب الاسم"), 1, "AZ"},
        {"mnu57645834", QStringLiteral("حسب العنوان"), 2, "AZ"},
        {"mnu3535", QStringLiteral("حسب الطلب"), 0, "AZ"},
    };
    for (const Entry& e : entries) {
        QAction* a = order->addAction(e.caption);
        a->setObjectName(QLatin1String(e.name));
        const qint16 col = e.col;
        const QString mode = QLatin1String(e.mode);
        connect(a, &QAction::triggered, this, [this, col, mode] {
            SortGrid(xxx, col, mode);
            Clear_Cur_Order();
        });
    }
}

void FormWorkReader::setUpGrid() {
    SetGridColumns(xxx, {3000, 3000, 3000, 2000, 2000, 0},
                   {QStringLiteral("الطلب"), QStringLiteral("الصيدلي"), QStringLiteral("العنوان"),
                    QStringLiteral("التاريخ"), QStringLiteral("التلفون")});
    CenterColumns(xxx);
}

void FormWorkReader::ClearResults() {
    forgetCurrentNotice();
    tttDetail->setPlainText(QString());
    LLLADress->setText(QString());
    LLLPharmacistNameV->setText(QString());
    LLLNeed->setText(QString());
    LLLDateNormal->setText(QString());
}

void FormWorkReader::Clear_Cur_Order() {
    forgetCurrentNotice();
    tttDetail->setPlainText(QString());
    LLLADress->setText(QString());
    LLLDateNormal->setText(QString());
}

void FormWorkReader::runSearch(const std::function<std::unique_ptr<db::Recordset>()>& search) {
    ui::setWaitCursor(true);
    try {
        auto rs = search();
        ResetResultGrid(xxx);
        ClearResults();
        if (rs) {
            FillResultGrid(xxx, *rs, kWorkGridFields);
            rs->close();
        }
        ui::setWaitCursor(false);
    } catch (const db::Error& e) {
        ui::setWaitCursor(false);
        ui::message(e.text());
    }
}

void FormWorkReader::ComboWorkType_Click() {
    ProcessEvents();
    const QString kind = ComboWorkType->currentText();
    if (kind.size() < 2)
        return;
    runSearch([&] { return SearchNoticesByKind(Conn(), kind); });
}

void FormWorkReader::Label3_Click() {
    ProcessEvents();
    // Today and the two calendar days before it, also across the start of a month or a year.
    const double bound =
        LeadingNumber(currentDateTime().date().addDays(-3).toString(QStringLiteral("yyyyMMdd")));
    runSearch([bound] { return SearchNoticesSince(Conn(), bound); });
}

void FormWorkReader::Label5_Click() {
    ProcessEvents();
    runSearch([] { return SearchOwnNotices(Conn(), SessionName); });
}

void FormWorkReader::Label6_Click() {
    ProcessEvents();
    runSearch([] { return SearchNoticesByAddress(Conn(), SessionAdress); });
}

void FormWorkReader::LLLDate_Click() {
    if (!IsConnected()) {
        ui::message(kLostInternet);
        return;
    }
    ProcessEvents();
    DayDialogMode = 2;
    {
        FFFDay day(this);
        ui::showModal(&day);
    }
    if (!IsValidDate(NumberText(ChosenDate), 2))
        return;
    runSearch([] { return SearchNoticesSince(Conn(), ChosenDate); });
}

void FormWorkReader::LLLSA_Click() {
    ProcessEvents();
    // Free mode: a governorate or a district alone may be picked too.
    WholeAddressOnly = false;
    {
        FFFAdress picker(this);
        ui::showModal(&picker);
    }
    const QString address = ChosenAddress;
    if (address.size() < 2)
        return;
    runSearch([&] { return SearchNoticesByAddress(Conn(), address); });
}

void FormWorkReader::LLLSearchName_Click() {
    ProcessEvents();
    const QString text = ui::inputBox(QStringLiteral("ادخل جزء من اسم الصيدلي ليتم البحث عنه"));
    if (text.size() < 2)
        return;
    runSearch([&] { return SearchNoticesByName(Conn(), text); });
}

void FormWorkReader::xxx_Click() {
    ProcessEvents();
    const double id = LeadingNumber(xxx->textMatrix(xxx->currentRow(), 5));
    std::optional<WorkNotice> notice;
    try {
        notice = LoadWorkNotice(Conn(), id);
    } catch (const db::Error&) {
        // The clicked notice could not be read: no notice is current, so neither a comment nor the
        // owner check of a withdrawal can pair the notice shown before with this row's id.
        forgetCurrentNotice();
        ui::message(kLoadFailed);
        return;
    }
    if (!notice) {
        // An empty row, or a notice withdrawn meanwhile: the panel keeps what it showed.
        forgetCurrentNotice();
        return;
    }
    CurrentNotice = *notice;
    tttDetail->setPlainText(ThreadForDisplay(CurrentNotice.detail));
    LLLNeed->setText(CurrentNotice.need);
    LLLADress->setText(CurrentNotice.adress);
    LLLDateNormal->setText(DateWithDashes(NumberText(CurrentNotice.date)));
    LLLPharmacistNameV->setText(CurrentNotice.name);
    if (tttDetail->toPlainText().isEmpty())
        tttDetail->setPlainText(kCommentHint);
}

void FormWorkReader::Label1_Click() {
    SendPanelComment({tttAdd, tttDetail, LLLStatus, QStringLiteral("work"), QStringLiteral("orderid"),
                      CurrentNotice.orderid, &CurrentNotice.detail, SessionName, SessionAdress, SessionTel});
}

void FormWorkReader::mnu345634_Click() {
    // Authority 6 and above may withdraw any pharmacist's notice.
    const bool allowed = SessionAuth >= 6 || SessionName == CurrentNotice.name;
    const double id = CurrentNotice.orderid;
    if (WithdrawShownRecord(xxx, 5, id, allowed, [id] { return WithdrawNotice(Conn(), id); }))
        ClearResults(); // a comment typed now has no notice to go to
}

} // namespace darvel
