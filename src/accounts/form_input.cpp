/*
 * Defines the dialog's constructor, which only sets its Qt object name.
 */
#include "accounts/form_input.h"

namespace darvel {

FFFIB::FFFIB(QWidget* parent) : QDialog(parent) { setObjectName(QStringLiteral("FFFIB")); }

} // namespace darvel
