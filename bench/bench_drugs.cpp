// Drug index figures: loading the full drug data file against streaming its bytes through a buffer
// of the loader's size, the slowest keystroke in the lookup window's trade-name box (English and
// Arabic names), and the memory the loaded table holds.

#include "bench.h"

#include "drugindex/drug_file_layout.h"
#include "drugindex/drug_index.h"
#include "drugindex/drug_lookup_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double medianMs(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

// One key typed into the box the way a keyboard does it, then everything it caused drawn.
double typeKey(QWidget* box, QChar c) {
    QElapsedTimer timer;
    timer.start();
    // Qt::Key_A .. Qt::Key_Z are the letters' codes; an Arabic letter's key comes with its own code.
    const int key = c.toUpper().unicode();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
    QApplication::sendEvent(box, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
    QApplication::sendEvent(box, &release);
    QApplication::processEvents();
    return timer.nsecsElapsed() / 1e6;
}

bool benchDrugs() {
    const QString path = qEnvironmentVariable("DARVEL_BENCH_DRUGFILE");
    if (path.isEmpty() || !QFile::exists(path)) {
        std::fprintf(stderr, "DARVEL_BENCH_DRUGFILE does not name a drug data file\n");
        return false;
    }
    // The median of many runs: other programs on the machine make single runs vary.
    const int runs = 15;
    std::vector<double> reads, loads;
    QString error;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        // The reference: the same file read through one buffer of the loader's chunk, and dropped.
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            return false;
        std::vector<char> chunk(std::size_t(darvel::drugfile::kReadChunkRecords) *
                                darvel::drugfile::kRecordSize);
        qint64 bytes = 0;
        for (qint64 n; (n = f.read(chunk.data(), qint64(chunk.size()))) > 0;)
            bytes += n;
        reads.push_back(timer.nsecsElapsed() / 1e6);
        if (bytes == 0)
            return false;

        darvel::ResetDrugTable();
        timer.restart();
        if (!darvel::LoadDrugFileFrom(path, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return false;
        }
        loads.push_back(timer.nsecsElapsed() / 1e6);
    }
    const double read = medianMs(reads), load = medianMs(loads);
    darvel::bench::report("drugfile_read", read, "ms");
    darvel::bench::report("drugfile_load", load, "ms");
    darvel::bench::report("drugfile_load_ratio", load / read, "x");

    darvel::FFFDS window;
    window.resize(480, 640);
    window.show();
    window.activateWindow();
    QApplication::processEvents();
    auto* text1 = window.findChild<QLineEdit*>(QStringLiteral("Text1"));
    if (!text1)
        return false;
    text1->setFocus();
    // The slowest keystroke over a few rounds of the sequences, each typed into an emptied box.
    auto worstKeystroke = [&](const QStringList& sequences) {
        double worst = 0;
        for (int round = 0; round < 3; ++round) {
            for (const QString& typed : sequences) {
                text1->clear();
                QApplication::processEvents();
                for (QChar c : typed)
                    worst = std::max(worst, typeKey(text1, c));
            }
        }
        return worst;
    };
    darvel::bench::report("drug_keystroke_worst",
                          worstKeystroke({QStringLiteral("para"), QStringLiteral("a"), QStringLiteral("e"),
                                          QStringLiteral("tab"), QStringLiteral("o")}),
                          "ms");
    // Arabic names, as listed and as pharmacists spell them: a lone alef or ya lists nearly every entry.
    darvel::bench::report(
        "drug_keystroke_worst_arabic",
        worstKeystroke({QStringLiteral("بانادول"), QStringLiteral("ا"), QStringLiteral("ي"),
                        QStringLiteral("اوجمين"), QStringLiteral("كو"), QStringLiteral("بنادول"),
                        QStringLiteral("نكسيوم"), QStringLiteral("ب")}),
        "ms");
    // The table as the lookup window left it: the list order and the Arabic names' forms are worked
    // out when the window opens.
    darvel::bench::report("drugtable_memory", darvel::DrugTableData().memoryBytes() / (1024.0 * 1024.0),
                          "mb");
    return true;
}

} // namespace

DARVEL_BENCH("drug", benchDrugs);
