#pragma once
// The local drug index: the records of the drug data file held in memory.

#include <QString>

namespace darvel {

// The entry picked in the lookup window; 0 means none.
inline qint16 SelectedDrug = 0;

// Reads the drug data file "KVB.Dll" of the current folder into the table. Returns false, with a
// text to show in `error`, when the file exists but cannot be read.
bool LoadDrugFile(QString* error = nullptr);
// The lowest entry 1 .. 10000 whose trimmed trade name equals the trimmed text; 0 when none.
qint16 FindDrug(const QString& text);
// The trade name field of entry n (0 .. 12000) as stored: 100 characters, padded with blanks.
QString DrugTradeNameField(int n);
// The adjusted price of entry n (0 .. 12000).
float DrugPrice(int n);

} // namespace darvel
