#pragma once
// Where the program's fields sit in a record of the drug data file "KVB.Dll". The file is a plain
// run of fixed 2227-byte records (no header), texts in Windows-1256 padded with blanks, numbers
// little-endian. The reader and the file builder both work from these numbers.

namespace darvel::drugfile {

inline constexpr int kRecordSize = 2227;
// Records 1 .. kRecords are read; entry 0 of the table stays blank.
inline constexpr int kRecords = 12000;
// Only entries 1 .. kShownRecords can be found, listed or picked.
inline constexpr int kShownRecords = 10000;
inline constexpr int kTextWidth = 100;

inline constexpr int kTradeNameAt = 0;
inline constexpr int kGenericNameAt = 100;
inline constexpr int kCompanyAt = 200;
// The first of the texts the program does not read; the builder keeps the Arabic name there.
inline constexpr int kSpareTextAt = 300;
inline constexpr int kPriceAt = 600;    // single
inline constexpr int kForValueAt = 708; // int16
inline constexpr int kTabCapAt = 1710;

// What the loader subtracts from the stored price of record n: half the sum of the first and the
// last digit of n. The file stores the shown price plus this amount.
inline double PriceAdjustment(int n) {
    const int last = n % 10;
    int first = n;
    while (first >= 10)
        first /= 10;
    return (first + last) / 2.0;
}

} // namespace darvel::drugfile
