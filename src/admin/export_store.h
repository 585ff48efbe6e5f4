#pragma once
// Saving a whole table as a comma-separated file for a spreadsheet: the table's rows read as lines,
// and the file written from them. No windows here.

#include "core/db.h"

#include <QString>
#include <QStringList>

namespace darvel {

// Every record the statement returns, in the server's order, as one line: the fields in column order,
// each made a cell by CsvCell, joined by ",". A password column is written empty, keeping its
// place. Lets pending window events run while it reads. Throws db::Error.
QStringList ReadTableLines(db::Connection& conn, const QString& statement);

// The two tables an administrator saves from the "File" menu.
enum class ExportedTable { Pharmacists, Board };
// The file each one is saved to, in the program's folder.
QString ExportFileName(ExportedTable table);
// Every row of the table, read as ReadTableLines reads a statement's rows. Throws db::Error.
QStringList ReadExportedTable(db::Connection& conn, ExportedTable table);

// Writes the lines, each ended by CR LF, as UTF-8 with a byte-order mark (so that a spreadsheet reads
// the Arabic as Arabic), readable by its owner only. The file is written beside its final name and
// then put in its place, so that a failure leaves an earlier file of that name whole, and a symbolic
// link of that name is replaced, never written through. Returns "" when the file was written, otherwise
// what went wrong (FileFailureText).
QString WriteLinesToFile(const QStringList& lines, const QString& fileName);
// Why a file could not be written, in the interface's language, from the system's error number.
QString FileFailureText(int error);

} // namespace darvel
