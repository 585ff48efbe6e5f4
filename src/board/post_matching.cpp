#include "board/post_matching.h"

#include "board/post_expiry.h"
#include "core/text.h"
#include "drugindex/drug_search.h"

#include <QSet>

namespace darvel {

MatchQuery MatchQueryFor(const std::vector<OwnPost>& posts, const QString& pharmacy, const QString& adress,
                         const QDate& today) {
    MatchQuery q;
    q.pharmacy = pharmacy;
    q.adress = adress;
    q.month = MonthNumber(today);
    QSet<QString> offers, needs; // folded, so that a name is looked for once in any letter case
    int count = 0;
    for (const OwnPost& post : posts) {
        const bool have = post.haveNeed == kHaveKind;
        if (!have && post.haveNeed != kNeedKind)
            continue;
        // Expired stock is offered to nobody.
        if (have && PostExpiry(post.haveNeed, post.expire, today) == ExpiryState::Expired)
            continue;
        QStringList& wanted = have ? q.needs : q.offers;
        QSet<QString>& seen = have ? needs : offers;
        for (const QString& name : SameMedicineNames(post.drugname)) {
            if (count >= kMaxMatchNames)
                return q;
            // Posted names are stored with their apostrophes as blanks.
            const QString stored = NeutraliseQuotes(name);
            if (stored.isEmpty() || seen.contains(stored.toCaseFolded()))
                continue;
            seen.insert(stored.toCaseFolded());
            wanted << stored;
            ++count;
        }
    }
    return q;
}

} // namespace darvel
