#pragma once
// The sign-in window: a printed check number, the membership number or account name, the password.

#include "accounts/session.h"

#include <QDialog>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace darvel {

inline const QString kWrongCredentials =
    QStringLiteral("يبدو ان بيانات الدخول غير صحيحة او حدث خطأ في الاتصال بالسريفر اعد المحاولة من جديد");
inline const QString kAnswerFirst = QStringLiteral("اجب عن سؤال الامان اولا");
// Said when the account's stored password is damaged (a hash cut short): no password opens it.
inline const QString kPasswordDamaged =
    QStringLiteral("كلمة المرور المحفوظة لهذا الحساب تالفة ولا يمكن الدخول بها."
                   "\r\nيجب اعادة تعيين كلمة المرور: اتصل بادارة Darvel");
// Told to an administrator at sign-in while accounts have a damaged stored password.
inline const QString kDamagedPasswords = QStringLiteral(
    "كلمات المرور المحفوظة لهذه الحسابات تالفة (مقطوعة) ولا يمكن الدخول بها حتى يعاد تعيينها: ");
// Told once a run to an administrator whose database cannot hold password hashes yet.
inline const QString kPasswordColumnNarrow = QStringLiteral(
    "عمود كلمات المرور (pw) في قاعدة البيانات اضيق من ان يحفظ كلمات المرور محمية، لذلك تحفظ كما هي."
    "\r\nلتوسيعه شغل الامر scripts/upgrade-db ثم اتبع خطوات \"Protected passwords\" في ملف README.");

class FormSignin : public QDialog {
    Q_OBJECT
  public:
    // `newAccountsBlocked`: the service flag that stops the creation of new accounts.
    explicit FormSignin(bool newAccountsBlocked, QWidget* parent = nullptr);
    // The password box is emptied and its text overwritten when the window closes or goes.
    ~FormSignin() override;

    // The session of the pharmacist who signed in; none until a sign-in succeeded.
    const std::optional<Session>& signedIn() const { return m_signedIn; }

    // The number printed in the picture now, as the user must type it.
    QString expectedAnswer() const { return m_expectedAnswer; }

  public slots:
    void drawNewCheckNumber();
    void signIn();
    void openNewAccount();

    void done(int result) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    const bool m_newAccountsBlocked;
    std::optional<Session> m_signedIn;
    QLabel* m_picture;
    QLineEdit* m_answer;
    QLineEdit* m_centerId;
    QLineEdit* m_password;
    QPushButton* m_signIn;
    QPushButton* m_newAccount;
    QString m_expectedAnswer;
};

} // namespace darvel
