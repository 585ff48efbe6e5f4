#pragma once
// Which posts of other pharmacies meet a pharmacy's posts: for a need ("I Need") the offers ("I Have")
// of the same drug or of a product of the same ingredients and strength (SameMedicineNames, from the drug
// index), not expired; for an offer that has not expired, the needs of those drugs.

#include "board/match_store.h"

#include <QDate>
#include <vector>

namespace darvel {

// The most trade names one matching looks for, so that its statement stays of a bounded size; the names
// of the newest posts come first.
inline constexpr int kMaxMatchNames = 5000;

// The matching of `posts` (newest first) of `pharmacy` at `adress`, on `today`.
MatchQuery MatchQueryFor(const std::vector<OwnPost>& posts, const QString& pharmacy, const QString& adress,
                         const QDate& today);

} // namespace darvel
