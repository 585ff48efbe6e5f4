/*
 * Keeps the four service flags as program-wide values filled from table control on the shared
 * connection; ResetControlFlags sets all four back to 0.
 */
#include "core/flags.h"

#include "core/queries.h"

#include <cfenv>
#include <cmath>

namespace darvel {

bool FlagValue(const QString& text, qint16* out) {
    bool ok = false;
    const double v = TrimText(text).toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    const double r = std::nearbyint(v); // the default rounding mode rounds halves to even
    // "32767.6" rounds to 32768 and is refused, which leaves *out as it was.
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
    // A failing read stops the loop; flags read before it keep their new values.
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

} // namespace darvel
