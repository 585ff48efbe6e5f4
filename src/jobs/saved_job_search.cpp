/*
 * Keeps a pharmacist's saved job search and the record of its seen notices in AccountSettings,
 * under the four keys below. Read and Store handle the search itself, and storing always clears
 * the seen record. TakeNewSavedSearchNotices finds the search's notices since the last visit,
 * returns the ones not seen before, and rewrites the seen day and the list of ids seen on it.
 * MarkSavedSearchSeen runs it without a last visit, so it returns nothing and only records today's
 * notices as seen.
 */
#include "jobs/saved_job_search.h"

#include "core/text.h"

#include <algorithm>

namespace darvel {

namespace {
const QString kKind = QStringLiteral("jobSearch/kind");
const QString kGovernorate = QStringLiteral("jobSearch/governorate");
const QString kSeenDay = QStringLiteral("jobSearch/seenDay");
const QString kSeen = QStringLiteral("jobSearch/seen");

double dayNumber(const QDate& day) {
    // yyyyMMdd read as a number keeps days in calendar order.
    return LeadingNumber(day.toString(QStringLiteral("yyyyMMdd")));
}
} // namespace

std::optional<SavedJobSearch> ReadSavedJobSearch(const AccountSettings& settings) {
    // Either key marks a saved search; a present but empty value means any.
    if (!settings.has(kKind) && !settings.has(kGovernorate))
        return std::nullopt;
    return SavedJobSearch{settings.text(kKind), settings.text(kGovernorate)};
}

void StoreSavedJobSearch(AccountSettings& settings, const std::optional<SavedJobSearch>& search) {
    // What an earlier search saw is no measure of what this one has seen.
    settings.remove(kSeenDay);
    settings.remove(kSeen);
    if (!search) {
        settings.remove(kKind);
        settings.remove(kGovernorate);
        return;
    }
    settings.setText(kKind, search->kind);
    settings.setText(kGovernorate, search->governorate);
}

std::vector<double> TakeNewSavedSearchNotices(db::Connection& conn, AccountSettings& settings,
                                              const QString& self, const std::optional<QDateTime>& lastVisit,
                                              const QDate& today) {
    const std::optional<SavedJobSearch> search = ReadSavedJobSearch(settings);
    if (!search)
        return {};
    const double now = dayNumber(today);
    // The start is the earlier of the last visit's day and today, or today when there was no
    // visit.
    const double from = lastVisit ? std::min(dayNumber(lastVisit->date()), now) : now;
    const std::vector<NoticeDay> notices = SavedSearchNoticesFrom(conn, *search, self, from);
    // The seen list counts only when it was recorded for this same start day.
    const bool seenKnown = LeadingNumber(settings.text(kSeenDay)) == from;
    const QStringList seen = seenKnown ? settings.list(kSeen) : QStringList();
    std::vector<double> fresh;
    QStringList seenToday;
    for (const NoticeDay& n : notices) {
        const QString id = NumberText(n.orderid);
        // With a last visit on day 10 and today day 12, notices of days 11 and 12 are new. A
        // notice of day 10 is new only if it is missing from the list recorded for day 10.
        if (lastVisit && (n.date > from || !seen.contains(id)))
            fresh.push_back(n.orderid);
        // Only today's notices are listed, since a later visit starts from today at the earliest.
        if (n.date == now)
            seenToday << id;
    }
    // Today and its ids replace the old record, even when nothing was new.
    settings.setText(kSeenDay, NumberText(now));
    settings.setList(kSeen, seenToday);
    return fresh;
}

void MarkSavedSearchSeen(db::Connection& conn, AccountSettings& settings, const QString& self,
                         const QDate& today) {
    // No last visit means nothing is returned; only today's ids are recorded as seen.
    TakeNewSavedSearchNotices(conn, settings, self, std::nullopt, today);
}

} // namespace darvel
