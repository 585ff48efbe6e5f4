#include "admin/table_export.h"

#include "accounts/session.h"
#include "admin/export_store.h"
#include "core/connection.h"
#include "widgets/window_facade.h"

namespace darvel {

void ExportTableToCsv(const QString& statement, const QString& fileName) {
    if (SessionAuth < 9) {
        ui::message(kExportRefused);
        return;
    }
    const QString crlf = QStringLiteral("\r\n");
    QString failure;
    {
        ui::WaitCursor wait;
        try {
            const QString error = WriteLinesToFile(ReadTableLines(Conn(), statement), fileName);
            if (!error.isEmpty())
                failure = QStringLiteral("تعذر حفظ الملف ") + fileName + crlf + error;
        } catch (const db::Error& e) {
            failure =
                QStringLiteral("تعذر قراءة الجدول من السرفر، لم يحفظ الملف ") + fileName + crlf + e.text();
        }
    }
    ui::message(failure.isEmpty() ? QStringLiteral("saved to program path/") + fileName : failure);
}

} // namespace darvel
