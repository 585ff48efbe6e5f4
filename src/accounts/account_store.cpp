#include "accounts/account_store.h"

#include "accounts/password.h"
#include "core/text.h"

#include <cmath>

namespace darvel {

std::optional<Account> SignIn(db::Connection& conn, const QString& user, const QString& password) {
    qint64 affected = 0;
    auto rs = conn.execute(QStringLiteral("select * from pharmacy where ( id = ? OR name = ? )"),
                           {user, user}, &affected, db::Cursor::Static);
    for (; rs && !rs->eof(); rs->moveNext()) {
        const QString stored = rs->field(QStringLiteral("pw"));
        if (IsPasswordHash(stored)) {
            if (!VerifyPassword(stored, password))
                continue;
        } else {
            // An account from before passwords were hashed: accepted on an exact match, and its
            // clear password replaced by a hash straight away.
            if (TrimText(stored).isEmpty() || TrimText(stored) != password)
                continue;
            const QString hash = HashPassword(password);
            if (hash.isEmpty())
                continue;
            conn.exec(QStringLiteral("UPDATE pharmacy SET pw = ? WHERE id = ? AND pw = ?"),
                      {hash, rs->field(QStringLiteral("id")), stored});
        }
        Account a;
        a.id = TrimText(rs->field(QStringLiteral("id")));
        a.name = TrimText(rs->field(QStringLiteral("name")));
        a.tel = TrimText(rs->field(QStringLiteral("tel")));
        a.email = TrimText(rs->field(QStringLiteral("email")));
        a.adress = TrimText(rs->field(QStringLiteral("adress")));
        a.auth = qint16(std::lround(LeadingNumber(TrimText(rs->field(QStringLiteral("auth"))))));
        return a;
    }
    return std::nullopt;
}

CreateResult CreateAccount(db::Connection& conn, const NewAccount& account) {
    const QString hash = HashPassword(account.password);
    if (hash.isEmpty())
        return CreateResult::NotCreated;
    qint64 affected = 0;
    try {
        conn.execute(
            QStringLiteral("INSERT INTO pharmacy (name,pw,id,email,tel,joindate,adress)"
                           "VALUES (?,?,?,?,?,?,?);"),
            {account.name, hash, account.id, account.email, account.tel, account.joindate, account.adress},
            &affected);
    } catch (const db::Error& e) {
        if (e.isDuplicateKey())
            return CreateResult::NumberTaken;
        throw;
    }
    return affected >= 1 ? CreateResult::Created : CreateResult::NotCreated;
}

bool UpdateAccount(db::Connection& conn, const QString& id, const QString& name, const QString& password,
                   const QString& email, const QString& tel) {
    const QString hash = HashPassword(password);
    if (hash.isEmpty())
        return false;
    const qint64 affected = conn.exec(QStringLiteral("UPDATE pharmacy SET ") + QStringLiteral(" pw = ? , ") +
                                          QStringLiteral(" email = ? , ") + QStringLiteral(" tel = ? ") +
                                          QStringLiteral(" WHERE id = ? And name = ?"),
                                      {hash, email, tel, id, name});
    return affected >= 1;
}

} // namespace darvel
