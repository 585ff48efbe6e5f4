/*
 * Builds the job board window on top of RecordBoard and runs every job search through it. The
 * constructor adds the list of kinds and seven search entries, builds the board, and adds a tools
 * menu with withdrawal and a view menu with four sorts. Each search waits for pending events, then
 * hands runSearch (or one of the base board's ask-and-search helpers) a lambda that returns a
 * cursor from the job store. A clicked row is loaded into m_notice. The base board reads that
 * notice back through shownRecord and clears it through forgetRecord. The saved search keeps its
 * settings in AccountSettings for the signed-in account before it runs.
 */
#include "jobs/job_board_window.h"

#include "core/account_settings.h"
#include "core/clock.h"
#include "core/connection.h"
#include "core/events.h"
#include "core/text.h"
#include "jobs/job_post_window.h"
#include "jobs/saved_job_search.h"
#include "jobs/saved_search_window.h"
#include "widgets/window_facade.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>

namespace darvel {

namespace {
const BoardLayout kLayout{
    QStringLiteral("FormWorkReader"),
    QStringLiteral("بحث في طلبات العمل"),
    QStringLiteral("طلبات العمل"),
    kWorkGridFields,
    {3000, 3000, 3000, 2000, 2000, 0},
    {QStringLiteral("الطلب"), QStringLiteral("الصيدلي"), QStringLiteral("العنوان"), QStringLiteral("التاريخ"),
     QStringLiteral("التلفون")},
    QStringLiteral("LLLNeed"),
    QStringLiteral("نوع الطلب"),
    QStringLiteral("الصيدلي"),
    QStringLiteral("التاريخ"),
};
} // namespace

// The base board gets the session's name, address, telephone and auth in that order. The window
// keeps its own copy of the session for the searches, which read the name and address from it.
FormWorkReader::FormWorkReader(const Session& session, QWidget* parent)
    : RecordBoard(kLayout, {session.name, session.adress, session.tel, session.auth}, parent),
      m_session(session) {
    auto* kindCaption = new QLabel(QStringLiteral("نوع الطلب"), this);
    kindCaption->setObjectName(QStringLiteral("Label4"));
    ComboWorkType = new QComboBox(this);
    ComboWorkType->setObjectName(QStringLiteral("ComboWorkType"));
    ComboWorkType->setAccessibleName(QStringLiteral("نوع الطلب"));
    ComboWorkType->setEditable(false);
    ComboWorkType->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    kindCaption->setBuddy(ComboWorkType);
    // A choice made with the mouse or the arrow keys searches, even when it is the entry shown already.
    connect(ComboWorkType, &QComboBox::activated, this, &FormWorkReader::searchWorkType);
    addSearchWidget(kindCaption);
    addSearchWidget(ComboWorkType);

    // The first argument is the entry's object name. The method runs when the entry is chosen, and
    // entries are registered in the order shown.
    addSearch("Label3", QStringLiteral("الاحدث"), &FormWorkReader::searchNewest);
    addSearch("Label5", QStringLiteral("انا"), &FormWorkReader::searchMine);
    addSearch("Label6", QStringLiteral("محافظتي"), &FormWorkReader::searchMyAddress);
    addSearch("LLLDate", QStringLiteral("منذ تاريخ"), &FormWorkReader::searchSinceDay);
    addSearch("LLLSA", QStringLiteral("في عنوان"), &FormWorkReader::searchAddress);
    addSearch("LLLSearchName", QStringLiteral("في اسماء الصيادلة"), &FormWorkReader::searchPharmacist);
    addSearch("LLLSavedSearch", QStringLiteral("بحثي المحفوظ"), &FormWorkReader::searchSaved);
    buildBoard();

    QMenu* tools = addMenu(nullptr, "mn835634", QStringLiteral("أدوات"));
    QAction* del = tools->addAction(QStringLiteral("حذف الطلب"));
    del->setObjectName(QStringLiteral("mnu345634"));
    connect(del, &QAction::triggered, this, &FormWorkReader::withdrawShownNotice);
    QMenu* view = addMenu(nullptr, "mnu837453", QStringLiteral("عرض"));
    // Each sort names a grid column by its index in kWorkGridFields: 3 is date, sorted as a number
    // from newest; 1 is name, 2 is address and 0 is kind, each sorted as text from A. After any
    // sort the current notice is forgotten.
    addSortEntries(addMenu(view, "mnu00783453", QStringLiteral("ترتيب")),
                   {
                       {"mnu0823454", QStringLiteral("حسب التاريخ"), 3, SortMode::NumberDescending},
                       {"mnu9476", QStringLiteral("حسب الاسم"), 1, SortMode::TextAscending},
                       {"mnu57645834", QStringLiteral("حسب العنوان"), 2, SortMode::TextAscending},
                       {"mnu3535", QStringLiteral("حسب الطلب"), 0, SortMode::TextAscending},
                   },
                   [this] { Clear_Cur_Order(); });

    // Index 0 is the empty entry that searchLoaded selects after searches other than the kind
    // search.
    FillWorkTypes(ComboWorkType);
}

void FormWorkReader::Clear_Cur_Order() {
    // Resets m_notice so its orderid is 0, then empties the panel's detail, address and date.
    forgetRecord();
    tttDetail->setPlainText(QString());
    LLLADress->setText(QString());
    LLLDateNormal->setText(QString());
}

void FormWorkReader::searchWorkType() {
    ProcessEvents();
    const QString kind = ComboWorkType->currentText();
    // The empty first entry has size 0, so choosing it searches nothing; every real kind is longer
    // than one character.
    if (kind.size() < 2)
        return;
    // The flag is set only while this search runs, so searchLoaded leaves the chosen kind in the
    // list instead of resetting it to the empty entry.
    m_searchingByKind = true;
    runSearch([&] { return SearchNoticesByKind(Conn(), kind); });
    m_searchingByKind = false;
}

void FormWorkReader::searchLoaded() {
    if (!m_searchingByKind)
        ComboWorkType->setCurrentIndex(0);
}

void FormWorkReader::searchNewest() {
    ProcessEvents();
    // Today and the two calendar days before it, also across the start of a month or a year.
    const QDate bound = currentDateTime().date().addDays(-3);
    // The yyyyMMdd text becomes a number, so later days compare greater. SearchNoticesSince keeps
    // only dates strictly after the bound.
    searchSince(LeadingNumber(bound.toString(QStringLiteral("yyyyMMdd"))),
                [](double day) { return SearchNoticesSince(Conn(), day); });
}

void FormWorkReader::searchMine() {
    ProcessEvents();
    // SearchOwnNotices matches the name in the author field or anywhere in the thread, so notices
    // the user commented on come too.
    runSearch([this] { return SearchOwnNotices(Conn(), m_session.name); });
}

void FormWorkReader::searchMyAddress() {
    ProcessEvents();
    // The whole stored address of the session is used as the contains pattern.
    runSearch([this] { return SearchNoticesByAddress(Conn(), m_session.adress); });
}

void FormWorkReader::searchSinceDay() {
    askDayAndSearch([](double day) { return SearchNoticesSince(Conn(), day); });
}

void FormWorkReader::searchAddress() {
    pickAddressAndSearch([](const QString& part) { return SearchNoticesByAddress(Conn(), part); });
}

void FormWorkReader::searchPharmacist() {
    askTextAndSearch(QStringLiteral("ادخل جزء من اسم الصيدلي ليتم البحث عنه"),
                     [](const QString& part) { return SearchNoticesByName(Conn(), part); });
}

void FormWorkReader::showClickedRecord() {
    // The panel is filled only when readClickedRecord reports that m_notice was loaded; it shows
    // kind, author, address and date, plus the stored thread.
    if (readClickedRecord(m_notice, [](double id) { return LoadWorkNotice(Conn(), id); }))
        showRecord({m_notice.need, m_notice.name, m_notice.adress, m_notice.date}, m_notice.detail);
}

void FormWorkReader::sendTypedComment() {
    // The id is copied into the lambda. The shown thread passed along is m_notice.detail, the text
    // the panel last got from the server.
    const double id = m_notice.orderid;
    sendComment(id, m_notice.detail, [id](PendingComment& comment, const QString& shown) {
        return SendNoticeComment(Conn(), id, comment, shown);
    });
}

void FormWorkReader::withdrawShownNotice() {
    withdrawShown([](double id) { return WithdrawNotice(Conn(), id); });
}

RecordBoard::ShownRecord FormWorkReader::shownRecord() const {
    // Gives the base board the current notice's id, kind and author's name; with no notice clicked
    // the id is 0.
    return {m_notice.orderid, m_notice.need, m_notice.name};
}

void FormWorkReader::searchSaved() {
    ProcessEvents();
    // Settings are kept per account id, so each pharmacist has their own saved search and seen
    // marks.
    AccountSettings settings(m_session.id);
    std::optional<SavedJobSearch> search;
    bool forgotten = false;
    {
        // The dialog lives only in this block and is gone before any search runs. It reports a
        // chosen search, or that the saved one was forgotten.
        FormSavedJobSearch dialog(ReadSavedJobSearch(settings), this);
        ui::showModal(&dialog);
        search = dialog.chosen();
        forgotten = dialog.forgotten();
    }
    // Closing the dialog without choosing or forgetting leaves the settings as they were.
    if (!search && !forgotten)
        return;
    // Passing nullopt removes the saved search. Either way, the seen marks of the old search are
    // dropped.
    StoreSavedJobSearch(settings, search);
    if (search) {
        try {
            // The board shows what the search finds now: the next sign-in counts what comes after.
            MarkSavedSearchSeen(Conn(), settings, m_session.name, currentDateTime().date());
        } catch (const db::Error&) {
            // Then the next sign-in counts today's notices of the search as new.
        }
    }
    // A failed save only warns and shows the file's path; the search below still runs with the
    // choice made.
    if (!settings.save())
        ui::message(QStringLiteral("تعذر حفظ البحث على هذا الجهاز") + QStringLiteral("\r\n") +
                    accountSettingsFilePath());
    if (search)
        runSearch([&] { return SearchNoticesBySavedSearch(Conn(), *search, m_session.name); });
}

void FormWorkReader::showNotices(const std::vector<double>& ids) {
    // With no ids the store returns a null cursor instead of running a query.
    runSearch([&] { return SearchNoticesByIds(Conn(), ids); });
}

} // namespace darvel
