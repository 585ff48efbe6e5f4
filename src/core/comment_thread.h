#pragma once
// Comment threads: the comments on a post or a job notice are text blocks appended to its `detail`
// column, behind the author's own description. The format is kept here, and the append and read-back
// run here on the statements of the record's store.

#include "core/db.h"
#include "core/outcome.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

namespace darvel {

// The line that opens every comment of a thread: 33 "=".
inline const QString kCommentSeparator = QString(33, QLatin1Char('='));

// One comment block: CR LF, 33 "=", CR LF, the name, CR LF, "YYYY-MM-DD HH:MM:SS", two blanks, the
// address, three blanks, the telephone, CR LF, then the comment exactly as typed.
QString CommentBlock(const QString& name, const QString& adress, const QString& tel, const QDateTime& when,
                     const QString& text);

// The statements a table's comment threads are kept with, written by the table's store. `append` takes
// the block, the row's key, the length in characters of the thread it is to follow, and the block again:
// it joins the block onto the row's `detail` on the server only while the thread is still that long, and
// only where the joined thread is not Null ("UPDATE t SET detail = CONCAT(COALESCE(detail, ''), ?) WHERE
// key = ? AND CHAR_LENGTH(COALESCE(detail, '')) = ? AND CONCAT(COALESCE(detail, ''), ?) IS NOT NULL").
// So a block lands exactly behind the thread its sender measured, and a send whose reply was lost can be
// told stored or not from the thread alone: its block stands whole at that place, or it does not. (A
// server that is not strict makes a join longer than max_allowed_packet Null with a warning, which would
// wipe the thread.) `length` takes the key and gives the row's thread length in characters
// ("SELECT CHAR_LENGTH(COALESCE(detail, '')) FROM t WHERE key = ?"); `read` takes the key and gives the
// row with its `detail`.
// With member accounts a comment goes through `memberAppend` instead: a procedure call that takes the
// row's key, the text as typed and the send's id, builds the block on the server from the signed-in
// account, and answers one row: "stored" (also for a send id stored before), "gone" or "long".
struct ThreadStatements {
    QString append;
    QString length;
    QString read;
    QString memberAppend = QString();
};

// A comment on its way to a thread: its block, and the thread lengths (in characters) behind which a send
// of it went without its reply coming back (the connection went first), so that it may have landed
// there. The same comment sent again is stored only when its block stands whole at none of them: a
// comment is never stored twice, and a block that another comment quotes anywhere else in the thread
// never counts as this one.
struct PendingComment {
    QString block;
    QList<qint64> unsettled;
    // With member accounts: the send's id, drawn at the first send and kept for the same comment sent
    // again, so that the server stores it once.
    QString sendId = QString();
};

// Appends the comment's block to the thread of the row whose key matches, right behind the thread as it
// is at that moment (when another comment lands first, the thread is measured again and the block goes
// behind that one). Returns Done (also when an earlier send of this same comment is found whole where
// it was sent to land), RecordGone when no row has the key, ThreadFull when the thread cannot take the
// block, WriteConflict when the thread kept changing, ConnectionLost when nothing was sent (no
// connection, or the signed-in account no longer holds), or what WriteFailureOutcome says of another
// failure. When the connection goes before the reply, it is opened again (ReopenLostConnection) and the
// comment is settled there; WriteUnconfirmed when the connection stays lost, and `comment` then keeps
// where the send may have landed, for the same comment sent again.
Outcome AppendComment(db::Connection& conn, const ThreadStatements& statements, const QVariant& key,
                      PendingComment& comment);
// Whether `block` stands whole in `thread` right behind its first `chars` characters: the thread ends
// with it or goes on with the next comment's opening.
bool HoldsBlockAt(const QString& thread, qint64 chars, const QString& block);
// The number of characters (not UTF-16 units) of a text, as the server counts them.
qint64 CharCount(const QString& text);

// The stored thread of the row whose key matches, exactly as stored ("" for none or Null). Throws
// db::Error.
QString StoredThread(db::Connection& conn, const ThreadStatements& statements, const QVariant& key);

// What a send leaves: the append's outcome and, after a successful append, the thread to show.
struct CommentResult {
    Outcome outcome;
    QString thread;
};
// Appends the block and reads the thread back as stored, with whatever others added meanwhile. When
// only the read-back fails, the thread is `shownThread` with the block added.
CommentResult SendComment(db::Connection& conn, const ThreadStatements& statements, const QVariant& key,
                          PendingComment& comment, const QString& shownThread);

// The most of a thread a panel shows: its head, the record's own description (kShownHeadChars at
// most), and its newest part. Laying out text costs more than linear time when a line has no break in
// it, so a thread of megabytes (older data, or comments written without line breaks) would freeze the
// window; this bound keeps any thread quick to show.
inline constexpr int kShownThreadChars = 20000;
inline constexpr int kShownHeadChars = 5000;
// Put between the head and the newest part of a thread that is shown cut.
inline const QString kThreadCutNote =
    QStringLiteral("… لا تعرض هنا التعليقات الاقدم من هذا الموضع، والنص كاملا محفوظ …");
// A comment or description longer than this is refused when it is sent, with kTextTooLong; the text
// stays in its box.
inline constexpr int kMaxTypedChars = 4000;
inline const QString kTextTooLong =
    QStringLiteral("النص طويل جدا، اختصره الي %1 حرف على الاكثر ثم ارسله مرة اخري").arg(kMaxTypedChars);

// Threads are stored with CR LF line ends; a text box wants plain line feeds. A thread longer than
// kShownThreadChars gives its head (the description before the first comment), kThreadCutNote on a line
// of its own, and the newest part that fits the rest of the bound, each cut at a line end where one is
// near.
QString ThreadForDisplay(const QString& thread);
// A text box's text with the line ends a stored thread uses.
QString TypedText(const QString& boxText);

// Who wrote a comment of a thread, and when (the commenter's local time, as the block carries it).
struct CommentStamp {
    QString author;
    QDateTime when;
};
// The comments of a stored thread, oldest first, read from the head of each block (see CommentBlock). A
// block whose date cannot be read is left out.
QList<CommentStamp> ThreadCommentStamps(const QString& thread);
// How many comments of the thread were written after `since` by someone other than `self`.
int CommentsByOthersSince(const QString& thread, const QDateTime& since, const QString& self);

} // namespace darvel
