/*
 * Writes one table to its CSV file for an administrator and reports the saved path or the reason
 * it failed.
 */
#include "admin/table_export.h"

#include "core/connection.h"
#include "core/failure_text.h"
#include "widgets/window_facade.h"

#include <QDir>
#include <QFileInfo>

namespace darvel {

void ExportTableToCsv(ExportedTable table, qint16 auth) {
    // Below authority 9 nothing is read or written.
    if (auth < 9) {
        ui::message(kExportRefused);
        return;
    }
    const QString fileName = ExportFileName(table);
    const QString crlf = QStringLiteral("\r\n");
    QString failure;
    {
        // Scoped to this block, so the busy pointer is gone before the message shows.
        ui::WaitCursor wait;
        try {
            // A read failure throws and is caught below; a write failure comes back as text.
            const QString error = WriteLinesToFile(ReadExportedTable(Conn(), table), fileName);
            if (!error.isEmpty())
                failure = QStringLiteral("تعذر حفظ الملف ") + fileName + crlf + error;
        } catch (const db::Error& e) {
            failure = QStringLiteral("تعذر قراءة الجدول من السرفر، لم يحفظ الملف ") + fileName + crlf +
                      FailureText(e);
        }
    }
    // The folder the program works in is not one the pharmacist knows: the whole path follows.
    ui::message(failure.isEmpty() ? QStringLiteral("saved to program path/") + fileName + crlf +
                                        QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath())
                                  : failure);
}

} // namespace darvel
