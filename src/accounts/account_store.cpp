#include "accounts/account_store.h"

#include "accounts/password.h"
#include "core/connection.h"
#include "core/settings.h"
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

// Whether an account holds the number, as the number's unique key compares it.
bool numberTaken(db::Connection& conn, const QString& id) {
    auto rs = conn.execute(QStringLiteral("SELECT id FROM pharmacy WHERE id = ?"), {id});
    return rs && !rs->eof();
}

// The account row of `rs` as a sign-in leaves it.
Account accountOf(const db::Recordset& rs, const QString& storedPw) {
    Account a;
    a.id = TrimText(rs.field(QStringLiteral("id")));
    a.name = TrimText(rs.field(QStringLiteral("name")));
    a.tel = TrimText(rs.field(QStringLiteral("tel")));
    a.email = TrimText(rs.field(QStringLiteral("email")));
    a.adress = TrimText(rs.field(QStringLiteral("adress")));
    a.auth = qint16(std::lround(LeadingNumber(TrimText(rs.field(QStringLiteral("auth"))))));
    a.storedPw = storedPw;
    return a;
}

bool allDigits(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,29}$"));
    return digits.match(text).hasMatch();
}

// With member accounts the server checks the password: the member's own server account opens, or the
// sign-in fails. A name typed instead of the number is looked up first (on the connection as it is, the
// gate account's before sign-in). The connection that opened becomes `conn`, and the one opened again
// after a loss is the member's.
std::optional<Account> memberSignIn(db::Connection& conn, const QString& user, const QString& password) {
    QStringList numbers;
    const QString typed = AsciiDigits(user);
    if (allDigits(typed))
        numbers << typed;
    else {
        auto rs = conn.execute(QStringLiteral("SELECT id FROM pharmacy WHERE name = ?"), {user});
        for (; rs && !rs->eof(); rs->moveNext())
            if (allDigits(TrimText(rs->field(0))))
                numbers << TrimText(rs->field(0));
    }
    for (const QString& number : std::as_const(numbers)) {
        std::unique_ptr<db::Connection> own = OpenMemberConnection(number, password);
        if (!own)
            continue;
        auto rs = own->execute(QStringLiteral("select * from pharmacy where id = ?"), {number}, nullptr,
                               db::Cursor::Static);
        if (!rs || rs->eof())
            continue;
        const Account a = accountOf(*rs, QString());
        rs.reset();
        conn = std::move(*own);
        SetMemberAccount(number, password);
        return a;
    }
    return std::nullopt;
}

// While a network moves over to member accounts, a member signing in on the shared account gets their
// server account from the password they typed (the server does nothing once the member has one, or when
// the move is not open). Only over TLS: the shared account's sign-in otherwise never sends a password.
void giveServerAccount(db::Connection& conn, const QString& id, const QString& password) {
    const Settings& s = appSettings();
    if (s.caFile.isEmpty() || !allDigits(id))
        return;
    QString members = ConnectedDatabase(s) + QStringLiteral("_members");
    members.replace(QLatin1Char('`'), QStringLiteral("``"));
    try {
        conn.execute(QStringLiteral("CALL `%1`.move_member(?, ?)").arg(members), {id, password});
    } catch (const db::Error&) {
        // No move on this network, or not open: nothing to do.
    }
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

QString NameCarriedByRows(db::Connection& conn, const QString& name, const QString& ownName) {
    const QString folded = FoldedName(name);
    // NULL for no own name: `<=>` then matches no row, so that every row counts.
    const QVariant own = ownName.isNull() ? QVariant() : QVariant(ownName);
    static const QStringList tableColumns = {QStringLiteral("rakid.pharmacyname"),
                                             QStringLiteral("work.name"), QStringLiteral("orders.name")};
    for (const QString& tableColumn : tableColumns) {
        const QString table = tableColumn.section(QLatin1Char('.'), 0, 0);
        // With member accounts orders are private: the server's sign-up looks at every pharmacy's.
        if (MemberAccounts() && table == QLatin1String("orders"))
            continue;
        const QString column = tableColumn.section(QLatin1Char('.'), 1);
        // The server's own equality first, then every distinct name folded here.
        auto same = conn.execute(
            QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ? AND NOT (%1 <=> ?) LIMIT 1").arg(column, table),
            {name, own});
        if (same && !same->eof())
            return same->field(0);
        same.reset();
        auto all = conn.execute(
            QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE NOT (%1 <=> ?)").arg(column, table), {own});
        for (; all && !all->eof(); all->moveNext())
            if (FoldedName(all->field(0)) == folded)
                return all->field(0);
    }
    return QString();
}

QString NameInUseMessage(const QString& carried) {
    return QStringLiteral("هذا الاسم تحمله مشاركات او اعلانات او طلبات صيدلية اخرى: \"%1\"\r\n"
                          "اختر اسما يميز صيدليتك")
        .arg(TrimText(carried));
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
    if (MemberAccounts())
        return memberSignIn(conn, user, password);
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
        QString storedNow = stored;
        if (IsPasswordHash(stored)) {
            if (!VerifyPassword(stored, password))
                continue;
        } else {
            // An account from before passwords were hashed: accepted on an exact match, and its
            // password replaced by a hash straight away where the column can hold one.
            if (TrimText(stored).isEmpty() || TrimText(stored) != password)
                continue;
            const QString replacement = storedPassword(columnWidths(conn), password);
            if (!replacement.isEmpty() && replacement != password &&
                conn.exec(QStringLiteral("UPDATE pharmacy SET pw = ? WHERE id = ? AND pw = ?"),
                          {replacement, rs->field(QStringLiteral("id")), stored}) > 0)
                storedNow = replacement;
        }
        Account a = accountOf(*rs, storedNow);
        rs.reset();
        giveServerAccount(conn, a.id, password);
        return a;
    }
    return std::nullopt;
}

std::optional<Account> AccountStillOpens(db::Connection& conn, const QString& id, const QString& name,
                                         const QString& password) {
    std::optional<Account> account = SignIn(conn, id, password);
    if (account && account->id == id && account->name == name)
        return account;
    return std::nullopt;
}

std::optional<qint16> AccountUnchanged(db::Connection& conn, const QString& id, const QString& name,
                                       const QString& storedPw) {
    if (MemberAccounts()) {
        // No password is readable: the connection is the member's own server account (which the server
        // opened with the password), and the row still bears the name.
        auto rs = conn.execute(
            QStringLiteral("SELECT name, auth, SUBSTRING_INDEX(USER(), '@', 1) FROM pharmacy WHERE id = ?"),
            {id});
        if (rs && !rs->eof() && TrimText(rs->field(0)) == name && rs->field(2) == MemberAccountName(id))
            return qint16(std::lround(LeadingNumber(TrimText(rs->field(1)))));
        return std::nullopt;
    }
    if (storedPw.isEmpty())
        return std::nullopt;
    auto rs = conn.execute(QStringLiteral("SELECT id, name, pw, auth FROM pharmacy WHERE id = ?"), {id});
    for (; rs && !rs->eof(); rs->moveNext())
        if (TrimText(rs->field(0)) == id && TrimText(rs->field(1)) == name && rs->field(2) == storedPw)
            return qint16(std::lround(LeadingNumber(TrimText(rs->field(3)))));
    return std::nullopt;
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
    // A number already registered is told as such, whatever name goes with it.
    if (numberTaken(conn, account.id))
        return SaveResult::NumberTaken;
    const auto refuse = [field](SaveResult result, const QString& name) {
        if (field)
            *field = name;
        return result;
    };
    QString clash = NameClash(conn, account.name);
    if (!clash.isNull())
        return refuse(SaveResult::NameTaken, clash);
    const QString carried = NameCarriedByRows(conn, account.name);
    if (!carried.isNull())
        return refuse(SaveResult::NameInUse, carried);
    if (MemberAccounts()) {
        // The server applies the number and name rules again under one lock and makes the member's
        // server account with the typed password; the row keeps the hash for copies on the shared account.
        auto rs = conn.execute(QStringLiteral("CALL sign_up(?, ?, ?, ?, ?, ?, ?, ?)"),
                               {account.name, pw, account.password, account.id, account.email, account.tel,
                                account.joindate, account.adress});
        const QString result = rs && !rs->eof() ? rs->field(0) : QString();
        const QString other = rs && !rs->eof() ? rs->field(1) : QString();
        if (result == QLatin1String("saved"))
            return SaveResult::Saved;
        if (result == QLatin1String("number"))
            return SaveResult::NumberTaken;
        if (result == QLatin1String("name"))
            return refuse(SaveResult::NameTaken, other);
        if (result == QLatin1String("carried"))
            return refuse(SaveResult::NameInUse, other);
        return SaveResult::NotSaved;
    }
    qint64 affected = 0;
    try {
        conn.execute(
            QStringLiteral("INSERT INTO pharmacy (name,pw,id,email,tel,joindate,adress)"
                           "VALUES (?,?,?,?,?,?,?);"),
            {account.name, pw, account.id, account.email, account.tel, account.joindate, account.adress},
            &affected);
    } catch (const db::Error& e) {
        // The number's key or the name's (the server's own equality of names) met since the checks, or on
        // a cluster the same key written on another node at the same moment (a write conflict).
        if (!e.isDuplicateKey() && !e.isDeadlock())
            throw;
        if (numberTaken(conn, account.id))
            return SaveResult::NumberTaken;
        clash = NameClash(conn, account.name);
        if (clash.isNull() && !e.isDuplicateKey())
            throw;
        return refuse(SaveResult::NameTaken, clash.isNull() ? account.name : clash);
    }
    if (affected < 1)
        return SaveResult::NotSaved;
    // The key holds the names the server holds equal; the look-alikes only folded here are looked for
    // again now that the row is in. Two sign-ups at the same moment (on one server or on two nodes of a
    // cluster, whose reads wait for what the cluster committed before them) cannot both miss each other:
    // the later one's read comes after the earlier one's commit. Whoever finds a look-alike takes its
    // own row back.
    clash = NameClash(conn, account.name, account.id);
    if (clash.isNull())
        return SaveResult::Saved;
    conn.exec(QStringLiteral("DELETE FROM pharmacy WHERE id = ? AND BINARY id = BINARY ? AND BINARY name = "
                             "BINARY ? AND pw = ?"),
              {account.id, account.id, account.name, pw});
    return refuse(SaveResult::NameTaken, clash);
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
    if (MemberAccounts()) {
        // The own server account's password changes with the row; a connection opened again uses it.
        auto rs =
            conn.execute(QStringLiteral("CALL update_own_account(?, ?, ?, ?)"), {password, pw, email, tel});
        const bool changed = rs && !rs->eof() && rs->field(0) == QLatin1String("1");
        rs.reset();
        if (!changed)
            return SaveResult::NotSaved;
        SetMemberAccount(id, password);
        return SaveResult::Saved;
    }
    const qint64 affected = conn.exec(QStringLiteral("UPDATE pharmacy SET ") + QStringLiteral(" pw = ? , ") +
                                          QStringLiteral(" email = ? , ") + QStringLiteral(" tel = ? ") +
                                          QStringLiteral(" WHERE id = ? And name = ?"),
                                      {pw, email, tel, id, name});
    return affected >= 1 ? SaveResult::Saved : SaveResult::NotSaved;
}

} // namespace darvel
