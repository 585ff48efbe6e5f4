#pragma once
// Post and order ids, date checks, dates with dashes and the news headline store.

#include <QString>
#include <array>

namespace darvel {

// A whole number from 0 to 39 999 999 996: the sum of four draws of 0 .. 9 999 999 999.
double NewRandomId();
// kind 1: a month YYYYMM; kind 2: a day YYYYMMDD; any other kind is always valid.
bool IsValidDate(const QString& text, int kind);
// "20141203" -> "2014-12-03".
QString DateWithDashes(const QString& s);
// A whole number 0 .. 10^digits - 1, for the printed check numbers of the sign-in windows.
double RandomDigits(int digits);

// Headline store, positions 1 .. NewsCount (at most 20); position 0 unused.
inline std::array<QString, 21> NewsTitles;
inline std::array<QString, 21> NewsDetails;
inline std::array<double, 21> NewsDates{};
inline qint16 NewsCount = 0;
void LoadNewsHeadlines();
void ResetNewsHeadlines();

} // namespace darvel
