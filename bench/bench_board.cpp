// Drug exchange board figures: a search of the board's store over 100,000 posts loaded into the result
// grid (against the mariadb command-line client fetching the same rows), sorting that grid, and comments
// appended to one post by eight connections at once.
#include "bench.h"

#include "board/board_store.h"
#include "board/match_store.h"
#include "board/post_expiry.h"
#include "board/post_matching.h"
#include "core/clock.h"
#include "core/comment_thread.h"
#include "core/connection.h"
#include "core/db.h"
#include "core/settings.h"
#include "core/text.h"
#include "drugindex/drug_index.h"
#include "widgets/result_grid.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <latch>
#include <thread>
#include <vector>

using namespace darvel;

namespace {

constexpr int kPosts = 100000;
constexpr int kWriters = 8;
constexpr int kCommentsEach = 25;
// Timed rounds of the search and of the client fetch; their medians are compared.
constexpr int kRounds = 5;
constexpr double kStressPost = 987654321;
// Every generated drug name holds it, so the search matches every post.
const QString kSearchText = QStringLiteral("rug");

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

bool loadPosts(db::Connection& c) {
    c.exec(QStringLiteral("TRUNCATE TABLE rakid"));
    // MD5 of the number scatters the names, so the sort gets no presorted input.
    c.exec(
        QStringLiteral("INSERT INTO rakid (postid, drugname, price, quant, pharmacyname, date, adress, tel, "
                       "expire, HaveNeed, "
                       "detail) SELECT seq, CONCAT('Drug ', LEFT(MD5(seq), 12)), seq % 300 + 0.5, seq % 40, "
                       "CONCAT('Pharmacy ', seq % 997), DATE_FORMAT(DATE '2014-01-01' + INTERVAL (seq % 700) "
                       "DAY, '%Y%m%d'), "
                       "'القاهرة.المعادي', CONCAT('0100', seq % 100000), 201400 + seq % 12 + 1, "
                       "IF(seq % 2, 'I Have', 'I Need'), 'Need 10 boxes' FROM seq_1_to_100000"));
    auto rs = c.execute(QStringLiteral("select count(*) from rakid"));
    return rs && !rs->eof() && rs->field(0).toInt() == kPosts;
}

// The command-line client fetching the rows the board search fetches.
double clientFetchMs(int port) {
    return bench::clientFetchMs(
        port, {appSettings().user, appSettings().password, appSettings().database, {}},
        QStringLiteral("select * from rakid where  drugname  like '%") + kSearchText + QStringLiteral("%'"),
        120000);
}

// The matches of one pharmacy's 20 posts among the 100,000, as the board's matches search runs them: the
// own posts read, the names looked for worked out, the one statement's cursor loaded into a reset grid and
// the expired offers put below the others. A tenth of the posts carry the 20 names the pharmacy posted,
// half of them of the kind opposite to the pharmacy's post of that name. Returns the median of kRounds
// rounds, or -1 when it failed.
double matchMs(ResultGrid& grid) {
    const QString pharmacy = QStringLiteral("Bench pharmacy");
    const QString adress = QStringLiteral("القاهرة.المعادي");
    Conn().exec(
        QStringLiteral("UPDATE rakid SET drugname = CONCAT('Drug match ', (postid DIV 10) % 20), HaveNeed = "
                       "IF((postid DIV 200) % 2, 'I Have', 'I Need') WHERE postid % 10 = 0"));
    for (int i = 0; i < 20; ++i)
        Conn().exec(QStringLiteral(
                        "INSERT INTO rakid (postid, drugname, pharmacyname, date, adress, expire, HaveNeed) "
                        "VALUES (?, CONCAT('Drug match ', ?), ?, '20140101', ?, '201412', ?)"),
                    {NumberText(kStressPost + 1 + i), QString::number(i), pharmacy, adress,
                     i % 2 ? QStringLiteral("I Need") : QStringLiteral("I Have")});
    // The generated expiries are months of 2014: on this day none has passed yet.
    setFixedNow(QDateTime(QDate(2014, 1, 1), QTime(10, 0)));
    auto match = [&] {
        const QDate today = currentDateTime().date();
        const MatchQuery query = MatchQueryFor(ReadOwnPosts(Conn(), pharmacy), pharmacy, adress, today);
        ResetResultGrid(&grid);
        auto rs = SearchMatches(Conn(), query);
        FillResultGrid(&grid, *rs, kBoardGridFields);
        grid.gridModel()->moveRowsLast([&](int row) {
            return PostExpiry(grid.textMatrix(row, 0), grid.textMatrix(row, 4), today) ==
                   ExpiryState::Expired;
        });
    };
    std::vector<double> rounds;
    match();
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer t;
        t.start();
        match();
        rounds.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    setFixedNow(QDateTime());
    if (grid.rowCount() != kPosts / 20 + 30) {
        std::fprintf(stderr, "board: the matches search found %d rows\n", grid.rowCount() - 30);
        return -1;
    }
    return median(rounds);
}

// Eight connections append their comments to one post at the same moment, through the board's own
// append; returns how many of the comments are missing from the stored thread afterwards.
int commentsLost() {
    db::Connection setup;
    setup.open(BuildConnectionString());
    setup.exec(QStringLiteral("DELETE FROM rakid WHERE postid = ?"), {NumberText(kStressPost)});
    setup.exec(
        QStringLiteral("INSERT INTO rakid (postid, drugname, pharmacyname, detail) VALUES (?, 'Stress', "
                       "'Bench', 'Need 10 boxes')"),
        {NumberText(kStressPost)});
    const QString connString = BuildConnectionString();
    std::latch start(kWriters);
    std::atomic<int> failed{0};
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&, w] {
            db::Connection c;
            try {
                c.open(connString);
            } catch (const db::Error&) {
                failed += kCommentsEach;
                start.count_down();
                return;
            }
            start.arrive_and_wait();
            for (int i = 0; i < kCommentsEach; ++i) {
                const QString block =
                    CommentBlock(QStringLiteral("Pharmacist %1").arg(w), QStringLiteral("Cairo.Nasr City"),
                                 QStringLiteral("0100"), currentDateTime(),
                                 QStringLiteral("comment %1-%2;").arg(w).arg(i));
                PendingComment comment{block, {}};
                if (AppendPostComment(c, kStressPost, comment) != Outcome::Done)
                    ++failed;
            }
        });
    }
    for (auto& t : writers)
        t.join();
    const QString thread = PostThread(setup, kStressPost);
    int found = 0;
    for (int w = 0; w < kWriters; ++w)
        for (int i = 0; i < kCommentsEach; ++i)
            if (thread.contains(QStringLiteral("\r\ncomment %1-%2;").arg(w).arg(i)))
                ++found;
    if (failed > 0)
        std::fprintf(stderr, "board: %d appends reported a failure\n", failed.load());
    return kWriters * kCommentsEach - found;
}

bool runBoard() {
    if (!bench::connectPrivateServer("board"))
        return false;
    const int port = appSettings().port;
    try {
        if (!loadPosts(Conn())) {
            std::fprintf(stderr, "board: the posts were not loaded\n");
            return false;
        }
    } catch (const db::Error& e) {
        std::fprintf(stderr, "board: %s\n", qPrintable(e.text()));
        return false;
    }

    // The board's search as the window runs it: what the drug index knows the typed name under, the
    // store's cursor, loaded into a reset result grid.
    const QString drugFile = qEnvironmentVariable("DARVEL_BENCH_DRUGFILE");
    if (!drugFile.isEmpty() && !LoadDrugFileFrom(drugFile)) {
        std::fprintf(stderr, "board: the drug data file was not read\n");
        return false;
    }
    ResultGrid grid(nullptr, 30, 10);
    auto search = [&] {
        ResetResultGrid(&grid);
        auto rs = SearchPostsByTypedDrugName(Conn(), kSearchText);
        FillResultGrid(&grid, *rs, kBoardGridFields);
    };
    std::vector<double> fill, client;
    try {
        // One unmeasured round each warms the server's buffers and the program's allocations.
        search();
        clientFetchMs(port);
        for (int round = 0; round < kRounds; ++round) {
            QElapsedTimer t;
            t.start();
            search();
            fill.push_back(double(t.nsecsElapsed()) / 1e6);
            client.push_back(clientFetchMs(port));
        }
    } catch (const db::Error& e) {
        std::fprintf(stderr, "board: %s\n", qPrintable(e.text()));
        return false;
    }
    if (grid.rowCount() != kPosts + 30 || *std::min_element(client.begin(), client.end()) < 0) {
        std::fprintf(stderr, "board: the search or the client fetch failed (%d rows)\n", grid.rowCount());
        return false;
    }
    const double fillMs = median(fill);
    darvel::bench::report("board_fill_100k", fillMs, "ms");
    darvel::bench::report("board_fill_100k_ratio", fillMs / median(client), "x");

    // The slowest of the board's sorts: text and numbers, up and down.
    const struct {
        qint16 col;
        SortMode mode;
    } sorts[] = {{1, SortMode::TextAscending},
                 {5, SortMode::TextDescending},
                 {4, SortMode::NumberAscending},
                 {7, SortMode::NumberDescending}};
    double slowest = 0;
    for (const auto& sort : sorts) {
        QElapsedTimer t;
        t.start();
        SortGrid(&grid, sort.col, sort.mode);
        slowest = std::max(slowest, double(t.nsecsElapsed()) / 1e6);
        if (grid.rowCount() != kPosts + 30)
            return false;
    }
    darvel::bench::report("board_sort_100k", slowest, "ms");

    try {
        const double ms = matchMs(grid);
        if (ms < 0)
            return false;
        darvel::bench::report("board_match_100k", ms, "ms");
        darvel::bench::report("board_match_100k_ratio", ms / fillMs, "x");
    } catch (const db::Error& e) {
        setFixedNow(QDateTime());
        std::fprintf(stderr, "board: %s\n", qPrintable(e.text()));
        return false;
    }

    try {
        darvel::bench::report("comments_lost", commentsLost(), "count");
    } catch (const db::Error& e) {
        std::fprintf(stderr, "board: %s\n", qPrintable(e.text()));
        return false;
    }
    Conn().exec(QStringLiteral("TRUNCATE TABLE rakid"));
    return true;
}

} // namespace

DARVEL_BENCH("board", runBoard);
