#pragma once
// The accounts' store: rows of table `pharmacy` for signing in, creating an account and editing one's
// own. Passwords go in as typed and are stored as hash strings wherever the column can hold one.

#include "core/db.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace darvel {

// A signed-in pharmacist's row; texts trimmed.
struct Account {
    QString id;
    QString name;
    QString tel;
    QString email;
    QString adress;
    qint16 auth = 0;
    // The `pw` column as the sign-in found it (a hash, or an old clear password): while it and the name
    // are stored as they were, the account is the one that signed in.
    QString storedPw;
};

// A new account as the sign-up window sends it (apostrophes already replaced where stored data wants).
struct NewAccount {
    QString name;
    QString password; // as typed, trimmed
    QString id;
    QString email;
    QString tel;
    QString joindate;
    QString adress;
};

enum class SaveResult {
    Saved,
    NumberTaken, // a new account whose number is already registered
    NotSaved,    // no row written or matched
    TooLong,     // a value longer than its column holds; nothing was written
    NameTaken,   // a name that looks like another account's; nothing was written
    NameInUse,   // a name that posts, notices or orders of another pharmacy carry; nothing was written
    CannotHold,  // a value its column's character set cannot hold (it would read back otherwise)
};

// The stored name of another account whose name looks like `name`: the same once folded (FoldedName),
// or equal as the server compares names (which also ignores accents and tells no emoji apart), since
// posts, notices and orders belong to a pharmacy by its name. The account numbered `ownId` (exactly as
// stored) is not another. A null text when none. Throws db::Error.
QString NameClash(db::Connection& conn, const QString& name, const QString& ownId = QString());
// The message that refuses a name because it looks like the stored name `clash`.
QString NameClashMessage(const QString& clash);
// The name carried by posts, job notices or orders that looks like `name` (as NameClash tells), when
// those rows are not the account's own: rows carrying `ownName` (as the server compares names, the way
// a pharmacy's own rows are found) are its own. A null text when none. Rows of an account deleted or
// renamed still carry its old name, and whoever takes that name would see and withdraw them as their
// own. Throws db::Error.
QString NameCarriedByRows(db::Connection& conn, const QString& name, const QString& ownName = QString());
// The message that refuses a name because rows of another pharmacy carry the name `carried`.
QString NameInUseMessage(const QString& carried);

// Whether the `pw` column is wide enough for a password hash. A network whose column is narrower keeps
// its passwords as they are stored today (in the clear), since a hash cut short would lock the account
// for good. Throws db::Error.
bool PasswordsCanBeHashed(db::Connection& conn);

// The account whose membership number or name is `user` and whose password is `password`. Accounts
// that share the identifier are tried in the server's order, and the first whose password matches
// wins. An account from before passwords were hashed is accepted on an exact match, and its password is
// replaced by a hash at once where the column can hold one. A stored password that begins like a hash
// but is not a whole one (IsDamagedPasswordHash) matches nothing; `damaged` is set when such an account
// had the identifier. nullopt when none matches. Throws db::Error.
std::optional<Account> SignIn(db::Connection& conn, const QString& user, const QString& password,
                              bool* damaged = nullptr);
// The account numbered `id` (as a sign-in left it) as stored now, when it still opens with `password`
// and still bears `name`: a connection opened again after it was lost, and a write or an authority
// window, check this before the session goes on, so that an account withdrawn, renamed or given another
// password meanwhile is not used any more, and a changed authority is the one that counts. nullopt when
// it does not open. Throws db::Error.
std::optional<Account> AccountStillOpens(db::Connection& conn, const QString& id, const QString& name,
                                         const QString& password);
// The same check without verifying the password again: the authority of the account numbered `id` when
// it still bears `name` and its `pw` column still holds `storedPw` (see Account), nullopt otherwise (then
// AccountStillOpens tells whether it still opens). One indexed look-up. Throws db::Error.
std::optional<qint16> AccountUnchanged(db::Connection& conn, const QString& id, const QString& name,
                                       const QString& storedPw);
// The membership numbers of the accounts whose stored password is damaged (IsDamagedPasswordHash), in
// the server's order. Throws db::Error.
QStringList DamagedPasswordAccounts(db::Connection& conn);
// The number is looked at first: an account with the number is NumberTaken, whatever its name. `field`
// receives the column of a value that is too long or cannot be held, for NameTaken the stored name the
// new one looks like, for NameInUse the name the rows carry. A look-alike stored by another sign-up at the
// same moment is caught after the insert: the new row is deleted again, so that never two stay.
// Throws db::Error for other failures.
SaveResult CreateAccount(db::Connection& conn, const NewAccount& account, QString* field = nullptr);
// Sets the password, e-mail and telephone of the account whose number (exactly as stored) and name
// match; `field` as for CreateAccount. Throws db::Error.
SaveResult UpdateAccount(db::Connection& conn, const QString& id, const QString& name,
                         const QString& password, const QString& email, const QString& tel,
                         QString* field = nullptr);

} // namespace darvel
