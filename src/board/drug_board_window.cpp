/*
 * Implements the drug board window on top of RecordBoard. The constructor registers each search
 * label with its handler, builds the board from kLayout, tunes the grid's name columns and expiry
 * marks, and adds the view and tools menus. Most searches hand the base a factory that builds a
 * PostSearch for the chosen text or day, and the base fills the grid from it. The hooks
 * rowsShownLast, firstRowsShown and searchLoaded then put expired offers below the others and
 * widen the name columns. The post in the detail panel lives in m_post: showClickedRecord fills
 * it, sendTypedComment and withdrawShownPost act on its id, and forgetRecord clears it.
 */
#include "board/drug_board_window.h"

#include "board/post_expiry.h"
#include "board/post_matching.h"
#include "core/clock.h"
#include "core/connection.h"
#include "core/events.h"
#include "core/failure_text.h"
#include "core/messages.h"
#include "core/text.h"
#include "widgets/window_facade.h"

#include <QMenu>

namespace darvel {

namespace {
// The widths follow kBoardGridFields column by column, so column 9 (postid) gets width 0 and is
// hidden while each row still holds its id; the header list has nine captions, none for that
// column.
const BoardLayout kLayout{
    QStringLiteral("FormSearch"),
    QStringLiteral("تبادل ادوية"),
    QStringLiteral("نتائج البحث"),
    kBoardGridFields,
    // The expiry column is wide enough for its mark ("202703 ينتهي قريبا"), the grid as wide as ever.
    {800, 3000, 800, 800, 2000, 1700, 1800, 1100, 1400, 0},
    {QString(), QStringLiteral("Drug name"), QStringLiteral("سعر"), QStringLiteral("كمية"),
     QStringLiteral("صلاحية"), QStringLiteral("الصيدلية"), QStringLiteral("العنوان"), QStringLiteral("تاريخ"),
     QStringLiteral("تلفون")},
    QStringLiteral("LLLDrugName"),
    QStringLiteral("اسم الدواء"),
    QStringLiteral("الصيدلية"),
    QStringLiteral("تاريخ"),
};

const QString kNoOwnPosts = QStringLiteral("ليس لديك طلبات منشورة على المعرض للبحث عما يطابقها");
const QString kNoMatches = QStringLiteral("لا توجد الان عند الصيدليات الاخرى طلبات تطابق طلباتك");

// The expiry marks of the grid's rows: the post's kind is in column 0, its expiry in column 4.
std::optional<RowMark> expiryMark(const GridModel& grid, int row) {
    // The date is read on every call, so the marks follow the clock; a Good state falls out of the
    // switch and leaves the row unmarked.
    switch (PostExpiry(grid.text(row, 0), grid.text(row, 4), currentDateTime().date())) {
    case ExpiryState::Expired:
        return RowMark{4, QStringLiteral("منتهي"), QColor(0x9c, 0x1c, 0x1c), QColor(0xfb, 0xe1, 0xe1)};
    case ExpiryState::Near:
        return RowMark{4, QStringLiteral("ينتهي قريبا"), QColor(0x7a, 0x4a, 0x00), QColor(0xff, 0xf1, 0xcc)};
    case ExpiryState::Good:
        break;
    }
    return std::nullopt;
}
} // namespace

// The base receives the session's name, address, telephone and auth; the window keeps its own copy
// of the whole session for the searches that need the name or the address.
FormSearch::FormSearch(const Session& session, QWidget* parent)
    : RecordBoard(kLayout, {session.name, session.adress, session.tel, session.auth}, parent),
      m_session(session) {
    addSearch("Label3", QStringLiteral("محافظتي"), &FormSearch::searchMyGovernorate);
    addSearch("Label4", QStringLiteral("أنا"), &FormSearch::searchMine);
    addSearch("Label5", QStringLiteral("الاحدث"), &FormSearch::searchNewest);
    addSearch("LLLDate", QStringLiteral("منذ  تاريخ"), &FormSearch::searchSinceDay);
    addSearch("LLLDrugNameSearch", QStringLiteral("في الادوية"), &FormSearch::searchDrugName);
    addSearch("LLLPharmacist", QStringLiteral("في اسماء الصيادلة"), &FormSearch::searchPharmacist);
    addSearch("LLLSA", QStringLiteral("بحث بالعنوان"), &FormSearch::searchAddress);
    addSearch("LLLMatches", QStringLiteral("مطابقات طلباتي"), &FormSearch::searchMatches);
    buildBoard();
    LeftAlignColumn(xxx, 1);
    // A name too long for its column keeps both ends in sight: the pack size ends a drug name.
    xxx->setColElideMode(1, Qt::ElideMiddle);
    xxx->setColElideMode(5, Qt::ElideMiddle);
    // The grid model asks expiryMark row by row, so each row is marked as it is shown rather than
    // once per search.
    xxx->gridModel()->setRowMarker(expiryMark);

    QMenu* veiw = addMenu(nullptr, "mnuveiw", QStringLiteral("Veiw"));
    // Each entry gives a menu object name, a caption, a grid column and a sort mode; the expiry
    // (4) and posting date (7) columns sort as numbers.
    addSortEntries(addMenu(veiw, "mnu83453453", QStringLiteral("ترتيب الجدول")),
                   {
                       {"mnu3564563", QStringLiteral("حسب اسم الدواء"), 1, SortMode::TextAscending},
                       {"mnu4564", QStringLiteral("حسب تاريخ الصلاحية"), 4, SortMode::NumberAscending},
                       {"mnu645646", QStringLiteral("حسب تاريخ العرض"), 7, SortMode::NumberAscending},
                       {"mnu4576475", QStringLiteral("حسب النوع"), 0, SortMode::TextAscending},
                       {"mnu853534", QStringLiteral("حسب اسم الصيدلي"), 5, SortMode::TextAscending},
                       {"mnu4764575", QStringLiteral("حسب العنوان"), 6, SortMode::TextAscending},
                   });
    QMenu* tools = addMenu(nullptr, "mnu834535", QStringLiteral("Tools"));
    // The delete entry acts on the post shown in the detail panel, through withdrawShownPost.
    QAction* del = tools->addAction(QStringLiteral("Delete this question"));
    del->setObjectName(QStringLiteral("mnu983474"));
    connect(del, &QAction::triggered, this, &FormSearch::withdrawShownPost);
}

void FormSearch::searchMyGovernorate() {
    ProcessEvents();
    // The busy pointer shows before the governorate is cut out of the address.
    ui::setWaitCursor(true);
    // The governorate is the address text before the first '.', so "X.Y" searches for "X"; an
    // address without a dot resets the busy pointer set above and stops at the message without
    // searching.
    const qsizetype dot = m_session.adress.indexOf(QLatin1Char('.'));
    if (dot < 0) {
        ui::setWaitCursor(false);
        ui::message(QStringLiteral("Invalid procedure call or argument"));
        return;
    }
    const QString governorate = m_session.adress.left(dot);
    runSearch(StreamedSearch([&] { return std::make_unique<PostSearch>(PostsByAddress(governorate)); }), {},
              true);
}

void FormSearch::searchMine() {
    ProcessEvents();
    ui::setWaitCursor(true);
    // OwnPosts also finds the posts whose thread names this pharmacy; after loading, the grid is
    // sorted by the pharmacy column so each pharmacy's rows stand together.
    runSearch(
        StreamedSearch([this] { return std::make_unique<PostSearch>(OwnPosts(m_session.name)); }),
        [this] { SortGrid(xxx, 5, SortMode::TextAscending); }, true);
}

void FormSearch::searchNewest() {
    ProcessEvents();
    // Without a connection this search stops at the message and runs nothing.
    if (!IsConnected()) {
        ui::message(kLostInternet);
        return;
    }
    // Today and the three calendar days before it, also across the start of a month or a year.
    const QDate bound = currentDateTime().date().addDays(-4);
    // The bound is formatted yyyyMMdd and read back as a number, the form PostsSince compares
    // with; posts dated after it are the ones shown.
    searchSince(LeadingNumber(bound.toString(QStringLiteral("yyyyMMdd"))),
                StreamedDaySearch([](double day) { return std::make_unique<PostSearch>(PostsSince(day)); }));
}

void FormSearch::searchSinceDay() {
    // The user picks the day; the same PostsSince factory builds the search from it.
    askDayAndSearch(
        StreamedDaySearch([](double day) { return std::make_unique<PostSearch>(PostsSince(day)); }));
}

void FormSearch::searchDrugName() {
    // The factory builds a fresh PostSearch from whatever part the user types.
    askTextAndSearch(QStringLiteral("ادخل جزء من اسم الدواء ليتم البحث عنه"),
                     StreamedTextSearch([](const QString& part) {
                         return std::make_unique<PostSearch>(PostsByTypedDrugName(part));
                     }));
}

void FormSearch::searchPharmacist() {
    askTextAndSearch(QStringLiteral("ادخل جزء من اسم الصيدلي ليتم البحث عنه"),
                     StreamedTextSearch([](const QString& part) {
                         return std::make_unique<PostSearch>(PostsByPharmacy(part));
                     }));
}

void FormSearch::searchAddress() {
    // The chosen address part goes to PostsByAddress, the search the governorate search runs with
    // the part before the dot.
    pickAddressAndSearch(StreamedTextSearch(
        [](const QString& part) { return std::make_unique<PostSearch>(PostsByAddress(part)); }));
}

void FormSearch::showClickedRecord() {
    // ReadPost gives nullopt for a post that no longer exists; only when readClickedRecord reports
    // success are the panel's fields and the description with its comment thread shown.
    if (readClickedRecord(m_post, [](double id) { return ReadPost(Conn(), id); }))
        showRecord({m_post.drugname, m_post.pharmacyname, m_post.adress, m_post.date}, m_post.detail);
}

void FormSearch::sendTypedComment() {
    // The lambda captures the id by value, so the comment goes to the post that was shown when it
    // was sent, whatever m_post holds when the lambda runs.
    const double id = m_post.postid;
    sendComment(id, m_post.detail, [id](PendingComment& comment, const QString& shown) {
        return SendPostComment(Conn(), id, comment, shown);
    });
}

void FormSearch::withdrawShownPost() {
    // WithdrawPost reports 0 rows both when the post is gone and when the signed-in account no
    // longer holds.
    withdrawShown([](double id) { return WithdrawPost(Conn(), id); });
}

RecordBoard::ShownRecord FormSearch::shownRecord() const {
    // An id of 0 tells the base that no post is shown.
    return {m_post.postid, m_post.drugname, m_post.pharmacyname};
}

std::function<bool(const QString& row)> FormSearch::rowsShownLast() const {
    // Today is fixed when the predicate is made, so all rows of one load are judged by the same
    // day; the kind and expiry are read from cells 0 and 4 of the packed row.
    const QDate today = currentDateTime().date();
    return [today](const QString& row) {
        return PostExpiry(GridModel::packedCell(row, 0).toString(), GridModel::packedCell(row, 4).toString(),
                          today) == ExpiryState::Expired;
    };
}

void FormSearch::firstRowsShown() {
    // Runs as soon as the first rows appear; searchLoaded fits the same columns again once all
    // rows are in.
    FitColumnsToTexts(xxx, {1, 5});
}

void FormSearch::searchLoaded() {
    const QDate today = currentDateTime().date();
    // The rows whose expiry has passed are moved below the others, each judged against the same
    // today.
    xxx->gridModel()->moveRowsLast([this, &today](int row) {
        return PostExpiry(xxx->textMatrix(row, 0), xxx->textMatrix(row, 4), today) == ExpiryState::Expired;
    });
    // The drug and pharmacy names take the room the other columns' texts leave.
    FitColumnsToTexts(xxx, {1, 5});
}

void FormSearch::searchMatches() {
    ProcessEvents();
    std::vector<OwnPost> posts;
    try {
        // The busy pointer lasts only for the read, so it is gone before either message below
        // shows.
        ui::WaitCursor wait;
        posts = ReadOwnPosts(Conn(), m_session.name);
    } catch (const db::Error& e) {
        ui::message(FailureText(e));
        return;
    }
    // With no own posts there is nothing to match, so the user is told instead of getting an empty
    // grid.
    if (posts.empty()) {
        ui::message(kNoOwnPosts);
        return;
    }
    showMatchesFor(posts);
}

void FormSearch::showMatchesFor(const std::vector<OwnPost>& posts) {
    ui::setWaitCursor(true);
    // The names to look for come from the drug index, before the one statement runs.
    const MatchQuery query = MatchQueryFor(posts, m_session.name, m_session.adress, currentDateTime().date());
    runSearch(StreamedSearch([&] { return Matches(query); }), {}, true, [this] {
        // An empty grid alone would look like a search that did not run.
        if (xxx->textMatrix(1, 9).isEmpty())
            ui::message(kNoMatches);
    });
}

void FormSearch::showPosts(const std::vector<double>& ids) {
    // Loads the given ids with no after-load step and no sort.
    runSearch([&] { return SearchPostsByIds(Conn(), ids); });
}

} // namespace darvel
