#include "core/comment_thread.h"

#include "core/connection.h"
#include "core/failure_text.h"

namespace darvel {

QString CommentBlock(const QString& name, const QString& adress, const QString& tel, const QDateTime& when,
                     const QString& text) {
    const QString crlf = QStringLiteral("\r\n");
    return crlf + kCommentSeparator + crlf + name + crlf +
           when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral("  ") + adress +
           QStringLiteral("   ") + tel + crlf + text;
}

QString AppendComment(db::Connection& conn, const ThreadStatements& statements, const QVariant& key,
                      const QString& block) {
    for (bool again = true;; again = false) {
        try {
            // The server joins the block onto whatever is stored at that moment: no read-then-write gap
            // in which another pharmacist's comment could be overwritten.
            if (conn.exec(statements.append, {block, key, block, block}) > 0)
                return kUpdateDone;
            // Nothing was joined: the record is gone, the thread holds the block already (it was sent
            // before and the reply to that send was lost), or the thread cannot take the block.
            auto rs = conn.execute(statements.read, {key});
            if (!rs || rs->eof())
                return kRecordGone;
            return rs->field(QStringLiteral("detail")).contains(block) ? kUpdateDone : kThreadFull;
        } catch (const db::Error& e) {
            // A strict server refuses the join that is too long instead of making it Null.
            if (e.isPacketTooLarge() || e.isValueTooLong())
                return kThreadFull;
            // The connection went before the reply came: the server may have stored the block or not.
            // On the connection opened again the same append tells which: it finds the block in the
            // thread (and stores nothing) or stores it now.
            if (again && e.isConnectionLost() && ReopenLostConnection(conn))
                continue;
            return WriteFailureText(e);
        }
    }
}

QString StoredThread(db::Connection& conn, const ThreadStatements& statements, const QVariant& key) {
    // Untrimmed, unlike the record a row click reads: a thread ends with the comment exactly as typed.
    auto rs = conn.execute(statements.read, {key});
    if (!rs || rs->eof())
        return QString(QLatin1String(""));
    const QString& d = rs->field(QStringLiteral("detail"));
    return d.isNull() ? QString(QLatin1String("")) : d;
}

CommentResult SendComment(db::Connection& conn, const ThreadStatements& statements, const QVariant& key,
                          const QString& block, const QString& shownThread) {
    CommentResult result{AppendComment(conn, statements, key, block), QString()};
    if (result.status != kUpdateDone)
        return result;
    try {
        result.thread = StoredThread(conn, statements, key);
    } catch (const db::Error&) {
        result.thread = shownThread + block;
    }
    return result;
}

QString ThreadForDisplay(const QString& thread) {
    QString s;
    if (thread.size() <= kShownThreadChars) {
        s = thread;
    } else {
        // The head: the record's own description, which ends where the first comment begins.
        const QString commentStart = QStringLiteral("\r\n") + kCommentSeparator;
        qsizetype headEnd = thread.indexOf(commentStart);
        if (headEnd < 0 || headEnd > kShownHeadChars) {
            headEnd = kShownHeadChars;
            const qsizetype lineEnd = thread.lastIndexOf(QLatin1Char('\n'), headEnd - 1);
            if (lineEnd >= 0 && headEnd - lineEnd < kShownHeadChars / 4)
                headEnd = lineEnd + 1;
        }
        // The newest part fills the rest of the bound; it begins with a whole comment, or at least a
        // whole line, where one begins near the cut.
        const qsizetype budget = kShownThreadChars - headEnd;
        qsizetype start = thread.size() - budget;
        const qsizetype comment = thread.indexOf(commentStart, start);
        const qsizetype lineStart = thread.indexOf(QLatin1Char('\n'), start);
        if (comment >= 0 && comment - start < budget / 4)
            start = comment + 2;
        else if (lineStart >= 0 && lineStart - start < budget / 4)
            start = lineStart + 1;
        const QString head = thread.left(headEnd);
        s = (head.isEmpty() ? QString() : head + QLatin1Char('\n')) + kThreadCutNote + QLatin1Char('\n') +
            thread.mid(start);
    }
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return s;
}

QString TypedText(const QString& boxText) {
    QString s = boxText;
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    return s;
}

QList<CommentStamp> ThreadCommentStamps(const QString& thread) {
    QList<CommentStamp> stamps;
    const QString crlf = QStringLiteral("\r\n");
    const QString head = crlf + kCommentSeparator + crlf;
    const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    for (qsizetype at = thread.indexOf(head); at >= 0; at = thread.indexOf(head, at + 1)) {
        const qsizetype nameStart = at + head.size();
        const qsizetype nameEnd = thread.indexOf(crlf, nameStart);
        if (nameEnd < 0)
            break;
        const QDateTime when =
            QDateTime::fromString(thread.mid(nameEnd + crlf.size(), format.size()), format);
        if (when.isValid())
            stamps.append({thread.mid(nameStart, nameEnd - nameStart), when});
    }
    return stamps;
}

int CommentsByOthersSince(const QString& thread, const QDateTime& since, const QString& self) {
    int count = 0;
    const QString me = self.trimmed();
    for (const CommentStamp& c : ThreadCommentStamps(thread))
        if (c.when > since && c.author.trimmed() != me)
            ++count;
    return count;
}

} // namespace darvel
