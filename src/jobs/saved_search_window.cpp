/*
 * Builds the dialog where a pharmacist picks a kind of notice and a governorate to save as a job
 * search, and lists the governorates it offers. Each combo box stores the value to save as item
 * data, with an empty string for the entry that stands for any, so save() reads currentData() and
 * not the shown text. The dialog ends through accept() after save() fills m_chosen or forget()
 * sets m_forgotten, or through reject() from the close button. Callers read chosen() and
 * forgotten() afterwards to tell the three outcomes apart.
 */
#include "jobs/saved_search_window.h"

#include "core/address_list.h"
#include "jobs/jobs_store.h"
#include "widgets/form_row.h"

#include <QCollator>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace darvel {

// Takes the text before the first dot of each address entry, from index 1 on, and keeps only its
// first occurrence.
QStringList Governorates() {
    QStringList names;
    const auto& list = AddressList();
    for (size_t i = 1; i < list.size(); ++i) {
        const QString governorate = list[i].section(QLatin1Char('.'), 0, 0);
        if (!names.contains(governorate))
            names << governorate;
    }
    // The address list runs from the end of the alphabet; a pharmacist looks a governorate up from its
    // beginning, with "other" last as in any list of places.
    const QString other = QStringLiteral("اخري");
    // "Other" is taken out before sorting so the collator cannot place it among the rest; it is
    // appended again only if the list held it.
    const bool hasOther = names.removeOne(other);
    // The Arabic (Egypt) collator orders by that locale's alphabet and not by raw UTF-16 code
    // values.
    QCollator collator{QLocale(QLocale::Arabic, QLocale::Egypt)};
    std::sort(names.begin(), names.end(), collator);
    if (hasOther)
        names << other;
    return names;
}

FormSavedJobSearch::FormSavedJobSearch(const std::optional<SavedJobSearch>& saved, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("FormSavedJobSearch"));
    setWindowTitle(QStringLiteral("بحثي المحفوظ في طلبات العمل"));
    setLayoutDirection(Qt::RightToLeft);

    // Each list starts with the entry that stands for any; the entries hold what is stored as data.
    ComboWorkType = new QComboBox(this);
    ComboWorkType->setObjectName(QStringLiteral("ComboWorkType"));
    ComboWorkType->setAccessibleName(QStringLiteral("نوع الطلب"));
    ComboWorkType->addItem(QStringLiteral("كل الانواع"), QString());
    for (const QString& kind : kWorkTypes)
        if (!kind.isEmpty())
            ComboWorkType->addItem(kind, kind);
    ComboGovernorate = new QComboBox(this);
    ComboGovernorate->setObjectName(QStringLiteral("ComboGovernorate"));
    ComboGovernorate->setAccessibleName(QStringLiteral("المحافظة"));
    ComboGovernorate->addItem(QStringLiteral("كل المحافظات"), QString());
    for (const QString& governorate : Governorates())
        ComboGovernorate->addItem(governorate, governorate);
    if (saved) {
        // findData gives -1 when a saved value is not in the list; std::max turns that into 0, the
        // any entry, so the box never opens with no selection.
        ComboWorkType->setCurrentIndex(std::max(ComboWorkType->findData(saved->kind), 0));
        ComboGovernorate->setCurrentIndex(std::max(ComboGovernorate->findData(saved->governorate), 0));
    }

    CmdSave = new QPushButton(QStringLiteral("حفظ البحث"), this);
    CmdSave->setObjectName(QStringLiteral("CmdSave"));
    // Only Save is the default button, so Enter saves; Forget and Close never become default when
    // they take focus.
    CmdSave->setDefault(true);
    CmdForget = new QPushButton(QStringLiteral("الغاء البحث المحفوظ"), this);
    CmdForget->setObjectName(QStringLiteral("CmdForget"));
    CmdForget->setAutoDefault(false);
    // Forget is offered only when a search is saved now.
    CmdForget->setEnabled(saved.has_value());
    CmdClose = new QPushButton(QStringLiteral("اغلاق"), this);
    CmdClose->setObjectName(QStringLiteral("CmdClose"));
    CmdClose->setAutoDefault(false);
    connect(CmdSave, &QPushButton::clicked, this, &FormSavedJobSearch::save);
    connect(CmdForget, &QPushButton::clicked, this, &FormSavedJobSearch::forget);
    connect(CmdClose, &QPushButton::clicked, this, &QDialog::reject);

    auto* hint = new QLabel(
        QStringLiteral("عند تسجيل دخولك يخبرك البرنامج بعدد طلبات العمل الجديدة التي تطابق هذا البحث"), this);
    hint->setObjectName(QStringLiteral("LabelHint"));
    hint->setWordWrap(true);
    auto* form = new QFormLayout;
    addFormRow(form, QStringLiteral("نوع الطلب"), ComboWorkType, QStringLiteral("LabelKind"));
    addFormRow(form, QStringLiteral("المحافظة"), ComboGovernorate, QStringLiteral("LabelGovernorate"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CmdSave);
    buttons->addWidget(CmdForget);
    buttons->addWidget(CmdClose);
    auto* top = new QVBoxLayout(this);
    top->addWidget(hint);
    top->addLayout(form);
    top->addLayout(buttons);
    ComboWorkType->setFocus();
}

void FormSavedJobSearch::save() {
    // An any entry gives an empty string in the stored search.
    m_chosen =
        SavedJobSearch{ComboWorkType->currentData().toString(), ComboGovernorate->currentData().toString()};
    accept();
}

void FormSavedJobSearch::forget() {
    // m_chosen stays none here, so a caller tells forgetting from saving by forgotten(), since
    // both end in accept().
    m_forgotten = true;
    accept();
}

} // namespace darvel
