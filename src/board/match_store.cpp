/*
 * Builds and runs the read-only statements over table rakid for the board's matching: a pharmacy's
 * own posts, other pharmacies' posts that meet them, posts by id and the threads of own posts.
 * matchCondition assembles one WHERE text and fills params in exactly the order of its "?"
 * markers, calling namesCondition once for each kind of post it looks for. Matches wraps that
 * condition in a PostSearch ordered by nearness, and CountMatchingPharmacies reuses it under a
 * count. Each public function that builds a condition first returns early on MatchQuery::isEmpty.
 */
#include "board/match_store.h"

#include "core/text.h"

namespace darvel {

namespace {

// The drug names of one kind of post: one of `names`, or a name typed in Arabic of one of the products of
// `arabic`. A name of ASCII letters alone is never folded.
QString namesCondition(const QStringList& names, const std::vector<ArabicMatch>& arabic,
                       QVariantList& params) {
    // One "?" per name, with the names pushed in the same order, so the list becomes drugname in
    // (?, ?, ...); matchCondition only calls this with a non-empty list.
    QString sql = QStringLiteral("(drugname in (") + db::ValueMarkers(names.size()) + QStringLiteral(")");
    for (const QString& n : names)
        params << n;
    for (const ArabicMatch& a : arabic) {
        // LENGTH counts bytes and CHAR_LENGTH characters, so they differ only for a name holding a
        // non-ASCII character; the plain like narrows the rows before the folded expression is
        // tested.
        sql += QStringLiteral(" or (LENGTH(drugname) <> CHAR_LENGTH(drugname) and drugname like ? and ") +
               db::LooseArabicSql(QStringLiteral("drugname")) + QStringLiteral(" like ?");
        params << FoldedLikeFilter(a.letters) << LikeContains(a.letters);
        // Each strength number adds one more regexp the name must also match: two numbers give two
        // more "and drugname regexp ?" and two more values.
        for (const QString& number : a.numbers) {
            sql += QStringLiteral(" and drugname regexp ?");
            params << number;
        }
        sql += QStringLiteral(")");
    }
    return sql + QStringLiteral(")");
}

// The condition of a matching and its values, in order.
QString matchCondition(const MatchQuery& q, QVariantList& params) {
    // Values go in marker order: the pharmacy for pharmacyname <> ?, which leads the final text,
    // then the month for the offers' expiry, then each names list.
    params << q.pharmacy;
    QStringList kinds;
    if (!q.offers.isEmpty()) {
        // expire + 0 reads the stored text as a number, so with month 202605 an offer expiring
        // 202607 passes and one expiring 202604 does not.
        params << QString::number(q.month);
        kinds << QStringLiteral("(HaveNeed = 'I Have' and expire + 0 >= ? and ") +
                     namesCondition(q.offers, q.arabicOffers, params) + QStringLiteral(")");
    }
    if (!q.needs.isEmpty())
        kinds << QStringLiteral("(HaveNeed = 'I Need' and ") +
                     namesCondition(q.needs, q.arabicNeeds, params) + QStringLiteral(")");
    // Callers check isEmpty first, so kinds holds one or two clauses joined by or.
    return QStringLiteral("pharmacyname <> ? and (") + kinds.join(QStringLiteral(" or ")) +
           QStringLiteral(")");
}

} // namespace

std::vector<OwnPost> ReadOwnPosts(db::Connection& conn, const QString& pharmacy) {
    std::vector<OwnPost> posts;
    // Newest first, postid breaking ties within one date; all three fields are trimmed.
    auto rs =
        conn.execute(QStringLiteral("select drugname, HaveNeed, expire from rakid where pharmacyname = ? "
                                    "order by date desc, postid desc"),
                     {pharmacy});
    for (; rs && !rs->eof(); rs->moveNext())
        posts.push_back({TrimText(rs->field(0)), TrimText(rs->field(1)), TrimText(rs->field(2))});
    return posts;
}

std::unique_ptr<PostSearch> Matches(const MatchQuery& query) {
    if (query.isEmpty())
        return nullptr;
    QVariantList params;
    const QString where = matchCondition(query, params);
    // The first key scores nearness as the sum of two comparisons: 2 for the same address, 1 for
    // only the same part before the first ".", 0 otherwise; section(..., 0, 0) gives the same part
    // as SUBSTRING_INDEX(..., 1). With adress "A.B", a post at "A.B" scores 2, "A.C" 1 and "X.Y"
    // 0.
    return std::make_unique<PostSearch>(
        where, params,
        std::vector<PostSearch::Key>{{QStringLiteral("(adress = ?) + (SUBSTRING_INDEX(adress, '.', 1) = ?)"),
                                      {query.adress, query.adress.section(QLatin1Char('.'), 0, 0)},
                                      true},
                                     {QStringLiteral("date"), {}, false},
                                     {QStringLiteral("postid"), {}, true}});
}

std::unique_ptr<db::Recordset> SearchMatches(db::Connection& conn, const MatchQuery& query) {
    const auto search = Matches(query);
    // Null when the query is empty, otherwise the whole search read through conn.
    return search ? search->whole(conn) : nullptr;
}

qint64 CountMatchingPharmacies(db::Connection& conn, const MatchQuery& query) {
    if (query.isEmpty())
        return 0;
    QVariantList params;
    const QString where = matchCondition(query, params);
    // The same condition and values, counting each other pharmacy once however many of its posts
    // match.
    auto rs =
        conn.execute(QStringLiteral("select count(distinct pharmacyname) from rakid where ") + where, params);
    // No row reads as 0.
    return rs && !rs->eof() ? qint64(LeadingNumber(rs->field(0))) : 0;
}

std::unique_ptr<db::Recordset> SearchPostsByIds(db::Connection& conn, const std::vector<double>& ids) {
    // Returning before the statement keeps "in ()" from being built for no ids.
    if (ids.empty())
        return nullptr;
    QVariantList params;
    // Each id is sent as its number text, one marker each.
    for (const double id : ids)
        params << NumberText(id);
    return conn.execute(QStringLiteral("select * from rakid where postid in (") +
                            db::ValueMarkers(qsizetype(ids.size())) + QStringLiteral(")"),
                        params);
}

std::vector<OwnPostThread> OwnPostThreads(db::Connection& conn, const QString& pharmacy) {
    std::vector<OwnPostThread> threads;
    // No order is asked for, so threads come as the database returns them; postid is read as the
    // field's leading number and detail is kept untrimmed.
    auto rs =
        conn.execute(QStringLiteral("select postid, detail from rakid where pharmacyname = ?"), {pharmacy});
    for (; rs && !rs->eof(); rs->moveNext())
        threads.push_back({LeadingNumber(rs->field(0)), rs->field(1)});
    return threads;
}

} // namespace darvel
