/*
 * Adds a caption label and its box as one row of a form layout.
 */
#include "widgets/form_row.h"

#include <QFormLayout>
#include <QLabel>

namespace darvel {

QLabel* addFormRow(QFormLayout* form, const QString& caption, QWidget* box, const QString& labelName) {
    // The label starts with the box's parent, and addRow then places both in the form.
    auto* label = new QLabel(caption, box->parentWidget());
    if (!labelName.isEmpty())
        label->setObjectName(labelName);
    label->setBuddy(box);
    form->addRow(label, box);
    return label;
}

} // namespace darvel
