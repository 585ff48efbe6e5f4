#include "board/board_store.h"

#include "core/connection.h"
#include "core/record_insert.h"
#include "core/settings.h"
#include "core/text.h"

namespace darvel {

namespace {
const QString kSelectPost = QStringLiteral("select * from rakid where  postid   =  ? ");
const ThreadStatements kPostThread{
    QStringLiteral(
        "UPDATE rakid SET detail = CONCAT(COALESCE(detail, ''), ?) WHERE postid = ? "
        "AND CHAR_LENGTH(COALESCE(detail, '')) = ? AND CONCAT(COALESCE(detail, ''), ?) IS NOT NULL"),
    QStringLiteral("SELECT CHAR_LENGTH(COALESCE(detail, '')) FROM rakid WHERE postid = ?"), kSelectPost,
    QStringLiteral("CALL append_comment('rakid', ?, ?, ?)")};
} // namespace

std::unique_ptr<db::Recordset> SearchPostsByAddress(db::Connection& conn, const QString& part) {
    return conn.execute(QStringLiteral("select * from rakid where  adress  like ?"), {LikeContains(part)});
}

std::unique_ptr<db::Recordset> SearchOwnPosts(db::Connection& conn, const QString& pharmacy) {
    // The own name is also looked for in the threads, so the posts one has commented on come too.
    return conn.execute(QStringLiteral("select * from rakid where  pharmacyname  = ?  OR detail like ?"),
                        {pharmacy, LikeContains(pharmacy)});
}

std::unique_ptr<db::Recordset> SearchPostsSince(db::Connection& conn, double day) {
    return conn.execute(QStringLiteral("select * from rakid where  date  > ?"), {NumberText(day)});
}

std::unique_ptr<db::Recordset> SearchPostsByDrugName(db::Connection& conn, const QString& part,
                                                     const QStringList& tradeNames,
                                                     const QStringList& arabic) {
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
    return conn.execute(QStringLiteral("select * from rakid where  ") + where, params);
}

std::unique_ptr<db::Recordset> SearchPostsByPharmacy(db::Connection& conn, const QString& part) {
    QVariantList params;
    const QString where = db::ContainsSql(QStringLiteral("pharmacyname"), part, params);
    return conn.execute(QStringLiteral("select * from rakid where  ") + where, params);
}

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
