#pragma once
// The administrators' view of the accounts in table `pharmacy`: the searches of the control panel,
// and renaming (with the pharmacy's posts, notices and orders) or deleting one account as it was listed.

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

// Gives the listed account, while its password is still the listed one, the new name, and in the same
// transaction the posts, job notices and orders that carry its listed name (found as the pharmacy's own
// rows are, the server comparing names) take the new name too, so that they stay the pharmacy's. Rows
// whose name another account bears as well cannot be told apart and stay with that account. The number
// of accounts renamed: 0 when the account changed since it was listed, or when the new name looks like
// another account's, whose stored name `clash` then receives: the server's key on the names refused it,
// or a look-alike was stored at the same moment (found after the commit, and the rename is taken back
// with its rows). A name longer than one of the name columns holds throws a db::Error that
// isValueTooLong(), and nothing is written. Throws db::Error.
qint64 RenamePharmacist(db::Connection& conn, const ListedAccount& listed, const QString& newName,
                        QString* clash = nullptr);
// Deletes the listed account while it still has the listed name and password; the number of rows
// deleted. Throws db::Error.
qint64 DeletePharmacist(db::Connection& conn, const ListedAccount& listed);
// With member accounts (the rename and delete above then change the server account too: the rename
// keeps the m<number> name, the delete drops it): gives the listed account's server account the
// password `password`, which the administrator hands the member, and lifts a block after too many
// failed tries. The number of accounts changed. Throws db::Error.
qint64 ResetMemberPassword(db::Connection& conn, const ListedAccount& listed, const QString& password);

} // namespace darvel
