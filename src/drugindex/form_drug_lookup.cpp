#include "drugindex/form_drug_lookup.h"

namespace darvel {

FFFDS::FFFDS(QWidget* parent) : QDialog(parent) { setObjectName(QStringLiteral("FFFDS")); }

} // namespace darvel
