#pragma once
// Comment threads: the comments on a post or a job notice are text blocks appended to its `detail`
// column, behind the author's own description. The format is kept here, and the append and read-back
// run here on the statements of the record's store.

#include "core/db.h"

#include <QDateTime>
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
// takes the block, the row's key and the block again: it joins the block onto the row's `detail` on the
// server unless the thread holds that block already ("UPDATE t SET detail = CONCAT(COALESCE(detail, ''),
// ?) WHERE key = ? AND INSTR(BINARY COALESCE(detail, ''), BINARY ?) = 0"), so that comments sent at the
// same moment from different places are all kept, and a comment sent again (its author, time to the
// second and text the same: its reply was lost) is stored once. `read` takes the key and gives the row
// with its `detail`.
struct ThreadStatements {
    QString append;
    QString read;
};

// Appends a block to the thread of the row whose key matches. Returns the update helper's texts:
// kUpdateDone (also when the thread held the block already), kUpdateNoRow, or kConnectionLost on a
// database failure.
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

// The most of a thread a panel shows: its newest part. Laying out text costs more than linear time
// when a line has no break in it, so a thread of megabytes (older data, or comments written without
// line breaks) would freeze the window; this bound keeps any thread quick to show.
inline constexpr int kShownThreadChars = 20000;
// Put in front of a thread that is shown cut.
inline const QString kThreadCutNote =
    QStringLiteral("… يعرض هنا اخر جزء من التعليقات فقط، والنص كاملا محفوظ");
// A comment or description longer than this is refused when it is sent, with kTextTooLong; the text
// stays in its box.
inline constexpr int kMaxTypedChars = 4000;
inline const QString kTextTooLong =
    QStringLiteral("النص طويل جدا، اختصره الي %1 حرف على الاكثر ثم ارسله مرة اخري").arg(kMaxTypedChars);

// Threads are stored with CR LF line ends; a text box wants plain line feeds. A thread longer than
// kShownThreadChars gives its newest part, from a line start where one is near, behind kThreadCutNote.
QString ThreadForDisplay(const QString& thread);
// A text box's text with the line ends a stored thread uses.
QString TypedText(const QString& boxText);

} // namespace darvel
