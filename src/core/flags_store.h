#pragma once
// The four service flags every client reads after connecting, and their store: the rows of table
// `control`, read by position and written by name.

#include "core/db.h"

#include <QString>
#include <QtGlobal>

namespace darvel {

inline qint16 ServerVersion = 0;
inline qint16 WriteBlocked = 0;
inline qint16 ReadBlocked = 0;
inline qint16 NewAccountsBlocked = 0;

// What an administrator stores: the announced version as typed (a number, possibly with a fraction)
// and the three blocking switches.
struct FlagSet {
    QString version;
    bool writeBlocked = false;
    bool readBlocked = false;
    bool newAccountsBlocked = false;
};

// Reads the rows of `control` by position: Version, WriteStatus, ReadStatus, NewAccounts. A row that
// is missing or not a number leaves its flag as it was; nothing is reported.
void LoadControlFlags();
void ResetControlFlags();
// A stored value as a 16-bit number, halves rounded to even (1.5 -> 2, 2.5 -> 2).
bool FlagValue(const QString& text, qint16* out);
// Stores the four values in one transaction, so that either all of them change or none does. Returns
// the status of the last row written (kUpdateDone or kUpdateNoRow), or kConnectionLost when the
// transaction failed and nothing was stored.
QString StoreControlFlags(db::Connection& conn, const FlagSet& flags);

} // namespace darvel
