/*
 * Shows a copy of the server's service flags and announced version for editing, and on OK stores
 * the edited values and reads the flags back into that copy. The constructor builds the widgets
 * before filling them from the copy; storeFlags needs a live connection and reports the store's
 * outcome.
 */
#include "admin/service_flags_window.h"

#include "core/connection.h"
#include "core/failure_text.h"
#include "core/flags_store.h"
#include "widgets/window_facade.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace darvel {

FormControls::FormControls(const ServiceFlags& flags, QWidget* parent) : QDialog(parent), m_flags(flags) {
    setObjectName(QStringLiteral("FormControls"));
    setWindowTitle(QStringLiteral("التحكم في الوصول"));
    setLayoutDirection(Qt::RightToLeft);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    auto* label = new QLabel(QStringLiteral("رقم الاصدار"), this);
    label->setObjectName(QStringLiteral("Label1"));
    m_version = new QLineEdit(this);
    m_version->setObjectName(QStringLiteral("tttVersion"));
    m_version->setAccessibleName(label->text());
    label->setBuddy(m_version);
    form->addRow(label, m_version);
    layout->addLayout(form);

    // Each check box is named for lookup, given its caption as accessible name and stacked below
    // the version row in call order.
    auto addCheck = [this, layout](const char* name, const QString& caption) {
        auto* c = new QCheckBox(caption, this);
        c->setObjectName(QString::fromLatin1(name));
        c->setAccessibleName(caption);
        layout->addWidget(c);
        return c;
    };
    m_write = addCheck("CK_Write", QStringLiteral("لا يمكن  تقديم طلبات الي Darvel"));
    m_read = addCheck("Ck_Read", QStringLiteral("لا يمكن  التجول في  Darvel"));
    m_newAccounts = addCheck("CK_NewAccounts", QStringLiteral("لا يمكن اضافة حسابات جديدة"));

    auto* ok = new QPushButton(QStringLiteral("موافق"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    // Not made the default button, so Enter in the version box does not store the flags.
    ok->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &FormControls::storeFlags);
    layout->addWidget(ok);

    // A flag counts as checked when non-zero; the version shows as its number.
    m_version->setText(QString::number(m_flags.ServerVersion));
    m_newAccounts->setChecked(m_flags.NewAccountsBlocked != 0);
    m_read->setChecked(m_flags.ReadBlocked != 0);
    m_write->setChecked(m_flags.WriteBlocked != 0);
}

void FormControls::storeFlags() {
    // Without a connection nothing is stored or read, and the held flags stay as they were.
    if (!IsConnected()) {
        ui::message(QStringLiteral("تم قطع الاتصال بالانترنت"));
        return;
    }
    const Outcome stored = StoreControlFlags(
        Conn(), {m_version->text(), m_write->isChecked(), m_read->isChecked(), m_newAccounts->isChecked()});
    // Read back whatever the store's outcome, so flags() follows the server rather than the boxes.
    LoadControlFlags(Conn(), m_flags);
    ui::message(OutcomeText(stored));
}

} // namespace darvel
