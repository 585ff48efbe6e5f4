// The board at network scale: 1,000,000 posts of 20,000 pharmacies (drug names from the drug data file,
// English and Arabic, threads of varied length) made on the private server, and every board search timed
// as the window runs it: read in blocks by the grid's loader, the time until the first block (a screen of
// rows and more) is in the grid, and until the last is. The same searches over the first 10,000 of the
// posts give the growth. The newest 1,000,000 posts loaded into the grid the same way are compared with the
// mariadb command-line client fetching the same rows, and the grid's memory is weighed per row it holds.
#include "bench.h"

#include "board/board_store.h"
#include "board/match_store.h"
#include "board/post_matching.h"
#include "core/clock.h"
#include "core/comment_thread.h"
#include "core/connection.h"
#include "core/db.h"
#include "core/settings.h"
#include "core/text.h"
#include "drugindex/drug_index.h"
#include "widgets/grid_loader.h"
#include "widgets/result_grid.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <unistd.h>
#include <vector>

using namespace darvel;

namespace {

constexpr int kPharmacies = 20000;
constexpr int kRounds = 3;
// The generated posts are dated over two years up to this day; "the newest" searches from four days before.
const QDate kLastDay(2026, 12, 1);

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Resident memory of this process, in bytes.
double residentBytes() {
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) : 0;
}

// The distinct trade names and Arabic names of the drug data file, into a temporary table the generator
// draws from (numbered from 0); returns how many.
int loadNames(db::Connection& c) {
    const DrugTable& t = DrugTableData();
    QSet<QString> seen;
    QStringList names;
    for (int n = 1; n <= t.records(); ++n)
        for (const QString& name : {t.tradeName(n), t.arabicName(n)})
            if (!name.isEmpty() && name.size() <= 200 && !seen.contains(name)) {
                seen.insert(name);
                names << name;
            }
    c.exec(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS bench_names"));
    c.exec(
        QStringLiteral("CREATE TEMPORARY TABLE bench_names (n INT PRIMARY KEY, name VARCHAR(200) NOT NULL) "
                       "DEFAULT CHARSET=utf8mb4"));
    constexpr int kBatch = 500;
    for (int from = 0; from < names.size(); from += kBatch) {
        const int count = int(std::min<qsizetype>(kBatch, names.size() - from));
        QString sql = QStringLiteral("INSERT INTO bench_names VALUES ");
        QVariantList params;
        for (int i = 0; i < count; ++i) {
            sql += i ? QStringLiteral(",(?,?)") : QStringLiteral("(?,?)");
            params << QString::number(from + i) << names[from + i];
        }
        c.exec(sql, params);
    }
    return int(names.size());
}

// `posts` posts made on the server by the statement's own sequence of numbers: pharmacy p of 20,000 posts its
// k-th drug (k = post DIV 20,000) as name (p * 53 + k) modulo the names, so no pharmacy posts a name twice;
// one pharmacy in twenty sits in each of twenty districts; a post in ten carries a thread of one to twenty
// comments.
void makePosts(db::Connection& c, int posts, int names) {
    c.exec(QStringLiteral("TRUNCATE TABLE rakid"));
    const QString block = CommentBlock(QStringLiteral("صيدلية النور 11"), QStringLiteral("القاهرة.المعادي"),
                                       QStringLiteral("01001234567"), QDateTime(kLastDay, QTime(9, 30)),
                                       QStringLiteral("عندي علبتين تواصل معي;"));
    // In parts, so that no statement runs longer than the connection waits for its reply.
    constexpr int kPart = 25000;
    for (int from = 0; from < posts; from += kPart)
        c.exec(
            QStringLiteral(
                "INSERT INTO rakid (postid, drugname, price, quant, pharmacyname, date, adress, tel, expire, "
                "HaveNeed, detail) SELECT s.seq, b.name, s.seq % 300 + 0.5, s.seq % 40 + 1, "
                "CONCAT('صيدلية ', ELT(s.seq % %1 % 5 + 1, 'الشفاء', 'النور', 'الحياة', 'الرحمة', 'Misr'), ' "
                "', "
                "s.seq % %1), DATE_FORMAT(? - INTERVAL (s.seq % 730) DAY, '%Y%m%d'), "
                "ELT(s.seq % %1 % 20 + 1, 'القاهرة.المعادي', 'القاهرة.مدينة نصر', 'القاهرة.شبرا', "
                "'القاهرة.حلوان', 'الجيزة.الدقي', 'الجيزة.الهرم', 'الجيزة.فيصل', 'الاسكندرية.سموحة', "
                "'الاسكندرية.المنشية', 'الاسكندرية.العجمي', 'الدقهلية.المنصورة', 'الغربية.طنطا', "
                "'الشرقية.الزقازيق', 'المنوفية.شبين الكوم', 'القليوبية.بنها', 'اسيوط.اسيوط', "
                "'سوهاج.سوهاج', 'المنيا.المنيا', 'اسوان.اسوان', 'الاقصر.الاقصر'), "
                "CONCAT('010', LPAD(s.seq % %1, 8, '0')), CONCAT(2026 + s.seq % 2, LPAD(s.seq % 12 + 1, 2, "
                "'0')), "
                "IF(s.seq % 2, 'I Have', 'I Need'), "
                "CONCAT('Need ', s.seq % 50 + 1, ' boxes', IF(s.seq % 10 = 0, REPEAT(?, s.seq % 20 + 1), "
                "'')) "
                "FROM seq_%2_to_%3 s JOIN bench_names b ON b.n = ((s.seq % %1) * 53 + s.seq DIV %1) % ?")
                .arg(kPharmacies)
                .arg(from)
                .arg(std::min(posts, from + kPart) - 1),
            {kLastDay.toString(QStringLiteral("yyyy-MM-dd")), block, QString::number(names)});
}

struct Search {
    const char* name;
    std::function<std::unique_ptr<PostSearch>()> make;
};

// Every search the board window offers, with what a pharmacist types into it.
std::vector<Search> boardSearches() {
    const QString pharmacy = QStringLiteral("صيدلية الشفاء 15");
    auto own = [](PostSearch s) { return std::make_unique<PostSearch>(std::move(s)); };
    return {
        {"governorate", [own] { return own(PostsByAddress(QStringLiteral("الجيزة"))); }},
        {"address", [own] { return own(PostsByAddress(QStringLiteral("المعادي"))); }},
        {"own", [own, pharmacy] { return own(OwnPosts(pharmacy)); }},
        {"newest",
         [own] {
             return own(PostsSince(LeadingNumber(kLastDay.addDays(-4).toString(QStringLiteral("yyyyMMdd")))));
         }},
        {"since",
         [own] {
             return own(
                 PostsSince(LeadingNumber(kLastDay.addDays(-30).toString(QStringLiteral("yyyyMMdd")))));
         }},
        {"drug", [own] { return own(PostsByTypedDrugName(QStringLiteral("amox"))); }},
        {"drug_arabic", [own] { return own(PostsByTypedDrugName(QStringLiteral("بانادول"))); }},
        {"pharmacist", [own] { return own(PostsByPharmacy(QStringLiteral("النور 12"))); }},
        {"matches",
         [pharmacy] {
             const MatchQuery q = MatchQueryFor(ReadOwnPosts(Conn(), pharmacy), pharmacy,
                                                QStringLiteral("القاهرة.المعادي"), kLastDay);
             return Matches(q);
         }},
    };
}

// A screen of the board's grid: the rows in sight in its window.
constexpr int kScreenRows = 30;

struct Loaded {
    double firstMs = 0; // a screen of rows in the grid (or every row, when fewer)
    double wholeMs = 0; // the last block in the grid
};

// The search loaded into the grid as the board window loads it: the first block at once, the others from
// the event loop. Throws db::Error.
Loaded load(ResultGrid& grid, GridLoader& loader, std::unique_ptr<db::BlockSearch> search) {
    bool done = false;
    std::optional<db::Error> failure;
    GridLoader::Hooks hooks;
    hooks.finished = [&] { done = true; };
    hooks.failed = [&](const db::Error& e) {
        failure = e;
        done = true;
    };
    auto filled = [&] { return !grid.textMatrix(kScreenRows, 9).isEmpty(); };
    QElapsedTimer t;
    t.start();
    loader.start(std::move(search), hooks);
    Loaded l;
    l.firstMs = -1;
    while (true) {
        if (l.firstMs < 0 && filled())
            l.firstMs = double(t.nsecsElapsed()) / 1e6;
        if (done)
            break;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    l.wholeMs = double(t.nsecsElapsed()) / 1e6;
    if (l.firstMs < 0)
        l.firstMs = l.wholeMs;
    if (failure)
        throw *failure;
    return l;
}

// The median time of each search until the grid holds a screen of rows (the user works while the rest
// comes), and until it holds every row. The slowest search's first screen is returned; a search the server
// stops (the session's statement limit) is counted in `stopped`.
double slowestSearch(ResultGrid& grid, GridLoader& loader, int posts, int* stopped) {
    double slowest = 0;
    for (const Search& s : boardSearches()) {
        std::vector<double> first, whole;
        int rows = 0;
        QString indexes;
        try {
            const QStringList keys = s.make()->firstBlockIndexes(Conn(), GridLoader::kFirstBlockRows);
            indexes =
                keys.join(QLatin1Char(',')).isEmpty() ? QStringLiteral("none") : keys.join(QLatin1Char(','));
            load(grid, loader, s.make()); // warms the server's buffers
            for (int round = 0; round < kRounds; ++round) {
                const Loaded l = load(grid, loader, s.make());
                first.push_back(l.firstMs);
                whole.push_back(l.wholeMs);
                rows = grid.rowCount() - 30;
            }
        } catch (const db::Error& e) {
            std::fprintf(stderr, "scale: %d posts, search %s: %s\n", posts, s.name, qPrintable(e.text()));
            ++*stopped;
            continue;
        }
        const double ms = median(first);
        std::fprintf(stderr,
                     "scale: %d posts, search %s: %d rows, first screen %.1f ms (rounds %.1f .. %.1f), every "
                     "row %.1f ms, index %s\n",
                     posts, s.name, rows, ms, *std::min_element(first.begin(), first.end()),
                     *std::max_element(first.begin(), first.end()), median(whole), qPrintable(indexes));
        slowest = std::max(slowest, ms);
    }
    return slowest;
}

double clientFetchMs(const QString& sql) {
    return bench::clientFetchMs(
        appSettings().port, {appSettings().user, appSettings().password, appSettings().database, {}}, sql);
}

bool runScale() {
    if (!bench::connectPrivateServer("scale"))
        return false;
    const QString drugFile = qEnvironmentVariable("DARVEL_BENCH_DRUGFILE");
    if (drugFile.isEmpty() || !LoadDrugFileFrom(drugFile)) {
        std::fprintf(stderr, "scale: the drug data file was not read\n");
        return false;
    }
    try {
        const int names = loadNames(Conn());
        ResultGrid grid(nullptr, 30, 10);
        GridLoader loader(&grid, kBoardGridFields);

        makePosts(Conn(), 10000, names);
        int stopped = 0;
        const double small = slowestSearch(grid, loader, 10000, &stopped);

        QElapsedTimer made;
        made.start();
        makePosts(Conn(), 1000000, names);
        std::fprintf(stderr, "scale: 1,000,000 posts made in %.1f s\n", double(made.nsecsElapsed()) / 1e9);
        int stoppedLarge = 0;
        const double large = slowestSearch(grid, loader, 1000000, &stoppedLarge);
        darvel::bench::report("board_first_rows_10k_ms", small, "ms");
        darvel::bench::report("board_first_rows_1m_ms", large, "ms");
        darvel::bench::report("board_first_rows_growth", large / small, "x");
        // Searches the server stopped at its statement limit before they had loaded.
        darvel::bench::report("board_searches_stopped_10k", stopped, "count");
        darvel::bench::report("board_searches_stopped_1m", stoppedLarge, "count");

        // The newest 1,000,000: every post, since before the first generated day, in the order the grid
        // shows them.
        const QString all = QStringLiteral("select * from rakid where  date  > '20000101' order by postid");
        ResetResultGrid(&grid);
        const double before = residentBytes();
        const double fillMs = load(grid, loader, std::make_unique<PostSearch>(PostsSince(20000101))).wholeMs;
        const int rows = grid.rowCount() - 30;
        const double perRow = (residentBytes() - before) / rows;
        const double clientMs = clientFetchMs(all);
        if (rows != 1000000 || clientMs < 0) {
            std::fprintf(stderr, "scale: the whole search found %d rows, or the client fetch failed\n", rows);
            return false;
        }
        darvel::bench::report("board_fill_1m", fillMs, "ms");
        darvel::bench::report("board_fill_1m_client", clientMs, "ms");
        darvel::bench::report("board_fill_1m_ratio", fillMs / clientMs, "x");
        darvel::bench::report("board_grid_bytes_per_row", std::round(perRow), "bytes");
        ResetResultGrid(&grid);
        Conn().exec(QStringLiteral("TRUNCATE TABLE rakid"));
    } catch (const db::Error& e) {
        std::fprintf(stderr, "scale: %s\n", qPrintable(e.text()));
        return false;
    }
    return true;
}

} // namespace

DARVEL_BENCH("scale", runScale);
