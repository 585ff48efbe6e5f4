#include "core/comment_thread.h"

#include "core/connection.h"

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
    try {
        // The server joins the block onto whatever is stored at that moment: no read-then-write gap
        // in which another pharmacist's comment could be overwritten.
        const qint64 n = conn.exec(statements.append, {block, key, block});
        if (n > 0)
            return kUpdateDone;
        // Nothing changed: the row is gone, or the block is there already (sent before, and the reply
        // to that send was lost).
        return StoredThread(conn, statements, key).contains(block) ? kUpdateDone : kUpdateNoRow;
    } catch (const db::Error&) {
        return kConnectionLost;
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
        qsizetype start = thread.size() - kShownThreadChars;
        const qsizetype lineStart = thread.indexOf(QLatin1Char('\n'), start);
        if (lineStart >= 0 && lineStart - start < kShownThreadChars / 4)
            start = lineStart + 1;
        s = kThreadCutNote + QLatin1Char('\n') + thread.mid(start);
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

} // namespace darvel
