// Prints one line per figure: "name value unit", and "name_ratio value x" where a figure is compared
// with a reference measured in the same run. Each benchmark registers itself with DARVEL_BENCH.
#include "bench.h"

#include "core/connection.h"
#include "core/settings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <cstdio>

namespace darvel::bench {

using darvel::appSettings;
using darvel::ConnectDatabase;
using darvel::Settings;

// A function-local static is built on its first call, so it exists for any caller, including
// registrations made during static initialization.
std::vector<Entry>& registry() {
    static std::vector<Entry> entries;
    return entries;
}

void report(const char* name, double value, const char* unit) {
    // Counts print as whole numbers, measurements with three decimals.
    if (value == double(static_cast<long long>(value)))
        std::printf("%s %lld %s\n", name, static_cast<long long>(value), unit);
    else
        std::printf("%s %.3f %s\n", name, value, unit);
    // Flushed at once so each figure reaches a reader of a pipe as soon as it is measured, even if
    // a later benchmark crashes.
    std::fflush(stdout);
}

// An unset, zero or non-numeric port gives 0 from the environment and fails here; every setting
// other than host and port takes the Settings defaults.
bool connectPrivateServer(const char* group) {
    const int port = qEnvironmentVariableIntValue("DARVEL_BENCH_DB_PORT");
    if (port <= 0) {
        std::fprintf(stderr, "%s: DARVEL_BENCH_DB_PORT is not set\n", group);
        return false;
    }
    Settings s;
    s.host = QStringLiteral("127.0.0.1");
    s.port = port;
    appSettings() = s;
    const QString err = ConnectDatabase();
    if (!err.isEmpty()) {
        std::fprintf(stderr, "%s: %s\n", group, qPrintable(err));
        return false;
    }
    return true;
}

double clientFetchMs(int port, const ClientAccount& account, const QString& sql, int timeoutMs) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The password goes to the client through its environment rather than its argument list.
    env.insert(QStringLiteral("MYSQL_PWD"), account.password);
    p.setProcessEnvironment(env);
    // Rows are thrown away, so the time covers the client's start, the query and the transfer, not
    // writing them out.
    p.setStandardOutputFile(QProcess::nullDevice());
    QStringList args{QStringLiteral("--no-defaults"),
                     QStringLiteral("--protocol=tcp"),
                     QStringLiteral("-h"),
                     QStringLiteral("127.0.0.1"),
                     QStringLiteral("-P"),
                     QString::number(port),
                     QStringLiteral("-u"),
                     account.user};
    args << account.options << QStringLiteral("-B") << account.database << QStringLiteral("-e") << sql;
    QElapsedTimer t;
    t.start();
    p.start(QStringLiteral("mariadb"), args);
    // Both a run past the timeout and a non-zero exit give -1, which callers take as failure.
    if (!p.waitForFinished(timeoutMs) || p.exitCode() != 0)
        return -1;
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace darvel::bench

int main(int argc, char** argv) {
    // A platform set by the caller is kept; otherwise offscreen lets widgets run without a
    // display.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // Names after the program's own select benchmarks; with none, every registered benchmark runs.
    const QStringList only = app.arguments().mid(1);
    int failures = 0;
    for (const auto& e : darvel::bench::registry()) {
        if (!only.isEmpty() && !only.contains(QString::fromLatin1(e.name)))
            continue;
        // A failed benchmark does not stop the rest; any failure makes the exit status 1.
        if (!e.run()) {
            std::fprintf(stderr, "benchmark %s failed\n", e.name);
            ++failures;
        }
    }
    return failures ? 1 : 0;
}
