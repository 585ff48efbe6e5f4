/*
 * Filling only empties the list widget; FindAddress answers 0 for every text.
 */
#include "accounts/address.h"

#include <QListWidget>

namespace darvel {

void FillAddressArray() {}

void FillAddressList(QListWidget* list, const QString&) { list->clear(); }

qint16 FindAddress(const QString&) { return 0; }

} // namespace darvel
