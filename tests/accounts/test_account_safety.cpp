// Accounts that must stay usable whatever the database looks like: a password column too narrow for a
// hash, a hash cut short, membership numbers that are not plain digits,
// column names in another letter case; and a new check number after every failed sign-in.
#include "accounts/account_window.h"
#include "accounts/password.h"
#include "accounts/session.h"
#include "accounts/sign_in_window.h"
#include "core/connection.h"
#include "support/fixtures.h"
#include "widgets/image_button.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>

using namespace darvel;

namespace {

const QString kName = QStringLiteral("صيدلية السلامة الكبرى");
const QString kAddress = QStringLiteral("القاهرة.شبرا");
const QString kWrongLogin =
    QStringLiteral("يبدو ان بيانات الدخول غير صحيحة او حدث خطأ في الاتصال بالسريفر اعد المحاولة من جديد");

void addAccount(const QString& id, const QString& pw, const QString& auth = QStringLiteral("0"),
                const QString& name = kName) {
    test::sql(QStringLiteral("INSERT INTO pharmacy (name, pw, id, email, tel, joindate, adress, auth)"
                             " VALUES (?, ?, ?, 'a@b.example', '0100', '20140106', ?, ?)"),
              {name, pw, id, kAddress, auth});
}

QString storedPw(const QString& id) {
    return test::column(QStringLiteral("SELECT pw FROM pharmacy WHERE id = ?"), {id}).value(0);
}

QLineEdit* box(QWidget* w, const char* name) {
    return test::child<QLineEdit>(w, QLatin1String(name));
}

// Signs in through the window into `session` (emptied when the sign-in fails); returns the messages it
// showed.
QStringList signInWindow(Session& session, const QString& id, const QString& password) {
    test::ScriptedResponder r;
    FormSignin w(false);
    w.show();
    box(&w, "tttAnswer")->setText(w.expectedAnswer());
    box(&w, "tttCenterId")->setText(id);
    box(&w, "tttPassWord")->setText(password);
    test::child<QPushButton>(&w, QStringLiteral("Command1"))->click();
    session = w.signedIn().value_or(Session{});
    return r.messages;
}

// Opens the account window for the signed-in pharmacist, types a new password and sends it; `session`
// takes what the window leaves.
QStringList editOwnAccount(Session& session, const QString& newPassword) {
    test::ScriptedResponder r;
    FormSignUp w(SignUpMode::OwnAccount, session);
    w.show();
    if (!QTest::qWaitForWindowActive(&w))
        return {QStringLiteral("the account window did not come up")};
    box(&w, "ttt_add_PassWord")->setText(newPassword);
    box(&w, "tttAnswer")->setText(w.expectedAnswer());
    QTest::mouseClick(test::child<NevoButton>(&w, QStringLiteral("CmdAddNew"))->captionLabel(),
                      Qt::LeftButton);
    session = w.session();
    return r.messages;
}

const QString kEdited = QStringLiteral("تم التعديل بنجاح");

} // namespace

class TestAccountSafety : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { DARVEL_REQUIRE_DATABASE(); }
    void init() {
        test::truncate({QStringLiteral("pharmacy")});
        test::connectShared();
        m_session = Session{};
    }
    void cleanup() {
        // Whatever a test did to the table, the next one finds it as the schema makes it.
        test::sql(QStringLiteral("ALTER TABLE pharmacy MODIFY pw VARCHAR(255) NOT NULL DEFAULT ''"));
        for (const char* c : {"name", "pw", "id", "email", "tel", "joindate", "adress", "auth"})
            test::sql(QStringLiteral("ALTER TABLE pharmacy RENAME COLUMN %1 TO %1").arg(QLatin1String(c)));
    }

    void narrowPasswordColumnKeepsAccountsUsable() {
        // A network whose pw column is narrower than a hash keeps its clear passwords: a hash cut to 50
        // characters would lock the account for good.
        test::sql(QStringLiteral("ALTER TABLE pharmacy MODIFY pw VARCHAR(50) NOT NULL DEFAULT ''"));
        addAccount(QStringLiteral("40004"), QStringLiteral("old-clear"));
        QCOMPARE(signInWindow(m_session, QStringLiteral("40004"), QStringLiteral("old-clear")).size(), 1);
        QCOMPARE(m_session.SessionId(), 40004.0);
        QCOMPARE(storedPw(QStringLiteral("40004")), QStringLiteral("old-clear"));

        // Editing stores the new password as the column can hold it, and it signs in.
        QCOMPARE(editOwnAccount(m_session, QStringLiteral("new-clear")), QStringList{kEdited});
        QCOMPARE(storedPw(QStringLiteral("40004")), QStringLiteral("new-clear"));
        QCOMPARE(signInWindow(m_session, QStringLiteral("40004"), QStringLiteral("new-clear")).size(), 1);
        QCOMPARE(m_session.SessionId(), 40004.0);

        // A new account too; a password longer than the column is refused, never cut.
        for (const QString& pw : {QString(60, QLatin1Char('p')), QStringLiteral("fresh one")}) {
            test::ScriptedResponder r;
            r.modalActions.push_back([](QDialog* picker) {
                test::child<QLineEdit>(picker, QStringLiteral("Text1"))->setText(kAddress);
                test::pickAddress(kAddress, 0)(picker);
            });
            FormSignUp w(SignUpMode::NewAccount);
            w.show();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            QTest::mouseClick(box(&w, "CCCAdress"), Qt::LeftButton);
            box(&w, "ttt_Add_Name")->setText(QStringLiteral("صيدلية الفجر الجديدة"));
            box(&w, "ttt_add_Id")->setText(QStringLiteral("50005"));
            box(&w, "ttt_add_PassWord")->setText(pw);
            box(&w, "ttt_Add_tel")->setText(QStringLiteral("0111"));
            box(&w, "ttt_Add_Email")->setText(QStringLiteral("f@example.com"));
            box(&w, "tttAnswer")->setText(w.expectedAnswer());
            QTest::mouseClick(test::child<NevoButton>(&w, QStringLiteral("CmdAddNew"))->captionLabel(),
                              Qt::LeftButton);
            QCOMPARE(r.messages.size(), 1);
            QCOMPARE(storedPw(QStringLiteral("50005")), pw.size() > 50 ? QString() : pw);
        }
        QCOMPARE(signInWindow(m_session, QStringLiteral("50005"), QStringLiteral("fresh one")).size(), 1);
        QCOMPARE(m_session.SessionId(), 50005.0);
    }

    // A password the column's character set cannot hold (Arabic in latin1, where it would be kept as
    // question marks that then sign in) is refused naming the field, and nothing is stored, on a strict
    // server and on one that would cut the value alike.
    void passwordTheColumnCannotHold_data() {
        QTest::addColumn<QString>("mode");
        QTest::newRow("strict") << "STRICT_ALL_TABLES";
        QTest::newRow("not strict") << "";
    }
    void passwordTheColumnCannotHold() {
        QFETCH(QString, mode);
        test::sql(QStringLiteral(
            "ALTER TABLE pharmacy MODIFY pw VARCHAR(50) CHARACTER SET latin1 NOT NULL DEFAULT ''"));
        Conn().exec(QStringLiteral("SET SESSION sql_mode = ?"), {mode});
        addAccount(QStringLiteral("40004"), QStringLiteral("old-clear"));
        QCOMPARE(signInWindow(m_session, QStringLiteral("40004"), QStringLiteral("old-clear")).size(), 1);
        const QString arabic = QStringLiteral("كلمة سر");
        QCOMPARE(
            editOwnAccount(m_session, arabic),
            QStringList{QStringLiteral(
                "القيمة المكتوبة في حقل \"كلمة المرور\" فيها حروف لا تحفظها قاعدة البيانات، لم يحفظ شيء")});
        QCOMPARE(storedPw(QStringLiteral("40004")), QStringLiteral("old-clear"));
        for (const QString& typed : {arabic, QStringLiteral("???? ??")}) {
            QCOMPARE(signInWindow(m_session, QStringLiteral("40004"), typed), QStringList{kWrongLogin});
            QCOMPARE(m_session.SessionId(), 0.0);
        }
        QCOMPARE(signInWindow(m_session, QStringLiteral("40004"), QStringLiteral("old-clear")).size(), 1);
        // A password the column holds is stored as ever.
        QCOMPARE(editOwnAccount(m_session, QStringLiteral("plain-new")), QStringList{kEdited});
        QCOMPARE(storedPw(QStringLiteral("40004")), QStringLiteral("plain-new"));
    }

    void administratorIsToldOnceAboutANarrowColumn() {
        test::sql(QStringLiteral("ALTER TABLE pharmacy MODIFY pw VARCHAR(50) NOT NULL DEFAULT ''"));
        addAccount(QStringLiteral("90009"), QStringLiteral("admin-pw"), QStringLiteral("9"));
        addAccount(QStringLiteral("10001"), QStringLiteral("member-pw"), QStringLiteral("0"),
                   QStringLiteral("صيدلية العضو العادي"));
        QCOMPARE(signInWindow(m_session, QStringLiteral("10001"), QStringLiteral("member-pw")).size(), 1);
        const QStringList first =
            signInWindow(m_session, QStringLiteral("90009"), QStringLiteral("admin-pw"));
        QCOMPARE(first.size(), 2);
        QCOMPARE(
            first.last(),
            QStringLiteral("عمود كلمات المرور (pw) في قاعدة البيانات اضيق من ان يحفظ كلمات المرور محمية، "
                           "لذلك تحفظ كما هي.\r\nلتوسيعه شغل الامر scripts/upgrade-db ثم اتبع خطوات "
                           "\"Protected passwords\" في ملف README."));
        QCOMPARE(signInWindow(m_session, QStringLiteral("90009"), QStringLiteral("admin-pw")).size(), 1);
    }

    void wideColumnGetsHashes() {
        addAccount(QStringLiteral("40004"), QStringLiteral("old-clear"), QStringLiteral("9"));
        QCOMPARE(signInWindow(m_session, QStringLiteral("40004"), QStringLiteral("old-clear")).size(), 1);
        QVERIFY(VerifyPassword(storedPw(QStringLiteral("40004")), QStringLiteral("old-clear")));
        QCOMPARE(editOwnAccount(m_session, QStringLiteral("next one")), QStringList{kEdited});
        QVERIFY(VerifyPassword(storedPw(QStringLiteral("40004")), QStringLiteral("next one")));
    }

    // A stored value that begins like a hash but is not a whole one (every hash cut by a narrowed
    // column is the same 20 characters) is a damaged account: its text is no password, the sign-in
    // says the password needs a reset, the row stays as it is, and an administrator is told.
    void damagedHashIsNoPassword_data() {
        QTest::addColumn<QString>("stored");
        QTest::newRow("cut to 20 characters") << "$argon2id$v=19$m=655";
        QTest::newRow("prefix only") << "$argon2id$secret";
        QTest::newRow("hash-shaped but not a hash") << "$argon2id$v=19$m=65536,t=2,p=1$abc$def";
    }
    void damagedHashIsNoPassword() {
        QFETCH(QString, stored);
        addAccount(QStringLiteral("60006"), stored);
        addAccount(QStringLiteral("60008"), stored, QStringLiteral("0"),
                   QStringLiteral("صيدلية اخرى مقطوعة"));
        addAccount(QStringLiteral("90009"), HashPassword(QStringLiteral("admin-pw")), QStringLiteral("9"),
                   QStringLiteral("صيدلية الادارة"));
        const QString damaged = QStringLiteral("كلمة المرور المحفوظة لهذا الحساب تالفة ولا يمكن الدخول بها."
                                               "\r\nيجب اعادة تعيين كلمة المرور: اتصل بادارة Darvel");
        for (const QString& id : {QStringLiteral("60006"), QStringLiteral("60008")}) {
            QCOMPARE(signInWindow(m_session, id, stored), QStringList{damaged});
            QCOMPARE(m_session.SessionId(), 0.0);
            QCOMPARE(storedPw(id), stored);
        }
        const QStringList told = signInWindow(m_session, QStringLiteral("90009"), QStringLiteral("admin-pw"));
        QCOMPARE(told.size(), 2);
        QCOMPARE(told.last(), QStringLiteral("كلمات المرور المحفوظة لهذه الحسابات تالفة (مقطوعة) ولا يمكن "
                                             "الدخول بها حتى يعاد تعيينها: 60006، 60008"));
    }

    void storedHashIsNoPassword() {
        // A real hash is only ever verified: typing the hash text itself does not sign in.
        addAccount(QStringLiteral("60007"), HashPassword(QStringLiteral("real")));
        QCOMPARE(signInWindow(m_session, QStringLiteral("60007"), storedPw(QStringLiteral("60007"))),
                 QStringList{kWrongLogin});
        QCOMPARE(m_session.SessionId(), 0.0);
    }

    void failedSignInDrawsANewNumber() {
        addAccount(QStringLiteral("70007"), HashPassword(QStringLiteral("right")));
        test::ScriptedResponder r;
        FormSignin w(false);
        w.show();
        QSet<QString> numbers;
        for (int i = 0; i < 12; ++i) {
            const QString number = w.expectedAnswer();
            numbers << number;
            box(&w, "tttAnswer")->setText(number);
            box(&w, "tttCenterId")->setText(QStringLiteral("70007"));
            box(&w, "tttPassWord")->setText(QStringLiteral("wrong %1").arg(i));
            test::child<QPushButton>(&w, QStringLiteral("Command1"))->click();
            QCOMPARE(r.lastMessage(), kWrongLogin);
            // The typed answer is gone: the next try needs the number read again.
            QVERIFY(box(&w, "tttAnswer")->text().isEmpty());
        }
        QVERIFY(numbers.size() > 1);
        // The number as printed now still lets the right password in.
        box(&w, "tttAnswer")->setText(w.expectedAnswer());
        box(&w, "tttPassWord")->setText(QStringLiteral("right"));
        test::child<QPushButton>(&w, QStringLiteral("Command1"))->click();
        QVERIFY(w.signedIn());
        QCOMPARE(w.signedIn()->SessionId(), 70007.0);
    }

    void editingFindsNumbersThatAreNotPlainDigits_data() {
        QTest::addColumn<QString>("id");
        QTest::newRow("leading zero") << "012345";
        QTest::newRow("letter after the digits") << "10002x";
    }
    void editingFindsNumbersThatAreNotPlainDigits() {
        QFETCH(QString, id);
        // Two accounts of one name: a network from before the names' key.
        const test::NamesNotUnique names;
        addAccount(id, HashPassword(QStringLiteral("before")));
        addAccount(QStringLiteral("12345"), HashPassword(QStringLiteral("other")), QStringLiteral("0"),
                   kName); // the same name under the plain number must stay untouched
        QCOMPARE(signInWindow(m_session, id, QStringLiteral("before")).size(), 1);
        QCOMPARE(m_session.id, id);
        QCOMPARE(editOwnAccount(m_session, QStringLiteral("after")), QStringList{kEdited});
        QVERIFY(VerifyPassword(storedPw(id), QStringLiteral("after")));
        QVERIFY(VerifyPassword(storedPw(QStringLiteral("12345")), QStringLiteral("other")));
    }

    void columnNamesInAnotherLetterCase() {
        addAccount(QStringLiteral("80008"), HashPassword(QStringLiteral("pw")), QStringLiteral("6"));
        for (const char* c : {"name", "pw", "id", "email", "tel", "adress", "auth"})
            test::sql(QStringLiteral("ALTER TABLE pharmacy RENAME COLUMN %1 TO %2")
                          .arg(QLatin1String(c), QString::fromLatin1(c).toUpper()));
        QCOMPARE(signInWindow(m_session, QStringLiteral("80008"), QStringLiteral("pw")).size(), 1);
        QCOMPARE(m_session.SessionId(), 80008.0);
        QCOMPARE(m_session.name, kName);
        QCOMPARE(m_session.adress, kAddress);
        QCOMPARE(m_session.tel, QStringLiteral("0100"));
        QCOMPARE(m_session.auth, qint16(6));
    }

  private:
    Session m_session;
};

QTEST_MAIN(TestAccountSafety)
#include "test_account_safety.moc"
