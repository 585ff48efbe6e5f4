/*
 * Builds the read statements over table `work` for the saved job search. searchCondition writes
 * the shared where clause with one `?` per value and appends the values to params in the same
 * order. Callers may add further conditions, whose values go after. Rows come back either as a
 * cursor or copied into small value structs.
 */
#include "jobs/job_search_store.h"

#include "core/text.h"

#include <QStringList>

namespace darvel {

namespace {

// The condition of a saved search and its values, in order.
QString searchCondition(const SavedJobSearch& s, const QString& self, QVariantList& params) {
    // The pharmacist's own notices are always left out, and this first marker always takes `self`.
    QString where = QStringLiteral(" where name <> ?");
    params << self;
    if (!s.kind.isEmpty()) {
        where += QStringLiteral(" and need = ?");
        params << s.kind;
    }
    if (!s.governorate.isEmpty()) {
        where += QStringLiteral(" and SUBSTRING_INDEX(adress, '.', 1) = ?");
        params << s.governorate;
    }
    return where;
}

} // namespace

std::unique_ptr<db::Recordset> SearchNoticesBySavedSearch(db::Connection& conn, const SavedJobSearch& search,
                                                          const QString& self) {
    QVariantList params;
    const QString where = searchCondition(search, self, params);
    return conn.execute(QStringLiteral("select * from work") + where, params);
}

std::vector<NoticeDay> SavedSearchNoticesFrom(db::Connection& conn, const SavedJobSearch& search,
                                              const QString& self, double day) {
    QVariantList params;
    const QString where = searchCondition(search, self, params);
    // The day goes last, matching the `date >= ?` that is appended after the shared condition.
    params << NumberText(day);
    std::vector<NoticeDay> notices;
    auto rs = conn.execute(
        QStringLiteral("select orderid, date from work") + where + QStringLiteral(" and date >= ?"), params);
    for (; rs && !rs->eof(); rs->moveNext())
        notices.push_back({LeadingNumber(rs->field(0)), LeadingNumber(rs->field(1))});
    return notices;
}

std::unique_ptr<db::Recordset> SearchNoticesByIds(db::Connection& conn, const std::vector<double>& ids) {
    // An empty list would make `in ()`, so nothing is queried and null is returned.
    if (ids.empty())
        return nullptr;
    QVariantList params;
    for (const double id : ids)
        params << NumberText(id);
    return conn.execute(QStringLiteral("select * from work where orderid in (") +
                            db::ValueMarkers(params.size()) + QStringLiteral(")"),
                        params);
}

std::vector<OwnNoticeThread> OwnNoticeThreads(db::Connection& conn, const QString& name) {
    std::vector<OwnNoticeThread> threads;
    // The author's name must match exactly here, not as a contained part.
    auto rs = conn.execute(QStringLiteral("select orderid, detail from work where name = ?"), {name});
    for (; rs && !rs->eof(); rs->moveNext())
        threads.push_back({LeadingNumber(rs->field(0)), rs->field(1)});
    return threads;
}

} // namespace darvel
