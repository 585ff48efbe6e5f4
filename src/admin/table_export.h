#pragma once
// The two "File" menu exports: a whole table saved as a comma-separated file in the current folder.

#include "admin/export_store.h"

#include <QString>

namespace darvel {

inline const QString kExportRefused = QStringLiteral("ليس من صلاحياتك تنفذي هذا الامر");

// For an administrator (authority 9): reads the table's rows and writes them to its file, with the busy
// pointer up meanwhile, then says where the file went or what failed.
void ExportTableToCsv(ExportedTable table, qint16 auth);

} // namespace darvel
