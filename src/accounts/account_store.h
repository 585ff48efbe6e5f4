#pragma once
// The accounts' store: rows of table `pharmacy` for signing in, creating an account and editing one's
// own. Passwords go in as typed and are stored only as hash strings.

#include "core/db.h"

#include <QString>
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
};

// A new account as the sign-up window sends it (apostrophes already replaced where stored data wants).
struct NewAccount {
    QString name;
    QString password; // as typed, trimmed; stored as a hash
    QString id;
    QString email;
    QString tel;
    QString joindate;
    QString adress;
};

enum class CreateResult { Created, NumberTaken, NotCreated };

// The account whose membership number or name is `user` and whose password is `password`. Accounts
// that share the identifier are tried in the server's order, and the first whose password matches
// wins. An account from before passwords were hashed is accepted on an exact match and its password is
// replaced by a hash at once. nullopt when none matches. Throws db::Error.
std::optional<Account> SignIn(db::Connection& conn, const QString& user, const QString& password);
// Throws db::Error for failures other than a number already registered.
CreateResult CreateAccount(db::Connection& conn, const NewAccount& account);
// Sets the password, e-mail and telephone of the account with this number and name; false when no
// row matched. Throws db::Error.
bool UpdateAccount(db::Connection& conn, const QString& id, const QString& name, const QString& password,
                   const QString& email, const QString& tel);

} // namespace darvel
