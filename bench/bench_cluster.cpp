// Cluster figures, against a private three-node Galera cluster: comments appended to one post by eight
// writers spread over the nodes while the first node is killed mid-run (each write certified against
// the others'; a writer whose append failed connects to another node and sends the comment again, as a
// pharmacist would; goals: none lost, none stored twice), and how long connecting takes through a host
// list whose first node is down (goal: at most one connection timeout plus a second).
#include "bench.h"

#include "board/board_store.h"
#include "core/clock.h"
#include "core/comment_thread.h"
#include "core/connection.h"
#include "core/settings.h"
#include "core/text.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <atomic>
#include <cstdio>
#include <latch>
#include <memory>
#include <thread>
#include <vector>

using namespace darvel;

namespace {

constexpr int kWriters = 8;
constexpr int kCommentsEach = 60;
// Each comment is sent at most this many times.
constexpr int kSends = 4;
constexpr double kPost = 987650001;

bool runCluster() {
    const QString dir = qEnvironmentVariable("DARVEL_BENCH_CLUSTER_DIR");
    QFile hostsFile(dir + QStringLiteral("/hosts"));
    if (dir.isEmpty() || !hostsFile.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cluster: DARVEL_BENCH_CLUSTER_DIR names no running cluster\n");
        return false;
    }
    const QString hosts = QString::fromLatin1(hostsFile.readAll()).trimmed();
    const QStringList nodes = hosts.split(QLatin1Char(','));
    Settings s;
    s.host = hosts;
    appSettings() = s;
    const QList<ServerAddress> servers = ServerList(s);
    try {
        db::Connection setup;
        setup.open(BuildConnectionString(servers.first()));
        setup.exec(QStringLiteral("DELETE FROM rakid WHERE postid = ?"), {NumberText(kPost)});
        setup.exec(QStringLiteral("INSERT INTO rakid (postid, drugname, pharmacyname, detail) VALUES (?, "
                                  "'Cluster', 'Bench', 'Need 10 boxes')"),
                   {NumberText(kPost)});
    } catch (const db::Error& e) {
        std::fprintf(stderr, "cluster: %s\n", qPrintable(e.text()));
        return false;
    }

    const QString firstPid = dir + QStringLiteral("/node1/mysqld.pid");
    QFile pidFile(firstPid);
    if (!pidFile.open(QIODevice::ReadOnly))
        return false;
    const qint64 pid = QString::fromLatin1(pidFile.readAll()).trimmed().toLongLong();
    if (pid <= 0)
        return false;

    std::latch start(kWriters);
    std::atomic<int> failed{0}, sent{0};
    std::atomic<bool> killed{false};
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&, w] {
            int server = w % int(servers.size());
            auto c = std::make_unique<db::Connection>();
            const auto connect = [&] {
                for (int tries = 0; tries < int(servers.size()); ++tries) {
                    try {
                        c = std::make_unique<db::Connection>();
                        c->open(BuildConnectionString(servers[server]));
                        ApplySessionLimits(*c);
                        return true;
                    } catch (const db::Error&) {
                        server = (server + 1) % int(servers.size());
                    }
                }
                return false;
            };
            const bool connected = connect();
            start.arrive_and_wait();
            if (!connected) {
                failed += kCommentsEach;
                return;
            }
            for (int i = 0; i < kCommentsEach; ++i) {
                const QString block = CommentBlock(
                    QStringLiteral("Pharmacist %1").arg(w), QStringLiteral("a.b"), QStringLiteral("0100"),
                    currentDateTime(), QStringLiteral("comment %1-%2;").arg(w).arg(i));
                // Sent again on another node after a failure, as the same comment: it is stored once.
                PendingComment comment{block, {}};
                bool done = false;
                for (int send = 0; send < kSends && !done; ++send) {
                    done = AppendPostComment(*c, kPost, comment) == Outcome::Done;
                    if (!done) {
                        server = (server + 1) % int(servers.size());
                        connect();
                    }
                }
                if (!done)
                    ++failed;
                // Halfway through, the first node is killed.
                if (++sent == kWriters * kCommentsEach / 2 && !killed.exchange(true))
                    QProcess::execute(QStringLiteral("kill"),
                                      {QStringLiteral("-KILL"), QString::number(pid)});
            }
        });
    }
    for (auto& t : writers)
        t.join();
    if (!killed)
        QProcess::execute(QStringLiteral("kill"), {QStringLiteral("-KILL"), QString::number(pid)});
    int found = 0, duplicated = 0;
    try {
        // Read on another node than the first: every comment must have reached it, once.
        db::Connection check;
        check.open(BuildConnectionString(servers.last()));
        ApplySessionLimits(check);
        const QString thread = PostThread(check, kPost);
        for (int w = 0; w < kWriters; ++w)
            for (int i = 0; i < kCommentsEach; ++i) {
                const int copies = int(thread.count(QStringLiteral("\r\ncomment %1-%2;").arg(w).arg(i)));
                found += copies > 0 ? 1 : 0;
                duplicated += copies > 1 ? copies - 1 : 0;
            }
    } catch (const db::Error& e) {
        std::fprintf(stderr, "cluster: %s\n", qPrintable(e.text()));
        return false;
    }
    if (failed > 0)
        std::fprintf(stderr, "cluster: %d comments were never reported stored\n", failed.load());
    bench::report("cluster_comments_lost", kWriters * kCommentsEach - found, "count");
    bench::report("cluster_comments_duplicated", duplicated, "count");

    // Failover: the first node of the list is down (killed above), and the client connects through the
    // list.
    for (int i = 0; i < 300 && QFile::exists(QStringLiteral("/proc/%1").arg(pid)); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    QElapsedTimer t;
    t.start();
    const QString err = ConnectDatabase();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (!err.isEmpty()) {
        std::fprintf(stderr, "cluster: %s\n", qPrintable(err));
        return false;
    }
    bench::report("cluster_failover_connect", ms, "ms");
    CloseConnection();
    return true;
}

} // namespace

DARVEL_BENCH("cluster", runCluster);
