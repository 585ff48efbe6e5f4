#pragma once
// The administrators' view of the accounts in table `pharmacy`: the searches of the control panel,
// and renaming or deleting one account as it was listed.

#include "core/db.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace darvel {

// The account fields that fill control panel grid columns 0 to 7. Column 6 stays empty: the stored
// password (a hash) is never put where it can be read, shown or copied.
inline const QStringList kMasterGridFields = {QStringLiteral("name"),
                                              QStringLiteral("id"),
                                              QStringLiteral("adress"),
                                              QStringLiteral("auth"),
                                              QStringLiteral("tel"),
                                              QStringLiteral("joindate"),
                                              QString(),
                                              QStringLiteral("email")};
// An account as the search listed it: its number, name and password exactly as stored (blanks,
// leading zeros and letters kept), which the rename and delete conditions match, so that they change
// that row and no other, and leave an account changed since it was listed alone. A null text is a
// value the row held as NULL.
struct ListedAccount {
    QString id;
    QString name;
    QString pw;
};
// The listed account of a search's current row.
ListedAccount ListedAccountOf(const db::Recordset& record);

// Searches: a cursor over the matching accounts in the server's order. Throw db::Error.
std::unique_ptr<db::Recordset> SearchPharmacistsByAddress(db::Connection& conn, const QString& part);
std::unique_ptr<db::Recordset> SearchPharmacistsByName(db::Connection& conn, const QString& part);
std::unique_ptr<db::Recordset> SearchPharmacistById(db::Connection& conn, double id);
// Accounts that joined from day `first` to day `last` (YYYYMMDD), both included.
std::unique_ptr<db::Recordset> SearchPharmacistsJoinedBetween(db::Connection& conn, double first,
                                                              double last);

// Gives the listed account, while its password is still the listed one, the new name; the number of
// rows renamed. Throws db::Error.
qint64 RenamePharmacist(db::Connection& conn, const ListedAccount& listed, const QString& newName);
// Deletes the listed account while it still has the listed name and password; the number of rows
// deleted. Throws db::Error.
qint64 DeletePharmacist(db::Connection& conn, const ListedAccount& listed);

} // namespace darvel
