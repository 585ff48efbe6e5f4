// darvel-build-drugfile CSV OUT: writes the drug data file the program reads at start-up from the
// open drug list, and prints a one-line summary.
//
// The file holds fixed records of 2227 bytes (drug_file_layout.h). Older copies of the program read
// exactly the first 12000 and find only the first 10000, so those keep the products chosen for them
// (drugfile_builder.h); every other product on sale follows record 12000, where this program finds it.

#include "drugfile_builder.h"
#include "drugindex/drug_file_layout.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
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
    std::vector<darvel::drugfile::DrugRow> rows =
        darvel::drugfile::readDrugRows(QString::fromUtf8(in.readAll()), &error);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(args[1]), qPrintable(error));
        return 1;
    }
    darvel::drugfile::normaliseNames(rows);
    const std::vector<darvel::drugfile::DrugRow> chosen = darvel::drugfile::chooseRecords(rows);

    QSaveFile out(args[2]);
    if (!out.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(args[2]), qPrintable(out.errorString()));
        return 1;
    }
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        const QByteArray record = darvel::drugfile::recordBytes(chosen[i], static_cast<int>(i) + 1);
        if (out.write(record) != record.size())
            break;
    }
    if (!out.commit()) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(args[2]), qPrintable(out.errorString()));
        return 1;
    }
    std::size_t withdrawn = 0, repeats = 0;
    for (const auto& r : rows) {
        withdrawn += r.withdrawn && !r.duplicate ? 1 : 0;
        repeats += r.duplicate ? 1 : 0;
    }
    const std::size_t older = std::min<std::size_t>(chosen.size(), darvel::drugfile::kRecords);
    std::printf(
        "%s: %zu records (%zu read by older copies, %zu of them shown; %zu after them) of %zu products, "
        "%zu withdrawn, %lld bytes\n",
        qPrintable(args[2]), chosen.size(), older,
        std::min<std::size_t>(older, darvel::drugfile::kShownRecords), chosen.size() - older,
        rows.size() - repeats, withdrawn,
        static_cast<long long>(chosen.size()) * darvel::drugfile::kRecordSize);
    return 0;
}
