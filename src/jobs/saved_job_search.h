#pragma once
// The job search a pharmacist saves (a kind and a governorate), kept for the account on this computer,
// and the notices it finds that are new since the pharmacist's last visit.

#include "core/account_settings.h"
#include "core/db.h"
#include "jobs/job_search_store.h"

#include <QDate>
#include <optional>
#include <vector>

namespace darvel {

// The account's saved search; none when it has not saved one.
std::optional<SavedJobSearch> ReadSavedJobSearch(const AccountSettings& settings);
// Saves the search (none forgets it); AccountSettings::save writes it.
void StoreSavedJobSearch(AccountSettings& settings, const std::optional<SavedJobSearch>& search);

// The ids of the notices of the saved search (of other pharmacists than `self`) that are new since the
// last visit: dated after the day of `lastVisit`, or on that day and not among the notices of that day
// the last visit saw. Records in `settings` the notices of `today` this visit sees. None without a saved
// search or before the first visit. Throws db::Error, and then records nothing.
std::vector<double> TakeNewSavedSearchNotices(db::Connection& conn, AccountSettings& settings,
                                              const QString& self, const std::optional<QDateTime>& lastVisit,
                                              const QDate& today);

// Records the notices of the saved search dated `today` as seen (the board has just shown them), so that
// the next sign-in does not count them as new. Throws db::Error.
void MarkSavedSearchSeen(db::Connection& conn, AccountSettings& settings, const QString& self,
                         const QDate& today);

} // namespace darvel
