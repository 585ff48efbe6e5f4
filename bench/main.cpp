// Prints one line per figure: "name value unit", and "name_ratio value x" where a figure is compared
// with a reference measured in the same run. Each benchmark registers itself with DARVEL_BENCH.
#include "bench.h"

#include <QApplication>
#include <cstdio>

namespace darvel::bench {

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
    std::fflush(stdout);
}

} // namespace darvel::bench

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const QStringList only = app.arguments().mid(1);
    int failures = 0;
    for (const auto& e : darvel::bench::registry()) {
        if (!only.isEmpty() && !only.contains(QString::fromLatin1(e.name)))
            continue;
        if (!e.run()) {
            std::fprintf(stderr, "benchmark %s failed\n", e.name);
            ++failures;
        }
    }
    return failures ? 1 : 0;
}
