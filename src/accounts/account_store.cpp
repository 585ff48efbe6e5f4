#include "accounts/account_store.h"

#include "accounts/password.h"
#include "core/text.h"

#include <QHash>
#include <QRegularExpression>
#include <cmath>
#include <utility>
#include <vector>

namespace darvel {

namespace {

// Values to store, each with its column.
using ColumnValues = std::vector<std::pair<QString, QString>>;

// The widest text each column of `pharmacy` holds, as the server describes the table; a column the
// server gives no length for is left out.
QHash<QString, qint64> columnWidths(db::Connection& conn) {
    QHash<QString, qint64> widths;
    auto rs = conn.execute(QStringLiteral("SELECT COLUMN_NAME, CHARACTER_MAXIMUM_LENGTH FROM "
                                          "information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND "
                                          "TABLE_NAME = 'pharmacy'"));
    for (; rs && !rs->eof(); rs->moveNext())
        if (!rs->isNull(1))
            widths.insert(rs->field(0).toLower(), rs->field(1).toLongLong());
    return widths;
}

// The first of the values that its column cannot hold whole; "" when all fit.
QString tooLong(const QHash<QString, qint64>& widths, const ColumnValues& values) {
    for (const auto& [column, value] : values) {
        const auto w = widths.constFind(column);
        if (w != widths.cend() && value.size() > *w)
            return column;
    }
    return QString();
}

// The first of the values that its column's character set cannot hold, so that it would read back as
// another text (an Arabic password in a latin1 column comes back as question marks, which would then
// be the password); "" when all are held. The server converts each value as the column would.
QString cannotHold(db::Connection& conn, const ColumnValues& values) {
    QHash<QString, QString> charsets;
    auto rs = conn.execute(QStringLiteral("SELECT COLUMN_NAME, CHARACTER_SET_NAME FROM "
                                          "information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND "
                                          "TABLE_NAME = 'pharmacy'"));
    for (; rs && !rs->eof(); rs->moveNext())
        charsets.insert(rs->field(0).toLower(), rs->field(1).toLower());
    static const QRegularExpression charsetName(QStringLiteral("^[a-z0-9_]+$"));
    for (const auto& [column, value] : values) {
        const QString charset = charsets.value(column);
        // utf8mb4 holds every text; a name the server did not give as a plain word is not pasted.
        if (charset.isEmpty() || charset == QLatin1String("utf8mb4") ||
            !charsetName.match(charset).hasMatch())
            continue;
        auto back = conn.execute(
            QStringLiteral("SELECT CONVERT(CONVERT(? USING %1) USING utf8mb4)").arg(charset), {value});
        if (!back || back->eof() || back->field(0) != value)
            return column;
    }
    return QString();
}

// Why the values cannot be stored as they are (TooLong, CannotHold), with the column in `field`; Saved
// when every value can be.
SaveResult unstorable(db::Connection& conn, const QHash<QString, qint64>& widths, const ColumnValues& values,
                      QString* field) {
    QString column = tooLong(widths, values);
    SaveResult why = SaveResult::TooLong;
    if (column.isEmpty()) {
        column = cannotHold(conn, values);
        why = SaveResult::CannotHold;
    }
    if (column.isEmpty())
        return SaveResult::Saved;
    if (field)
        *field = column;
    return why;
}

// What goes into `pw` for a password: its hash, or where the column cannot hold one, the password as
// the network stores it today. "" when hashing failed.
QString storedPassword(const QHash<QString, qint64>& widths, const QString& password) {
    const QString hash = HashPassword(password);
    if (hash.isEmpty())
        return hash;
    const auto w = widths.constFind(QStringLiteral("pw"));
    return w != widths.cend() && hash.size() > *w ? password : hash;
}

} // namespace

QString NameClash(db::Connection& conn, const QString& name, const QString& ownId) {
    const QString folded = FoldedName(name);
    const auto other = [&](const db::Recordset& rs) {
        const QString id = rs.field(0);
        return ownId.isNull() || id != ownId;
    };
    // The server's own equality first (one indexed look-up), then every name folded here.
    auto same = conn.execute(QStringLiteral("SELECT id, name FROM pharmacy WHERE name = ?"), {name});
    for (; same && !same->eof(); same->moveNext())
        if (other(*same))
            return same->field(1);
    auto all = conn.execute(QStringLiteral("SELECT id, name FROM pharmacy"));
    for (; all && !all->eof(); all->moveNext())
        if (other(*all) && FoldedName(all->field(1)) == folded)
            return all->field(1);
    return QString();
}

QString NameClashMessage(const QString& clash) {
    return QStringLiteral("هذا الاسم يشبه اسم صيدلية مسجلة من قبل: \"%1\"\r\nاختر اسما يميز صيدليتك")
        .arg(TrimText(clash));
}

bool PasswordsCanBeHashed(db::Connection& conn) {
    const QHash<QString, qint64> widths = columnWidths(conn);
    const auto w = widths.constFind(QStringLiteral("pw"));
    // Every hash this program writes has the same length.
    static const qint64 hashLength = HashPassword(QStringLiteral("x")).size();
    return w == widths.cend() || *w >= hashLength;
}

std::optional<Account> SignIn(db::Connection& conn, const QString& user, const QString& password,
                              bool* damaged) {
    qint64 affected = 0;
    // Membership numbers are stored in ASCII digits; one typed on an Arabic keyboard is the same number.
    auto rs = conn.execute(QStringLiteral("select * from pharmacy where ( id = ? OR name = ? )"),
                           {AsciiDigits(user), user}, &affected, db::Cursor::Static);
    for (; rs && !rs->eof(); rs->moveNext()) {
        const QString stored = rs->field(QStringLiteral("pw"));
        if (IsDamagedPasswordHash(stored)) {
            // A hash cut short (a column narrowed on a server that cuts values) is the same text for
            // every account it hit: taken as a clear password, anybody could type it.
            if (damaged)
                *damaged = true;
            continue;
        }
        if (IsPasswordHash(stored)) {
            if (!VerifyPassword(stored, password))
                continue;
        } else {
            // An account from before passwords were hashed: accepted on an exact match, and its
            // password replaced by a hash straight away where the column can hold one.
            if (TrimText(stored).isEmpty() || TrimText(stored) != password)
                continue;
            const QString replacement = storedPassword(columnWidths(conn), password);
            if (!replacement.isEmpty() && replacement != password)
                conn.exec(QStringLiteral("UPDATE pharmacy SET pw = ? WHERE id = ? AND pw = ?"),
                          {replacement, rs->field(QStringLiteral("id")), stored});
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

bool AccountStillOpens(db::Connection& conn, const QString& id, const QString& name,
                       const QString& password) {
    const std::optional<Account> account = SignIn(conn, id, password);
    return account && account->id == id && account->name == name;
}

QStringList DamagedPasswordAccounts(db::Connection& conn) {
    QStringList ids;
    auto rs = conn.execute(QStringLiteral("SELECT id, pw FROM pharmacy WHERE pw LIKE ?"),
                           {QStringLiteral("$argon2%")});
    for (; rs && !rs->eof(); rs->moveNext())
        if (IsDamagedPasswordHash(rs->field(1)))
            ids << TrimText(rs->field(0));
    return ids;
}

SaveResult CreateAccount(db::Connection& conn, const NewAccount& account, QString* field) {
    const QHash<QString, qint64> widths = columnWidths(conn);
    const QString pw = storedPassword(widths, account.password);
    if (pw.isEmpty())
        return SaveResult::NotSaved;
    const SaveResult why = unstorable(conn, widths,
                                      {{QStringLiteral("name"), account.name},
                                       {QStringLiteral("pw"), pw},
                                       {QStringLiteral("id"), account.id},
                                       {QStringLiteral("email"), account.email},
                                       {QStringLiteral("tel"), account.tel},
                                       {QStringLiteral("joindate"), account.joindate},
                                       {QStringLiteral("adress"), account.adress}},
                                      field);
    if (why != SaveResult::Saved)
        return why;
    const QString clash = NameClash(conn, account.name);
    if (!clash.isNull()) {
        if (field)
            *field = clash;
        return SaveResult::NameTaken;
    }
    qint64 affected = 0;
    try {
        conn.execute(
            QStringLiteral("INSERT INTO pharmacy (name,pw,id,email,tel,joindate,adress)"
                           "VALUES (?,?,?,?,?,?,?);"),
            {account.name, pw, account.id, account.email, account.tel, account.joindate, account.adress},
            &affected);
    } catch (const db::Error& e) {
        if (e.isDuplicateKey())
            return SaveResult::NumberTaken;
        throw;
    }
    return affected >= 1 ? SaveResult::Saved : SaveResult::NotSaved;
}

SaveResult UpdateAccount(db::Connection& conn, const QString& id, const QString& name,
                         const QString& password, const QString& email, const QString& tel, QString* field) {
    const QHash<QString, qint64> widths = columnWidths(conn);
    const QString pw = storedPassword(widths, password);
    if (pw.isEmpty())
        return SaveResult::NotSaved;
    const SaveResult why = unstorable(
        conn, widths,
        {{QStringLiteral("pw"), pw}, {QStringLiteral("email"), email}, {QStringLiteral("tel"), tel}}, field);
    if (why != SaveResult::Saved)
        return why;
    const qint64 affected = conn.exec(QStringLiteral("UPDATE pharmacy SET ") + QStringLiteral(" pw = ? , ") +
                                          QStringLiteral(" email = ? , ") + QStringLiteral(" tel = ? ") +
                                          QStringLiteral(" WHERE id = ? And name = ?"),
                                      {pw, email, tel, id, name});
    return affected >= 1 ? SaveResult::Saved : SaveResult::NotSaved;
}

} // namespace darvel
