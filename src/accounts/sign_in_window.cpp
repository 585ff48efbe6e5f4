#include "accounts/sign_in_window.h"

#include "accounts/account_store.h"
#include "accounts/account_window.h"
#include "accounts/check_number.h"
#include "core/connection.h"
#include "core/events.h"
#include "core/failure_text.h"
#include "core/messages.h"
#include "core/secret_text.h"
#include "core/text.h"
#include "widgets/text_boxes.h"
#include "widgets/window_facade.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace darvel {

FormSignin::FormSignin(bool newAccountsBlocked, QWidget* parent)
    : QDialog(parent), m_newAccountsBlocked(newAccountsBlocked) {
    setObjectName(QStringLiteral("FormSignin"));
    setWindowTitle(QStringLiteral("Sign In"));
    setLayoutDirection(Qt::RightToLeft);

    auto* grid = new QGridLayout(this);
    const CheckNumberFields check = AddCheckNumberRows(grid);
    m_picture = check.picture;
    m_answer = check.answer;
    m_centerId = addCaptionedBox(grid, 2, QStringLiteral("tttCenterId"),
                                 QStringLiteral("رقم القيد بالنقابة العامة"), QStringLiteral("Label1"));
    m_password = addCaptionedBox(grid, 3, QStringLiteral("tttPassWord"), QStringLiteral("PassWord"),
                                 QStringLiteral("Label3"));
    m_password->setEchoMode(QLineEdit::Password);
    m_centerId->installEventFilter(this);

    m_signIn = new QPushButton(QStringLiteral("دخول"));
    m_signIn->setObjectName(QStringLiteral("Command1"));
    m_signIn->setDefault(true);
    m_newAccount = new QPushButton(QStringLiteral("انشاء حساب جديد"));
    m_newAccount->setObjectName(QStringLiteral("Command2"));
    m_newAccount->setAutoDefault(false);
    grid->addWidget(m_signIn, 4, 1);
    grid->addWidget(m_newAccount, 5, 1);
    connect(m_signIn, &QPushButton::clicked, this, &FormSignin::signIn);
    connect(m_newAccount, &QPushButton::clicked, this, &FormSignin::openNewAccount);

    drawNewCheckNumber();
}

bool FormSignin::eventFilter(QObject* watched, QEvent* e) {
    if (watched == m_centerId && e->type() == QEvent::FocusIn && TrimText(m_answer->text()).isEmpty()) {
        m_answer->setFocus(Qt::OtherFocusReason);
        ui::message(kAnswerFirst);
    }
    return QDialog::eventFilter(watched, e);
}

void FormSignin::drawNewCheckNumber() {
    m_expectedAnswer = DrawCheckNumber(m_picture);
    m_answer->clear();
}

namespace {

// Whether this run has already told an administrator that the passwords cannot be protected yet.
bool toldAboutPasswords = false;

void tellAdministratorAboutPasswords(qint16 auth) {
    if (auth < 9 || toldAboutPasswords)
        return;
    try {
        if (PasswordsCanBeHashed(Conn()))
            return;
    } catch (const db::Error&) {
        return; // asked again at the next sign-in
    }
    toldAboutPasswords = true;
    ui::message(kPasswordColumnNarrow);
}

// An administrator is told which accounts no password can open until theirs is reset.
void tellAdministratorAboutDamagedPasswords(qint16 auth) {
    if (auth < 9)
        return;
    QStringList ids;
    try {
        ids = DamagedPasswordAccounts(Conn());
    } catch (const db::Error&) {
        return; // asked again at the next sign-in
    }
    if (!ids.isEmpty())
        ui::message(kDamagedPasswords + ids.join(QStringLiteral("، ")));
}

} // namespace

void FormSignin::signIn() {
    // Exact comparison, but in any of the digit sets a keyboard types: a blank typed after the number is a
    // wrong answer.
    if (AsciiDigits(m_answer->text()) != m_expectedAnswer) {
        ui::message(kCheckNumberWrong);
        return;
    }
    if (m_centerId->text().isEmpty() || m_password->text().isEmpty())
        return;
    ProcessEvents();
    const QString user = TrimText(m_centerId->text());
    QString typed = TrimText(m_password->text());
    // The box keeps what was typed for another try; a trimmed copy of it goes with this click.
    const WipedOnExit wipeTyped(typed);
    std::optional<Account> account;
    bool damaged = false;
    try {
        ui::WaitCursor wait;
        account = SignIn(Conn(), user, typed, &damaged);
    } catch (const db::Error& e) {
        ui::message(FailureText(e));
        drawNewCheckNumber();
        return;
    }
    ProcessEvents();
    if (!account) {
        ui::message(damaged ? kPasswordDamaged : kWrongCredentials);
        // One reading of the number is good for one try.
        drawNewCheckNumber();
        return;
    }
    ui::message(QStringLiteral("Wel Come   ") + QStringLiteral("\r\n") + account->name);
    tellAdministratorAboutPasswords(account->auth);
    tellAdministratorAboutDamagedPasswords(account->auth);
    // The session keeps a copy of its own: the typed text goes with the box when the window closes.
    m_signedIn = Session::of(*account, PrivateCopy(typed));
    accept();
}

void FormSignin::done(int result) {
    EmptyPasswordBox(m_password);
    QDialog::done(result);
}

FormSignin::~FormSignin() {
    EmptyPasswordBox(m_password);
}

void FormSignin::openNewAccount() {
    if (m_newAccountsBlocked) {
        ui::message(kServiceStopped);
        return;
    }
    {
        FormSignUp signUp(SignUpMode::NewAccount);
        ui::showModal(&signUp);
    }
    // Coming back from the sign-up window counts as a new visit: a new number to copy. A message box
    // closing, or the user coming back from another program, does not.
    drawNewCheckNumber();
}

} // namespace darvel
