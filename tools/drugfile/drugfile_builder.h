#pragma once
// Turns the open drug list (CSV) into a drug data file in the program's record layout.

#include "drugindex/drug_file_layout.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

namespace darvel::drugfile {

struct DrugRow {
    QString tradeName;  // commercial_name_en
    QString arabicName; // commercial_name_ar
    QString genericName;
    QString company;
    QString route;
    double price = 0;
    bool withdrawn = false;  // marked cancelled, not available or illegal import
    bool medicine = true;    // not a cosmetic, and its route is known
    bool originator = false; // made by a research-based company or under its licence
};

// The text with every control character (line feed, carriage return, tab, any other C0 or C1 control)
// turned into a blank.
QString blankControls(QString text);
// Splits CSV text into records of fields (quotes and doubled quotes as usual; newlines inside
// quotes kept).
std::vector<QStringList> parseCsv(const QString& text);
// The rows of the list, control characters blanked and every field trimmed; `error` says what is
// wrong when the columns are missing.
std::vector<DrugRow> readDrugRows(const QString& csvText, QString* error);
// Whether a product of this class and route is a medicine rather than a cosmetic or care product.
bool isMedicine(const QString& drugClass, const QString& route);
// Whether the maker (or, in "MAKER > LICENSOR", the licensor) is one of the research-based companies
// whose brands are the originals of their medicines.
bool isOriginator(const QString& manufacturer);
// The brand a trade name belongs to: its first word, with the second when the first is a number, a
// word of fewer than four characters or a word of the ingredient names ("SODIUM CHLORIDE ...",
// "VITAMIN C ..."). `ingredientWords` holds the words of every generic name of the list, upper case.
QString brandKey(const QString& tradeName, const QSet<QString>& ingredientWords);

// The rows that go into the file, in record order, at most `total`; the first `shown` of them are the
// ones the program can find. The list has no sales figures, so how widely a product is used is judged
// by its brand: the number of packs (strengths and forms) the brand is sold in, plus a fixed weight
// when it is an originator's brand. In that light:
//   1. every active ingredient of a medicine gets its most used product,
//   2. the remaining room goes to the other packs of the most used brands (a tie goes to the brand
//      whose ingredient the most brands copy, then by name),
//   3. then cosmetics, care products and products of no stated route,
//   4. withdrawn products last.
// The shown records and the loaded-only ones after them are each stored in trade-name order (medicines
// first, withdrawn last within each part).
std::vector<DrugRow> chooseRecords(std::vector<DrugRow> rows, int shown = kShownRecords,
                                   int total = kRecords);

// The pack count stated in a trade name (20 in "20 F.C.TABS.", 84 in "3*28 TABS."), 0 when none.
int packCount(const QString& tradeName);
// The dosage form or pack text: the pack part of the name and the route.
QString packText(const QString& tradeName, const QString& route);

// Text into a field: Windows-1256, characters it lacks as '?', control characters as blanks, blanks to
// the width, cut at it.
QByteArray fieldBytes(const QString& text, int width);
// The single-precision value to store so that the loader shows `listPrice` for record n.
float storedPrice(double listPrice, int n);
// One record of 2227 bytes for record number n.
QByteArray recordBytes(const DrugRow& row, int n);

} // namespace darvel::drugfile
