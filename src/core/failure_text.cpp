/*
 * Turns a database failure or a settings-file state into the Arabic message shown to the user.
 * FailureText and WriteFailureText map an Error to an Outcome (through FailureOutcome or
 * WriteFailureOutcome) and OutcomeText maps that to one fixed text. ConnectFailureText picks a
 * cause from the Error's connection checks and adds the settings file path and the driver's own
 * text. SettingsFailureText covers a settings file that is missing, unreadable or incomplete, and
 * otherwise passes on the caller's problem text.
 */
#include "core/failure_text.h"

#include "core/connection.h"

namespace darvel {

// Each Outcome has one fixed text; the return after the switch catches a value outside the
// enumerators (such as a cast integer) and gives it the server-refused text.
QString OutcomeText(Outcome outcome) {
    switch (outcome) {
    case Outcome::Done:
        return kUpdateDone;
    case Outcome::NoRow:
        return kUpdateNoRow;
    case Outcome::RecordGone:
        return kRecordGone;
    case Outcome::ThreadFull:
        return kThreadFull;
    case Outcome::ConnectionLost:
        return kConnectionLost;
    case Outcome::RecordBusy:
        return kRecordBusy;
    case Outcome::ServerTooSlow:
        return kServerTooSlow;
    case Outcome::WriteConflict:
        return kWriteConflict;
    case Outcome::TooLargeForServer:
        return kTooLargeForServer;
    case Outcome::TooLongForColumn:
        return kTooLongForColumn;
    case Outcome::AlreadyStored:
        return kAlreadyStored;
    case Outcome::ServerRefused:
        return kServerRefused;
    case Outcome::WriteUnconfirmed:
        return kWriteUnconfirmed;
    }
    return kServerRefused;
}

QString FailureText(const db::Error& e) {
    return OutcomeText(FailureOutcome(e));
}

namespace {
// The line break that separates the parts of each composed message.
const QString kLine = QStringLiteral("\r\n");
// Ends every connection and settings message, as advice to call the administrator.
const QString kCallAdministrator = QStringLiteral("او اتصل بمسؤول شبكة الصيدليات");
} // namespace

QString ConnectFailureText(const db::Error& e) {
    QString what;
    // The checks run in this order and the first match wins, so an error that matches none gets
    // the general try-again-later text.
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
    // The message reads: the cause, then the settings file path, then the driver's text, each on
    // its own line.
    return what + kLine + settingsFilePath() + kLine + e.text();
}

// `problem` is used only for a Complete file; the other states have texts of their own that end
// with the settings path.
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
    // A Complete file: the caller's problem, then the advice to enter the server details, with no
    // path.
    return problem + kLine + fix;
}

// Like FailureText, but the outcome is chosen by WriteFailureOutcome.
QString WriteFailureText(const db::Error& e) {
    return OutcomeText(WriteFailureOutcome(e));
}

} // namespace darvel
