/*
 * Defines the search dialog's constructor, which only sets its object name.
 */
#include "board/form_search.h"

namespace darvel {

FormSearch::FormSearch(QWidget* parent) : QDialog(parent) { setObjectName(QStringLiteral("FormSearch")); }

} // namespace darvel
