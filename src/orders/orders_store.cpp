/*
 * Runs the order list's statements on the caller's connection: it reads the drug names, stores a
 * new order through InsertNewUnlessExists, opens a cursor on one pharmacy's orders and deletes an
 * order by its id.
 */
#include "orders/orders_store.h"

#include "core/connection.h"
#include "core/record_insert.h"

namespace darvel {

QStringList OrderDrugNames(db::Connection& conn) {
    QStringList names;
    qint64 affected = 0;
    auto rs = conn.execute(QStringLiteral("select drugname From darveldrugs"), {}, &affected);
    // The empty list comes back when the statement reports no rows or gives no cursor.
    if (affected <= 0 || !rs)
        return names;
    for (; !rs->eof(); rs->moveNext())
        names << rs->field(0);
    rs->close();
    return names;
}

OrderResult PlaceOrder(db::Connection& conn, const NewOrder& order, UnsettledInsert* unsettled) {
    // The postid is left empty here; the same drug under the same pharmacy name counts as an
    // existing order, and a stored row is found by its postid.
    const qint64 affected = InsertNewUnlessExists(
        conn,
        QStringLiteral("INSERT INTO orders ( postid,drug,  quant , name , date,adress,tel,agel,detail)"),
        {QString(), order.drug, order.quant, order.name, order.date, order.adress, order.tel, order.agel,
         order.detail},
        0, QStringLiteral("select drug  from orders where drug = ? AND  name =?"), {order.drug, order.name},
        StoredById{QStringLiteral("select postid from orders where postid = ?")}, unsettled);
    // Any count of zero or below is reported as Duplicate.
    return affected > 0 ? OrderResult::Placed : OrderResult::Duplicate;
}

std::unique_ptr<db::Recordset> SearchOwnOrders(db::Connection& conn, const QString& pharmacy) {
    return conn.execute(QStringLiteral("select * from orders where  name  = ?"), {pharmacy});
}

qint64 WithdrawOrder(db::Connection& conn, const QString& postid) {
    // Withdrawn for the signed-in account: one withdrawn or changed elsewhere withdraws nothing.
    if (!AccountStillHolds(conn))
        return 0;
    return conn.exec(QStringLiteral("DELETE FROM orders  WHERE ") + QStringLiteral("postid=?"), {postid});
}

} // namespace darvel
