#pragma once
// The four service flags every client reads after connecting; administrators change them.

#include <QtGlobal>

namespace darvel {

inline qint16 ServerVersion = 0;
inline qint16 WriteBlocked = 0;
inline qint16 ReadBlocked = 0;
inline qint16 NewAccountsBlocked = 0;

// Reads the rows of `control` by position: Version, WriteStatus, ReadStatus, NewAccounts. A row that
// is missing or not a number leaves its flag as it was; nothing is reported.
void LoadControlFlags();
void ResetControlFlags();
// A stored value as a 16-bit number, halves rounded to even (1.5 -> 2, 2.5 -> 2).
bool FlagValue(const QString& text, qint16* out);

} // namespace darvel
