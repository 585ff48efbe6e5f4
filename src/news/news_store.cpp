#include "news/news_store.h"

#include "core/events.h"
#include "core/text.h"

namespace darvel {

namespace {

// The table's first items as the store keeps them; throws db::Error.
NewsHeadlines readHeadlines(db::Connection& conn) {
    NewsHeadlines h;
    qint64 affected = 0;
    auto rs = conn.execute(QStringLiteral("select * From livenews"), {}, &affected);
    if (affected <= 0 || !rs)
        return h;
    for (; h.NewsCount() < kMaxHeadlines && !rs->eof(); rs->moveNext())
        h.items.append({rs->field(QStringLiteral("title")), rs->field(QStringLiteral("detail")),
                        LeadingNumber(rs->field(QStringLiteral("date")))});
    return h;
}

} // namespace

void LoadNewsHeadlines(db::Connection& conn, NewsHeadlines& headlines) {
    ProcessEvents();
    try {
        NewsHeadlines h = readHeadlines(conn);
        if (h.NewsCount() > 0)
            headlines = std::move(h);
    } catch (const db::Error&) {
        // The store keeps what it had.
    }
}

void RefreshNewsHeadlines(db::Connection& conn, NewsHeadlines& headlines) {
    try {
        headlines = readHeadlines(conn);
    } catch (const db::Error&) {
        // The store keeps what it had.
    }
}

qint64 SaveNewsItem(db::Connection& conn, const QString& date, const QString& title, const QString& detail) {
    return conn.exec(QStringLiteral("INSERT INTO livenews ( date,title , detail)") +
                         QStringLiteral("VALUES (?,?,?);"),
                     {date, title, detail});
}

// Titles are matched byte for byte: the column's collation would also take another letter case, blanks
// at the end, accents or an invisible mark for the same title, and so delete or show another item.
const QString kSameTitle = QStringLiteral("BINARY title = BINARY ?");

qint64 DeleteNewsByTitle(db::Connection& conn, const QString& title) {
    return conn.exec(QStringLiteral("DELETE FROM livenews  WHERE ") + kSameTitle, {title});
}

QString NewsDetailByTitle(db::Connection& conn, const QString& title) {
    qint64 affected = 0;
    auto rs = conn.execute(QStringLiteral("select * from livenews where ") + kSameTitle, {title}, &affected);
    if (affected <= 0 || !rs || rs->eof())
        return QString(QLatin1String(""));
    return TrimText(rs->field(QStringLiteral("detail")));
}

} // namespace darvel
