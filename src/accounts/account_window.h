#pragma once
// One window for a new pharmacist account and for editing the signed-in pharmacist's own account.

#include <QDialog>

class QLabel;
class QLineEdit;

namespace darvel {

class NevoButton;

// 1: a new account; 2: the signed-in pharmacist's own account. Set by the opener.
inline qint16 SignUpMode = 0;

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
    explicit FormSignUp(QWidget* parent = nullptr);

    // The number printed in the picture now, as the user must type it.
    QString expectedAnswer() const { return m_expectedAnswer; }

  public slots:
    void Form_Activate();
    void CCCAdress_Click();
    void Command1_Click();  // help
    void CmdAddNew_Click(); // send

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void createAccount();
    void updateAccount();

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
