#pragma once
// The shared order list, table `orders`: the drug names an order can name (table `darveldrugs`), placing
// an order (one per drug and pharmacy), a pharmacy's own orders and withdrawing one by its id.

#include "core/db.h"
#include "core/record_insert.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace darvel {

// What the order window places; every value as it is written (numbers as plain decimal text).
struct NewOrder {
    QString drug;
    QString quant;
    QString name;
    QString date;
    QString adress;
    QString tel;
    QString agel; // "0" cash, "1" deferred payment
    QString detail;
};

enum class OrderResult { Placed, Duplicate, NotPlaced };

// The order fields that fill lookup grid columns 0 to 9; the empty names leave their columns empty.
inline const QStringList kOrderGridFields = {QString(),
                                             QStringLiteral("drug"),
                                             QStringLiteral("detail"),
                                             QStringLiteral("quant"),
                                             QString(),
                                             QStringLiteral("name"),
                                             QStringLiteral("adress"),
                                             QStringLiteral("date"),
                                             QStringLiteral("tel"),
                                             QStringLiteral("postid")};

// Every drug name of the network's drug-name table, in the server's order. Throws db::Error.
QStringList OrderDrugNames(db::Connection& conn);
// One order per drug name and pharmacy; a new order gets a fresh random id, drawn again when it is
// taken. // When the connection goes before the reply, the row is looked for by its id once the connection is
// open again; a send whose outcome stays unknown is kept in `unsettled`, and sending the same again finds the
// row stored instead of storing it twice (see UnsettledInsert). Throws db::Error.
OrderResult PlaceOrder(db::Connection& conn, const NewOrder& order, UnsettledInsert* unsettled = nullptr);
// A cursor over the orders placed under exactly this pharmacy name. Throws db::Error.
std::unique_ptr<db::Recordset> SearchOwnOrders(db::Connection& conn, const QString& pharmacy);
// Deletes the order with this id (decimal digits); the number of rows deleted (0 also when the signed-in
// account no longer holds, see AccountStillHolds). Throws db::Error.
qint64 WithdrawOrder(db::Connection& conn, const QString& postid);

} // namespace darvel
