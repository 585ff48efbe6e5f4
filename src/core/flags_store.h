#pragma once
// The four service flags every client reads after connecting, and their store: the rows of table
// `control`, read by position and written by name.

#include "core/db.h"
#include "core/outcome.h"

#include <QString>
#include <QtGlobal>

namespace darvel {

// The flags as this client last read them; the main window keeps them and its gates test them.
struct ServiceFlags {
    qint16 ServerVersion = 0;
    qint16 WriteBlocked = 0;
    qint16 ReadBlocked = 0;
    qint16 NewAccountsBlocked = 0;
};

// What an administrator stores: the announced version as typed (a number, possibly with a fraction)
// and the three blocking switches.
struct FlagSet {
    QString version;
    bool writeBlocked = false;
    bool readBlocked = false;
    bool newAccountsBlocked = false;
};

// Reads the rows of `control` by position into `flags`: Version, WriteStatus, ReadStatus, NewAccounts.
// A row that is missing or not a number leaves its flag as it was; nothing is reported.
void LoadControlFlags(db::Connection& conn, ServiceFlags& flags);
// A stored value as a 16-bit number, halves rounded to even (1.5 -> 2, 2.5 -> 2).
bool FlagValue(const QString& text, qint16* out);
// Stores the four values in one transaction, so that either all of them change or none does. Returns
// what became of the last row written (Done, or NoRow when there was none), or what FailureOutcome says
// (ConnectionLost when the connection was cut) when the transaction failed and nothing was stored.
Outcome StoreControlFlags(db::Connection& conn, const FlagSet& flags);

} // namespace darvel
