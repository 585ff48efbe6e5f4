/*
 * Defines the dialog's constructor, which only sets its Qt object name.
 */
#include "accounts/form_signin.h"

namespace darvel {

FormSignin::FormSignin(QWidget* parent) : QDialog(parent) { setObjectName(QStringLiteral("FormSignin")); }

} // namespace darvel
