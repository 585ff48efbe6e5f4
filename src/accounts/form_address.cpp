/*
 * Defines the dialog's constructor, which only sets its Qt object name.
 */
#include "accounts/form_address.h"

namespace darvel {

FFFAdress::FFFAdress(QWidget* parent) : QDialog(parent) { setObjectName(QStringLiteral("FFFAdress")); }

} // namespace darvel
