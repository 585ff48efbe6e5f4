/*
 * Shows the connection settings held by appSettings() in a dialog and reads what was typed back
 * into a copy of them. The test and save buttons both check that copy with SettingsProblem and
 * then TestConnection. Testing only reports the outcome; saving also writes the settings with
 * SaveSettings, sets m_saved and accepts the dialog. The memberAccounts mode of the shown settings
 * decides which account fields exist, and typed() reads only the fields that were created.
 */
#include "shell/settings_window.h"

#include "core/connection.h"
#include "core/text.h"
#include "widgets/window_facade.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace darvel {

namespace {
const QString kConnectionWorks = QStringLiteral("تم الاتصال بالسيرفر بنجاح");
const QString kSettingsSaved = QStringLiteral("تم حفظ الاعدادات");
} // namespace

FormSettings::FormSettings(QWidget* parent) : QDialog(parent), m_shown(appSettings()) {
    setObjectName(QStringLiteral("FormSettings"));
    setWindowTitle(QStringLiteral("اعدادات الاتصال بالسيرفر"));
    setLayoutDirection(Qt::RightToLeft);
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(QStringLiteral("ادخل بيانات السيرفر كما اعطاها لك مسؤول شبكة الصيدليات"), this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    auto addField = [this, form](const char* name, const QString& caption, const QString& value) {
        auto* box = new QLineEdit(value, this);
        box->setObjectName(QString::fromLatin1(name));
        box->setAccessibleName(caption);
        // Addresses, names and paths read left to right.
        box->setLayoutDirection(Qt::LeftToRight);
        form->addRow(caption, box);
        return box;
    };
    m_host = addField("txtHost", QStringLiteral("عنوان السيرفر"), m_shown.host);
    m_port = addField("txtPort", QStringLiteral("المنفذ"), QString::number(m_shown.port));
    m_database = addField("txtDatabase", QStringLiteral("قاعدة البيانات"), m_shown.database);
    // The account fields of the network's mode: member accounts sign in as each pharmacist over TLS,
    // so this computer keeps only the certificate; a shared account is this file's own.
    if (m_shown.memberAccounts) {
        m_ca = addField("txtCa", QStringLiteral("ملف شهادة السيرفر"), m_shown.caFile);
    } else {
        m_user = addField("txtUser", QStringLiteral("اسم المستخدم"), m_shown.user);
        m_password = addField("txtPassword", QStringLiteral("كلمة المرور"), m_shown.password);
        m_password->setEchoMode(QLineEdit::Password);
    }
    auto* where =
        new QLabel(QStringLiteral("تحفظ الاعدادات في") + QStringLiteral("\n") + settingsFilePath(), this);
    where->setObjectName(QStringLiteral("lblFile"));
    where->setWordWrap(true);
    where->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(where);

    auto* buttons = new QDialogButtonBox(this);
    auto* test = buttons->addButton(QStringLiteral("اختبار الاتصال"), QDialogButtonBox::ActionRole);
    test->setObjectName(QStringLiteral("cmdTest"));
    auto* save = buttons->addButton(QStringLiteral("حفظ"), QDialogButtonBox::AcceptRole);
    save->setObjectName(QStringLiteral("cmdSave"));
    auto* cancel = buttons->addButton(QStringLiteral("الغاء"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    // With autoDefault off, none of the three buttons becomes the default one when it takes focus,
    // so Enter in a field does not run a test or a save.
    for (QPushButton* b : {test, save, cancel})
        b->setAutoDefault(false);
    connect(test, &QPushButton::clicked, this, &FormSettings::testConnection);
    connect(save, &QPushButton::clicked, this, &FormSettings::save);
    // Cancel closes the dialog without writing anything, and m_saved stays false.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);
}

Settings FormSettings::typed(QString& problem) const {
    // Starting from the shown settings keeps the loaded values of every field this form does not
    // show, such as the other mode's account fields.
    Settings s = m_shown;
    s.host = TrimText(m_host->text());
    const std::optional<double> port = TypedNumber(m_port->text());
    // Only a whole number from 1 to 65535 is kept. For example, "8080" gives 8080, while "0",
    // "70000" or "80.5" give 0.
    s.port = port && *port >= 1 && *port <= 65535 && *port == static_cast<int>(*port)
                 ? static_cast<int>(*port)
                 : 0;
    s.database = TrimText(m_database->text());
    if (m_ca)
        s.caFile = TrimText(m_ca->text());
    if (m_user) {
        s.user = TrimText(m_user->text());
        // The password is taken exactly as typed, spaces included, while the other fields are
        // trimmed.
        s.password = m_password->text();
    }
    // The file state is set to Complete before SettingsProblem looks at the values.
    s.file = SettingsFileState::Complete;
    problem = SettingsProblem(s);
    return s;
}

QString FormSettings::tryTyped(Settings& s) const {
    QString problem;
    s = typed(problem);
    // A problem found in the typed values is returned without trying the server.
    if (!problem.isEmpty())
        return problem;
    ui::WaitCursor wait;
    // An empty string means the server was reached with these settings.
    return TestConnection(s);
}

void FormSettings::testConnection() {
    Settings s;
    const QString problem = tryTyped(s);
    ui::message(problem.isEmpty() ? kConnectionWorks : problem);
}

void FormSettings::save() {
    Settings s;
    QString problem = tryTyped(s);
    // Settings are written only after they pass the connection test. A failed write reports its
    // message the same way a failed test does.
    if (problem.isEmpty())
        problem = SaveSettings(s);
    if (!problem.isEmpty()) {
        ui::message(problem);
        return;
    }
    // The flag is set only after a successful write, just before the dialog is accepted.
    m_saved = true;
    ui::message(kSettingsSaved + QStringLiteral("\r\n") + settingsFilePath());
    accept();
}

} // namespace darvel
