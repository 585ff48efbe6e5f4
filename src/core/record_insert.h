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

// A send whose outcome is not known: the connection went before the server's reply came, and the
// connection could not be opened again to ask. It keeps the record id it drew and the values it sent;
// the next send of the same values uses that id again, and first looks whether the row with it is
// stored, so that a send repeated by the user never stores the row a second time. A window keeps one
// for its sends. A row stored by InsertWithNewId stays in it as well (the same values sent again find
// that row and store none); any other outcome empties it.
struct UnsettledInsert {
    QVariantList values; // as sent, with the id's place empty
    QString id;
};

// How a store finds its row by record id: a SELECT with one "?" marker, the id.
struct StoredById {
    QString select;
};

// Runs an INSERT whose value `idIndex` is a new record id. The id is the table's unique key, so an id
// that is already taken is drawn again (a few times) instead of failing the insert. When the connection
// goes before the reply comes, it is opened again (ReopenLostConnection) and `byId` tells whether the
// row arrived; if not, it is sent again under the same id, once. The statement that lost its connection
// may still be waiting on the server (on a lock) and land later: then the second send finds the id taken,
// which is this send's own row, never a reason to draw another id. When the connection stays lost,
// `unsettled` (if given) keeps the send for the next one. Returns the affected count (1 for a row found
// stored); throws db::Error for any other failure, or when every draw was taken.
qint64 InsertWithNewId(db::Connection& conn, const QString& sql, QVariantList values, int idIndex,
                       const StoredById& byId = {}, UnsettledInsert* unsettled = nullptr);
// The same for a row that must not exist twice: `insertHead` ("INSERT INTO t (columns)") gets `values`
// unless the SELECT `existing` (with its own "?" markers and `existingParams`) finds a row. Test and
// insert are one statement, and where the table has a unique key over the same values a second row
// refused by it is found by `existing` too, so that two pharmacies sending the same thing at once store
// it once under any isolation level and across the nodes of a cluster. 0 when the row exists already
// (a row this send stored before its reply was lost, found under its id, counts as stored, 1).
qint64 InsertNewUnlessExists(db::Connection& conn, const QString& insertHead, const QVariantList& values,
                             int idIndex, const QString& existing, const QVariantList& existingParams,
                             const StoredById& byId = {}, UnsettledInsert* unsettled = nullptr);

} // namespace darvel
