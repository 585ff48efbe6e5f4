#include "core/record_insert.h"

#include "core/random_ids.h"
#include "core/text.h"

#include <QStringList>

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

qint64 InsertWithNewId(db::Connection& conn, const QString& sql, QVariantList values, int idIndex) {
    for (int draw = 1;; ++draw) {
        values[idIndex] = NumberText(idSource() ? idSource()() : NewRandomId());
        try {
            return conn.exec(sql, values);
        } catch (const db::Error& e) {
            if (!e.isDuplicateKey() || draw >= kIdDraws)
                throw;
        }
    }
}

qint64 InsertNewUnlessExists(db::Connection& conn, const QString& insertHead, const QVariantList& values,
                             int idIndex, const QString& existing, const QVariantList& existingParams) {
    QStringList markers;
    for (qsizetype i = 0; i < values.size(); ++i)
        markers << QStringLiteral("?");
    // Under InnoDB the test takes shared locks on the rows and gaps it reads, so of two such inserts at
    // the same moment one waits or loses a deadlock (retried by the connection) and then finds the row.
    return InsertWithNewId(conn,
                           insertHead + QStringLiteral(" SELECT ") + markers.join(QLatin1Char(',')) +
                               QStringLiteral(" FROM DUAL WHERE NOT EXISTS (") + existing +
                               QStringLiteral(")"),
                           values + existingParams, idIndex);
}

} // namespace darvel
