#pragma once
// The job board's store: the job notices of table `work`, their searches, one notice by its id,
// publishing and withdrawal. Windows hand in values and get values (or a cursor over found notices) back.

#include "core/comment_thread.h"
#include "core/db.h"
#include "core/record_insert.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace darvel {

// One notice as the detail panel shows it; orderid 0 means none.
struct WorkNotice {
    double orderid = 0;
    QString need;
    QString name;
    QString tel;
    QString detail;
    QString adress;
    double date = 0;
};

// What the posting window publishes; every value as it is stored.
struct NewWorkNotice {
    QString name;
    QString date;
    QString adress;
    QString need;
    QString detail;
    QString tel;
    QString email;
};

// The kinds of notice, in the order the lists offer them. The first, empty entry means nothing chosen.
// The entry's text is what is stored in `need` and what the kind search matches.
inline const QStringList kWorkTypes = {QString(QLatin1String("")),
                                       QStringLiteral("جاهز للعمل"),
                                       QStringLiteral("مطلوب صيدلي للعمل"),
                                       QStringLiteral("جاهز كمدير"),
                                       QStringLiteral("مطلوب مدير"),
                                       QStringLiteral("لدي صيدليه للايجار"),
                                       QStringLiteral("مطلوب صيدليه للايجار"),
                                       QStringLiteral("لدي صيدليه للبيع"),
                                       QStringLiteral("مطلوب صيدليه للشراء"),
                                       QStringLiteral("اريد العمل بالخارج"),
                                       QStringLiteral("اخري")};

// The notice fields that fill job grid columns 0 to 5.
inline const QStringList kWorkGridFields = {QStringLiteral("need"),   QStringLiteral("name"),
                                            QStringLiteral("adress"), QStringLiteral("date"),
                                            QStringLiteral("tel"),    QStringLiteral("orderid")};

// Searches: a cursor over the matching notices in the server's order. Throw db::Error.
std::unique_ptr<db::Recordset> SearchNoticesByKind(db::Connection& conn, const QString& kind);
// Notices dated after the day YYYYMMDD.
std::unique_ptr<db::Recordset> SearchNoticesSince(db::Connection& conn, double day);
// Notices whose author's name holds `name`, and notices whose text or comments name it.
std::unique_ptr<db::Recordset> SearchOwnNotices(db::Connection& conn, const QString& name);
std::unique_ptr<db::Recordset> SearchNoticesByAddress(db::Connection& conn, const QString& part);
// Notices whose author's name holds `part`, Arabic compared folded on both sides.
std::unique_ptr<db::Recordset> SearchNoticesByName(db::Connection& conn, const QString& part);

// The notice with this id (texts trimmed, "" for Null); nullopt when there is none. Throws db::Error.
std::optional<WorkNotice> LoadWorkNotice(db::Connection& conn, double orderid);
// A comment (its block, see CommentBlock) appended to the notice's thread on the server, and the thread read
// back as stored with whatever others added meanwhile (see SendComment).
CommentResult SendNoticeComment(db::Connection& conn, double orderid, PendingComment& comment,
                                const QString& shownThread);
// Deletes the notice; the number of rows deleted (0 also when the signed-in account no longer holds, see
// AccountStillHolds). Throws db::Error.
qint64 WithdrawNotice(db::Connection& conn, double orderid);
// Stores a new notice under a fresh random id, drawn again when it is taken; true when a row was
// written. // When the connection goes before the reply, the row is looked for by its id once the connection
// is open again; a send whose outcome stays unknown is kept in `unsettled`, and sending the same again finds
// the row stored instead of storing it twice (see UnsettledInsert). Throws db::Error.
bool PublishNotice(db::Connection& conn, const NewWorkNotice& notice, UnsettledInsert* unsettled = nullptr);

} // namespace darvel
