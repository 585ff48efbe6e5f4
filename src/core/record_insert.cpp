#include "core/record_insert.h"

#include "core/connection.h"
#include "core/random_ids.h"
#include "core/text.h"

#include <QStringList>
#include <functional>
#include <utility>

namespace darvel {

namespace {
// A taken id is drawn again this many times in all.
constexpr int kIdDraws = 5;

using IdSource = double (*)();
IdSource& idSource() {
    static IdSource source = nullptr;
    return source;
}
} // namespace

void SetRecordIdSource(double (*source)()) {
    idSource() = source;
}

namespace {

// Whether the SELECT finds a row.
bool anyRow(db::Connection& conn, const QString& select, const QVariantList& params) {
    auto rs = conn.execute(select, params);
    return rs && !rs->eof();
}

// The draws of InsertWithNewId; a duplicate key is a taken id unless `exists` says the row itself is
// there already (a unique key over its other values), which counts 0 rows. `sentValues` are the values
// as the caller gave them (the id's place empty), which an unsettled send is matched on. `keepStored`:
// a stored send stays in `unsettled`, so that the same values sent again find their row.
qint64 insertDrawing(db::Connection& conn, const QString& sql, QVariantList values, int idIndex,
                     const QVariantList& sentValues, const std::function<bool()>& exists,
                     const StoredById& byId, UnsettledInsert* unsettled, bool keepStored) {
    const auto stored = [&](const QString& id) { return anyRow(conn, byId.select, {id}); };
    const auto settle = [&](const QString& storedId) {
        if (unsettled)
            *unsettled = keepStored && !storedId.isEmpty() && !byId.select.isEmpty()
                             ? UnsettledInsert{sentValues, storedId}
                             : UnsettledInsert{};
    };
    // The row is written for the signed-in account: one withdrawn or changed elsewhere writes nothing.
    if (!AccountStillHolds(conn))
        throw db::Error(QStringLiteral("08003"), 0, QStringLiteral("Connection not open"));
    // The id of an earlier send of the same values whose outcome stayed unknown is used again.
    QString id;
    if (unsettled && !unsettled->id.isEmpty() && !byId.select.isEmpty() && unsettled->values == sentValues)
        id = unsettled->id;
    // The id went to the server before in this send (or in the earlier one it repeats): a row under it is
    // this send's own, never another's, and it is never drawn again.
    bool sentBefore = !id.isEmpty();
    bool reopened = false;
    try {
        if (sentBefore && stored(id)) {
            settle(id);
            return 1;
        }
        for (int draw = 1;;) {
            if (id.isEmpty())
                id = NumberText(idSource() ? idSource()() : NewRandomId());
            values[idIndex] = id;
            try {
                const qint64 n = conn.exec(sql, values);
                // Nothing stored because the row exists: it may be this send's own, stored by the send
                // that went before under the same id.
                if (n == 0 && sentBefore && stored(id)) {
                    settle(id);
                    return 1;
                }
                settle(n > 0 ? id : QString());
                return n;
            } catch (const db::Error& e) {
                if (e.isDuplicateKey()) {
                    // The earlier send of this id landed meanwhile (it waited on a lock while the
                    // connection went): that row is this send's.
                    if (sentBefore && stored(id)) {
                        settle(id);
                        return 1;
                    }
                    if (exists && exists()) {
                        settle(QString());
                        return 0;
                    }
                    if (sentBefore || ++draw > kIdDraws)
                        throw;
                    id.clear();
                    continue;
                }
                // The connection went before the reply came: the row may be stored or not, or the
                // statement may still be waiting on the server. On the connection opened again the row
                // with this id answers; if it is not there, the same row goes again under the same id,
                // so that of the two sends one stores it and the other finds it.
                if (!e.isConnectionLost() || byId.select.isEmpty() || reopened || !ReopenLostConnection(conn))
                    throw;
                reopened = true;
                sentBefore = true;
                if (stored(id)) {
                    settle(id);
                    return 1;
                }
            }
        }
    } catch (const db::Error& e) {
        // A send that may have been stored is kept for the next; a connection that was not there ran
        // nothing, and an earlier unsettled send stays as it was; a refusal settles it.
        if (unsettled && (e.isOutcomeUnknown() || (sentBefore && (e.isLockWait() || e.isTimeout()))) &&
            !id.isEmpty() && !byId.select.isEmpty())
            *unsettled = UnsettledInsert{sentValues, id};
        else if (!e.isConnectionLost())
            settle(QString());
        throw;
    }
}

} // namespace

qint64 InsertWithNewId(db::Connection& conn, const QString& sql, QVariantList values, int idIndex,
                       const StoredById& byId, UnsettledInsert* unsettled) {
    const QVariantList sent = values;
    return insertDrawing(conn, sql, std::move(values), idIndex, sent, nullptr, byId, unsettled, true);
}

qint64 InsertNewUnlessExists(db::Connection& conn, const QString& insertHead, const QVariantList& values,
                             int idIndex, const QString& existing, const QVariantList& existingParams,
                             const StoredById& byId, UnsettledInsert* unsettled) {
    // The test and the insert are one statement; under InnoDB's default isolation the test takes shared
    // locks, so of two such inserts at the same moment one waits and then finds the row. Under READ
    // COMMITTED, or on two nodes of a cluster, both can pass the test: there the table's unique key
    // over the same values refuses the second, which is then found here and counts as existing.
    const auto exists = [&] { return anyRow(conn, existing, existingParams); };
    return insertDrawing(conn,
                         insertHead + QStringLiteral(" SELECT ") + db::ValueMarkers(values.size()) +
                             QStringLiteral(" FROM DUAL WHERE NOT EXISTS (") + existing + QStringLiteral(")"),
                         values + existingParams, idIndex, values, exists, byId, unsettled, false);
}

} // namespace darvel
