// darvel-build-drugfile CSV OUT: writes the drug data file the program reads at start-up from the
// open drug list, and prints a one-line summary.

#include "drugfile_builder.h"
#include "drugindex/drug_file_layout.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: darvel-build-drugfile CSV OUT\n");
        return 2;
    }
    QFile in(args[1]);
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s: %s\n", qPrintable(args[1]), qPrintable(in.errorString()));
        return 1;
    }
    QString error;
    const std::vector<darvel::drugfile::DrugRow> rows =
        darvel::drugfile::readDrugRows(QString::fromUtf8(in.readAll()), &error);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(args[1]), qPrintable(error));
        return 1;
    }
    const std::vector<darvel::drugfile::DrugRow> chosen = darvel::drugfile::chooseRecords(rows);

    QSaveFile out(args[2]);
    if (!out.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(args[2]), qPrintable(out.errorString()));
        return 1;
    }
    QByteArray bytes;
    bytes.reserve(qsizetype(chosen.size()) * darvel::drugfile::kRecordSize);
    for (std::size_t i = 0; i < chosen.size(); ++i)
        bytes.append(darvel::drugfile::recordBytes(chosen[i], static_cast<int>(i) + 1));
    if (out.write(bytes) != bytes.size() || !out.commit()) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(args[2]), qPrintable(out.errorString()));
        return 1;
    }
    std::size_t withdrawn = 0;
    for (const auto& r : rows)
        withdrawn += r.withdrawn ? 1 : 0;
    const std::size_t shown = std::min<std::size_t>(chosen.size(), darvel::drugfile::kShownRecords);
    std::printf("%s: %zu records (%zu shown) of %zu products, %zu withdrawn left out first, %lld bytes\n",
                qPrintable(args[2]), chosen.size(), shown, rows.size(), withdrawn,
                static_cast<long long>(bytes.size()));
    return 0;
}
