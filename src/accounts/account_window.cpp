#include "accounts/account_window.h"

#include "accounts/account_store.h"
#include "accounts/check_number.h"
#include "core/address_list.h"
#include "core/connection.h"
#include "core/dates.h"
#include "core/desktop.h"
#include "core/failure_text.h"
#include "core/secret_text.h"
#include "core/text.h"
#include "widgets/address_picker.h"
#include "widgets/image_button.h"
#include "widgets/text_boxes.h"
#include "widgets/window_facade.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <utility>

namespace darvel {

// The confirmation names the new account's password line but never shows the password on screen.
const QString kMaskedPassword = QStringLiteral("********");

namespace {
QString fieldCaption(const QString& column) {
    static const QHash<QString, QString> captions = {
        {QStringLiteral("name"), QStringLiteral("اسم الصيدلي")},
        {QStringLiteral("pw"), QStringLiteral("كلمة المرور")},
        {QStringLiteral("id"), QStringLiteral("رقم  النقابة العامة")},
        {QStringLiteral("email"), QStringLiteral("الايميل")},
        {QStringLiteral("tel"), QStringLiteral("التلفون")},
        {QStringLiteral("adress"), QStringLiteral("العنوان")}};
    return captions.value(column, column);
}

// A value longer than the database keeps, or one it would keep as other characters, is refused, not
// stored otherwise; the message names the box.
QString notStored(SaveResult result, const QString& column) {
    if (result == SaveResult::CannotHold)
        return QStringLiteral("القيمة المكتوبة في حقل \"%1\" فيها حروف لا تحفظها قاعدة البيانات، لم يحفظ شيء")
            .arg(fieldCaption(column));
    return QStringLiteral("القيمة المكتوبة في حقل \"%1\" اطول مما تحفظه قاعدة البيانات")
        .arg(fieldCaption(column));
}
} // namespace

FormSignUp::FormSignUp(SignUpMode mode, const Session& session, QWidget* parent)
    : QDialog(parent), m_mode(mode), m_session(session) {
    setObjectName(QStringLiteral("FormSignUp"));
    setWindowTitle(QStringLiteral("تسجيل حساب جديد"));
    setLayoutDirection(Qt::RightToLeft);

    auto* grid = new QGridLayout(this);
    const CheckNumberFields check =
        AddCheckNumberRows(grid, QStringLiteral("الاجابة دائما رقمية وهي لمنع  عمل برامج الهاكر"));
    m_picture = check.picture;
    m_answer = check.answer;
    m_name = addCaptionedBox(grid, 2, QStringLiteral("ttt_Add_Name"), QStringLiteral("اسم الصيدلي"));
    m_id = addCaptionedBox(
        grid, 3, QStringLiteral("ttt_add_Id"), QStringLiteral("رقم  النقابة العامة"), QString(),
        QStringLiteral("يمكن ان يكون الرقم القومي او رقم القيد او رقمك في التجمع الصيدلي"));
    m_password = addCaptionedBox(grid, 4, QStringLiteral("ttt_add_PassWord"), QStringLiteral("كلمة المرور"));
    m_password->setEchoMode(QLineEdit::Password);
    m_tel = addCaptionedBox(grid, 5, QStringLiteral("ttt_Add_tel"), QStringLiteral("التلفون"));
    m_email = addCaptionedBox(grid, 6, QStringLiteral("ttt_Add_Email"), QStringLiteral("الايميل"));
    m_address =
        addCaptionedBox(grid, 7, QStringLiteral("CCCAdress"), QStringLiteral("العنوان"), QString(),
                        QStringLiteral("عند ظهور القائمة اختر منها محافظتك ومركزك ثم اضغط المحافظة والمركز"));
    // Only the picker writes here, so every stored address is spelled exactly as in the list.
    m_address->setReadOnly(true);
    m_address->setCursor(Qt::PointingHandCursor);

    m_send = new NevoButton(QStringLiteral("ارسل"));
    m_send->setObjectName(QStringLiteral("CmdAddNew"));
    m_help = new NevoButton(QStringLiteral("مساعدة"));
    m_help->setObjectName(QStringLiteral("Command1"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_send);
    buttons->addWidget(m_help);
    grid->addLayout(buttons, 8, 0, 1, 2);

    connect(m_send, &NevoButton::clicked, this, &FormSignUp::sendAccount);
    connect(m_help, &NevoButton::clicked, this, &FormSignUp::showHelp);
    connect(m_name, &QLineEdit::textChanged, this, [] { UseArabicKeyboard(); });
    connect(m_email, &QLineEdit::textChanged, this, [] { UseEnglishKeyboard(); });
    m_name->installEventFilter(this);
    m_email->installEventFilter(this);
    m_address->installEventFilter(this);

    if (m_session.auth < 9 && m_mode == SignUpMode::OwnAccount) {
        m_name->setEnabled(false);
        m_id->setEnabled(false);
        m_address->setEnabled(false);
    }
    if (m_session.SessionId() > 0) {
        m_email->setText(m_session.email);
        m_id->setText(m_session.id);
        m_name->setText(m_session.name);
        m_password->setText(m_session.pw);
        m_tel->setText(m_session.tel);
        m_address->setText(m_session.adress);
    }
    drawNewCheckNumber();
}

void FormSignUp::done(int result) {
    EmptyPasswordBox(m_password);
    QDialog::done(result);
}

FormSignUp::~FormSignUp() {
    EmptyPasswordBox(m_password);
}

bool FormSignUp::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::FocusIn) {
        if (watched == m_name)
            UseArabicKeyboard();
        else if (watched == m_email)
            UseEnglishKeyboard();
    } else if (watched == m_address && m_address->isEnabled()) {
        if (e->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
            pickAddress();
            return true;
        }
        // The picker can also be opened from the keyboard.
        if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
                pickAddress();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, e);
}

void FormSignUp::drawNewCheckNumber() {
    m_expectedAnswer = DrawCheckNumber(m_picture);
    m_answer->clear();
}

void FormSignUp::pickAddress() {
    {
        FFFAdress picker(AddressPickerMode::WholeAddressOnly);
        ui::showModal(&picker);
        if (picker.ChosenAddress())
            m_chosenAddress = *picker.ChosenAddress();
    }
    // Back from the picker: a new number to copy, as on every return to this window.
    drawNewCheckNumber();
    if (FindAddress(m_chosenAddress) == 1)
        m_address->setText(m_chosenAddress);
    else
        ui::message(kAddressFormat);
}

void FormSignUp::showHelp() {
    ui::message(QStringLiteral("قف بمؤشر الماوس  لعدة ثاواني علي اي حقل لتعرف معلومات عنه"));
}

void FormSignUp::sendAccount() {
    if (AsciiDigits(m_answer->text()) != m_expectedAnswer) {
        ui::message(kCheckNumberWrong);
        return;
    }
    if (m_email->text().isEmpty() || m_id->text().isEmpty() || m_name->text().isEmpty() ||
        m_password->text().isEmpty() || m_tel->text().isEmpty()) {
        ui::message(kAllFieldsRequired);
        return;
    }
    if (m_name->text().size() < 16) {
        ui::message(kNameTooShort);
        return;
    }
    if (LeadingNumber(m_id->text()) < 10000) {
        ui::message(kNumberTooShort);
        return;
    }
    if (TrimText(m_address->text()).isEmpty()) {
        ui::message(kChooseAddress);
        return;
    }
    if (m_mode == SignUpMode::NewAccount)
        createAccount();
    else
        updateAccount();
}

void FormSignUp::createAccount() {
    NewAccount account;
    account.name = NeutraliseQuotes(m_name->text());
    // Quotes only mattered while values were pasted into the statement; a password keeps its apostrophes.
    account.password = TrimText(m_password->text());
    // The box keeps what was typed for another try; a trimmed copy of it goes with this click.
    const WipedOnExit wipeTyped(account.password);
    // Stored in ASCII digits, as every copy of the program reads and compares membership numbers.
    account.id = NeutraliseQuotes(AsciiDigits(m_id->text()));
    account.email = NeutraliseQuotes(m_email->text());
    account.tel = NeutraliseQuotes(m_tel->text());
    account.joindate = NumberText(TodayNumber());
    account.adress = NeutraliseQuotes(m_address->text());
    SaveResult result;
    QString field;
    try {
        ui::WaitCursor wait;
        result = CreateAccount(Conn(), account, &field);
    } catch (const db::Error& e) {
        // Never the server's own text: it can quote the values sent, the password among them.
        ui::message(FailureText(e));
        return;
    }
    if (result == SaveResult::NumberTaken) {
        ui::message(kNumberTaken);
        return;
    }
    if (result == SaveResult::TooLong || result == SaveResult::CannotHold) {
        ui::message(notStored(result, field));
        return;
    }
    if (result == SaveResult::NameTaken) {
        ui::message(NameClashMessage(field));
        return;
    }
    if (result == SaveResult::NameInUse) {
        ui::message(NameInUseMessage(field));
        return;
    }
    if (result != SaveResult::Saved) {
        ui::message(kCreateFailed);
        return;
    }
    const QString crlf = QStringLiteral("\r\n");
    ui::message(QStringLiteral("شكرا لتسجيلك معنا") + crlf +
                QStringLiteral("تم بنجاح انشاء حسابك علي Darvel بهذه البيانات") + crlf +
                QStringLiteral("رقم التعريف") + crlf + account.id + crlf + QStringLiteral("رقم المرور") +
                crlf + kMaskedPassword + crlf);
    accept();
}

void FormSignUp::updateAccount() {
    SaveResult result;
    QString field;
    QString typed = TrimText(m_password->text());
    const WipedOnExit wipeTyped(typed);
    try {
        ui::WaitCursor wait;
        // The row is found by the number as it is stored: "012345" is not the number 12345.
        result = UpdateAccount(Conn(), m_session.id, m_session.name, typed, NeutraliseQuotes(m_email->text()),
                               NeutraliseQuotes(m_tel->text()), &field);
    } catch (const db::Error& e) {
        // Never the server's own text: it can quote the values sent, the password among them.
        ui::message(FailureText(e));
        return;
    }
    if (result == SaveResult::TooLong || result == SaveResult::CannotHold) {
        ui::message(notStored(result, field));
        return;
    }
    if (result != SaveResult::Saved) {
        ui::message(kUpdateFailed);
        return;
    }
    ui::message(kUpdated);
    // The session keeps a copy of its own, so that the box's text can be overwritten when the window
    // goes; the password it replaces is overwritten now. A box still showing the session's password
    // (its buffer) changed nothing.
    const QString shown = m_password->text();
    if (!SharesBuffer(shown, m_session.pw)) {
        QString replaced = std::exchange(m_session.pw, PrivateCopy(shown));
        WipeText(replaced);
    }
    m_session.email = m_email->text();
    m_session.tel = m_tel->text();
    m_session.adress = m_address->text();
    emit sessionChanged();
}

} // namespace darvel
