#pragma once
// The single-byte Arabic Windows code page the drug data file is written in.

namespace darvel::cp1256 {

// The character of every byte value.
extern const char16_t kToUnicode[256];
// The byte that holds the character, or -1 when the code page has none.
int fromUnicode(char32_t c);

} // namespace darvel::cp1256
