/*
 * Gives today's date as a YYYYMMDD number, and checks and reformats date texts by slicing them at
 * fixed positions.
 */
#include "core/dates.h"

#include "core/clock.h"
#include "core/text.h"

namespace darvel {

double TodayNumber() {
    return currentDateTime().date().toString(QStringLiteral("yyyyMMdd")).toDouble();
}

// Every test runs and any failure clears valid. Day and month are only bounded from above, and
// DateKind::Any skips every test, so it returns true.
bool IsValidDate(const QString& text, DateKind kind) {
    bool valid = true;
    auto year = [&] { return LeadingNumber(text.left(4)); };
    auto month = [&] { return LeadingNumber(text.mid(4, 2)); };
    if (kind == DateKind::Day) {
        if (text.size() != 8)
            valid = false;
        if (year() < 2008 || year() > 2040)
            valid = false;
        if (LeadingNumber(text.right(2)) > 31)
            valid = false;
        if (month() > 12)
            valid = false;
    } else if (kind == DateKind::Month) {
        if (text.size() != 6)
            valid = false;
        if (year() < 2008 || year() > 2040)
            valid = false;
        if (month() > 12)
            valid = false;
    }
    return valid;
}

QString DateWithDashes(const QString& s) {
    // The length is not checked: "201412" gives "2014-12-" because mid past the end is empty.
    return s.left(4) + QLatin1Char('-') + s.mid(4, 2) + QLatin1Char('-') + s.mid(6, 2);
}

} // namespace darvel
