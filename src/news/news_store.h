#pragma once
// The news items of table `livenews`, and the headline store the main window rotates: the titles,
// details and dates of at most 20 items, read when a connection is made.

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

// Fills the headline store from the shared connection. When the table is empty or cannot be read the
// store keeps what it had; nothing is reported.
void LoadNewsHeadlines();
void ResetNewsHeadlines();

} // namespace darvel
