// Start-up figures: the client started offscreen until its main window is shown, then closed, against a
// bare Qt Widgets window (darvel_bare_window) and a window that draws the same kind of text as the client
// (darvel_text_window) started the same way: the CPU time and the peak memory of each, over rounds of
// starts side by side (one start of each program a round; each ratio is the median of its rounds). Each start
// runs under darvel_launch_probe, which reports what the system counted for it.
#include "bench.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRounds = 9;
constexpr int kTimeoutSeconds = 60;

struct Start {
    double cpuSeconds = 0;
    double peakMiB = 0;
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// One start of the program under the probe, in the given folder; false when it did not end by itself
// with status 0.
bool startOnce(const QString& program, const QString& folder, Start* out) {
    const QString dir = QCoreApplication::applicationDirPath();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("DARVEL_QUIT_WHEN_SHOWN"), QStringLiteral("1"));
    // No settings file: the built-in settings, and no message about a file at start.
    env.insert(QStringLiteral("DARVEL_SETTINGS"), folder + QStringLiteral("/darvel.ini"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(folder);
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(dir + QStringLiteral("/darvel_launch_probe"), {QString::number(kTimeoutSeconds), program});
    if (!p.waitForFinished((kTimeoutSeconds + 10) * 1000) || p.exitCode() != 0)
        return false;
    const QStringList fields = QString::fromLatin1(p.readAllStandardOutput()).split(QLatin1Char(' '));
    if (fields.size() != 3 || fields[2].trimmed() != QLatin1String("0"))
        return false;
    out->cpuSeconds = fields[0].toDouble();
    out->peakMiB = fields[1].toDouble() / 1024.0;
    return true;
}

bool runLaunch() {
    const QString drugFile = qEnvironmentVariable("DARVEL_BENCH_DRUGFILE");
    if (drugFile.isEmpty() || !QFile::exists(drugFile)) {
        std::fprintf(stderr, "launch: DARVEL_BENCH_DRUGFILE does not name a drug data file\n");
        return false;
    }
    // The client starts from a folder that holds the drug data file, as a pharmacy's copy does.
    QTemporaryDir folder;
    if (!folder.isValid() ||
        !QFile::link(QFileInfo(drugFile).absoluteFilePath(), folder.filePath(QStringLiteral("KVB.Dll")))) {
        std::fprintf(stderr, "launch: no folder to start the client in\n");
        return false;
    }
    const QString client = QStringLiteral(DARVEL_CLIENT_PATH);
    const QString bare = QCoreApplication::applicationDirPath() + QStringLiteral("/darvel_bare_window");
    const QString text = QCoreApplication::applicationDirPath() + QStringLiteral("/darvel_text_window");
    std::vector<double> cpu, peak, bareCpu, barePeak, textCpu, textPeak, cpuRatio, peakRatio, textCpuRatio,
        textPeakRatio;
    // The first round is not counted: it fills the system's caches (libraries, fonts, the data file).
    for (int round = -1; round < kRounds; ++round) {
        Start c, b, t;
        // The order turns each round, so that no program always runs in another's wake.
        const QString programs[3] = {client, bare, text};
        Start* results[3] = {&c, &b, &t};
        const int first = (round + 3) % 3;
        for (int i = 0; i < 3; ++i) {
            const int k = (first + i) % 3;
            if (!startOnce(programs[k], folder.path(), results[k])) {
                std::fprintf(stderr, "launch: a start did not end by itself once its window was shown\n");
                return false;
            }
        }
        if (round < 0)
            continue;
        cpu.push_back(c.cpuSeconds * 1000);
        peak.push_back(c.peakMiB);
        bareCpu.push_back(b.cpuSeconds * 1000);
        barePeak.push_back(b.peakMiB);
        textCpu.push_back(t.cpuSeconds * 1000);
        textPeak.push_back(t.peakMiB);
        cpuRatio.push_back(c.cpuSeconds / b.cpuSeconds);
        peakRatio.push_back(c.peakMiB / b.peakMiB);
        textCpuRatio.push_back(c.cpuSeconds / t.cpuSeconds);
        textPeakRatio.push_back(c.peakMiB / t.peakMiB);
    }
    darvel::bench::report("launch_cpu", median(cpu), "ms");
    darvel::bench::report("launch_bare_cpu", median(bareCpu), "ms");
    darvel::bench::report("launch_text_cpu", median(textCpu), "ms");
    darvel::bench::report("launch_cpu_ratio", median(cpuRatio), "x");
    darvel::bench::report("launch_cpu_vs_text_ratio", median(textCpuRatio), "x");
    darvel::bench::report("launch_peak_memory", median(peak), "mb");
    darvel::bench::report("launch_bare_peak_memory", median(barePeak), "mb");
    darvel::bench::report("launch_text_peak_memory", median(textPeak), "mb");
    darvel::bench::report("launch_peak_memory_ratio", median(peakRatio), "x");
    darvel::bench::report("launch_peak_memory_vs_text_ratio", median(textPeakRatio), "x");
    return true;
}

} // namespace

DARVEL_BENCH("launch", runLaunch);
