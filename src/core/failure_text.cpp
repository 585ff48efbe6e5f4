#include "core/failure_text.h"

#include "core/connection.h"

namespace darvel {

QString FailureText(const db::Error& e) {
    // The lost connection first: a statement cut off by it may carry another code too.
    if (e.isConnectionLost())
        return kConnectionLost;
    // A lock wait is a timeout of its own kind: the record is busy, the server is not slow.
    if (e.isLockWait())
        return kRecordBusy;
    if (e.isTimeout())
        return kServerTooSlow;
    if (e.isDeadlock())
        return kWriteConflict;
    if (e.isPacketTooLarge())
        return kTooLargeForServer;
    if (e.isValueTooLong())
        return kTooLongForColumn;
    if (e.isDuplicateKey())
        return kAlreadyStored;
    return kServerRefused;
}

namespace {
const QString kLine = QStringLiteral("\r\n");
const QString kCallAdministrator = QStringLiteral("او اتصل بمسؤول شبكة الصيدليات");
} // namespace

QString ConnectFailureText(const db::Error& e) {
    QString what;
    if (e.isDriverMissing())
        what =
            QStringLiteral("برنامج تشغيل قاعدة البيانات (MariaDB ODBC) غير مثبت على هذا الجهاز: ثبت الحزمة "
                           "odbc-mariadb ") +
            kCallAdministrator;
    else if (e.isUnknownHost())
        what =
            kServerNotFound + kLine +
            QStringLiteral("عنوان السيرفر غير معروف: صحح قيمة host في ملف الاعدادات، وتأكد من اتصال الجهاز "
                           "بالانترنت، ") +
            kCallAdministrator;
    else if (e.isServerUnreachable())
        what = QStringLiteral("السيرفر لا يرد: تأكد من اتصال الجهاز بالانترنت ومن قيمتي host و port في ملف "
                              "الاعدادات، ") +
               kCallAdministrator;
    else if (e.isSignInRefused())
        what = QStringLiteral("رفض السيرفر اسم المستخدم او كلمة المرور: صحح قيمتي user و password في ملف "
                              "الاعدادات ") +
               kCallAdministrator;
    else if (e.isUnknownDatabase())
        what = QStringLiteral("قاعدة البيانات غير موجودة على السيرفر: صحح قيمة name في ملف الاعدادات ") +
               kCallAdministrator;
    else if (e.isTlsFailure())
        what =
            QStringLiteral("تعذر الاتصال الامن بالسيرفر: تأكد من ملف الشهادة (قيمة ca في ملف الاعدادات) ") +
            kCallAdministrator;
    else
        what = QStringLiteral("تعذر الاتصال بالسيرفر، حاول مرة اخري بعد قليل ") + kCallAdministrator;
    return what + kLine + settingsFilePath() + kLine + e.text();
}

QString SettingsFailureText(SettingsFileState state, const QString& problem) {
    const QString fix = QStringLiteral("ادخل بيانات السيرفر في نافذة الاعدادات ") + kCallAdministrator;
    switch (state) {
    case SettingsFileState::Missing:
        return QStringLiteral("لم يتم اعداد الاتصال بالسيرفر على هذا الجهاز بعد: ") + fix + kLine +
               settingsFilePath();
    case SettingsFileState::Unreadable:
        return QStringLiteral("لا يمكن قراءة ملف الاعدادات: ") + fix + kLine + settingsFilePath();
    case SettingsFileState::Incomplete:
        return QStringLiteral("ملف الاعدادات لا يذكر عنوان السيرفر (قيمة host في القسم [database]): ") + fix +
               kLine + settingsFilePath();
    case SettingsFileState::Complete:
        break;
    }
    return problem + kLine + fix;
}

QString WriteFailureText(const db::Error& e) {
    return e.isOutcomeUnknown() ? kWriteUnconfirmed : FailureText(e);
}

} // namespace darvel
