// Cluster figures, against a private three-node Galera cluster: comments appended to one post by eight
// writers spread over the nodes (each write certified against the others'; goal: none lost), and how
// long connecting takes through a host list whose first node is down (goal: at most one connection
// timeout plus a second).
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
#include <thread>
#include <vector>

using namespace darvel;

namespace {

constexpr int kWriters = 8;
constexpr int kCommentsEach = 25;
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

    std::latch start(kWriters);
    std::atomic<int> failed{0};
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&, w] {
            db::Connection c;
            try {
                c.open(BuildConnectionString(servers[w % servers.size()]));
                ApplySessionLimits(c);
            } catch (const db::Error&) {
                failed += kCommentsEach;
                start.count_down();
                return;
            }
            start.arrive_and_wait();
            for (int i = 0; i < kCommentsEach; ++i) {
                const QString block = CommentBlock(
                    QStringLiteral("Pharmacist %1").arg(w), QStringLiteral("a.b"), QStringLiteral("0100"),
                    currentDateTime(), QStringLiteral("comment %1-%2;").arg(w).arg(i));
                if (AppendPostComment(c, kPost, block) != kUpdateDone)
                    ++failed;
            }
        });
    }
    for (auto& t : writers)
        t.join();
    int found = 0;
    try {
        // Read on another node than the first: every comment must have reached it.
        db::Connection check;
        check.open(BuildConnectionString(servers.last()));
        ApplySessionLimits(check);
        const QString thread = PostThread(check, kPost);
        for (int w = 0; w < kWriters; ++w)
            for (int i = 0; i < kCommentsEach; ++i)
                if (thread.contains(QStringLiteral("\r\ncomment %1-%2;").arg(w).arg(i)))
                    ++found;
    } catch (const db::Error& e) {
        std::fprintf(stderr, "cluster: %s\n", qPrintable(e.text()));
        return false;
    }
    if (failed > 0)
        std::fprintf(stderr, "cluster: %d appends reported a failure\n", failed.load());
    bench::report("cluster_comments_lost", kWriters * kCommentsEach - found, "count");

    // Failover: the first node of the list is stopped, and the client connects through the list.
    const QString first = dir + QStringLiteral("/node1/mysqld.pid");
    QFile pidFile(first);
    if (!pidFile.open(QIODevice::ReadOnly))
        return false;
    const qint64 pid = QString::fromLatin1(pidFile.readAll()).trimmed().toLongLong();
    if (pid <= 0 || QProcess::execute(QStringLiteral("kill"), {QString::number(pid)}) != 0)
        return false;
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
