#pragma once
// Text rules shared by every window and store: trimming, the apostrophe rule of stored names, CSV
// cells, and numbers read from and written into text.

#include <QString>
#include <QStringView>
#include <optional>

class QVariant;

namespace darvel {

// The value as text with leading and trailing blanks removed; null gives "".
QString TrimText(const QString& value);
QString TrimText(const QVariant& value);
// TrimText with every apostrophe replaced by a blank.
QString NeutraliseQuotes(const QString& value);
// TrimText, "," to ";", trimmed again, then every line break (CR LF, or a lone LF or CR) to "|||", so
// that a cell never holds the separator or ends a line.
QString CleanCsvField(const QString& value);

// A name as two names are told apart: invisible format characters (direction marks, zero-width spaces
// and joiners) removed, every run of blanks (no-break spaces included) made one space, none at either
// end, the Arabic folds of FoldArabic (tatweel, ى for ي, ه for ة, the alef forms, the marks), then the
// confusable skeleton (ConfusableSkeleton: a Cyrillic "а" is a Latin "a") and letter case folded. Two
// names that fold to the same text look alike.
QString FoldedName(const QString& name);

// Arabic as the program compares it, with the spellings people mix up made one: the alef forms
// أ إ آ ٱ become ا, ta marbuta ة becomes ه, alef maqsura ى becomes ي, and the diacritics (tashkeel,
// the superscript alef) and the tatweel are dropped. Other letters are case-folded.
QString FoldArabic(QStringView text);
// One character as FoldArabic turns it; 0 when it is dropped.
char16_t FoldArabicChar(char16_t c);
// A LIKE pattern that every text whose FoldArabic holds `folded` (a folded text) matches as it is stored:
// the letters of `folded` that no other letter folds to, in their order, with anything between them. A
// server tests it before it folds a stored text, so that a search folds few of the texts it reads.
QString FoldedLikeFilter(QStringView folded);

// A CSV cell as a spreadsheet opens it safely: CleanCsvField; then the cell and every part of it after
// a ";" that begins (after blanks) with "=", "+", "-", "@", their full-width forms or a tab gets an
// apostrophe before that sign, so that it shows as text instead of running as a formula, also where a
// spreadsheet splits the cell on ";"; and a cell holding a double quote is quoted as RFC 4180 asks (inner
// quotes doubled), so that a reader never joins it with the records after it.
QString CsvCell(const QString& value);

// The number written by the text's leading characters: blanks skipped, an optional sign, digits with
// at most one decimal point and an optional exponent; 0 when the text does not start with a number.
// Arabic-Indic (٠ to ٩) and Eastern Arabic-Indic (۰ to ۹) digits are the same digits, and the Arabic
// decimal separator ٫ is a decimal point, as Egyptian keyboards type them.
double LeadingNumber(const QString& text);
// What a number box holds as a number (LeadingNumber); none when the text does not start with a
// number, so that a box of letters or blanks is refused rather than taken as 0.
std::optional<double> TypedNumber(const QString& text);
// The text with every Arabic-Indic and Eastern Arabic-Indic digit written as its ASCII digit: how a
// number typed on an Arabic keyboard (a membership number, a check number) is compared and stored.
QString AsciiDigits(QStringView text);
// The digit 0 to 9 that the character writes in any of the three digit sets; -1 for any other.
int DigitValue(QChar c);
// The pattern for a LIKE that finds `part` anywhere: the typed "\\", "%" and "_" match themselves.
QString LikeContains(const QString& part);

// A number as plain decimal text: 20140106, 12.5 (never an exponent).
QString NumberText(double value);

} // namespace darvel
