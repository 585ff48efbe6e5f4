#pragma once
// The drug data file the builder tool writes from the open drug list the project carries in data/,
// for the tests that check the builder's choices and the lookup on the real list. The programs that
// include this define DRUGFILE_TOOL and DRUG_LIST_CSV.

#include "drugfile_builder.h"

#include <QFile>
#include <QProcess>
#include <QString>
#include <vector>

namespace darvel::test {

struct RealList {
    QString file;    // the drug data file written
    QString summary; // the line the tool printed
    // The rows of the list as the builder reads them: classified, names normalised, in list order.
    std::vector<drugfile::DrugRow> rows;
};

inline QByteArray readAllOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs the tool into `file`; "" when all went well, otherwise what went wrong.
inline QString buildRealList(const QString& file, RealList* out) {
    QProcess tool;
    tool.start(QStringLiteral(DRUGFILE_TOOL), {QStringLiteral(DRUG_LIST_CSV), file});
    if (!tool.waitForFinished(120000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return QStringLiteral("the tool failed: ") + QString::fromUtf8(tool.readAllStandardError());
    out->file = file;
    out->summary = QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
    QString error;
    out->rows = drugfile::readDrugRows(QString::fromUtf8(readAllOf(QStringLiteral(DRUG_LIST_CSV))), &error);
    drugfile::normaliseNames(out->rows);
    return error;
}

} // namespace darvel::test
