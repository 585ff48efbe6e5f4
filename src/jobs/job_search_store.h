#pragma once
// The job board's statements for a saved search and for what is new on it: the notices a saved search
// (a kind and a governorate) finds, those of them dated from a day on, the notices given by their ids,
// and the threads of the pharmacist's own notices. They only read table `work`.

#include "core/db.h"

#include <QString>
#include <memory>
#include <vector>

namespace darvel {

// A job search a pharmacist keeps: a kind of notice (one of kWorkTypes) and a governorate (the part of an
// address before its "."); an empty one stands for any.
struct SavedJobSearch {
    QString kind;
    QString governorate;
    bool operator==(const SavedJobSearch&) const = default;
};

// A cursor over the notices of other pharmacists than `self` that the search finds. Throws db::Error.
std::unique_ptr<db::Recordset> SearchNoticesBySavedSearch(db::Connection& conn, const SavedJobSearch& search,
                                                          const QString& self);
// A notice's id and its date (YYYYMMDD).
struct NoticeDay {
    double orderid = 0;
    double date = 0;
};
// The notices of the search dated `day` (YYYYMMDD) or later. Throws db::Error.
std::vector<NoticeDay> SavedSearchNoticesFrom(db::Connection& conn, const SavedJobSearch& search,
                                              const QString& self, double day);
// A cursor over the notices with these ids; null when there are none. Throws db::Error.
std::unique_ptr<db::Recordset> SearchNoticesByIds(db::Connection& conn, const std::vector<double>& ids);

// A notice's id and its thread as stored.
struct OwnNoticeThread {
    double orderid = 0;
    QString detail;
};
// The threads of the notices stored under the pharmacist's name. Throws db::Error.
std::vector<OwnNoticeThread> OwnNoticeThreads(db::Connection& conn, const QString& name);

} // namespace darvel
