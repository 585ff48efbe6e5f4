#include "core/flags_store.h"

#include "core/connection.h"
#include "core/events.h"
#include "core/text.h"

#include <cfenv>
#include <cmath>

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

void ResetControlFlags() {
    ServerVersion = WriteBlocked = ReadBlocked = NewAccountsBlocked = 0;
}

void LoadControlFlags() {
    ProcessEvents();
    std::unique_ptr<db::Recordset> rs;
    try {
        rs = Conn().execute(QStringLiteral("select * From control"));
    } catch (const db::Error&) {
        return;
    }
    if (!rs)
        return;
    qint16* targets[] = {&ServerVersion, &WriteBlocked, &ReadBlocked, &NewAccountsBlocked};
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

QString StoreControlFlags(db::Connection& conn, const FlagSet& flags) {
    const QString table = QStringLiteral("control"), column = QStringLiteral("value"),
                  key = QStringLiteral("function");
    auto on = [](bool b) { return QStringLiteral("%1").arg(b ? 1 : 0); };
    try {
        db::Transaction transaction(conn);
        UpdateFieldOn(conn, table, column, NumberText(LeadingNumber(flags.version)), key,
                      QStringLiteral("Version"));
        UpdateFieldOn(conn, table, column, on(flags.newAccountsBlocked), key, QStringLiteral("NewAccounts"));
        UpdateFieldOn(conn, table, column, on(flags.readBlocked), key, QStringLiteral("ReadStatus"));
        const QString status =
            UpdateFieldOn(conn, table, column, on(flags.writeBlocked), key, QStringLiteral("WriteStatus"));
        transaction.commit();
        return status;
    } catch (const db::Error&) {
        return kConnectionLost;
    }
}

} // namespace darvel
