/*
 * Builds the searches over the board table rakid, and reads, comments on, withdraws and publishes
 * its posts. A PostSearch either returns its whole result at once (whole) or is read block by
 * block: nextBlock runs a block, passed must see each row read from it in order so its order keys
 * mark where the next block continues, and finished says when rows ran out. A search ordered only
 * by postid is also read in parts, each bounded below by a floor id.
 */
#include "board/board_store.h"

#include "core/connection.h"
#include "core/record_insert.h"
#include "core/settings.h"
#include "core/text.h"

#include <algorithm>

namespace darvel {

namespace {
const QString kSelectPost = QStringLiteral("select * from rakid where  postid   =  ? ");
// The append adds text only while the stored detail still has the length sent with it, so an
// append made against an older thread changes nothing.
const ThreadStatements kPostThread{
    QStringLiteral(
        "UPDATE rakid SET detail = CONCAT(COALESCE(detail, ''), ?) WHERE postid = ? "
        "AND CHAR_LENGTH(COALESCE(detail, '')) = ? AND CONCAT(COALESCE(detail, ''), ?) IS NOT NULL"),
    QStringLiteral("SELECT CHAR_LENGTH(COALESCE(detail, '')) FROM rakid WHERE postid = ?"), kSelectPost,
    QStringLiteral("CALL append_comment('rakid', ?, ?, ?)")};
} // namespace

// By default the newest id comes first, postid compared as an integer.
PostSearch::PostSearch(QString where, QVariantList params)
    : PostSearch(std::move(where), std::move(params), {{QStringLiteral("postid"), {}, true}}) {}

PostSearch::PostSearch(QString where, QVariantList params, std::vector<Key> order)
    : m_where(std::move(where)), m_params(std::move(params)), m_order(std::move(order)) {}

// The where clause's values go first, then each key's own values, matching the placeholders' order
// in the text; the keys stand as given, with no direction added.
std::unique_ptr<db::Recordset> PostSearch::whole(db::Connection& conn) const {
    QVariantList params = m_params;
    QStringList terms;
    for (const Key& k : m_order) {
        terms << k.sql;
        params << k.params;
    }
    return conn.execute(QStringLiteral("select * from rakid where  ") + m_where +
                            QStringLiteral(" order by ") + terms.join(QStringLiteral(", ")),
                        params);
}

// Values are appended in their placeholders' order: computed keys in the select list, the where
// clause, the floor, then the continuation condition.
QString PostSearch::blockStatement(int rows, QVariantList& params) const {
    // An expression of the order is read back under a name of its own, for the next block to start from.
    auto named = [this](size_t i) {
        return m_order[i].params.isEmpty() ? m_order[i].sql : QStringLiteral("order_key%1").arg(i);
    };
    QString sql = QStringLiteral("select *");
    for (size_t i = 0; i < m_order.size(); ++i)
        if (!m_order[i].params.isEmpty()) {
            sql += QStringLiteral(", (") + m_order[i].sql + QStringLiteral(") AS ") + named(i);
            params << m_order[i].params;
        }
    sql += QStringLiteral(" from rakid where (") + m_where + QStringLiteral(")");
    params << m_params;
    // In parts the block stays at or above the floor id; an empty floor leaves it unbounded below.
    if (byParts() && !m_floor.isEmpty()) {
        sql += QStringLiteral(" and postid >= CAST(? AS SIGNED)");
        params << m_floor;
    }
    if (!m_last.empty()) {
        // After the last row read, going down the order: k0 < v0 or (k0 = v0 and (k1 < v1 or ...)).
        QString after;
        QVariantList afterParams;
        // For keys date then postid with last row (d, p): postid gives "(postid) < CAST(? AS
        // SIGNED)" with [p]; date then wraps it as "((date) < ? or ((date) = ? and (postid) <
        // CAST(? AS SIGNED)))" with [d, d, p].
        for (size_t i = m_order.size(); i-- > 0;) {
            const Key& k = m_order[i];
            const QString value = k.integer ? QStringLiteral("CAST(? AS SIGNED)") : QStringLiteral("?");
            const QString key = QStringLiteral("(") + k.sql + QStringLiteral(")");
            if (after.isEmpty()) {
                after = key + QStringLiteral(" < ") + value;
                afterParams = k.params;
                afterParams << m_last[i];
            } else {
                after = QStringLiteral("(") + key + QStringLiteral(" < ") + value + QStringLiteral(" or (") +
                        key + QStringLiteral(" = ") + value + QStringLiteral(" and ") + after +
                        QStringLiteral("))");
                QVariantList p = k.params;
                // The outer key appears twice, for "<" and for "=", so its values and last value
                // are given twice before the inner condition's.
                p << m_last[i] << k.params << m_last[i] << afterParams;
                afterParams = p;
            }
        }
        sql += QStringLiteral(" and ") + after;
        params << afterParams;
    }
    QStringList terms;
    for (size_t i = 0; i < m_order.size(); ++i)
        terms << named(i) + QStringLiteral(" desc");
    // Every key descends; a count of zero or less still asks for one row.
    sql += QStringLiteral(" order by ") + terms.join(QStringLiteral(", ")) +
           QStringLiteral(" limit %1").arg(std::max(rows, 1));
    return sql;
}

bool PostSearch::byParts() const {
    return m_order.size() == 1 && m_order[0].params.isEmpty() && m_order[0].sql == QLatin1String("postid");
}

// A block shorter than asked means the rows ran out, but in parts only once no floor was found
// below. Before any block, or after a full one, more may remain: 30 rows of 50 with a known empty
// floor ends the search.
bool PostSearch::finished() const {
    if (m_asked == 0 || m_read >= m_asked)
        return false;
    return !byParts() || (m_floorKnown && m_floor.isEmpty());
}

void PostSearch::findPartFloor(db::Connection& conn) {
    // The id m_partRows rows down from where the next block starts; none when fewer rows are left.
    QVariantList params;
    QString sql = QStringLiteral("select postid from rakid");
    if (!m_last.empty()) {
        sql += QStringLiteral(" where postid < CAST(? AS SIGNED)");
        params << m_last[0];
    }
    // With m_partRows 1000 this is the 1000th id below the last row read, or from the top: the
    // lowest id of a part that size.
    sql += QStringLiteral(" order by postid desc limit 1 offset %1").arg(m_partRows - 1);
    auto rs = conn.execute(sql, params);
    // No such row means fewer than a part remain; the empty floor lets the block read to the end.
    m_floor = rs && !rs->eof() ? rs->field(0) : QString();
    m_floorKnown = true;
}

std::unique_ptr<db::Recordset> PostSearch::nextBlock(db::Connection& conn, int rows) {
    if (finished())
        return nullptr;
    if (byParts()) {
        if (m_asked > 0 && m_read < m_asked) {
            // The part is read: the next starts below its lowest id. A search that found most rows of a
            // part finds a block's rows in little more than a block of the table: it reads on without
            // parts.
            m_last = {m_floor};
            // With m_partRows 1000, 600 found gives 1200 >= 1000, so the floor is marked known and
            // empty and reading goes on without parts; 100 found makes a new floor be looked up.
            m_floorKnown = m_partFound * 2 >= m_partRows;
            m_floor.clear();
            m_partFound = 0;
        }
        if (!m_floorKnown)
            findPartFloor(conn);
    }
    QVariantList params;
    const QString sql = blockStatement(rows, params);
    auto rs = conn.execute(sql, params);
    // Clamped as the limit is, so finished compares with what was really asked; m_at is cleared so
    // passed maps the new recordset's columns.
    m_asked = std::max(rows, 1);
    m_read = 0;
    m_at.clear();
    return rs;
}

// Plans the first block on a fresh copy, leaving this search's position untouched, and returns the
// key column of each EXPLAIN row.
QStringList PostSearch::firstBlockIndexes(db::Connection& conn, int rows) const {
    PostSearch first(m_where, m_params, m_order);
    if (first.byParts())
        first.findPartFloor(conn);
    QVariantList params;
    auto rs = conn.execute(QStringLiteral("EXPLAIN ") + first.blockStatement(rows, params), params);
    QStringList keys;
    for (; rs && !rs->eof(); rs->moveNext())
        keys << rs->field(QStringLiteral("key"));
    return keys;
}

// After a new block the first row finds the key columns by the names blockStatement gave them;
// each row then overwrites m_last, so the last row passed is where the next block continues.
void PostSearch::passed(const db::Recordset& rs) {
    if (m_at.empty()) {
        for (size_t i = 0; i < m_order.size(); ++i)
            m_at.push_back(rs.fieldIndex(m_order[i].params.isEmpty() ? m_order[i].sql
                                                                     : QStringLiteral("order_key%1").arg(i)));
        m_last.resize(m_order.size());
    }
    for (size_t i = 0; i < m_at.size(); ++i)
        m_last[i] = rs.field(m_at[i]);
    ++m_read;
    ++m_partFound;
}

PostSearch PostsByAddress(const QString& part) {
    return PostSearch(QStringLiteral("adress  like ?"), {LikeContains(part)});
}

PostSearch OwnPosts(const QString& pharmacy) {
    // The own name is also looked for in the threads, so the posts one has commented on come too.
    return PostSearch(QStringLiteral("pharmacyname  = ?  OR detail like ?"),
                      {pharmacy, LikeContains(pharmacy)});
}

PostSearch PostsSince(double day) {
    // The newest first, down the date key: each block is a range of the index, however many posts the
    // table holds.
    return PostSearch(QStringLiteral("date  > ?"), {NumberText(day)},
                      {{QStringLiteral("date"), {}, false}, {QStringLiteral("postid"), {}, true}});
}

// Matches part of the name, any trade name exactly, or any Arabic term compared folded; an empty
// trade-name list adds no IN clause.
PostSearch PostsByDrugName(const QString& part, const QStringList& tradeNames, const QStringList& arabic) {
    QVariantList params;
    QString where = db::ContainsSql(QStringLiteral("drugname"), part, params);
    if (!tradeNames.isEmpty()) {
        where +=
            QStringLiteral(" OR drugname in (") + db::ValueMarkers(tradeNames.size()) + QStringLiteral(")");
        for (const QString& n : tradeNames)
            params << n;
    }
    for (const QString& a : arabic) {
        where += QStringLiteral(" OR ") + db::FoldedContainsSql(QStringLiteral("drugname"));
        params << db::FoldedContainsValues(a);
    }
    return PostSearch(where, params);
}

PostSearch PostsByPharmacy(const QString& part) {
    QVariantList params;
    const QString where = db::ContainsSql(QStringLiteral("pharmacyname"), part, params);
    return PostSearch(where, params);
}

std::unique_ptr<db::Recordset> SearchPostsByAddress(db::Connection& conn, const QString& part) {
    return PostsByAddress(part).whole(conn);
}

std::unique_ptr<db::Recordset> SearchOwnPosts(db::Connection& conn, const QString& pharmacy) {
    return OwnPosts(pharmacy).whole(conn);
}

std::unique_ptr<db::Recordset> SearchPostsSince(db::Connection& conn, double day) {
    return PostsSince(day).whole(conn);
}

std::unique_ptr<db::Recordset> SearchPostsByDrugName(db::Connection& conn, const QString& part,
                                                     const QStringList& tradeNames,
                                                     const QStringList& arabic) {
    return PostsByDrugName(part, tradeNames, arabic).whole(conn);
}

std::unique_ptr<db::Recordset> SearchPostsByPharmacy(db::Connection& conn, const QString& part) {
    return PostsByPharmacy(part).whole(conn);
}

// No affected row, no recordset or no row left gives no post; text fields are trimmed and the date
// keeps its leading number.
std::optional<BoardPost> ReadPost(db::Connection& conn, double postid) {
    qint64 affected = 0;
    auto rs = conn.execute(kSelectPost, {NumberText(postid)}, &affected);
    if (affected <= 0 || !rs || rs->eof())
        return std::nullopt;
    BoardPost p;
    p.postid = postid;
    p.drugname = TrimText(rs->field(QStringLiteral("drugname")));
    p.pharmacyname = TrimText(rs->field(QStringLiteral("pharmacyname")));
    p.tel = TrimText(rs->field(QStringLiteral("tel")));
    p.detail = TrimText(rs->field(QStringLiteral("detail")));
    p.adress = TrimText(rs->field(QStringLiteral("adress")));
    p.date = LeadingNumber(rs->field(QStringLiteral("date")));
    return p;
}

// Each thread function takes the post's id as text, the key the thread statements use.
Outcome AppendPostComment(db::Connection& conn, double postid, PendingComment& comment) {
    return AppendComment(conn, kPostThread, NumberText(postid), comment);
}

QString PostThread(db::Connection& conn, double postid) {
    return StoredThread(conn, kPostThread, NumberText(postid));
}

CommentResult SendPostComment(db::Connection& conn, double postid, PendingComment& comment,
                              const QString& shownThread) {
    return SendComment(conn, kPostThread, NumberText(postid), comment, shownThread);
}

qint64 WithdrawPost(db::Connection& conn, double postid) {
    // Withdrawn for the signed-in account: one withdrawn or changed elsewhere withdraws nothing.
    if (!AccountStillHolds(conn))
        return 0;
    // With member accounts, a delete through own_rakid that removes nothing is tried on rakid,
    // where a permission refusal counts as nothing withdrawn and other server errors pass on.
    if (MemberAccounts()) {
        // The own posts through the view of the member's rows; another's only with the supervisor's role.
        const qint64 own =
            conn.exec(QStringLiteral("DELETE FROM own_rakid WHERE postid=?"), {NumberText(postid)});
        if (own > 0)
            return own;
        try {
            return conn.exec(QStringLiteral("DELETE FROM rakid WHERE postid=?"), {NumberText(postid)});
        } catch (const db::Error& e) {
            if (e.isDenied())
                return 0;
            throw;
        }
    }
    return conn.exec(QStringLiteral("DELETE FROM rakid  WHERE ") + QStringLiteral("postid=?"),
                     {NumberText(postid)});
}

// An empty postid is sent; the check statement looks for a post with the same drug and pharmacy
// name, and no row inserted is reported as Duplicate.
PublishResult PublishPost(db::Connection& conn, const NewPost& post, UnsettledInsert* unsettled) {
    const qint64 affected = InsertNewUnlessExists(
        conn,
        // With member accounts, through the view that takes only the member's own rows.
        QStringLiteral("INSERT INTO %1 ( postid,drugname , price , quant , pharmacyname , "
                       "date,adress,tel,expire,HaveNeed,detail)")
            .arg(MemberAccounts() ? QStringLiteral("own_rakid") : QStringLiteral("rakid")),
        {QString(), post.drugname, post.price, post.quant, post.pharmacyname, post.date, post.adress,
         post.tel, post.expire, post.haveNeed, post.detail},
        0, QStringLiteral("select drugname from rakid where drugname = ? AND  pharmacyname =?"),
        {post.drugname, post.pharmacyname},
        StoredById{QStringLiteral("select postid from rakid where postid = ?")}, unsettled);
    return affected > 0 ? PublishResult::Published : PublishResult::Duplicate;
}

} // namespace darvel
