/*
 * Asks for one line of text in a right-to-left dialog with a prompt label, a line edit and two
 * image buttons. OK or Return stores the typed text and accepts the dialog; Cancel clears it and
 * rejects. Each time the window is activated, its text is selected.
 */
#include "widgets/input_dialog.h"

#include "core/settings.h"
#include "widgets/image_button.h"
#include "widgets/text_boxes.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace darvel {

FFFIB::FFFIB(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FFFIB"));
    setWindowTitle(appSettings().organisation);
    setLayoutDirection(Qt::RightToLeft);

    auto* column = new QVBoxLayout(this);
    m_info = new QLabel;
    m_info->setObjectName(QStringLiteral("LLLInfo"));
    m_info->setWordWrap(true);
    m_text = new QLineEdit;
    m_text->setObjectName(QStringLiteral("Text1"));
    m_text->setAccessibleName(QStringLiteral("النص المطلوب"));
    // The label's mnemonic moves focus to the line edit.
    m_info->setBuddy(m_text);
    m_ok = new NevoButton(QStringLiteral("OK"));
    m_ok->setObjectName(QStringLiteral("CustomButton1"));
    m_cancel = new NevoButton(QStringLiteral("Cancel"));
    m_cancel->setObjectName(QStringLiteral("CustomButton2"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    column->addWidget(m_info);
    column->addWidget(m_text);
    column->addLayout(buttons);

    connect(m_ok, &NevoButton::clicked, this, &FFFIB::confirm);
    connect(m_cancel, &NevoButton::clicked, this, &FFFIB::cancel);
    // Return in the line edit confirms, just as OK does.
    connect(m_text, &QLineEdit::returnPressed, this, &FFFIB::confirm);
}

bool FFFIB::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate)
        Form_Activate();
    return QDialog::event(e);
}

void FFFIB::Form_Activate() {
    SelectAllText(m_text, true);
}

void FFFIB::confirm() {
    // The text is stored even when empty, so an empty confirmation still differs from no answer.
    m_confirmed = m_text->text();
    accept();
}

void FFFIB::cancel() {
    m_confirmed.reset();
    reject();
}

} // namespace darvel
