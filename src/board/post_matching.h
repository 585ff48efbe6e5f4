#pragma once
// Which posts of other pharmacies meet a pharmacy's posts: for a need ("I Need") the offers ("I Have")
// of the same drug or of a product of the same ingredients and strength (SameMedicineNames, from the drug
// index), not expired; for an offer that has not expired, the needs of those drugs. Posts typed in Arabic
// take part through the index: an own post names the products its Arabic name and strength name
// (ProductsNamedInArabic), and another pharmacy's post meets a product when it writes the product's
// Arabic name and the numbers of its strength (ArabicNamingOf).

#include "board/match_store.h"

#include <QDate>
#include <vector>

namespace darvel {

// The most trade names one matching looks for, so that its statement stays of a bounded size; the names
// of the newest posts come first.
inline constexpr int kMaxMatchNames = 5000;

// The board's search of a drug name as a pharmacist typed it: the posts whose name holds the typed part
// (Arabic folded on both sides), and the posts of what the drug index knows it under (SpellingsOfDrugName:
// a name typed in Arabic finds the posts of the products it names, under their trade names and the index's
// Arabic spelling). One statement. Throws db::Error.
std::unique_ptr<db::Recordset> SearchPostsByTypedDrugName(db::Connection& conn, const QString& typed);
// The same search, to be read whole or in blocks.
PostSearch PostsByTypedDrugName(const QString& typed);

// The matching of `posts` (newest first) of `pharmacy` at `adress`, on `today`.
MatchQuery MatchQueryFor(const std::vector<OwnPost>& posts, const QString& pharmacy, const QString& adress,
                         const QDate& today);

} // namespace darvel
