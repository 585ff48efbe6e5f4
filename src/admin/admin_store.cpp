#include "admin/admin_store.h"

#include "core/text.h"

namespace darvel {

namespace {

std::unique_ptr<db::Recordset> search(db::Connection& conn, const QString& sql, const QVariantList& params) {
    return conn.execute(sql, params, nullptr, db::Cursor::Static);
}

// No listed password (nothing was listed for this account) binds NULL, which no row equals.
QVariant listed(const QString& pw) {
    return pw.isNull() ? QVariant() : QVariant(pw);
}
} // namespace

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

qint64 RenamePharmacist(db::Connection& conn, double id, const QString& listedPw, const QString& newName) {
    return conn.exec(QStringLiteral("UPDATE  pharmacy   SET ") + QStringLiteral("name = ?") +
                         QStringLiteral(" ") + QStringLiteral(" WHERE id = ? AND pw = ?"),
                     {newName, NumberText(id), listed(listedPw)});
}

qint64 DeletePharmacist(db::Connection& conn, double id, const QString& listedName, const QString& listedPw) {
    return conn.exec(QStringLiteral("DELETE FROM pharmacy  WHERE ") +
                         QStringLiteral("id=? AND name =? AND pw= ?"),
                     {NumberText(id), listedName, listed(listedPw)});
}

} // namespace darvel
