#pragma once
// Turns the open drug list (CSV) into a drug data file in the program's record layout.

#include <QByteArray>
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
    bool withdrawn = false; // marked cancelled, not available or illegal import
    bool medicine = true;   // not a cosmetic, and its route is known
};

// Splits CSV text into records of fields (quotes and doubled quotes as usual; newlines inside
// quotes kept).
std::vector<QStringList> parseCsv(const QString& text);
// The rows of the list; `error` says what is wrong when the columns are missing.
std::vector<DrugRow> readDrugRows(const QString& csvText, QString* error);
// Whether a product of this class and route is a medicine rather than a cosmetic or care product.
bool isMedicine(const QString& drugClass, const QString& route);
// The rows that go into the file, in record order, at most 12000: withdrawn rows are left out before
// any other, then cosmetics, then second brands of an active ingredient before first ones; the first
// 10000 records and the rest each in trade-name order.
std::vector<DrugRow> chooseRecords(std::vector<DrugRow> rows);

// The pack count stated in a trade name (20 in "20 F.C.TABS.", 84 in "3*28 TABS."), 0 when none.
int packCount(const QString& tradeName);
// The dosage form or pack text: the pack part of the name and the route.
QString packText(const QString& tradeName, const QString& route);

// Text into a field: Windows-1256, characters it lacks as '?', blanks to the width, cut at it.
QByteArray fieldBytes(const QString& text, int width);
// The single-precision value to store so that the loader shows `listPrice` for record n.
float storedPrice(double listPrice, int n);
// One record of 2227 bytes for record number n.
QByteArray recordBytes(const DrugRow& row, int n);

} // namespace darvel::drugfile
