#pragma once
// Comment threads: the comments on a post or a job notice are text blocks appended to its `detail`
// column, behind the author's own description. The format is kept here, and the append and read-back
// run here on the statements of the record's store.

#include "core/db.h"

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

// The two statements a table's comment threads are kept with, written by the table's store. `append`
// takes the block, the row's key and the block twice more: it joins the block onto the row's `detail` on the
// server, so that comments sent at the same moment from different places are all kept, where the joined
// thread is not Null and the thread does not hold that block already ("UPDATE t SET detail =
// CONCAT(COALESCE(detail, ''), ?) WHERE key = ? AND CONCAT(COALESCE(detail, ''), ?) IS NOT NULL AND
// INSTR(BINARY COALESCE(detail, ''), BINARY ?) = 0"). A server that is not strict makes a join longer
// than max_allowed_packet Null with a warning, which would wipe the thread; a comment sent again (its
// author, time to the second and text the same: the reply to the first send was lost) is stored once.
// `read` takes the key and gives the row with its `detail`.
struct ThreadStatements {
    QString append;
    QString read;
};

// Status texts of a comment that was not stored, besides the failures of FailureText.
// The record is not on the server any more (its owner or an administrator withdrew it).
inline const QString kRecordGone =
    QStringLiteral("لم يعد هذا الطلب موجودا على السيرفر، ربما حذفه صاحبه، ولم يرسل تعليقك");
// The thread with the comment joined on would be longer than the server takes or the column holds.
inline const QString kThreadFull =
    QStringLiteral("اصبحت التعليقات على هذا الطلب اطول مما يقبله السيرفر، ولم يرسل تعليقك");

// Appends a block to the thread of the row whose key matches. Returns kUpdateDone (also when the thread
// held the block already), kRecordGone when no row has the key, kThreadFull when the thread cannot take
// the block, or what WriteFailureText says of another failure. When the connection goes before the
// reply, it is opened again (ReopenLostConnection) and the same append runs once more: it stores the
// block, or finds it stored by the first send; kWriteUnconfirmed when the connection stays lost.
QString AppendComment(db::Connection& conn, const ThreadStatements& statements, const QVariant& key,
                      const QString& block);

// The stored thread of the row whose key matches, exactly as stored ("" for none or Null). Throws
// db::Error.
QString StoredThread(db::Connection& conn, const ThreadStatements& statements, const QVariant& key);

// What a send leaves: the update's status text and, after a successful append, the thread to show.
struct CommentResult {
    QString status;
    QString thread;
};
// Appends the block and reads the thread back as stored, with whatever others added meanwhile. When
// only the read-back fails, the thread is `shownThread` with the block added.
CommentResult SendComment(db::Connection& conn, const ThreadStatements& statements, const QVariant& key,
                          const QString& block, const QString& shownThread);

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
