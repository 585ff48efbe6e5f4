#pragma once
// Comment threads: the comments on a post are text blocks appended to its `detail` column, behind the
// author's own description. The job board keeps its threads the same way.

#include "core/db.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace darvel {

// One comment block: CR LF, 33 "=", CR LF, the name, CR LF, "YYYY-MM-DD HH:MM:SS", two blanks, the
// address, three blanks, the telephone, CR LF, then the comment exactly as typed.
QString CommentBlock(const QString& name, const QString& adress, const QString& tel, const QDateTime& when,
                     const QString& text);

// Appends a block to the `detail` column of the row whose key matches, in one statement, so that
// comments sent at the same moment from different places are all kept. Returns the update helper's
// texts: kUpdateDone, kUpdateNoRow, or kConnectionLost on a database failure.
QString AppendComment(db::Connection& conn, const QString& table, const QString& keyColumn,
                      const QVariant& keyValue, const QString& block);

// The stored thread of the row whose key matches, exactly as stored ("" for none or Null). Throws
// db::Error.
QString StoredThread(db::Connection& conn, const QString& table, const QString& keyColumn,
                     const QVariant& keyValue);

} // namespace darvel
