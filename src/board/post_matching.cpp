#include "board/post_matching.h"

#include "board/board_store.h"
#include "board/post_expiry.h"
#include "core/text.h"
#include "drugindex/drug_search.h"

#include <QSet>
#include <algorithm>
#include <optional>

namespace darvel {

namespace {

// A number written whole, in any of the three digit sets, with either decimal point: a REGEXP pattern.
QString wholeNumberPattern(const QStringList& ways) {
    static const QString notOfANumber = QStringLiteral("[^0-9\u0660-\u0669\u06F0-\u06F9.\u066B]");
    QStringList alternatives;
    for (const QString& way : ways) {
        QString p;
        for (const QChar c : way) {
            const int d = DigitValue(c);
            if (d >= 0)
                p += QStringLiteral("[%1%2%3]")
                         .arg(d)
                         .arg(QChar(char16_t(0x0660 + d)))
                         .arg(QChar(char16_t(0x06F0 + d)));
            else
                p += QStringLiteral("[.\u066B]");
        }
        alternatives << p;
    }
    return QStringLiteral("(^|") + notOfANumber + QStringLiteral(")(") + alternatives.join(QLatin1Char('|')) +
           QStringLiteral(")($|") + notOfANumber + QStringLiteral(")");
}

// How posts typed in Arabic name the product of this trade name; none when they cannot name it apart.
std::optional<ArabicMatch> arabicMatchOf(const QString& tradeName) {
    const std::optional<ArabicNaming> naming = ArabicNamingOf(FindProduct(tradeName));
    if (!naming)
        return std::nullopt;
    ArabicMatch m{naming->letters, {}};
    for (const QStringList& ways : naming->numbers)
        m.numbers << wholeNumberPattern(ways);
    return m;
}

// The names a post of `drugName` meets: SameMedicineNames, and for a name typed in Arabic, those of the
// products it names.
QStringList namesOfPost(const QString& drugName) {
    QStringList names = SameMedicineNames(drugName);
    for (const QString& product : ProductsNamedInArabic(drugName))
        for (const QString& name : SameMedicineNames(product))
            if (!names.contains(name, Qt::CaseInsensitive))
                names << name;
    return names;
}

// The most products a typed drug name may stand for; a text that matches more names too little of one.
constexpr int kMostSpellings = 100;

} // namespace

PostSearch PostsByTypedDrugName(const QString& typed) {
    const DrugNameSpellings more = SpellingsOfDrugName(typed, kMostSpellings);
    QStringList tradeNames;
    for (const QString& name : more.tradeNames)
        tradeNames << NeutraliseQuotes(name); // as posted names are stored
    return PostsByDrugName(typed, tradeNames, more.arabic);
}

std::unique_ptr<db::Recordset> SearchPostsByTypedDrugName(db::Connection& conn, const QString& typed) {
    return PostsByTypedDrugName(typed).whole(conn);
}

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
        std::vector<ArabicMatch>& wantedInArabic = have ? q.arabicNeeds : q.arabicOffers;
        QSet<QString>& seen = have ? needs : offers;
        for (const QString& name : namesOfPost(post.drugname)) {
            if (count >= kMaxMatchNames)
                return q;
            // Posted names are stored with their apostrophes as blanks.
            const QString stored = NeutraliseQuotes(name);
            if (stored.isEmpty() || seen.contains(stored.toCaseFolded()))
                continue;
            seen.insert(stored.toCaseFolded());
            wanted << stored;
            ++count;
            // The posts that name the same product in Arabic.
            const std::optional<ArabicMatch> arabic = arabicMatchOf(name);
            if (arabic &&
                std::find(wantedInArabic.begin(), wantedInArabic.end(), *arabic) == wantedInArabic.end()) {
                wantedInArabic.push_back(*arabic);
                ++count;
            }
        }
    }
    return q;
}

} // namespace darvel
