#pragma once
// Today's date and the date checks and formats every window shares.

#include <QString>

namespace darvel {

// What a date text holds: a month YYYYMM (an expiry) or a day YYYYMMDD; Any is never checked.
enum class DateKind { Any, Month, Day };

// Today as the number YYYYMMDD.
double TodayNumber();
// Whether the text is a month or a day of 2008 to 2040 of the given kind; every text is a date of Any.
bool IsValidDate(const QString& text, DateKind kind);
// "20141203" -> "2014-12-03".
QString DateWithDashes(const QString& s);

} // namespace darvel
