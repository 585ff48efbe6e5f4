#include "core/record_insert.h"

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

// The draws of InsertWithNewId; a duplicate key is a taken id unless `exists` says the row itself is
// there already (a unique key over its other values), which counts 0 rows.
qint64 insertDrawing(db::Connection& conn, const QString& sql, QVariantList values, int idIndex,
                     const std::function<bool()>& exists) {
    for (int draw = 1;; ++draw) {
        values[idIndex] = NumberText(idSource() ? idSource()() : NewRandomId());
        try {
            return conn.exec(sql, values);
        } catch (const db::Error& e) {
            if (!e.isDuplicateKey())
                throw;
            if (exists && exists())
                return 0;
            if (draw >= kIdDraws)
                throw;
        }
    }
}

} // namespace

qint64 InsertWithNewId(db::Connection& conn, const QString& sql, QVariantList values, int idIndex) {
    return insertDrawing(conn, sql, std::move(values), idIndex, nullptr);
}

qint64 InsertNewUnlessExists(db::Connection& conn, const QString& insertHead, const QVariantList& values,
                             int idIndex, const QString& existing, const QVariantList& existingParams) {
    // The test and the insert are one statement; under InnoDB's default isolation the test takes shared
    // locks, so of two such inserts at the same moment one waits and then finds the row. Under READ
    // COMMITTED, or on two nodes of a cluster, both can pass the test: there the table's unique key
    // over the same values refuses the second, which is then found here and counts as existing.
    const auto exists = [&] {
        auto rs = conn.execute(existing, existingParams);
        return rs && !rs->eof();
    };
    return insertDrawing(conn,
                         insertHead + QStringLiteral(" SELECT ") + db::ValueMarkers(values.size()) +
                             QStringLiteral(" FROM DUAL WHERE NOT EXISTS (") + existing + QStringLiteral(")"),
                         values + existingParams, idIndex, exists);
}

} // namespace darvel
