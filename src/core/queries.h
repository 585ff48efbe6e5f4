#pragma once
// The shared database connection and the small query helpers every window uses.

#include "core/db.h"

#include <QString>
#include <QVariant>

namespace darvel {

// Texts the helpers return.
inline const QString kServerNotFound = QStringLiteral("لا يمكن الاتصال بالسيرفر");
inline const QString kConnectionLost = QStringLiteral("تم قطع الاتصال بالسرفر يمكنك متابعة مرة اخري");
inline const QString kUpdateDone = QStringLiteral("تمت العملية بنجاح");
inline const QString kUpdateNoRow = QStringLiteral("لا يمكن اتمام طلبك ربما  لخطأ في تكوين المدخل");

// The connection string last built by ConnectDatabase (it holds the password: never show or log it).
extern QString ConnString;

// The one shared connection. Exists from the first ConnectDatabase on.
db::Connection& Conn();
bool HasConnection();

// Opens a fresh shared connection with the configured settings. Returns "" on success, otherwise
// the text to show the user.
QString ConnectDatabase();
// Builds the connection string for the current settings.
QString BuildConnectionString();
bool IsConnected();
// Closes the shared connection (sign-out, outdated version).
void CloseConnection();

// The value as text with leading and trailing blanks removed; null gives "".
QString TrimText(const QString& value);
QString TrimText(const QVariant& value);
// TrimText with every apostrophe replaced by a blank.
QString NeutraliseQuotes(const QString& value);
// TrimText, "," to ";", trimmed again, CR LF to "|||".
QString CleanCsvField(const QString& value);

// The rows of `table` whose `keyColumn` equals `keyValue` (bound), on the given connection; the
// statement the lookups of one record by its key share. Throws db::Error.
std::unique_ptr<db::Recordset> SelectByKey(db::Connection& conn, const QString& table,
                                           const QString& keyColumn, const QVariant& keyValue,
                                           qint64* affected = nullptr);
// The trimmed value of `resultColumn` in the first row of `table` whose `keyColumn` equals `keyValue`;
// "" when there is none; kConnectionLost on a database failure. Table and column names are the
// program's own; the key value is bound.
QString LookupField(const QString& table, const QString& keyColumn, const QVariant& keyValue,
                    const QString& resultColumn);
// Sets one column of the rows whose key matches. Returns kUpdateDone, kUpdateNoRow or kConnectionLost.
QString UpdateField(const QString& table, const QString& column, const QVariant& newValue,
                    const QString& keyColumn, const QVariant& keyValue);

// Today as the number YYYYMMDD.
double TodayNumber();

// The number written by the text's leading characters: blanks skipped, an optional sign, digits with
// at most one decimal point and an optional exponent; 0 when the text does not start with a number.
double LeadingNumber(const QString& text);
// A number as plain decimal text: 20140106, 12.5 (never an exponent).
QString NumberText(double value);

// Let pending window events run (no-op without an application object).
void ProcessEvents();

} // namespace darvel
