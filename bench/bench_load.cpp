// Many pharmacists at once: N threads, each its own connection through the program's ODBC layer, play the
// day's mix of actions with a pause between them (sign in again, the newest posts, searches by drug and by
// address, open a thread, comment, publish, withdraw, place an order) against the private server holding
// 100,000 posts, and against a three-node cluster (the pharmacists spread over its nodes; once more with a
// node killed halfway through the run, its pharmacists going on through the next node as the client's
// host list does). Prints the throughput and the median and 99th percentile latency per kind of action,
// and counts the writes acknowledged but not stored (lost) or stored twice (duplicated).
#include "bench.h"

#include "board/board_store.h"
#include "core/comment_thread.h"
#include "core/connection.h"
#include "core/db.h"
#include "core/settings.h"
#include "core/text.h"
#include "orders/orders_store.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

using namespace darvel;

namespace {

constexpr int kPosts = 100000;
constexpr int kSeconds = 20;
// Posts 1 .. kThreadPosts carry the comments, so that threads grow and writers meet on the same rows.
constexpr int kThreadPosts = 200;

enum Kind {
    SignIn,
    Newest,
    DrugSearch,
    AddressSearch,
    OpenThread,
    Comment,
    Publish,
    Withdraw,
    Order,
    kKinds
};
const char* const kKindNames[kKinds] = {"signin",  "newest", "search_drug", "search_address", "open",
                                        "comment", "post",   "withdraw",    "order"};
// Out of 100 actions.
const int kWeights[kKinds] = {3, 23, 15, 10, 25, 10, 8, 4, 2};

struct Player {
    std::vector<double> ms[kKinds];
    std::vector<QString> published; // drug names acknowledged as published and not withdrawn
    std::vector<std::pair<double, QString>> comments; // post and marker of each acknowledged comment
    std::vector<QString> ordered;                     // drug names of the orders acknowledged as placed
    int errors = 0;
};

// Where the players connect: one server, or the nodes of a cluster, player i starting at node i.
struct Servers {
    QStringList connStrings;
    qint64 killPid = 0; // a node's server killed halfway through the run; 0 for none
};

double percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

void makePosts(db::Connection& c) {
    c.exec(QStringLiteral("TRUNCATE TABLE rakid"));
    for (int from = 1; from <= kPosts; from += 25000)
        c.exec(
            QStringLiteral(
                "INSERT INTO rakid (postid, drugname, price, quant, pharmacyname, date, adress, tel, expire, "
                "HaveNeed, detail) SELECT seq, CONCAT('Drug ', LEFT(MD5(seq), 12)), seq % 300 + 0.5, seq % "
                "40, "
                "CONCAT('Pharmacy ', seq % 997), DATE_FORMAT(CURDATE() - INTERVAL (seq % 700) DAY, "
                "'%Y%m%d'), "
                "IF(seq % 3, 'القاهرة.المعادي', 'الجيزة.الدقي'), CONCAT('0100', seq % 100000), "
                "201400 + seq % 12 + 1, IF(seq % 2, 'I Have', 'I Need'), 'Need 10 boxes' FROM seq_%1_to_%2")
                .arg(from)
                .arg(from + 24999));
}

void play(int run, int id, const QStringList& nodes, const std::atomic<bool>& stop, Player* out) {
    std::mt19937 rng(unsigned(id) * 7919u + 1u);
    std::uniform_int_distribution<int> pause(200, 1000), pick(0, 99), post(1, kPosts),
        threadPost(1, kThreadPosts);
    // Names and comments carry the run's N, so that no run finds another run's writes.
    const QString pharmacy = QStringLiteral("Load pharmacy %1-%2").arg(run).arg(id);
    int node = id % int(nodes.size());
    db::Connection c;
    // A connection lost is opened again, on the next node of a cluster when its own does not answer.
    const auto reconnect = [&] {
        for (int tries = 0; tries < int(nodes.size()); ++tries) {
            try {
                c.open(nodes[node]);
                return;
            } catch (const db::Error&) {
                node = (node + 1) % int(nodes.size());
            }
        }
    };
    auto timed = [&](Kind k, const std::function<void()>& action) {
        QElapsedTimer t;
        t.start();
        try {
            action();
            out->ms[k].push_back(double(t.nsecsElapsed()) / 1e6);
        } catch (const db::Error& e) {
            ++out->errors;
            if (e.isConnectionLost())
                reconnect();
        }
    };
    timed(SignIn, [&] { c.open(nodes[node]); });
    int serial = 0;
    while (!stop) {
        std::this_thread::sleep_for(std::chrono::milliseconds(pause(rng)));
        int roll = pick(rng), k = 0;
        while (roll >= kWeights[k])
            roll -= kWeights[k++];
        switch (Kind(k)) {
        case SignIn:
            timed(SignIn, [&] {
                c.close();
                c.open(nodes[node]);
            });
            break;
        case Newest:
            timed(Newest, [&] {
                auto rs = SearchPostsSince(
                    c, LeadingNumber(QDate::currentDate().addDays(-4).toString(QStringLiteral("yyyyMMdd"))));
                while (rs && !rs->eof())
                    rs->moveNext();
            });
            break;
        case DrugSearch:
            timed(DrugSearch, [&] {
                auto rs = SearchPostsByDrugName(c, QStringLiteral("a1b"));
                while (rs && !rs->eof())
                    rs->moveNext();
            });
            break;
        case AddressSearch:
            timed(AddressSearch, [&] {
                auto rs = SearchPostsByAddress(c, QStringLiteral("الجيزة"));
                while (rs && !rs->eof())
                    rs->moveNext();
            });
            break;
        case OpenThread:
            timed(OpenThread, [&] { ReadPost(c, post(rng)); });
            break;
        case Comment: {
            const double target = threadPost(rng);
            const QString marker = QStringLiteral("load %1-%2-%3;").arg(run).arg(id).arg(++serial);
            timed(Comment, [&] {
                PendingComment pc{CommentBlock(pharmacy, QStringLiteral("القاهرة.المعادي"),
                                               QStringLiteral("0100"), QDateTime::currentDateTime(), marker),
                                  {}};
                if (AppendPostComment(c, target, pc) == Outcome::Done)
                    out->comments.emplace_back(target, marker);
            });
            break;
        }
        case Publish: {
            NewPost p;
            p.drugname = QStringLiteral("Load drug %1-%2-%3").arg(run).arg(id).arg(++serial);
            p.price = QStringLiteral("10");
            p.quant = QStringLiteral("2");
            p.pharmacyname = pharmacy;
            p.date = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
            p.adress = QStringLiteral("القاهرة.المعادي");
            p.tel = QStringLiteral("0100");
            p.expire = QStringLiteral("202712");
            p.haveNeed = QStringLiteral("I Have");
            p.detail = QStringLiteral("Need 10 boxes");
            timed(Publish, [&] {
                if (PublishPost(c, p) == PublishResult::Published)
                    out->published.push_back(p.drugname);
            });
            break;
        }
        case Withdraw: {
            if (out->published.empty())
                break;
            // Taken off the list before the withdrawal: a withdrawal whose outcome stays unknown (the reply
            // lost) is neither a lost nor a kept post; one the server refused goes back on the list.
            const QString name = out->published.back();
            out->published.pop_back();
            timed(Withdraw, [&] {
                auto rs = c.execute(
                    QStringLiteral("select postid from rakid where pharmacyname = ? and drugname = ?"),
                    {pharmacy, name});
                if (!rs || rs->eof() || WithdrawPost(c, rs->field(0).toDouble()) != 1)
                    out->published.push_back(name);
            });
            break;
        }
        case Order: {
            NewOrder o;
            o.drug = QStringLiteral("Load order %1-%2-%3").arg(run).arg(id).arg(++serial);
            o.quant = QStringLiteral("3");
            o.name = pharmacy;
            o.date = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
            o.adress = QStringLiteral("القاهرة.المعادي");
            o.tel = QStringLiteral("0100");
            o.agel = QStringLiteral("0");
            o.detail = QStringLiteral("Load order");
            timed(Order, [&] {
                if (PlaceOrder(c, o) == OrderResult::Placed)
                    out->ordered.push_back(o.drug);
            });
            break;
        }
        case kKinds:
            break;
        }
    }
}

// How many times each of `names` is stored in `column` of the rows the statement finds; adds the
// missing ones to `lost` and the extra copies to `duplicated`.
void countStored(db::Connection& check, const QString& sql, const QString& pharmacy,
                 const std::vector<QString>& names, const char* what, int* lost, int* duplicated) {
    std::map<QString, int> stored;
    for (auto rs = check.execute(sql, {pharmacy}); rs && !rs->eof(); rs->moveNext())
        ++stored[rs->field(0)];
    for (const QString& name : names) {
        const int count = stored.count(name) ? stored[name] : 0;
        *lost += count == 0;
        *duplicated += count > 1 ? count - 1 : 0;
        if (count != 1)
            std::fprintf(stderr, "load: %s %s found %d times\n", what, qPrintable(name), count);
    }
}

// Runs n players for kSeconds; prints the figures with `suffix` after N, and keeps the drug search's median
// and 99th percentile.
bool runPlayers(int n, const char* suffix, const Servers& servers,
                std::map<int, std::pair<double, double>>* search) {
    // Each run's names carry a number of their own, so that no run finds another run's writes.
    static int runs = 0;
    const int run = ++runs * 10000 + n;
    std::vector<Player> players(static_cast<size_t>(n));
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int i = 0; i < n; ++i)
        threads.emplace_back(play, run, i, std::cref(servers.connStrings), std::cref(stop),
                             &players[size_t(i)]);
    if (servers.killPid > 0) {
        std::this_thread::sleep_for(std::chrono::seconds(kSeconds / 2));
        QProcess::execute(QStringLiteral("kill"),
                          {QStringLiteral("-KILL"), QString::number(servers.killPid)});
        std::fprintf(stderr, "load: %d pharmacists, a node killed halfway through\n", n);
        std::this_thread::sleep_for(std::chrono::seconds(kSeconds - kSeconds / 2));
    } else {
        std::this_thread::sleep_for(std::chrono::seconds(kSeconds));
    }
    stop = true;
    for (auto& t : threads)
        t.join();

    int actions = 0, errors = 0;
    for (int k = 0; k < kKinds; ++k) {
        std::vector<double> all;
        for (const Player& p : players)
            all.insert(all.end(), p.ms[k].begin(), p.ms[k].end());
        actions += int(all.size());
        const QByteArray p50 =
            QStringLiteral("load_p50_ms_%1_%2%3").arg(kKindNames[k]).arg(n).arg(suffix).toLatin1();
        const QByteArray p99 =
            QStringLiteral("load_p99_ms_%1_%2%3").arg(kKindNames[k]).arg(n).arg(suffix).toLatin1();
        darvel::bench::report(p50.constData(), percentile(all, 0.5), "ms");
        darvel::bench::report(p99.constData(), percentile(all, 0.99), "ms");
        if (k == DrugSearch)
            (*search)[n] = {percentile(all, 0.5), percentile(all, 0.99)};
    }
    for (const Player& p : players)
        errors += p.errors;
    darvel::bench::report(QStringLiteral("load_throughput_%1%2").arg(n).arg(suffix).toLatin1().constData(),
                          double(actions) / kSeconds, "actions/s");
    darvel::bench::report(QStringLiteral("load_errors_%1%2").arg(n).arg(suffix).toLatin1().constData(),
                          errors, "count");

    // Every acknowledged write looked for on the server (on a cluster, on its last node, which stays up).
    // A cluster that lost a node takes some seconds to make the others its primary part again.
    db::Connection check;
    for (int tries = 1;; ++tries) {
        try {
            check.open(servers.connStrings.last());
            // A node applies the others' writes after they commit: the check's reads wait until this node
            // has applied every write committed before them.
            if (servers.connStrings.size() > 1)
                check.exec(QStringLiteral("SET SESSION wsrep_sync_wait = 1"));
            check.execute(QStringLiteral("select count(*) from rakid"));
            break;
        } catch (const db::Error&) {
            if (tries == 60)
                throw;
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
    }
    int lost = 0, duplicated = 0;
    for (int i = 0; i < n; ++i) {
        const Player& p = players[size_t(i)];
        const QString pharmacy = QStringLiteral("Load pharmacy %1-%2").arg(run).arg(i);
        countStored(check, QStringLiteral("select drugname from rakid where pharmacyname = ?"), pharmacy,
                    p.published, "post", &lost, &duplicated);
        countStored(check, QStringLiteral("select drug from orders where name = ?"), pharmacy, p.ordered,
                    "order", &lost, &duplicated);
    }
    std::map<double, QString> threadsRead;
    for (const Player& p : players)
        for (const auto& [post, marker] : p.comments) {
            if (!threadsRead.count(post))
                threadsRead[post] = PostThread(check, post);
            const int count = int(threadsRead[post].count(QStringLiteral("\r\n") + marker));
            lost += count == 0;
            duplicated += count > 1 ? count - 1 : 0;
            if (count != 1)
                std::fprintf(stderr, "load: comment %s on post %.0f found %d times\n", qPrintable(marker),
                             post, count);
        }
    darvel::bench::report(QStringLiteral("load_writes_lost_%1%2").arg(n).arg(suffix).toLatin1().constData(),
                          lost, "count");
    darvel::bench::report(
        QStringLiteral("load_writes_duplicated_%1%2").arg(n).arg(suffix).toLatin1().constData(), duplicated,
        "count");
    return true;
}

// The same runs against the cluster in DARVEL_BENCH_LOAD_CLUSTER_DIR (a cluster of its own: the cluster
// figures kill a node of theirs): its nodes in the order of its host list.
bool runClusterLoad() {
    const QString dir = qEnvironmentVariable("DARVEL_BENCH_LOAD_CLUSTER_DIR");
    QFile hostsFile(dir + QStringLiteral("/hosts"));
    if (dir.isEmpty() || !hostsFile.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "load: no cluster for the cluster runs (DARVEL_BENCH_LOAD_CLUSTER_DIR)\n");
        return false;
    }
    Settings s;
    s.host = QString::fromLatin1(hostsFile.readAll()).trimmed();
    Servers cluster;
    for (const ServerAddress& a : ServerList(s))
        cluster.connStrings << BuildConnectionString(a);
    QFile pidFile(dir + QStringLiteral("/node1/mysqld.pid"));
    if (cluster.connStrings.size() < 2 || !pidFile.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "load: the cluster in %s has no second node or no first node's pid\n",
                     qPrintable(dir));
        return false;
    }
    {
        db::Connection c;
        c.open(cluster.connStrings.first());
        makePosts(c);
    }
    std::map<int, std::pair<double, double>> search;
    for (int n : {50, 200, 1000})
        runPlayers(n, "_cluster", cluster, &search);
    // The first node, the one the host list names first, killed halfway through a run of 200.
    cluster.killPid = QString::fromLatin1(pidFile.readAll()).trimmed().toLongLong();
    runPlayers(200, "_cluster_node_killed", cluster, &search);
    return true;
}

bool runLoad() {
    if (!bench::connectPrivateServer("load"))
        return false;
    bool clusterRan = false;
    try {
        makePosts(Conn());
        std::map<int, std::pair<double, double>> search;
        const Servers one{{BuildConnectionString()}, 0};
        for (int n : {1, 50, 200, 1000})
            runPlayers(n, "", one, &search);
        // The board search's 99th percentile among 200 pharmacists against its median with one.
        if (search[1].first > 0)
            darvel::bench::report("load_search_p99_200_vs_single_ratio", search[200].second / search[1].first,
                                  "x");
        Conn().exec(QStringLiteral("TRUNCATE TABLE rakid"));
        Conn().exec(QStringLiteral("TRUNCATE TABLE orders"));
        clusterRan = runClusterLoad();
    } catch (const db::Error& e) {
        std::fprintf(stderr, "load: %s\n", qPrintable(e.text()));
        return false;
    }
    return clusterRan;
}

} // namespace

DARVEL_BENCH("scale", runLoad);
