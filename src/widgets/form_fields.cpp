#include "widgets/form_fields.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextOption>

namespace darvel {

QLineEdit* addCaptionedBox(QGridLayout* grid, int row, const QString& boxName, const QString& caption,
                           const QString& labelName, const QString& toolTip) {
    auto* label = new QLabel(caption);
    if (!labelName.isEmpty())
        label->setObjectName(labelName);
    auto* box = new QLineEdit;
    box->setObjectName(boxName);
    box->setAccessibleName(caption);
    if (!toolTip.isEmpty())
        box->setToolTip(toolTip);
    label->setBuddy(box);
    grid->addWidget(label, row, 0);
    grid->addWidget(box, row, 1);
    return box;
}

void AlignParagraphsRight(QPlainTextEdit* box) {
    QTextOption option = box->document()->defaultTextOption();
    option.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    box->document()->setDefaultTextOption(option);
}

} // namespace darvel
