#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace darvel::bench {

struct Entry {
    const char* name;
    std::function<bool()> run; // false when the benchmark could not run
};
std::vector<Entry>& registry();
// Prints "name value unit".
void report(const char* name, double value, const char* unit);
// Points the settings at the benchmark's private server and opens the shared connection; false (with
// the reason on standard error, behind `group`) when it cannot.
bool connectPrivateServer(const char* group);

// The command-line client (`mariadb`) on the loopback port fetching what `sql` selects, its output thrown
// away: milliseconds from its start to its end, or -1 when it failed. `options` go before the database.
struct ClientAccount {
    QString user;
    QString password;
    QString database;
    QStringList options;
};
double clientFetchMs(int port, const ClientAccount& account, const QString& sql, int timeoutMs = 300000);

struct Registrar {
    Registrar(const char* name, std::function<bool()> run) { registry().push_back({name, std::move(run)}); }
};

} // namespace darvel::bench

#define DARVEL_BENCH_CAT2(a, b) a##b
#define DARVEL_BENCH_CAT(a, b) DARVEL_BENCH_CAT2(a, b)
// DARVEL_BENCH("group", [] { ...; return true; });
#define DARVEL_BENCH(name, fn)                                                                               \
    static ::darvel::bench::Registrar DARVEL_BENCH_CAT(registrar_, __LINE__)(name, fn)
