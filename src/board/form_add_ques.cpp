/*
 * Defines the dialog's constructor, which only sets its object name.
 */
#include "board/form_add_ques.h"

namespace darvel {

FormAddQuesFromEnUser::FormAddQuesFromEnUser(QWidget* parent) : QDialog(parent) { setObjectName(QStringLiteral("FormAddQuesFromEnUser")); }

} // namespace darvel
