/*
 * Turns expiry texts and dates into month counts so an offer can be classed as good, near or
 * expired.
 */
#include "board/post_expiry.h"

#include "core/dates.h"
#include "core/text.h"

namespace darvel {

namespace {

// The month written by the expiry as a count of months, or -1 when it is no month.
int monthIndex(const QString& expire) {
    // The canonical text of the leading number, such as "202605", must pass IsValidDate as a
    // month.
    const QString digits = NumberText(LeadingNumber(expire));
    if (!IsValidDate(digits, DateKind::Month))
        return -1;
    const int year = digits.left(4).toInt(), month = digits.mid(4, 2).toInt();
    if (month < 1)
        return -1;
    // Counts months from year zero, so 202605 gives 2026 * 12 + 4 = 24316 and consecutive months
    // differ by 1 even across a year end.
    return year * 12 + month - 1;
}

int monthIndex(const QDate& day) {
    return day.year() * 12 + day.month() - 1;
}

} // namespace

int MonthNumber(const QDate& day) {
    return day.year() * 100 + day.month();
}

bool MonthHasPassed(const QString& expire, const QDate& today) {
    const int m = monthIndex(expire);
    return m >= 0 && m < monthIndex(today);
}

ExpiryState PostExpiry(const QString& haveNeed, const QString& expire, const QDate& today) {
    if (TrimText(haveNeed) != kHaveKind)
        return ExpiryState::Good;
    const int m = monthIndex(expire);
    if (m < 0)
        return ExpiryState::Good;
    const int left = m - monthIndex(today);
    if (left < 0)
        return ExpiryState::Expired;
    // A left of 0 to 3 is near: in May 2026 an expiry of 202608 is near and 202609 is good.
    return left <= 3 ? ExpiryState::Near : ExpiryState::Good;
}

} // namespace darvel
