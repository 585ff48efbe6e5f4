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
// The column the rename and delete conditions match as listed, so that an account changed since
// it was listed is left alone.
inline const QString kListedPasswordField = QStringLiteral("pw");

// Searches: a cursor over the matching accounts in the server's order. Throw db::Error.
std::unique_ptr<db::Recordset> SearchPharmacistsByAddress(db::Connection& conn, const QString& part);
std::unique_ptr<db::Recordset> SearchPharmacistsByName(db::Connection& conn, const QString& part);
std::unique_ptr<db::Recordset> SearchPharmacistById(db::Connection& conn, double id);
// Accounts that joined from day `first` to day `last` (YYYYMMDD), both included.
std::unique_ptr<db::Recordset> SearchPharmacistsJoinedBetween(db::Connection& conn, double first,
                                                              double last);

// Gives the account `id` whose password is still `listedPw` the new name; the number of rows
// renamed. Throws db::Error.
qint64 RenamePharmacist(db::Connection& conn, double id, const QString& listedPw, const QString& newName);
// Deletes the account `id` that still has the listed name and password; the number of rows deleted.
// Throws db::Error.
qint64 DeletePharmacist(db::Connection& conn, double id, const QString& listedName, const QString& listedPw);

} // namespace darvel
