// Member-accounts figures, on a private server started in the mode: the sign-in round trip (the member's
// own server account opened over TLS and its row read), and the board's search over 100,000 posts
// through the member's views loaded into the result grid, against the mariadb command-line client
// fetching the same rows with the same account over TLS.

#include "accounts/account_store.h"
#include "bench.h"
#include "board/board_store.h"
#include "board/post_matching.h"
#include "core/connection.h"
#include "core/db.h"
#include "core/settings.h"
#include "drugindex/drug_index.h"
#include "widgets/result_grid.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>
#include <cstdio>
#include <pwd.h>
#include <unistd.h>
#include <vector>

using namespace darvel;

namespace {

// The count the grid check below expects: loadPosts inserts exactly these 100,000 rows, from seq 1
// to 100000.
constexpr int kPosts = 100000;
constexpr int kRounds = 5;
// The sign-in loop runs kSignIns + 1 times and drops the first, so 15 timings are kept.
constexpr int kSignIns = 15;
// Each loaded post's drug name starts with "Drug ", so this text matches every row and the search
// returns all kPosts posts.
const QString kSearchText = QStringLiteral("rug");
const QString kMember = QStringLiteral("20002");
const QString kPassword = QStringLiteral("amal2026");

// Takes the middle value after sorting: with 5 rounds that is index 2, and with 15 sign-ins index
// 7.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

QString memberDir() {
    return qEnvironmentVariable("DARVEL_BENCH_MEMBER_DIR");
}

// The server's own administrator loads the posts (a member may not write others' rows).
bool loadPosts() {
    // Signs in as the account of the user running the bench, or "root" when the system has no
    // entry for that user.
    const passwd* pw = getpwuid(getuid());
    QProcess p;
    p.start(
        QStringLiteral("mariadb"),
        {QStringLiteral("--no-defaults"),
         QStringLiteral("--socket=") + memberDir() + QStringLiteral("/mysqld.sock"), QStringLiteral("-u"),
         QString::fromLocal8Bit(pw ? pw->pw_name : "root"), QStringLiteral("woeecjf"), QStringLiteral("-e"),
         QStringLiteral(
             "TRUNCATE TABLE rakid; INSERT INTO rakid (postid, drugname, price, quant, pharmacyname, date, "
             "adress, tel, expire, HaveNeed, detail) SELECT seq, CONCAT('Drug ', LEFT(MD5(seq), 12)), "
             "seq % 300 + 0.5, seq % 40, CONCAT('Pharmacy ', seq % 997), DATE_FORMAT(DATE '2014-01-01' + "
             "INTERVAL (seq % 700) DAY, '%Y%m%d'), 'القاهرة.المعادي', CONCAT('0100', seq % 100000), "
             "201400 + seq % 12 + 1, IF(seq % 2, 'I Have', 'I Need'), 'Need 10 boxes' FROM "
             "seq_1_to_100000")});
    // Waits up to five minutes; a timeout or a nonzero exit counts as a failure.
    return p.waitForFinished(300000) && p.exitCode() == 0;
}

// Runs the same LIKE query as the board search with the member's account, password and database,
// over TLS with the server certificate checked against the bench CA. runMembers treats a negative
// result as a failed fetch.
double clientFetchMs(int port) {
    return bench::clientFetchMs(
        port,
        {MemberAccountName(kMember),
         kPassword,
         ConnectedDatabase(appSettings()),
         {QStringLiteral("--ssl-ca=") + appSettings().caFile, QStringLiteral("--ssl-verify-server-cert")}},
        QStringLiteral("select * from rakid where  drugname  like '%") + kSearchText + QStringLiteral("%'"),
        120000);
}

bool runMembers() {
    QFile portFile(memberDir() + QStringLiteral("/port"));
    if (memberDir().isEmpty() || !portFile.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "members: DARVEL_BENCH_MEMBER_DIR names no member-accounts server\n");
        return false;
    }
    Settings s;
    s.host = QStringLiteral("127.0.0.1");
    s.port = QString::fromLatin1(portFile.readAll()).trimmed().toInt();
    s.memberAccounts = true;
    s.caFile = memberDir() + QStringLiteral("/tls/ca.pem");
    // ConnectDatabase, SignIn's connection and clientFetchMs all read these global settings, so
    // they must be in place before the first connection.
    appSettings() = s;

    std::vector<double> signIns;
    try {
        for (int i = 0; i <= kSignIns; ++i) {
            // A fresh connection each round. The timer starts after it, so only the sign-in round
            // trip is timed.
            const QString failure = ConnectDatabase();
            if (!failure.isEmpty()) {
                std::fprintf(stderr, "members: %s\n", qPrintable(failure));
                return false;
            }
            QElapsedTimer t;
            t.start();
            const bool in = SignIn(Conn(), kMember, kPassword).has_value();
            const double ms = double(t.nsecsElapsed()) / 1e6;
            if (!in) {
                std::fprintf(stderr, "members: the demo member did not sign in\n");
                return false;
            }
            if (i > 0) // the first warms the driver's TLS library
                signIns.push_back(ms);
        }
    } catch (const db::Error& e) {
        std::fprintf(stderr, "members: %s\n", qPrintable(e.text()));
        return false;
    }
    darvel::bench::report("member_signin_ms", median(signIns), "ms");

    if (!loadPosts()) {
        std::fprintf(stderr, "members: the posts were not loaded\n");
        return false;
    }
    const QString drugFile = qEnvironmentVariable("DARVEL_BENCH_DRUGFILE");
    // The drug data file is optional here and is only read when the variable names one.
    if (!drugFile.isEmpty() && !LoadDrugFileFrom(drugFile)) {
        std::fprintf(stderr, "members: the drug data file was not read\n");
        return false;
    }
    ResultGrid grid(nullptr, 30, 10);
    auto search = [&] {
        // The grid is reset before each fill, so its row count does not grow from round to round
        // and the check below still holds.
        ResetResultGrid(&grid);
        auto rs = SearchPostsByTypedDrugName(Conn(), kSearchText);
        FillResultGrid(&grid, *rs, kBoardGridFields);
    };
    std::vector<double> fill, client;
    try {
        // One untimed search and one untimed client fetch first, so that the measured rounds start
        // warm.
        search();
        clientFetchMs(s.port);
        for (int round = 0; round < kRounds; ++round) {
            QElapsedTimer t;
            t.start();
            search();
            fill.push_back(double(t.nsecsElapsed()) / 1e6);
            client.push_back(clientFetchMs(s.port));
        }
    } catch (const db::Error& e) {
        std::fprintf(stderr, "members: %s\n", qPrintable(e.text()));
        return false;
    }
    // After the last fill the grid must hold every post plus the 30 rows it was built with, for
    // example 100,030.
    if (grid.rowCount() != kPosts + 30 || *std::min_element(client.begin(), client.end()) < 0) {
        std::fprintf(stderr, "members: the search or the client fetch failed (%d rows)\n", grid.rowCount());
        return false;
    }
    darvel::bench::report("member_board_fill_100k", median(fill), "ms");
    // A ratio above 1 means loading the grid took longer than the command-line client's fetch.
    darvel::bench::report("member_board_fill_100k_ratio", median(fill) / median(client), "x");
    CloseConnection();
    return true;
}

} // namespace

DARVEL_BENCH("members", runMembers);
