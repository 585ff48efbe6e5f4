#pragma once
// The fixed list of governorate.district addresses and what the address picker leaves behind.

#include <QString>
#include <array>

class QListWidget;

namespace darvel {

// Entries 1 .. 308; entry 0 unused.
inline std::array<QString, 309> AddressList;
// Fills AddressList (start-up).
void FillAddressArray();
// The choice the picker leaves; unchanged when it is closed without a choice.
inline QString ChosenAddress;
// Set by a caller that needs a whole entry; the picker clears it on every choice.
inline bool WholeAddressOnly = false;

// Refills the list box with the entries that contain the filter (pattern characters keep their meaning).
void FillAddressList(QListWidget* list, const QString& filter);
// 1: the text is an entry; 2: the first entry containing it (any letter case) differs from it; 0: none.
qint16 FindAddress(const QString& text);
// True when the whole text matches the pattern: "*" any run of characters, "?" one character, "#" one
// digit, "[abc]", "[a-z]" and "[!abc]" one character of (or not of) a class. A malformed pattern (an
// unclosed "[", a range written backwards) matches nothing.
bool MatchesPattern(const QString& text, const QString& pattern);

} // namespace darvel
