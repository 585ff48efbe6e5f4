#pragma once
// The news items of table `livenews`, and the headline store the main window rotates: the titles,
// details and dates of at most 20 items, read when a connection is made and again after the news editor
// changed the table.

#include "core/db.h"

#include <QList>
#include <QString>

namespace darvel {

struct NewsItem {
    QString title;
    QString detail;
    double date = 0; // YYYYMMDD
};

inline constexpr int kMaxHeadlines = 20;

// The headline store: the items in the table's order, at positions 1 .. NewsCount().
struct NewsHeadlines {
    QList<NewsItem> items;

    int NewsCount() const { return int(items.size()); }
    // The item at a position; an empty item at a position that holds none.
    NewsItem at(int position) const {
        return position >= 1 && position <= NewsCount() ? items.at(position - 1) : NewsItem{};
    }
};

// Fills the headline store with the first kMaxHeadlines items of the table. When the table is empty or
// cannot be read the store keeps what it had; nothing is reported.
void LoadNewsHeadlines(db::Connection& conn, NewsHeadlines& headlines);
// Reads the store again after the table was changed: it then holds exactly the items of the table (none
// when the table is empty), so a deleted item no longer rotates. A failed read keeps what it had.
void RefreshNewsHeadlines(db::Connection& conn, NewsHeadlines& headlines);

// Adds one news item; the number of rows added. Throws db::Error.
qint64 SaveNewsItem(db::Connection& conn, const QString& date, const QString& title, const QString& detail);
// Deletes every item with exactly this title; the number of rows deleted. Throws db::Error.
qint64 DeleteNewsByTitle(db::Connection& conn, const QString& title);
// The trimmed detail of the first item with exactly this title; "" when there is none. Throws db::Error.
QString NewsDetailByTitle(db::Connection& conn, const QString& title);

} // namespace darvel
