/*
 * Defines the dialog's constructor, which only sets its Qt object name.
 */
#include "accounts/form_signup.h"

namespace darvel {

FormSignUp::FormSignUp(QWidget* parent) : QDialog(parent) { setObjectName(QStringLiteral("FormSignUp")); }

} // namespace darvel
