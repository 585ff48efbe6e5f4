#pragma once
// How near a post's stock is to its expiry. Only an "I Have" post holds stock: one whose expiry month has
// passed is expired, one whose expiry month is this month or one of the next three is near its expiry.
// The expiry is the month YYYYMM the posting window stores (its leading number is read, as the sort
// does); a post without a month of 2008 to 2040 is never marked.

#include <QDate>
#include <QString>

namespace darvel {

enum class ExpiryState { Good, Near, Expired };

// The two kinds of post, as `HaveNeed` stores them.
inline const QString kHaveKind = QStringLiteral("I Have");
inline const QString kNeedKind = QStringLiteral("I Need");

// The month YYYYMM of a day, as a number (202605).
int MonthNumber(const QDate& day);
// The state of a post of kind `haveNeed` whose expiry is `expire`, on `today`.
ExpiryState PostExpiry(const QString& haveNeed, const QString& expire, const QDate& today);
// Whether an expiry month (YYYYMM) has passed on `today`, whatever the post's kind.
bool MonthHasPassed(const QString& expire, const QDate& today);

} // namespace darvel
