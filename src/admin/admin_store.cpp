#include "admin/admin_store.h"

#include "core/text.h"

namespace darvel {

namespace {

std::unique_ptr<db::Recordset> search(db::Connection& conn, const QString& sql, const QVariantList& params) {
    return conn.execute(sql, params, nullptr, db::Cursor::Static);
}

// A value held as NULL binds NULL, which `<=>` matches and `=` never does.
QVariant stored(const QString& value) {
    return value.isNull() ? QVariant() : QVariant(value);
}

// The number is compared as the text it is stored as ("012345" is not "12345"), and byte for byte, so
// that no other spelling of it matches.
const QString kListedRow = QStringLiteral(" WHERE id = ? AND BINARY id = BINARY ? AND pw <=> ?");

} // namespace

ListedAccount ListedAccountOf(const db::Recordset& record) {
    return {record.field(QStringLiteral("id")), record.field(QStringLiteral("name")),
            record.field(QStringLiteral("pw"))};
}

std::unique_ptr<db::Recordset> SearchPharmacistsByAddress(db::Connection& conn, const QString& part) {
    return search(conn, QStringLiteral("select * from pharmacy where adress LIKE  ?"), {LikeContains(part)});
}

std::unique_ptr<db::Recordset> SearchPharmacistsByName(db::Connection& conn, const QString& part) {
    return search(conn, QStringLiteral("select * from pharmacy where name LIKE  ?"), {LikeContains(part)});
}

std::unique_ptr<db::Recordset> SearchPharmacistById(db::Connection& conn, double id) {
    return search(conn, QStringLiteral("select * from pharmacy where id =  ?"), {NumberText(id)});
}

std::unique_ptr<db::Recordset> SearchPharmacistsJoinedBetween(db::Connection& conn, double first,
                                                              double last) {
    return search(conn, QStringLiteral("select * from pharmacy where joindate >= ? AND joindate <= ?"),
                  {NumberText(first), NumberText(last)});
}

qint64 RenamePharmacist(db::Connection& conn, const ListedAccount& listed, const QString& newName) {
    if (listed.id.isNull())
        return 0;
    return conn.exec(QStringLiteral("UPDATE  pharmacy   SET name = ?") + kListedRow,
                     {newName, listed.id, listed.id, stored(listed.pw)});
}

qint64 DeletePharmacist(db::Connection& conn, const ListedAccount& listed) {
    if (listed.id.isNull())
        return 0;
    return conn.exec(QStringLiteral("DELETE FROM pharmacy") + kListedRow + QStringLiteral(" AND name <=> ?"),
                     {listed.id, listed.id, stored(listed.pw), stored(listed.name)});
}

} // namespace darvel
