#include "news/news_store.h"

#include "core/connection.h"
#include "core/events.h"
#include "core/text.h"

namespace darvel {

namespace {

struct Headlines {
    qint16 count = 0;
    int stored = 0; // positions 1 .. stored were read
    std::array<QString, kMaxHeadlines + 1> titles;
    std::array<QString, kMaxHeadlines + 1> details;
    std::array<double, kMaxHeadlines + 1> dates{};
};

// The table's items as the store keeps them; throws db::Error.
Headlines readHeadlines() {
    Headlines h;
    qint64 affected = 0;
    auto rs = Conn().execute(QStringLiteral("select * From livenews"), {}, &affected);
    if (affected <= 0 || !rs)
        return h;
    h.count = qint16(qMin<qint64>(affected, kMaxHeadlines));
    for (int n = 1; n <= kMaxHeadlines && !rs->eof(); ++n, rs->moveNext()) {
        h.titles[size_t(n)] = rs->field(QStringLiteral("title"));
        h.details[size_t(n)] = rs->field(QStringLiteral("detail"));
        h.dates[size_t(n)] = LeadingNumber(rs->field(QStringLiteral("date")));
        h.stored = n;
    }
    return h;
}

void store(const Headlines& h) {
    for (int n = 1; n <= h.stored; ++n) {
        NewsTitles[size_t(n)] = h.titles[size_t(n)];
        NewsDetails[size_t(n)] = h.details[size_t(n)];
        NewsDates[size_t(n)] = h.dates[size_t(n)];
    }
    NewsCount = h.count;
}

} // namespace

void ResetNewsHeadlines() {
    NewsTitles.fill(QString());
    NewsDetails.fill(QString());
    NewsDates.fill(0);
    NewsCount = 0;
}

void LoadNewsHeadlines() {
    ProcessEvents();
    try {
        const Headlines h = readHeadlines();
        if (h.count > 0)
            store(h);
    } catch (const db::Error&) {
        // The store keeps what it had.
    }
}

void RefreshNewsHeadlines() {
    try {
        const Headlines h = readHeadlines();
        ResetNewsHeadlines();
        store(h);
    } catch (const db::Error&) {
        // The store keeps what it had.
    }
}

qint64 SaveNewsItem(db::Connection& conn, const QString& date, const QString& title, const QString& detail) {
    return conn.exec(QStringLiteral("INSERT INTO livenews ( date,title , detail)") +
                         QStringLiteral("VALUES (?,?,?);"),
                     {date, title, detail});
}

qint64 DeleteNewsByTitle(db::Connection& conn, const QString& title) {
    return conn.exec(QStringLiteral("DELETE FROM livenews  WHERE ") + QStringLiteral("title=?"), {title});
}

QString NewsDetailByTitle(db::Connection& conn, const QString& title) {
    qint64 affected = 0;
    auto rs = SelectByKey(conn, QStringLiteral("livenews"), QStringLiteral("title"), title, &affected);
    if (affected <= 0 || !rs || rs->eof())
        return QString(QLatin1String(""));
    return TrimText(rs->field(QStringLiteral("detail")));
}

} // namespace darvel
