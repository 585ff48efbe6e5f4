#pragma once
// The statements of the board's matching and of what is new on it: the signed-in pharmacy's posts, the
// posts of other pharmacies that meet them (one statement however many posts are matched), the posts
// given by their ids, and the threads of the own posts. They only read table `rakid`.

#include "board/board_store.h"
#include "core/db.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace darvel {

// A post of the signed-in pharmacy, as the matching reads it.
struct OwnPost {
    QString drugname;
    QString haveNeed;
    QString expire;
};

// What a matching looks for: posts of pharmacies other than `pharmacy`, offers ("I Have") of one of the
// names in `offers` whose expiry month is `month` (YYYYMM) or later, and needs ("I Need") of one of the
// names in `needs`; the nearest to `adress` first (the same address, then the same governorate, then
// the rest), the newest first among equals.
// A product as posts typed in Arabic name it: a post whose name, folded without its long vowels
// (db::LooseArabicSql), holds `letters`, and matches each of `numbers` (REGEXP patterns of a number of the
// product's strength, written whole in any digit set).
struct ArabicMatch {
    QString letters;
    QStringList numbers;
    bool operator==(const ArabicMatch&) const = default;
};

struct MatchQuery {
    QString pharmacy;
    QString adress;
    int month = 0;
    QStringList offers;
    QStringList needs;
    // The products of `offers` and `needs` as posts typed in Arabic name them.
    std::vector<ArabicMatch> arabicOffers;
    std::vector<ArabicMatch> arabicNeeds;
    // Nothing to look for: no statement runs.
    bool isEmpty() const { return offers.isEmpty() && needs.isEmpty(); }
};

// The pharmacy's posts, newest first. Throws db::Error.
std::vector<OwnPost> ReadOwnPosts(db::Connection& conn, const QString& pharmacy);
// A cursor over the matching posts, the farthest first, so that a grid, which puts the last post read on
// top, shows the nearest first; null when the query is empty. Throws db::Error.
std::unique_ptr<db::Recordset> SearchMatches(db::Connection& conn, const MatchQuery& query);
// The same search, to be read whole or in blocks (the nearest first); null when the query is empty.
std::unique_ptr<PostSearch> Matches(const MatchQuery& query);
// How many pharmacies have a matching post; 0 for an empty query. Throws db::Error.
qint64 CountMatchingPharmacies(db::Connection& conn, const MatchQuery& query);
// A cursor over the posts with these ids; null when there are none. Throws db::Error.
std::unique_ptr<db::Recordset> SearchPostsByIds(db::Connection& conn, const std::vector<double>& ids);

// A post's id and its thread as stored.
struct OwnPostThread {
    double postid = 0;
    QString detail;
};
// The threads of the pharmacy's posts. Throws db::Error.
std::vector<OwnPostThread> OwnPostThreads(db::Connection& conn, const QString& pharmacy);

} // namespace darvel
