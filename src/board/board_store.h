#pragma once
// The drug exchange board's store: the posts of table `rakid`, their searches, one post by its id,
// publishing and withdrawal. Windows hand in values and get values (or a cursor over found posts) back.

#include "core/block_search.h"
#include "core/comment_thread.h"
#include "core/db.h"
#include "core/record_insert.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace darvel {

// One post as the detail panel shows it.
struct BoardPost {
    double postid = 0;
    QString drugname;
    QString pharmacyname;
    QString tel;
    QString detail;
    QString adress;
    double date = 0;
};

// What the posting window publishes; every value as it is written (numbers as plain decimal text).
struct NewPost {
    QString drugname;
    QString price;
    QString quant;
    QString pharmacyname;
    QString date;
    QString adress;
    QString tel;
    QString expire;
    QString haveNeed;
    QString detail;
};

enum class PublishResult { Published, Duplicate, NotPublished };

// The post fields that fill board grid columns 0 to 9.
inline const QStringList kBoardGridFields = {QStringLiteral("HaveNeed"), QStringLiteral("drugname"),
                                             QStringLiteral("price"),    QStringLiteral("quant"),
                                             QStringLiteral("expire"),   QStringLiteral("pharmacyname"),
                                             QStringLiteral("adress"),   QStringLiteral("date"),
                                             QStringLiteral("tel"),      QStringLiteral("postid")};

// A search of the posts under a condition (`where`, with its values), in one order: read whole, the
// rows come in that order (a grid that puts the last row read on top shows them from the last); read in
// blocks, each block comes from the other end, after the last row of the block before (keyset: the order
// holds the post's id last, so no row falls between two blocks or comes twice).
class PostSearch final : public db::BlockSearch {
  public:
    // One term of the order: a column, or an expression of the row with its values, compared as text
    // or, when `integer`, as a whole number.
    struct Key {
        QString sql;
        QVariantList params;
        bool integer = false;
    };
    // Ordered by the post's id alone (the order the server reads the table in).
    PostSearch(QString where, QVariantList params);
    PostSearch(QString where, QVariantList params, std::vector<Key> order);

    std::unique_ptr<db::Recordset> whole(db::Connection& conn) const;
    std::unique_ptr<db::Recordset> nextBlock(db::Connection& conn, int rows) override;
    // The indexes the server's plan of the first block uses, one per table read ("" for none: the rows
    // are read in the table's order and the condition is tested on each). Throws db::Error.
    QStringList firstBlockIndexes(db::Connection& conn, int rows) const;

    // The rows of the table one part holds (see byParts).
    static constexpr int kPartRows = 25000;
    void setPartRows(int rows) { m_partRows = std::max(rows, 1); }
    void passed(const db::Recordset& rs) override;
    bool finished() const override;

  private:
    QString blockStatement(int rows, QVariantList& params) const;
    // Ordered by the id alone: read a part of the table at a time (kPartRows rows of it), so that a search
    // whose rows are few in the table still runs short statements.
    bool byParts() const;
    // The lowest id of the part the next block reads in.
    void findPartFloor(db::Connection& conn);

    QString m_where;
    QVariantList m_params;
    std::vector<Key> m_order;
    // The last row read: each key's value, and where the block's rows hold it.
    std::vector<QString> m_last;
    std::vector<int> m_at;
    int m_asked = 0;
    int m_read = 0;
    int m_partRows = kPartRows;
    int m_partFound = 0; // rows read in the part
    bool m_floorKnown = false;
    QString m_floor; // "" when the part reaches the lowest id
};

// The board's searches as PostSearch (each Search* function below reads one whole).
PostSearch PostsByAddress(const QString& part);
PostSearch OwnPosts(const QString& pharmacy);
PostSearch PostsSince(double day);
PostSearch PostsByDrugName(const QString& part, const QStringList& tradeNames = {},
                           const QStringList& arabic = {});
PostSearch PostsByPharmacy(const QString& part);

// Searches: a cursor over the matching posts in the server's order. Throw db::Error.
std::unique_ptr<db::Recordset> SearchPostsByAddress(db::Connection& conn, const QString& part);
// The pharmacy's own posts and the posts whose thread names it.
std::unique_ptr<db::Recordset> SearchOwnPosts(db::Connection& conn, const QString& pharmacy);
// Posts dated after the day YYYYMMDD.
std::unique_ptr<db::Recordset> SearchPostsSince(db::Connection& conn, double day);
// Posts whose drug name holds `part` (Arabic compared as FoldArabic folds it, on both sides), is one of
// `tradeNames` (in any letter case), or holds one of `arabic` (folded texts) when folded.
std::unique_ptr<db::Recordset> SearchPostsByDrugName(db::Connection& conn, const QString& part,
                                                     const QStringList& tradeNames = {},
                                                     const QStringList& arabic = {});
// Posts whose pharmacy name holds `part`, Arabic compared folded on both sides.
std::unique_ptr<db::Recordset> SearchPostsByPharmacy(db::Connection& conn, const QString& part);

// The post with this id (texts trimmed, "" for Null); nullopt when there is none. Throws db::Error.
std::optional<BoardPost> ReadPost(db::Connection& conn, double postid);
// A comment (its block, see CommentBlock) appended to the post's thread on the server: Done, RecordGone
// (no such post), or why it was not stored (see AppendComment).
Outcome AppendPostComment(db::Connection& conn, double postid, PendingComment& comment);
// The post's thread exactly as stored ("" for none). Throws db::Error.
QString PostThread(db::Connection& conn, double postid);
// The append, and the thread read back as stored with whatever others added meanwhile (see SendComment).
CommentResult SendPostComment(db::Connection& conn, double postid, PendingComment& comment,
                              const QString& shownThread);
// Deletes the post; the number of rows deleted (0 also when the signed-in account no longer holds, see
// AccountStillHolds). Throws db::Error.
qint64 WithdrawPost(db::Connection& conn, double postid);
// One post per drug name and pharmacy, whatever its type; a new post gets a fresh random id, drawn
// again when it is taken. // When the connection goes before the reply, the row is looked for by its id once
// the connection is open again; a send whose outcome stays unknown is kept in `unsettled`, and sending the
// same again finds the row stored instead of storing it twice (see UnsettledInsert). Throws db::Error.
PublishResult PublishPost(db::Connection& conn, const NewPost& post, UnsettledInsert* unsettled = nullptr);

} // namespace darvel
