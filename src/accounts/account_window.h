#pragma once
// One window for a new pharmacist account and for editing the signed-in pharmacist's own account.

#include "accounts/session.h"

#include <QDialog>

class QLabel;
class QLineEdit;

namespace darvel {

class NevoButton;

// What the window is opened for: a new pharmacist account, or the signed-in pharmacist's own account.
enum class SignUpMode { NewAccount, OwnAccount };

inline const QString kAllFieldsRequired = QStringLiteral("كل الحقول مطلوبة");
inline const QString kNameTooShort = QStringLiteral("اسم الصيدلي قصير جدا");
inline const QString kNumberTooShort = QStringLiteral("رقم  النقابة العامة  قصير للغاية");
inline const QString kChooseAddress = QStringLiteral(
    "اختر العنوان من فضلك.....اضغط عي حقل العنوان.......حدد محافظتك ومركزك......انقر علي زر محافظة ومركز");
inline const QString kAddressFormat =
    QStringLiteral("يجب ان يكون العنوان بهذه الصياغة الغربية.بسيون .. القاهرة.المرج");
inline const QString kNumberTaken = QStringLiteral("رقم التعريف محجوز مسبقا");
inline const QString kCreateFailed = QStringLiteral("تعذر انشاء الحساب");
inline const QString kUpdateFailed = QStringLiteral("Can not Add this quetion");
inline const QString kUpdated = QStringLiteral("تم التعديل بنجاح");

class FormSignUp : public QDialog {
    Q_OBJECT
  public:
    // `session`: the signed-in pharmacist, whose values fill the boxes (nobody for a new account).
    explicit FormSignUp(SignUpMode mode, const Session& session = {}, QWidget* parent = nullptr);
    // The password box is emptied when the window closes or goes; its text is overwritten unless another
    // text still holds it (the session's own password, which the window hands back).
    ~FormSignUp() override;

    // The signed-in pharmacist as the window leaves it: with the password, e-mail, telephone and address
    // of a stored edit of the own account. A stored new password overwrites the one it replaces in every
    // copy of the session that shares it: the opener takes this session back.
    const Session& session() const { return m_session; }
    SignUpMode mode() const { return m_mode; }

    // The number printed in the picture now, as the user must type it.
    QString expectedAnswer() const { return m_expectedAnswer; }

  signals:
    // A stored edit of the own account changed session(): the opener takes it at once (the password it
    // replaced is overwritten already, and a connection opened again checks the account with it).
    void sessionChanged();

  public slots:
    void drawNewCheckNumber();
    void pickAddress();
    void showHelp();
    void sendAccount();
    void done(int result) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void createAccount();
    void updateAccount();

    const SignUpMode m_mode;
    Session m_session;
    // The last choice of the address picker in this window; a picker closed without a choice leaves it.
    QString m_chosenAddress;
    QLabel* m_picture;
    QLineEdit* m_answer;
    QLineEdit* m_name;
    QLineEdit* m_id;
    QLineEdit* m_password;
    QLineEdit* m_tel;
    QLineEdit* m_email;
    QLineEdit* m_address;
    NevoButton* m_send;
    NevoButton* m_help;
    QString m_expectedAnswer;
};

} // namespace darvel
