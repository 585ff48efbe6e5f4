#include "drugindex/drug_index.h"

namespace darvel {

bool LoadDrugFile(QString*) { return true; }
qint16 FindDrug(const QString&) { return 0; }
QString DrugTradeNameField(int) { return QString(100, QLatin1Char(' ')); }
float DrugPrice(int) { return 0; }

} // namespace darvel
