/*
 * Reads and writes the four service flags held in table control, on a connection the caller
 * passes. LoadControlFlags fills a ServiceFlags from the rows in the order the server returns
 * them, converting each through FlagValue. StoreControlFlags updates each row by its function name
 * inside one transaction.
 */
#include "core/flags_store.h"

#include "core/connection.h"
#include "core/events.h"
#include "core/text.h"

#include <cfenv>
#include <cmath>
#include <utility>

namespace darvel {

bool FlagValue(const QString& text, qint16* out) {
    bool ok = false;
    const double v = TrimText(text).toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    const double r = std::nearbyint(v); // the default rounding mode rounds halves to even
    if (r < -32768 || r > 32767)
        return false;
    *out = qint16(r);
    return true;
}

void LoadControlFlags(db::Connection& conn, ServiceFlags& flags) {
    ProcessEvents();
    std::unique_ptr<db::Recordset> rs;
    try {
        rs = conn.execute(QStringLiteral("select * From control"));
    } catch (const db::Error&) {
        return;
    }
    if (!rs)
        return;
    qint16* targets[] = {&flags.ServerVersion, &flags.WriteBlocked, &flags.ReadBlocked,
                         &flags.NewAccountsBlocked};
    for (qint16* target : targets) {
        try {
            if (rs->eof())
                return;
            FlagValue(rs->field(QStringLiteral("value")), target);
            rs->moveNext();
        } catch (const db::Error&) {
            return;
        }
    }
}

Outcome StoreControlFlags(db::Connection& conn, const FlagSet& flags) {
    auto on = [](bool b) { return QStringLiteral("%1").arg(b ? 1 : 0); };
    // The typed version keeps only its leading number, printed without exponent: "2.50 beta" gives
    // 2.5 and then "2.5", and text with no number gives "0".
    const std::pair<QString, QString> rows[] = {
        {QStringLiteral("Version"), NumberText(LeadingNumber(flags.version))},
        {QStringLiteral("NewAccounts"), on(flags.newAccountsBlocked)},
        {QStringLiteral("ReadStatus"), on(flags.readBlocked)},
        {QStringLiteral("WriteStatus"), on(flags.writeBlocked)},
    };
    try {
        db::Transaction transaction(conn);
        Outcome outcome = Outcome::NoRow;
        for (const auto& [function, value] : rows) {
            const qint64 n = conn.exec(QStringLiteral("UPDATE control SET value = ?  WHERE function = ? "),
                                       {value, function});
            // Each row overwrites the outcome, so only the WriteStatus row decides it: the result
            // is Done even when the Version row matched nothing.
            outcome = n > 0 ? Outcome::Done : Outcome::NoRow;
        }
        // Reached only when all four updates ran; any db::Error skips the commit.
        transaction.commit();
        return outcome;
    } catch (const db::Error& e) {
        // What happened: a lost connection, or a row another session kept locked, among others.
        return FailureOutcome(e);
    }
}

} // namespace darvel
