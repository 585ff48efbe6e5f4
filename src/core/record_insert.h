#pragma once
// Inserts of rows whose key is a record id drawn at random: an id that is already taken is drawn again.
// Part of the database layer: the stores hand in their statements.

#include "core/db.h"

#include <QString>
#include <QVariantList>

namespace darvel {

// Where new record ids come from: NewRandomId, or for a test a source that repeats an id already taken
// (nullptr restores NewRandomId).
void SetRecordIdSource(double (*source)());

// Runs an INSERT whose value `idIndex` is a new record id. The id is the table's unique key, so an id
// that is already taken is drawn again (a few times) instead of failing the insert. Returns the
// affected count; throws db::Error for any other failure, or when every draw was taken.
qint64 InsertWithNewId(db::Connection& conn, const QString& sql, QVariantList values, int idIndex);
// The same for a row that must not exist twice: `insertHead` ("INSERT INTO t (columns)") gets `values`
// unless the SELECT `existing` (with its own "?" markers and `existingParams`) finds a row. Test and
// insert are one statement, and where the table has a unique key over the same values a second row
// refused by it is found by `existing` too, so that two pharmacies sending the same thing at once store
// it once under any isolation level and across the nodes of a cluster. 0 when the row exists already.
qint64 InsertNewUnlessExists(db::Connection& conn, const QString& insertHead, const QVariantList& values,
                             int idIndex, const QString& existing, const QVariantList& existingParams);

} // namespace darvel
