#include "core/comment_thread.h"

#include "core/connection.h"
#include "core/settings.h"

#include <QRandomGenerator>

#include <utility>

namespace darvel {

QString CommentBlock(const QString& name, const QString& adress, const QString& tel, const QDateTime& when,
                     const QString& text) {
    const QString crlf = QStringLiteral("\r\n");
    return crlf + kCommentSeparator + crlf + name + crlf +
           when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral("  ") + adress +
           QStringLiteral("   ") + tel + crlf + text;
}

qint64 CharCount(const QString& text) {
    qint64 n = 0;
    for (qsizetype i = 0; i < text.size(); ++i, ++n)
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
    return n;
}

bool HoldsBlockAt(const QString& thread, qint64 chars, const QString& block) {
    qsizetype at = 0;
    for (qint64 c = 0; c < chars; ++c) {
        if (at >= thread.size())
            return false;
        at += thread.at(at).isHighSurrogate() && at + 1 < thread.size() && thread.at(at + 1).isLowSurrogate()
                  ? 2
                  : 1;
    }
    const QStringView rest = QStringView(thread).mid(at);
    if (!rest.startsWith(block))
        return false;
    const QString crlf = QStringLiteral("\r\n");
    return rest.size() == block.size() || rest.mid(block.size()).startsWith(crlf + kCommentSeparator + crlf);
}

namespace {
// How often a comment is measured and sent again because other comments kept landing first.
constexpr int kAppendTries = 100;
} // namespace

namespace {

// The typed text of a block: what follows its fourth line end (see CommentBlock).
QString textOfBlock(const QString& block) {
    qsizetype at = 0;
    for (int line = 0; line < 4 && at >= 0; ++line) {
        at = block.indexOf(QLatin1String("\r\n"), at);
        if (at >= 0)
            at += 2;
    }
    return at < 0 ? block : block.mid(at);
}

Outcome memberAppend(db::Connection& conn, const ThreadStatements& statements, const QVariant& key,
                     PendingComment& comment) {
    if (comment.sendId.isEmpty()) {
        quint32 words[4];
        QRandomGenerator::system()->fillRange(words);
        for (const quint32 w : words)
            comment.sendId += QStringLiteral("%1").arg(w, 8, 16, QLatin1Char('0'));
    }
    bool reopened = false;
    for (int tries = 0; tries < kAppendTries; ++tries) {
        try {
            auto rs =
                conn.execute(statements.memberAppend, {key, textOfBlock(comment.block), comment.sendId});
            const QString result = rs && !rs->eof() ? rs->field(0) : QString();
            if (result == QLatin1String("stored"))
                return Outcome::Done;
            return result == QLatin1String("gone") ? Outcome::RecordGone : Outcome::ThreadFull;
        } catch (const db::Error& e) {
            if (e.isPacketTooLarge() || e.isValueTooLong())
                return Outcome::ThreadFull;
            if (e.isDeadlock())
                continue;
            // Sent again under the same id on the connection opened again: stored once either way.
            if (!reopened && e.isConnectionLost() && ReopenLostConnection(conn)) {
                reopened = true;
                continue;
            }
            return WriteFailureOutcome(e);
        }
    }
    return Outcome::WriteConflict;
}

} // namespace

Outcome AppendComment(db::Connection& conn, const ThreadStatements& statements, const QVariant& key,
                      PendingComment& comment) {
    // The comment goes under the signed-in account's name: one withdrawn or changed elsewhere sends none.
    try {
        if (!AccountStillHolds(conn))
            return Outcome::ConnectionLost;
    } catch (const db::Error& e) {
        return FailureOutcome(e);
    }
    if (MemberAccounts() && !statements.memberAppend.isEmpty())
        return memberAppend(conn, statements, key, comment);
    bool reopened = false;
    qint64 refusedAt = -1; // the length behind which the last send was refused
    for (int tries = 0; tries < kAppendTries; ++tries) {
        bool sent = false;
        try {
            qint64 length = 0;
            if (comment.unsettled.isEmpty()) {
                auto rs = conn.execute(statements.length, {key});
                if (!rs || rs->eof())
                    return Outcome::RecordGone;
                length = rs->field(0).toLongLong();
            } else {
                // An earlier send went without its reply: it stored the block where it was sent to land,
                // or it stored nothing (and can store nothing later: the thread is longer by then).
                auto rs = conn.execute(statements.read, {key});
                if (!rs || rs->eof())
                    return Outcome::RecordGone;
                const QString thread = rs->field(QStringLiteral("detail"));
                for (qint64 at : std::as_const(comment.unsettled))
                    if (HoldsBlockAt(thread, at, comment.block)) {
                        comment.unsettled.clear();
                        return Outcome::Done;
                    }
                length = CharCount(thread);
            }
            // Nothing joined at the same length twice over: the thread cannot take the block.
            if (length == refusedAt)
                return Outcome::ThreadFull;
            comment.unsettled.append(length);
            sent = true;
            const qint64 n = conn.exec(statements.append, {comment.block, key, length, comment.block});
            comment.unsettled.removeLast();
            if (n > 0) {
                comment.unsettled.clear();
                return Outcome::Done;
            }
            // Another comment landed first (the thread is longer now), the record went, or the thread
            // cannot take the block: measured again, the next round tells which.
            refusedAt = length;
        } catch (const db::Error& e) {
            // A statement that was not sent, or that the server answered with a refusal, stored nothing.
            if (sent && !e.isOutcomeUnknown())
                comment.unsettled.removeLast();
            // A strict server refuses the join that is too long instead of making it Null.
            if (e.isPacketTooLarge() || e.isValueTooLong())
                return Outcome::ThreadFull;
            // Two nodes of a cluster joined comments onto the same thread at once: one gives way.
            if (e.isDeadlock())
                continue;
            // The connection went before the reply came: on the connection opened again the thread tells
            // whether the block landed, and it is sent again when it did not.
            if (!reopened && e.isConnectionLost() && ReopenLostConnection(conn)) {
                reopened = true;
                continue;
            }
            return WriteFailureOutcome(e);
        }
    }
    return Outcome::WriteConflict;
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
                          PendingComment& comment, const QString& shownThread) {
    CommentResult result{AppendComment(conn, statements, key, comment), QString()};
    if (result.outcome != Outcome::Done)
        return result;
    try {
        result.thread = StoredThread(conn, statements, key);
    } catch (const db::Error&) {
        result.thread = shownThread + comment.block;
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
