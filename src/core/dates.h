#pragma once
// Record ids, the printed check numbers, today's date and the date checks and formats every window
// shares.

#include "core/db.h"

#include <QString>
#include <QVariantList>

namespace darvel {

// A whole number from 0 to 39 999 999 996: the sum of four draws of 0 .. 9 999 999 999.
double NewRandomId();
// A whole number 0 .. 10^digits - 1, for the printed check numbers of the sign-in windows.
double RandomDigits(int digits);
// Today as the number YYYYMMDD.
double TodayNumber();
// kind 1: a month YYYYMM; kind 2: a day YYYYMMDD; any other kind is always valid.
bool IsValidDate(const QString& text, int kind);
// "20141203" -> "2014-12-03".
QString DateWithDashes(const QString& s);

// Where new record ids come from; tests hand in a source that repeats an id already taken.
inline double (*DrawRecordId)() = nullptr;
// Runs an INSERT whose value `idIndex` is a new record id. The id is the table's unique key, so an id
// that is already taken is drawn again (a few times) instead of failing the insert. Returns the
// affected count; throws db::Error for any other failure, or when every draw was taken.
qint64 InsertWithNewId(db::Connection& conn, const QString& sql, QVariantList values, int idIndex);
// The same for a row that must not exist twice: `insertHead` ("INSERT INTO t (columns)") gets `values`
// unless the SELECT `existing` (with its own "?" markers and `existingParams`) finds a row. Test and
// insert are one statement, so two pharmacies sending the same thing at once store it once. 0 when the
// row exists already.
qint64 InsertNewUnlessExists(db::Connection& conn, const QString& insertHead, const QVariantList& values,
                             int idIndex, const QString& existing, const QVariantList& existingParams);

} // namespace darvel
