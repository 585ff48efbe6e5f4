#pragma once
// The two "File" menu exports: a whole table saved as a comma-separated file in the current folder.

#include <QString>

namespace darvel {

inline const QString kExportRefused = QStringLiteral("ليس من صلاحياتك تنفذي هذا الامر");
inline const QString kPharmacistsExport = QStringLiteral("select * from pharmacy ");
inline const QString kPharmacistsFile = QStringLiteral("pharmacists.csv");
inline const QString kBoardExport = QStringLiteral("select * from rakid ");
inline const QString kBoardFile = QStringLiteral("drugtable.csv");

// For an administrator (authority 9): reads the statement's rows and writes them to the file, with
// the busy pointer up meanwhile, then says where the file went or what failed.
void ExportTableToCsv(const QString& statement, const QString& fileName);

} // namespace darvel
