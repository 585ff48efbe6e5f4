/*
 * A dialog that lists the addresses containing the text typed in its filter box and takes the
 * selected entry in one of three ways: whole, the part after its first ".", or the part before it.
 * The choice is left in m_chosen and the dialog is accepted, while the close label rejects it
 * without a choice. In WholeAddressOnly mode the two part buttons are disabled at construction and
 * again on every window activation.
 */
#include "widgets/address_picker.h"

#include "core/address_list.h"
#include "core/desktop.h"
#include "widgets/clickable_label.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace darvel {

void FillAddressList(QListWidget* list, const QString& filter) {
    // The list is cleared first, so each call shows only the current filter's matches.
    list->clear();
    list->addItems(AddressesContaining(filter));
}

FFFAdress::FFFAdress(AddressPickerMode mode, QWidget* parent) : QDialog(parent), m_mode(mode) {
    setObjectName(QStringLiteral("FFFAdress"));
    setWindowTitle(QStringLiteral("العنوان"));
    setLayoutDirection(Qt::RightToLeft);

    auto* grid = new QGridLayout(this);
    auto* search = new QLabel(QStringLiteral("ابحث"));
    search->setObjectName(QStringLiteral("Label1"));
    m_filter = new QLineEdit;
    m_filter->setObjectName(QStringLiteral("Text1"));
    m_filter->setAccessibleName(search->text());
    search->setBuddy(m_filter);
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("List1"));
    m_list->setAccessibleName(QStringLiteral("قائمة العناوين"));
    auto* hint = new QLabel(QStringLiteral("اضغط علي احد الخيارات ادناه للانتقال الي الشاشة التالية"));
    hint->setObjectName(QStringLiteral("Label3"));
    hint->setWordWrap(true);
    grid->addWidget(search, 0, 0);
    grid->addWidget(m_filter, 0, 1, 1, 2);
    grid->addWidget(m_list, 1, 0, 1, 3);
    grid->addWidget(hint, 2, 0, 1, 3);
    const QString captions[3] = {QStringLiteral("المحافظة والمركز"), QStringLiteral("المركز"),
                                 QStringLiteral("المحافظة")};
    // Button i passes i to chooseHighlighted: 0 takes the whole entry, 1 the part after the dot, 2
    // the part before it.
    for (int i = 0; i < 3; ++i) {
        m_choose[size_t(i)] = new QPushButton(captions[i]);
        m_choose[size_t(i)]->setObjectName(QStringLiteral("CmdAdress") + QString::number(i));
        // No choice button becomes the dialog's default, so Enter in the filter box does not take
        // a choice.
        m_choose[size_t(i)]->setAutoDefault(false);
        grid->addWidget(m_choose[size_t(i)], 3, i);
        connect(m_choose[size_t(i)], &QPushButton::clicked, this, [this, i] { chooseHighlighted(i); });
    }
    m_close = new ClickableLabel(QStringLiteral("اغلاق"));
    m_close->setObjectName(QStringLiteral("Label2"));
    m_close->setCursor(Qt::PointingHandCursor);
    grid->addWidget(m_close, 4, 0);
    connect(m_close, &ClickableLabel::clicked, this, &FFFAdress::closeWithoutChoice);
    connect(m_filter, &QLineEdit::textChanged, this, &FFFAdress::filterList);
    resize(460, 520);

    FillAddressList(m_list, QString());
    UseArabicKeyboard();
    // The rule of the activation also holds before the window is first activated.
    Form_Activate();
}

bool FFFAdress::event(QEvent* e) {
    // The mode's rule is applied again on every activation before the base class handles the
    // event.
    if (e->type() == QEvent::WindowActivate)
        Form_Activate();
    return QDialog::event(e);
}

void FFFAdress::Form_Activate() {
    // Buttons are only ever disabled here, never enabled, so in AnyPart mode all three keep the
    // enabled state they were created with.
    if (m_mode == AddressPickerMode::WholeAddressOnly) {
        m_choose[1]->setEnabled(false);
        m_choose[2]->setEnabled(false);
    }
}

void FFFAdress::filterList() {
    FillAddressList(m_list, m_filter->text());
}

void FFFAdress::chooseHighlighted(int index) {
    const QListWidgetItem* item = m_list->currentItem();
    // An item can be current without being selected, so both conditions are checked.
    if (!item || !item->isSelected())
        return;
    const QString entry = item->text();
    // Only the first "." splits: for "A.B.C", button 1 takes "B.C" and button 2 takes "A".
    const qsizetype dot = entry.indexOf(QLatin1Char('.'));
    // Nothing selected or no "." in the entry: the window stays open and nothing is chosen.
    if (dot < 0)
        return;
    // For "A.B": index 0 gives "A.B", 1 gives "B", 2 gives "A".
    switch (index) {
    case 0:
        m_chosen = entry;
        break;
    case 1:
        m_chosen = entry.mid(dot + 1);
        break;
    case 2:
        m_chosen = entry.left(dot);
        break;
    default:
        // Any other index leaves the dialog open and m_chosen unchanged.
        return;
    }
    accept();
}

void FFFAdress::closeWithoutChoice() {
    // m_chosen is not touched, so a dialog never chosen from still reports none.
    reject();
}

} // namespace darvel
