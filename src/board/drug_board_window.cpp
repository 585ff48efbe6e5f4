#include "board/drug_board_window.h"

#include "accounts/session.h"
#include "core/address_list.h"
#include "core/clock.h"
#include "core/comment_thread.h"
#include "core/connection.h"
#include "core/dates.h"
#include "core/events.h"
#include "core/messages.h"
#include "core/text.h"
#include "widgets/address_picker.h"
#include "widgets/clickable_label.h"
#include "widgets/comment_panel.h"
#include "widgets/date_dialog.h"
#include "widgets/labels.h"
#include "widgets/result_grid.h"
#include "widgets/text_boxes.h"
#include "widgets/window_facade.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace darvel {

FormSearch::FormSearch(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormSearch"));
    setWindowTitle(QStringLiteral("تبادل ادوية"));
    setLayoutDirection(Qt::RightToLeft);
    // Wide enough for every grid column, the telephone included, beside the detail panel.
    resize(1240, 680);

    Label3 = searchLabel(this, QStringLiteral("Label3"), QStringLiteral("محافظتي"));
    Label4 = searchLabel(this, QStringLiteral("Label4"), QStringLiteral("أنا"));
    Label5 = searchLabel(this, QStringLiteral("Label5"), QStringLiteral("الاحدث"));
    LLLDate = searchLabel(this, QStringLiteral("LLLDate"), QStringLiteral("منذ  تاريخ"));
    LLLDrugNameSearch = searchLabel(this, QStringLiteral("LLLDrugNameSearch"), QStringLiteral("في الادوية"));
    LLLPharmacist = searchLabel(this, QStringLiteral("LLLPharmacist"), QStringLiteral("في اسماء الصيادلة"));
    LLLSA = searchLabel(this, QStringLiteral("LLLSA"), QStringLiteral("بحث بالعنوان"));
    connect(Label3, &ClickableLabel::clicked, this, &FormSearch::Label3_Click);
    connect(Label4, &ClickableLabel::clicked, this, &FormSearch::Label4_Click);
    connect(Label5, &ClickableLabel::clicked, this, &FormSearch::Label5_Click);
    connect(LLLDate, &ClickableLabel::clicked, this, &FormSearch::LLLDate_Click);
    connect(LLLDrugNameSearch, &ClickableLabel::clicked, this, &FormSearch::LLLDrugNameSearch_Click);
    connect(LLLPharmacist, &ClickableLabel::clicked, this, &FormSearch::LLLPharmacist_Click);
    connect(LLLSA, &ClickableLabel::clicked, this, &FormSearch::LLLSA_Click);

    xxx = new ResultGrid(this, 30, 10);
    xxx->setObjectName(QStringLiteral("xxx"));
    xxx->setAccessibleName(QStringLiteral("نتائج البحث"));
    connect(xxx, &ResultGrid::cellClicked, this, &FormSearch::xxx_Click);

    LLLDrugName = valueLabel(this, QStringLiteral("LLLDrugName"), QStringLiteral("اسم الدواء"));
    LLLPharmacistNameV = valueLabel(this, QStringLiteral("LLLPharmacistNameV"), QStringLiteral("الصيدلية"));
    LLLADress = valueLabel(this, QStringLiteral("LLLADress"), QStringLiteral("العنوان"));
    LLLDateNormal = valueLabel(this, QStringLiteral("LLLDateNormal"), QStringLiteral("تاريخ"));
    LLLStatus = valueLabel(this, QStringLiteral("LLLStatus"), QStringLiteral("حالة الارسال"));

    const CommentWidgets comments = MakeCommentWidgets(this);
    tttDetail = comments.thread;
    auto* Label2 = comments.caption;
    tttAdd = comments.typed;
    Label1 = comments.send;
    connect(Label1, &ClickableLabel::clicked, this, &FormSearch::Label1_Click);

    auto* searches = new QHBoxLayout;
    for (QWidget* w :
         {static_cast<QWidget*>(Label3), static_cast<QWidget*>(Label4), static_cast<QWidget*>(Label5),
          static_cast<QWidget*>(LLLDate), static_cast<QWidget*>(LLLDrugNameSearch),
          static_cast<QWidget*>(LLLPharmacist), static_cast<QWidget*>(LLLSA)})
        searches->addWidget(w);
    searches->addStretch();

    auto* panel = new QVBoxLayout;
    auto* facts = new QGridLayout;
    facts->addWidget(LLLDrugName, 0, 0);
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
}

void FormSearch::buildMenus(QMenuBar* bar) {
    QMenu* veiw = bar->addMenu(QStringLiteral("Veiw"));
    veiw->setObjectName(QStringLiteral("mnuveiw"));
    QMenu* order = veiw->addMenu(QStringLiteral("ترتيب الجدول"));
    order->setObjectName(QStringLiteral("mnu83453453"));
    struct Entry {
        const char* name;
        QString caption;
        qint16 col;
        const char* mode;
    };
    const Entry entries[] = {
        {"mnu3564563", QStringLiteral("حسب اسم الدواء"), 1, "AZ"},
        {"mnu4564", QStringLiteral("حسب تاريخ الصلاحية"), 4, "123"},
        {"mnu645646", QStringLiteral("حسب تاريخ العرض"), 7, "123"},
        {"mnu4576475", QStringLiteral("حسب النوع"), 0, "AZ"},
        {"mnu853534", QStringLiteral("حسب اسم الصيدلي"), 5, "AZ"},
        {"mnu4764575", QStringLiteral("حسب العنوان"), 6, "AZ"},
    };
    for (const Entry& e : entries) {
        QAction* a = order->addAction(e.caption);
        a->setObjectName(QLatin1String(e.name));
        const qint16 col = e.col;
        const QString mode = QLatin1String(e.mode);
        connect(a, &QAction::triggered, this, [this, col, mode] { SortGrid(xxx, col, mode); });
    }
    QMenu* tools = bar->addMenu(QStringLiteral("Tools"));
    tools->setObjectName(QStringLiteral("mnu834535"));
    QAction* del = tools->addAction(QStringLiteral("Delete this question"));
    del->setObjectName(QStringLiteral("mnu983474"));
    connect(del, &QAction::triggered, this, &FormSearch::mnu983474_Click);
}

void FormSearch::setUpGrid() {
    SetGridColumns(xxx, {800, 3000, 1000, 800, 1100, 1800, 2000, 1300, 1600, 0},
                   {QString(), QStringLiteral("Drug name"), QStringLiteral("سعر"), QStringLiteral("كمية"),
                    QStringLiteral("صلاحية"), QStringLiteral("الصيدلية"), QStringLiteral("العنوان"),
                    QStringLiteral("تاريخ"), QStringLiteral("تلفون")});
    CenterColumns(xxx);
    LeftAlignColumn(xxx, 1);
}

namespace {
// No post: id and date 0, every text empty.
void forgetCurrentPost() {
    CurrentPost = BoardPost{};
    CurrentPost.drugname = CurrentPost.pharmacyname = CurrentPost.tel = CurrentPost.detail =
        CurrentPost.adress = QString(QLatin1String(""));
}
} // namespace

void FormSearch::ClearResults() {
    forgetCurrentPost();
    tttDetail->setPlainText(QString());
    LLLADress->setText(QString());
    LLLPharmacistNameV->setText(QString());
    LLLDrugName->setText(QString());
    LLLDateNormal->setText(QString());
}

void FormSearch::FillResultGrid(db::Recordset& rs) {
    darvel::FillResultGrid(xxx, rs, kBoardGridFields);
}

void FormSearch::runSearch(const std::function<std::unique_ptr<db::Recordset>()>& search, bool sortByPharmacy,
                           bool busyAlready) {
    if (!busyAlready)
        ui::setWaitCursor(true);
    try {
        auto rs = search();
        ResetResultGrid(xxx);
        ClearResults();
        if (rs) {
            FillResultGrid(*rs);
            rs->close();
        }
        if (sortByPharmacy)
            SortGrid(xxx, 5, QStringLiteral("AZ"));
        ui::setWaitCursor(false);
    } catch (const db::Error& e) {
        ui::setWaitCursor(false);
        ui::message(e.text());
    }
}

void FormSearch::Label3_Click() {
    ProcessEvents();
    // The busy pointer shows before the governorate is cut out of the address.
    ui::setWaitCursor(true);
    const qsizetype dot = SessionAdress.indexOf(QLatin1Char('.'));
    if (dot < 0) {
        ui::setWaitCursor(false);
        ui::message(QStringLiteral("Invalid procedure call or argument"));
        return;
    }
    const QString governorate = SessionAdress.left(dot);
    runSearch([&] { return SearchPostsByAddress(Conn(), governorate); }, false, true);
}

void FormSearch::Label4_Click() {
    ProcessEvents();
    ui::setWaitCursor(true);
    runSearch([] { return SearchOwnPosts(Conn(), SessionName); }, true, true);
}

void FormSearch::Label5_Click() {
    ProcessEvents();
    if (!IsConnected()) {
        ui::message(kLostInternet);
        return;
    }
    // Today and the three calendar days before it, also across the start of a month or a year.
    const QDate bound = currentDateTime().date().addDays(-4);
    ChosenDate = LeadingNumber(bound.toString(QStringLiteral("yyyyMMdd")));
    runSearch([] { return SearchPostsSince(Conn(), ChosenDate); });
}

void FormSearch::LLLDate_Click() {
    ProcessEvents();
    if (!IsConnected()) {
        ui::message(kLostInternet);
        return;
    }
    DayDialogMode = 2;
    {
        FFFDay day(this);
        ui::showModal(&day);
    }
    if (!IsValidDate(NumberText(ChosenDate), 2))
        return;
    runSearch([] { return SearchPostsSince(Conn(), ChosenDate); });
}

void FormSearch::LLLDrugNameSearch_Click() {
    ProcessEvents();
    const QString text = ui::inputBox(QStringLiteral("ادخل جزء من اسم الدواء ليتم البحث عنه"));
    if (text.size() < 2)
        return;
    runSearch([&] { return SearchPostsByDrugName(Conn(), text); });
}

void FormSearch::LLLPharmacist_Click() {
    ProcessEvents();
    const QString text = ui::inputBox(QStringLiteral("ادخل جزء من اسم الصيدلي ليتم البحث عنه"));
    if (text.size() < 2)
        return;
    runSearch([&] { return SearchPostsByPharmacy(Conn(), text); });
}

void FormSearch::LLLSA_Click() {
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
    runSearch([&] { return SearchPostsByAddress(Conn(), address); });
}

bool FormSearch::GetPostById(double id) {
    ProcessEvents();
    // When the post cannot be read, or there is none (an empty row, a post withdrawn meanwhile), no post
    // is current: neither a comment nor the owner check of a withdrawal may pair the post shown before
    // with this id. The panel keeps what it showed.
    try {
        if (const std::optional<BoardPost> post = ReadPost(Conn(), id))
            CurrentPost = *post;
        else
            forgetCurrentPost();
        return true;
    } catch (const db::Error&) {
        forgetCurrentPost();
        return false;
    }
}

void FormSearch::xxx_Click() {
    ProcessEvents();
    const int r = xxx->currentRow();
    CurrentPost.postid = LeadingNumber(xxx->textMatrix(r, 9));
    if (!GetPostById(CurrentPost.postid)) {
        ui::message(QStringLiteral("لم نتمكن من جلب المعلومات من السرفر حاول مرة اخري"));
        return;
    }
    // No such post (an empty row, or one withdrawn meanwhile): the panel keeps what it showed.
    if (CurrentPost.postid == 0)
        return;
    tttDetail->setPlainText(ThreadForDisplay(CurrentPost.detail));
    LLLDrugName->setText(CurrentPost.drugname);
    LLLADress->setText(CurrentPost.adress);
    LLLDateNormal->setText(DateWithDashes(NumberText(CurrentPost.date)));
    LLLPharmacistNameV->setText(CurrentPost.pharmacyname);
    if (tttDetail->toPlainText().isEmpty())
        tttDetail->setPlainText(kCommentHint);
}

void FormSearch::Label1_Click() {
    SendPanelComment({tttAdd, tttDetail, LLLStatus, QStringLiteral("rakid"), QStringLiteral("postid"),
                      CurrentPost.postid, &CurrentPost.detail, SessionName, SessionAdress, SessionTel});
}

void FormSearch::mnu983474_Click() {
    // Authority 6 and above may withdraw any pharmacy's post.
    const bool allowed = SessionAuth >= 6 || SessionName == CurrentPost.pharmacyname;
    const double id = CurrentPost.postid;
    if (WithdrawShownRecord(xxx, 9, id, allowed, [id] { return WithdrawPost(Conn(), id); }))
        ClearResults(); // a comment typed now has no post to go to
}

} // namespace darvel
