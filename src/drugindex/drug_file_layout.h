#pragma once
// Where the program's fields sit in a record of the drug data file "KVB.Dll". The file is a plain
// run of fixed 2227-byte records (no header), texts in Windows-1256 padded with blanks, numbers
// little-endian. The reader and the file builder both work from these numbers.
//
// Older copies of the program read exactly the first 12000 records and find, list and pick only the
// first 10000. This program reads every record (entry numbers are 16-bit, so at most 32767): a file
// of more than 12000 records is searched whole, a file of 12000 or fewer keeps the 10000 bound, as
// older copies do.

namespace darvel::drugfile {

inline constexpr int kRecordSize = 2227;
// The records older copies read; a file of at most this many keeps the 10000 bound.
inline constexpr int kRecords = 12000;
// The records older copies (and this program, on a file of at most 12000 records) can find.
inline constexpr int kShownRecords = 10000;
// Entry numbers are 16-bit: records past this one are not read.
inline constexpr int kMaxRecords = 32767;
inline constexpr int kTextWidth = 100;

inline constexpr int kTradeNameAt = 0;
inline constexpr int kGenericNameAt = 100;
inline constexpr int kCompanyAt = 200;
// The first of the texts older copies do not read; the builder keeps the Arabic name there.
inline constexpr int kSpareTextAt = 300;
// Another of them: the makers as the list writes them, where the company field (the makers as one
// spelling for each, so that a company search finds all of a maker's products) writes them otherwise.
inline constexpr int kListedCompanyAt = 400;
inline constexpr int kPriceAt = 600; // single
// A number older copies do not read (int16): what the builder knows of the product beyond its texts,
// in bits (kMedicine, kNotMedicine) under the mark kKindMark in the high byte. Without the mark (zeros,
// the blanks of a text, a file from elsewhere) it says nothing.
inline constexpr int kKindAt = 606;
inline constexpr int kKindMark = 0x0100;
inline constexpr int kForValueAt = 708; // int16
inline constexpr int kTabCapAt = 1710;

// The bits of the number at kKindAt. A product is a medicine, or a cosmetic, care product, food or
// device (not a medicine), or neither is said.
inline constexpr int kMedicine = 0x10;
inline constexpr int kNotMedicine = 0x20;
// The low four bits: the product's form, which substitutes are offered by.
inline constexpr int kFormBits = 0x0F;
enum DrugForm : int {
    kFormNotSaid = 0,
    kOralSolid = 1,       // tablets, capsules
    kExtendedRelease = 2, // tablets and capsules that release the drug slowly
    kOralLiquid = 3,      // syrups, suspensions, drops to swallow, sachets and effervescents to dissolve
    kInjection = 4,
    kTopical = 5,
    kEyeEarNose = 6,
    kSuppository = 7, // rectal and vaginal
    kInhaled = 8,
    kOtherForm = 9, // in the mouth, vaginal creams and the like
};

// The file is read this many records at a time, so that reading it needs the same small buffer
// however long the file is.
inline constexpr int kReadChunkRecords = 64;

// The entries 1 .. n that can be found, listed and picked in a file of `records` records.
inline constexpr int SearchableRecords(int records) {
    if (records > kRecords)
        return records < kMaxRecords ? records : kMaxRecords;
    return kShownRecords;
}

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
