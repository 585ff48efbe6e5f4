#pragma once
// What the user is told when the server refuses or breaks off an operation: what happened, in the
// interface's language. The driver's own description is English, carries the server's version and may
// quote the values that were sent (a password among them), so it never reaches a message.

#include "core/db.h"
#include "core/outcome.h"
#include "core/settings.h"

#include <QString>

namespace darvel {

// A row was locked by another session for longer than the server waits (the connection lives on).
inline const QString kRecordBusy =
    QStringLiteral("السجل مشغول الان بتعديل اخر على السيرفر ولم يتم طلبك، حاول مرة اخري بعد لحظات");
// The server ended a statement that ran past its time limit.
inline const QString kServerTooSlow =
    QStringLiteral("لم ينته السيرفر من طلبك في الوقت المسموح ولم يتم، حاول مرة اخري بعد قليل");
// The statement lost a deadlock (or a cluster's write conflict) every time it was tried.
inline const QString kWriteConflict =
    QStringLiteral("تعارض طلبك مع تعديل اخر في نفس اللحظة ولم يتم، حاول مرة اخري");
// A statement or its result was larger than the server takes at once.
inline const QString kTooLargeForServer = QStringLiteral("النص اكبر مما يقبله السيرفر ولم يحفظ");
// A value was longer than its column holds.
inline const QString kTooLongForColumn =
    QStringLiteral("النص اطول مما يتسع له مكانه في قاعدة البيانات ولم يحفظ");
// A unique key holds the value already.
inline const QString kAlreadyStored = QStringLiteral("هذه البيانات مسجلة من قبل ولم تحفظ مرة ثانية");
// Any other refusal.
inline const QString kServerRefused = QStringLiteral("رفض السيرفر تنفيذ طلبك ولم يتم");

// A write whose connection went before the server confirmed it, and that could not be asked about on a
// connection opened again: it may be stored or not. Sending the same again stores it once.
inline const QString kWriteUnconfirmed =
    QStringLiteral("انقطع الاتصال بالسيرفر قبل ان يؤكد الحفظ، اعد الارسال عند عودة الاتصال ولن يحفظ مرتين");

// A comment's record is not on the server any more (its owner or an administrator withdrew it).
inline const QString kRecordGone =
    QStringLiteral("لم يعد هذا الطلب موجودا على السيرفر، ربما حذفه صاحبه، ولم يرسل تعليقك");
// The thread with the comment joined on would be longer than the server takes or the column holds.
inline const QString kThreadFull =
    QStringLiteral("اصبحت التعليقات على هذا الطلب اطول مما يقبله السيرفر، ولم يرسل تعليقك");

// The text a window shows for what became of a write: the one place an Outcome becomes words.
QString OutcomeText(Outcome outcome);

// Why a connection could not be opened and what to do about it, then the driver's own text as a line of
// detail (for whoever the pharmacist calls): the host not found (kServerNotFound first), no server
// answering, the account or the database refused, the secure connection failed, the driver missing.
QString ConnectFailureText(const db::Error& e);
// The settings file is missing, unreadable or names no server, or a value in it is not valid
// (`problem`, from SettingsProblem): what to do, before any server is tried.
QString SettingsFailureText(SettingsFileState state, const QString& problem);

// What happened, for a failure of a statement (FailureOutcome): the connection cut (kConnectionLost), a
// busy record, the time limit, a write conflict, a text too large or too long, a value stored already, or
// a refusal.
QString FailureText(const db::Error& e);
// The same for a write: a connection lost while the statement was on its way leaves its outcome unknown
// (kWriteUnconfirmed).
QString WriteFailureText(const db::Error& e);

} // namespace darvel
