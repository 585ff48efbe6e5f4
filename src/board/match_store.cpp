#include "board/match_store.h"

#include "core/text.h"

namespace darvel {

namespace {

// The condition of a matching and its values, in order.
QString matchCondition(const MatchQuery& q, QVariantList& params) {
    params << q.pharmacy;
    QStringList kinds;
    if (!q.offers.isEmpty()) {
        kinds << QStringLiteral("(HaveNeed = 'I Have' and expire + 0 >= ? and drugname in (") +
                     db::ValueMarkers(q.offers.size()) + QStringLiteral("))");
        params << QString::number(q.month);
        for (const QString& n : q.offers)
            params << n;
    }
    if (!q.needs.isEmpty()) {
        kinds << QStringLiteral("(HaveNeed = 'I Need' and drugname in (") + db::ValueMarkers(q.needs.size()) +
                     QStringLiteral("))");
        for (const QString& n : q.needs)
            params << n;
    }
    return QStringLiteral(" where pharmacyname <> ? and (") + kinds.join(QStringLiteral(" or ")) +
           QStringLiteral(")");
}

} // namespace

std::vector<OwnPost> ReadOwnPosts(db::Connection& conn, const QString& pharmacy) {
    std::vector<OwnPost> posts;
    auto rs =
        conn.execute(QStringLiteral("select drugname, HaveNeed, expire from rakid where pharmacyname = ? "
                                    "order by date desc, postid desc"),
                     {pharmacy});
    for (; rs && !rs->eof(); rs->moveNext())
        posts.push_back({TrimText(rs->field(0)), TrimText(rs->field(1)), TrimText(rs->field(2))});
    return posts;
}

std::unique_ptr<db::Recordset> SearchMatches(db::Connection& conn, const MatchQuery& query) {
    if (query.isEmpty())
        return nullptr;
    QVariantList params;
    const QString where = matchCondition(query, params);
    params << query.adress << query.adress.section(QLatin1Char('.'), 0, 0);
    return conn.execute(QStringLiteral("select * from rakid") + where +
                            QStringLiteral(" order by (adress = ?) + (SUBSTRING_INDEX(adress, '.', 1) = ?), "
                                           "date, postid"),
                        params);
}

qint64 CountMatchingPharmacies(db::Connection& conn, const MatchQuery& query) {
    if (query.isEmpty())
        return 0;
    QVariantList params;
    const QString where = matchCondition(query, params);
    auto rs = conn.execute(QStringLiteral("select count(distinct pharmacyname) from rakid") + where, params);
    return rs && !rs->eof() ? qint64(LeadingNumber(rs->field(0))) : 0;
}

std::unique_ptr<db::Recordset> SearchPostsByIds(db::Connection& conn, const std::vector<double>& ids) {
    if (ids.empty())
        return nullptr;
    QVariantList params;
    for (const double id : ids)
        params << NumberText(id);
    return conn.execute(QStringLiteral("select * from rakid where postid in (") +
                            db::ValueMarkers(qsizetype(ids.size())) + QStringLiteral(")"),
                        params);
}

std::vector<OwnPostThread> OwnPostThreads(db::Connection& conn, const QString& pharmacy) {
    std::vector<OwnPostThread> threads;
    auto rs =
        conn.execute(QStringLiteral("select postid, detail from rakid where pharmacyname = ?"), {pharmacy});
    for (; rs && !rs->eof(); rs->moveNext())
        threads.push_back({LeadingNumber(rs->field(0)), rs->field(1)});
    return threads;
}

} // namespace darvel
