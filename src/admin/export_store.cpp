#include "admin/export_store.h"

#include "core/events.h"
#include "core/file_replace.h"
#include "core/text.h"

#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <vector>

namespace darvel {

namespace {
// Account passwords (hash strings) never go into a file.
const QString kPasswordColumn = QStringLiteral("pw");
// Window events run after this many records, so that a large table reads at full speed.
constexpr int kRecordsBetweenEvents = 64;
} // namespace

QStringList ReadTableLines(db::Connection& conn, const QString& statement) {
    QStringList lines;
    auto rs = conn.execute(statement, {}, nullptr, db::Cursor::Static);
    if (!rs)
        return lines;
    const int count = rs->fieldCount();
    std::vector<bool> blank(size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
        blank[size_t(i)] = rs->fieldName(i).compare(kPasswordColumn, Qt::CaseInsensitive) == 0;
    lines.reserve(qsizetype(std::max<qint64>(rs->recordCount(), 0)));
    int sinceEvents = 0;
    for (; !rs->eof(); rs->moveNext()) {
        QString line;
        for (int i = 0; i < count; ++i) {
            if (i > 0)
                line += QLatin1Char(',');
            if (!blank[size_t(i)])
                line += CsvCell(rs->field(i));
        }
        lines.append(line);
        if (++sinceEvents == kRecordsBetweenEvents) {
            sinceEvents = 0;
            ProcessEvents();
        }
    }
    rs->close();
    return lines;
}

QString ExportFileName(ExportedTable table) {
    return table == ExportedTable::Pharmacists ? QStringLiteral("pharmacists.csv")
                                               : QStringLiteral("drugtable.csv");
}

QStringList ReadExportedTable(db::Connection& conn, ExportedTable table) {
    return ReadTableLines(conn, table == ExportedTable::Pharmacists
                                    ? QStringLiteral("select * from pharmacy ")
                                    : QStringLiteral("select * from rakid "));
}

QString FileFailureText(int error) {
    switch (error) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return QStringLiteral("لا توجد مساحة كافية في المجلد لحفظ الملف");
    case EACCES:
    case EPERM:
        return QStringLiteral("لا يسمح لك بالكتابة في هذا المجلد");
    case EROFS:
        return QStringLiteral("المجلد للقراءة فقط ولا يمكن الكتابة فيه");
    case EFBIG:
        return QStringLiteral("الملف اكبر مما يسمح به النظام");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("المجلد غير موجود");
    case EIO:
        return QStringLiteral("خطأ في القرص اثناء الكتابة");
    default:
        return QStringLiteral("تعذرت الكتابة في الملف");
    }
}

QString WriteLinesToFile(const QStringList& lines, const QString& fileName) {
    // Written beside the final name and then renamed over it: a rename replaces the name itself, so a
    // symbolic link put there is replaced and the file it points to is never written (a QSaveFile
    // would follow the link). The system's reason for a failure is taken at once: Qt's own text is
    // English, and after a short write (a full disk) it is "Unknown error".
    const QFileInfo target(fileName);
    QTemporaryFile file(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                        QStringLiteral(".XXXXXX"));
    errno = 0;
    if (!file.open())
        return FileFailureText(errno);
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return FileFailureText(errno);
    QByteArray data("\xEF\xBB\xBF");
    for (const QString& line : lines) {
        data += line.toUtf8();
        data += "\r\n";
    }
    errno = 0;
    if (file.write(data) != data.size() || !file.flush())
        return FileFailureText(errno);
    if (const int error = ReplaceWithWrittenFile(file, target.absoluteFilePath()))
        return FileFailureText(error);
    return QString(QLatin1String(""));
}

} // namespace darvel
