#pragma once
// The fixed list of governorate.district addresses every stored address is spelled from, and its
// filter.

#include <QString>
#include <QStringList>
#include <array>

namespace darvel {

// Entries 1 .. 308; entry 0 unused.
const std::array<QString, 309>& AddressList();
// The entries that contain the filter, in list order; every entry for an empty filter. Pattern
// characters keep their meaning: "*" any run of characters, "?" one character, "#" one digit, "[abc]",
// "[a-z]" and "[!abc]" one character of (or not of) a class; a malformed filter (an unclosed "[", a
// range written backwards) finds nothing.
QStringList AddressesContaining(const QString& filter);
// 1: the text is an entry; 2: the first entry containing it (any letter case) differs from it; 0: none.
qint16 FindAddress(const QString& text);

} // namespace darvel
