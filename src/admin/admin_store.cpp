#include "admin/admin_store.h"

#include "accounts/account_store.h"
#include "accounts/password.h"
#include "core/settings.h"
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

// Posts, job notices and orders carry their pharmacy's name as text.
void carryRows(db::Connection& conn, const QString& from, const QString& to) {
    conn.exec(QStringLiteral("UPDATE rakid SET pharmacyname = ? WHERE pharmacyname = ?"), {to, from});
    conn.exec(QStringLiteral("UPDATE work SET name = ? WHERE name = ?"), {to, from});
    conn.exec(QStringLiteral("UPDATE orders SET name = ? WHERE name = ?"), {to, from});
}

// Whether every column that holds a pharmacy's name (the account's, and the posts', notices' and orders'
// that carry it) holds `name` whole, as the server describes the tables: a network set up long ago may
// have narrower ones, and a server that cuts values would store part of the name.
bool fitsEveryNameColumn(db::Connection& conn, const QString& name) {
    auto rs = conn.execute(QStringLiteral(
        "SELECT MIN(CHARACTER_MAXIMUM_LENGTH) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = "
        "DATABASE() "
        "AND ((TABLE_NAME = 'pharmacy' AND COLUMN_NAME = 'name') OR (TABLE_NAME = 'rakid' AND COLUMN_NAME = "
        "'pharmacyname') OR (TABLE_NAME = 'work' AND COLUMN_NAME = 'name') OR (TABLE_NAME = 'orders' AND "
        "COLUMN_NAME = 'name'))"));
    return !rs || rs->eof() || rs->isNull(0) || name.size() <= rs->field(0).toLongLong();
}

// Whether an account other than the one numbered `id` (exactly as stored) bears `name`, as the server
// compares names.
bool anotherBears(db::Connection& conn, const QString& name, const QString& id) {
    auto rs = conn.execute(QStringLiteral("SELECT id FROM pharmacy WHERE name = ? AND BINARY id <> BINARY ?"),
                           {name, id});
    return rs && !rs->eof();
}

// The changed-rows answer of a procedure of the control panel.
qint64 changedRows(db::Connection& conn, const QString& call, const QVariantList& params) {
    auto rs = conn.execute(call, params);
    return rs && !rs->eof() ? rs->field(0).toLongLong() : 0;
}

// With member accounts the administrator's role reaches the accounts through procedures only.
qint64 renameMember(db::Connection& conn, const ListedAccount& listed, const QString& newName,
                    QString* clash) {
    const QString before = NameClash(conn, newName, listed.id);
    if (!before.isNull()) {
        if (clash)
            *clash = before;
        return 0;
    }
    qint64 renamed = 0;
    try {
        renamed = changedRows(conn, QStringLiteral("CALL rename_pharmacy(?, ?, ?)"),
                              {listed.id, stored(listed.name), newName});
    } catch (const db::Error& e) {
        if (!e.isDuplicateKey())
            throw;
        const QString found = NameClash(conn, newName, listed.id);
        if (clash)
            *clash = found.isNull() ? newName : found;
        return 0;
    }
    if (renamed <= 0)
        return 0;
    // A look-alike stored at the same moment: the rename is taken back.
    const QString found = NameClash(conn, newName, listed.id);
    if (found.isNull())
        return renamed;
    changedRows(conn, QStringLiteral("CALL rename_pharmacy(?, ?, ?)"),
                {listed.id, newName, stored(listed.name)});
    if (clash)
        *clash = found;
    return 0;
}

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

qint64 RenamePharmacist(db::Connection& conn, const ListedAccount& listed, const QString& newName,
                        QString* clash) {
    if (listed.id.isNull())
        return 0;
    if (!fitsEveryNameColumn(conn, newName))
        throw db::Error(QStringLiteral("22001"), 0,
                        QStringLiteral("the new name is longer than a name column holds"));
    if (MemberAccounts())
        return renameMember(conn, listed, newName, clash);
    // The rows carry the name as the pharmacy's session gives it: trimmed.
    const QString oldName = TrimText(listed.name);
    bool carried = false;
    qint64 renamed = 0;
    try {
        db::Transaction transaction(conn);
        renamed = conn.exec(QStringLiteral("UPDATE  pharmacy   SET name = ?") + kListedRow,
                            {newName, listed.id, listed.id, stored(listed.pw)});
        if (renamed <= 0)
            return 0;
        carried = !oldName.isEmpty() && !anotherBears(conn, oldName, listed.id);
        if (carried)
            carryRows(conn, oldName, newName);
        transaction.commit();
    } catch (const db::Error& e) {
        // Only the account's own row can meet the key on the names.
        if (renamed > 0 || !e.isDuplicateKey())
            throw;
        const QString found = NameClash(conn, newName, listed.id);
        if (clash)
            *clash = found.isNull() ? newName : found;
        return 0;
    }
    // The look-alikes the key does not hold equal: looked for once the rename is in, as a sign-up does.
    const QString found = NameClash(conn, newName, listed.id);
    if (found.isNull())
        return renamed;
    {
        db::Transaction transaction(conn);
        if (conn.exec(QStringLiteral("UPDATE pharmacy SET name = ? WHERE id = ? AND BINARY id = BINARY ? AND "
                                     "BINARY name = BINARY ?"),
                      {stored(listed.name), listed.id, listed.id, newName}) > 0 &&
            carried)
            carryRows(conn, newName, oldName);
        transaction.commit();
    }
    if (clash)
        *clash = found;
    return 0;
}

qint64 DeletePharmacist(db::Connection& conn, const ListedAccount& listed) {
    if (listed.id.isNull())
        return 0;
    if (MemberAccounts())
        return changedRows(conn, QStringLiteral("CALL delete_pharmacy(?, ?)"),
                           {listed.id, stored(listed.name)});
    return conn.exec(QStringLiteral("DELETE FROM pharmacy") + kListedRow + QStringLiteral(" AND name <=> ?"),
                     {listed.id, listed.id, stored(listed.pw), stored(listed.name)});
}

qint64 ResetMemberPassword(db::Connection& conn, const ListedAccount& listed, const QString& password) {
    if (listed.id.isNull() || password.isEmpty())
        return 0;
    // The row keeps the hash, as a sign-up stores it, for copies still on the shared account.
    const QString hash = HashPassword(password);
    return changedRows(conn, QStringLiteral("CALL reset_password(?, ?, ?, ?)"),
                       {listed.id, stored(listed.name), password, hash.isEmpty() ? password : hash});
}

} // namespace darvel
