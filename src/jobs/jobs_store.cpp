/*
 * Holds the statements over table `work` behind the job windows. Searches return a cursor,
 * LoadWorkNotice maps one row into WorkNotice, and SendNoticeComment hands SendComment the thread
 * statements of kNoticeThread. WithdrawNotice and PublishNotice go through the `own_work` view
 * when MemberAccounts() holds, and through `work` otherwise. Ids travel as text made by
 * NumberText.
 */
#include "jobs/jobs_store.h"

#include "core/connection.h"
#include "core/record_insert.h"
#include "core/settings.h"
#include "core/text.h"

namespace darvel {

namespace {
const QString kSelectNotice = QStringLiteral("select * from work where  orderid   =  ? ");
// The update appends only while the stored thread still has the given length, so a thread that
// grew meanwhile is left as it is. COALESCE makes a null thread count as empty. A null appended
// value makes CONCAT null, and the last condition then blocks the update.
const ThreadStatements kNoticeThread{
    QStringLiteral(
        "UPDATE work SET detail = CONCAT(COALESCE(detail, ''), ?) WHERE orderid = ? "
        "AND CHAR_LENGTH(COALESCE(detail, '')) = ? AND CONCAT(COALESCE(detail, ''), ?) IS NOT NULL"),
    QStringLiteral("SELECT CHAR_LENGTH(COALESCE(detail, '')) FROM work WHERE orderid = ?"), kSelectNotice,
    QStringLiteral("CALL append_comment('work', ?, ?, ?)")};
} // namespace

std::unique_ptr<db::Recordset> SearchNoticesByKind(db::Connection& conn, const QString& kind) {
    return conn.execute(QStringLiteral("select * from work where  need  like ?"), {LikeContains(kind)});
}

std::unique_ptr<db::Recordset> SearchNoticesSince(db::Connection& conn, double day) {
    // Strictly after the day: a day of 20240301 keeps 20240302 on, not the day itself.
    return conn.execute(QStringLiteral("select * from work where  date  > ?"), {NumberText(day)});
}

std::unique_ptr<db::Recordset> SearchOwnNotices(db::Connection& conn, const QString& name) {
    // Comment blocks carry the commenter's name, so the notices one has commented on come too.
    return conn.execute(QStringLiteral("select * from work where  name  like ?  OR detail  like?"),
                        {LikeContains(name), LikeContains(name)});
}

std::unique_ptr<db::Recordset> SearchNoticesByAddress(db::Connection& conn, const QString& part) {
    return conn.execute(QStringLiteral("select * from work where  adress  like ?"), {LikeContains(part)});
}

std::unique_ptr<db::Recordset> SearchNoticesByName(db::Connection& conn, const QString& part) {
    QVariantList params;
    // ContainsSql fills params with its own values and returns the condition that uses them.
    const QString where = db::ContainsSql(QStringLiteral("name"), part, params);
    return conn.execute(QStringLiteral("select * from work where  ") + where, params);
}

std::optional<WorkNotice> LoadWorkNotice(db::Connection& conn, double orderid) {
    qint64 affected = 0;
    // A row count of zero or an empty cursor both mean there is no such notice.
    auto rs = conn.execute(kSelectNotice, {NumberText(orderid)}, &affected);
    if (affected <= 0 || !rs || rs->eof())
        return std::nullopt;
    WorkNotice n;
    n.orderid = orderid;
    n.need = TrimText(rs->field(QStringLiteral("need")));
    n.name = TrimText(rs->field(QStringLiteral("name")));
    n.tel = TrimText(rs->field(QStringLiteral("tel")));
    // The date becomes a number; every text field is trimmed.
    n.date = LeadingNumber(rs->field(QStringLiteral("date")));
    n.detail = TrimText(rs->field(QStringLiteral("detail")));
    n.adress = TrimText(rs->field(QStringLiteral("adress")));
    return n;
}

CommentResult SendNoticeComment(db::Connection& conn, double orderid, PendingComment& comment,
                                const QString& shownThread) {
    return SendComment(conn, kNoticeThread, NumberText(orderid), comment, shownThread);
}

qint64 WithdrawNotice(db::Connection& conn, double orderid) {
    // Withdrawn for the signed-in account: one withdrawn or changed elsewhere withdraws nothing.
    if (!AccountStillHolds(conn))
        return 0;
    // The member's own notice is deleted through the view. If that deletes nothing, the delete is
    // tried on the table, and a refused delete counts as 0 rows while other errors pass on.
    if (MemberAccounts()) {
        // The own notices through the view of the member's rows; another's only with the supervisor's role.
        const qint64 own =
            conn.exec(QStringLiteral("DELETE FROM own_work WHERE orderid=?"), {NumberText(orderid)});
        if (own > 0)
            return own;
        try {
            return conn.exec(QStringLiteral("DELETE FROM work WHERE orderid=?"), {NumberText(orderid)});
        } catch (const db::Error& e) {
            if (e.isDenied())
                return 0;
            throw;
        }
    }
    // Without member accounts, the table is deleted from directly.
    return conn.exec(QStringLiteral("DELETE FROM work  WHERE ") + QStringLiteral("orderid=?"),
                     {NumberText(orderid)});
}

bool PublishNotice(db::Connection& conn, const NewWorkNotice& notice, UnsettledInsert* unsettled) {
    const QString sql =
        // With member accounts, through the view that takes only the member's own rows.
        QStringLiteral("INSERT INTO %1 (orderid, name,date , adress , need , detail,tel,email)")
            .arg(MemberAccounts() ? QStringLiteral("own_work") : QStringLiteral("work")) +
        QStringLiteral("VALUES (?,?,?,?,?,?,?,?);");
    // The orderid value is left empty for InsertWithNewId to fill, and the id check reads `work`
    // whichever table is written. Only a count above 0 counts as published.
    return InsertWithNewId(conn, sql,
                           {QString(), notice.name, notice.date, notice.adress, notice.need, notice.detail,
                            notice.tel, notice.email},
                           0, StoredById{QStringLiteral("select orderid from work where orderid = ?")},
                           unsettled) > 0;
}

} // namespace darvel
