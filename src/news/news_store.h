#pragma once
// The news items of table `livenews`, and the headline store the main window rotates: the titles,
// details and dates of at most 20 items, read when a connection is made and again after the news editor
// changed the table.

#include "core/db.h"

#include <QString>
#include <array>

namespace darvel {

// Headline store, positions 1 .. NewsCount (at most 20); position 0 unused.
inline constexpr int kMaxHeadlines = 20;
inline std::array<QString, kMaxHeadlines + 1> NewsTitles;
inline std::array<QString, kMaxHeadlines + 1> NewsDetails;
inline std::array<double, kMaxHeadlines + 1> NewsDates{};
inline qint16 NewsCount = 0;
// The item the news window shows: the headline the user clicked, then wherever the reader stepped to.
inline qint16 SelectedNewsIndex = 0;

// Fills the headline store from the shared connection. When the table is empty or cannot be read the
// store keeps what it had; nothing is reported.
void LoadNewsHeadlines();
// Reads the store again after the table was changed: it then holds exactly the items of the table (none
// when the table is empty), so a deleted item no longer rotates. A failed read keeps what it had.
void RefreshNewsHeadlines();
void ResetNewsHeadlines();

// Adds one news item; the number of rows added. Throws db::Error.
qint64 SaveNewsItem(db::Connection& conn, const QString& date, const QString& title, const QString& detail);
// Deletes every item with exactly this title; the number of rows deleted. Throws db::Error.
qint64 DeleteNewsByTitle(db::Connection& conn, const QString& title);
// The trimmed detail of the first item with exactly this title; "" when there is none. Throws db::Error.
QString NewsDetailByTitle(db::Connection& conn, const QString& title);

} // namespace darvel
