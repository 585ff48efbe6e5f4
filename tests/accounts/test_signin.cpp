// Sign-in against the private server: the check number, the identifier and password, accounts that
// share an identifier, old clear passwords, and sign-out from the main window.
#include "accounts/account_window.h"
#include "accounts/check_number.h"
#include "accounts/password.h"
#include "accounts/session.h"
#include "accounts/sign_in_window.h"
#include "core/connection.h"
#include "core/flags_store.h"
#include "shell/main_window.h"
#include "support/fixtures.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace darvel;

namespace {

// The name of account 12345 in signIn; the "by name" row types it as the identifier.
const QString kMainName = QStringLiteral("صيدلية الشفاء الكبرى");
// What the window says, as the pharmacist reads it.
const QString kWrongLogin =
    QStringLiteral("يبدو ان بيانات الدخول غير صحيحة او حدث خطأ في الاتصال بالسريفر اعد المحاولة من جديد");
// The text shown when the typed check number does not match the printed one, whatever the
// identifier and password are.
const QString kWrongCheckNumber =
    QStringLiteral("لم تجب علي سؤال الامان ..... ساعدنا في حماية السيرفر من هجمات البرامج المهاجمة");

// With hashed set, the row keeps HashPassword(password); without it, the password is stored as
// given, which the clear-password tests rely on. The email, join date and address are fixed, and
// auth defaults to "0".
void addAccount(const QString& id, const QString& name, const QString& password, bool hashed = true,
                const QString& tel = QStringLiteral("0123456789"),
                const QString& auth = QStringLiteral("0")) {
    test::sql(QStringLiteral("INSERT INTO pharmacy (name, pw, id, email, tel, joindate, adress, auth)"
                             " VALUES (?, ?, ?, ?, ?, '20140106', ?, ?)"),
              {name, hashed ? HashPassword(password) : password, id, QStringLiteral("a@b.example"), tel,
               QStringLiteral("القاهرة.شبرا"), auth});
}

// Types the answer, identifier and password and presses "دخول".
void submit(FormSignin& w, const QString& answer, const QString& id, const QString& password) {
    test::child<QLineEdit>(&w, QStringLiteral("tttAnswer"))->setText(answer);
    test::child<QLineEdit>(&w, QStringLiteral("tttCenterId"))->setText(id);
    test::child<QLineEdit>(&w, QStringLiteral("tttPassWord"))->setText(password);
    // click() emits the button's signals at once, so the messages and the sign-in result are
    // already in place when submit returns.
    test::child<QPushButton>(&w, QStringLiteral("Command1"))->click();
}

// The exact greeting text, three blanks and CR LF included, because the tests compare whole
// messages.
QString welcome(const QString& name) {
    return QStringLiteral("Wel Come   \r\n") + name;
}

// The membership number of the pharmacist the window signed in; 0 for nobody.
double signedInId(const FormSignin& w) {
    // Zero stands for a failed sign-in, so the data tables can give 0.0 as the expected id of
    // every refused row.
    return w.signedIn() ? w.signedIn()->SessionId() : 0.0;
}

} // namespace

class TestSignin : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { DARVEL_REQUIRE_DATABASE(); }
    // Every test starts from an empty pharmacy table on a fresh shared connection, so no account
    // carries over from another test.
    void init() {
        test::truncate({QStringLiteral("pharmacy")});
        test::connectShared();
    }

    // Keywords in the answer column: "ok " is the printed number with a blank after it, "arabic"
    // and "eastern" are the printed number in those digit sets, and "wrong" is a different number.
    // A password of "HASH" is replaced by the stored hash of account 12345.
    void signIn_data() {
        QTest::addColumn<QString>("answer"); // "ok": the printed number; anything else is typed as is
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<double>("sessionId");
        const QString pw = QStringLiteral("Sesame 12");
        QTest::newRow("by number") << "ok"
                                   << "12345" << pw << QStringList{welcome(kMainName)} << 12345.0;
        QTest::newRow("by name") << "ok" << kMainName << pw << QStringList{welcome(kMainName)} << 12345.0;
        // The identifier and password are trimmed before the lookup, so blanks around them still
        // sign in.
        QTest::newRow("identifier and password trimmed")
            << "ok"
            << " 12345 "
            << " Sesame 12  " << QStringList{welcome(kMainName)} << 12345.0;
        QTest::newRow("wrong check number") << "wrong"
                                            << "12345" << pw << QStringList{kWrongCheckNumber} << 0.0;
        // Unlike the identifier and password, the check number is not trimmed: one trailing blank
        // makes it wrong.
        QTest::newRow("check number with a trailing blank")
            << "ok "
            << "12345" << pw << QStringList{kWrongCheckNumber} << 0.0;
        QTest::newRow("empty check number") << ""
                                            << "12345" << pw << QStringList{kWrongCheckNumber} << 0.0;
        QTest::newRow("wrong password") << "ok"
                                        << "12345"
                                        << "Sesame 13" << QStringList{kWrongLogin} << 0.0;
        // Passwords are compared with letter case: "sesame 12" does not open "Sesame 12".
        QTest::newRow("password in another letter case") << "ok"
                                                         << "12345"
                                                         << "sesame 12" << QStringList{kWrongLogin} << 0.0;
        QTest::newRow("unknown number") << "ok"
                                        << "54321" << pw << QStringList{kWrongLogin} << 0.0;
        // The stored hash typed back as a password is refused, so a hash is only ever verified
        // against.
        QTest::newRow("the stored hash typed as password") << "ok"
                                                           << "12345"
                                                           << "HASH" << QStringList{kWrongLogin} << 0.0;
        // Quote text in either box matches no row and gets the ordinary wrong-login message.
        QTest::newRow("quote trick in identifier") << "ok"
                                                   << "' OR '1'='1" << pw << QStringList{kWrongLogin} << 0.0;
        QTest::newRow("quote trick in password") << "ok"
                                                 << "12345"
                                                 << "' OR '1'='1" << QStringList{kWrongLogin} << 0.0;
        // Account 777777, added in signIn, is found by a name holding an apostrophe and opened
        // with a password holding one.
        QTest::newRow("name holding an apostrophe")
            << "ok"
            << "صيدلية أم'ن"
            << "o'k" << QStringList{welcome(QStringLiteral("صيدلية أم'ن"))} << 777777.0;
        // The check number and the membership number are both read in Arabic-Indic digits, so
        // "١٢٣٤٥" finds account 12345.
        QTest::newRow("check number and membership number in arabic-indic digits")
            << "arabic"
            << "١٢٣٤٥" << pw << QStringList{welcome(kMainName)} << 12345.0;
        QTest::newRow("check number and membership number in eastern arabic-indic digits")
            << "eastern"
            << " ۱۲۳۴۵ " << pw << QStringList{welcome(kMainName)} << 12345.0;
        // Digits of different sets in one number are read digit by digit: "١2٣4٥" still gives
        // 12345.
        QTest::newRow("a number of mixed digit sets")
            << "ok"
            << "١2٣4٥" << pw << QStringList{welcome(kMainName)} << 12345.0;
        QTest::newRow("arabic-indic digits of an unknown number")
            << "arabic"
            << "٥٤٣٢١" << pw << QStringList{kWrongLogin} << 0.0;
        // With the password or the identifier empty, pressing the button shows no message and
        // signs nobody in, and the window stays open.
        QTest::newRow("empty password does nothing") << "ok"
                                                     << "12345"
                                                     << "" << QStringList{} << 0.0;
        QTest::newRow("empty identifier does nothing") << "ok"
                                                       << "" << pw << QStringList{} << 0.0;
    }
    void signIn() {
        QFETCH(QString, answer);
        QFETCH(QString, identifier);
        QFETCH(QString, password);
        QFETCH(QStringList, messages);
        QFETCH(double, sessionId);
        // Both accounts exist in every row, so "by name" and the apostrophe row each find a single
        // match.
        addAccount(QStringLiteral("12345"), kMainName, QStringLiteral("Sesame 12"));
        addAccount(QStringLiteral("777777"), QStringLiteral("صيدلية أم'ن"), QStringLiteral("o'k"));
        // Reads back the hash that addAccount stored for 12345 and types it as the password.
        if (password == QLatin1String("HASH"))
            password = test::column(QStringLiteral("SELECT pw FROM pharmacy WHERE id = '12345'")).value(0);
        test::ScriptedResponder r;
        FormSignin w(false);
        w.show();
        // Only the window knows the printed number, so the answer is built after show() from
        // expectedAnswer().
        if (answer == QLatin1String("ok"))
            answer = w.expectedAnswer();
        else if (answer == QLatin1String("ok "))
            answer = w.expectedAnswer() + QLatin1Char(' ');
        else if (answer == QLatin1String("arabic") || answer == QLatin1String("eastern")) {
            // The printed number as typed on an Arabic keyboard.
            const char16_t zero = answer == QLatin1String("arabic") ? 0x0660 : 0x06F0;
            answer.clear();
            // Each ASCII digit is moved onto the chosen zero: with "arabic", a printed "17"
            // becomes U+0661 U+0667.
            for (const QChar c : w.expectedAnswer())
                answer += QChar(char16_t(zero + (c.unicode() - u'0')));
        } else if (answer == QLatin1String("wrong"))
            answer = QString::number((w.expectedAnswer().toInt() + 1) % 100);
        submit(w, answer, identifier, password);
        QCOMPARE(r.messages, messages);
        QCOMPARE(signedInId(w), sessionId);
        // Signed in: the window closes; otherwise it stays for another try.
        QCOMPARE(w.isVisible(), sessionId == 0);
    }

    // The row is stored with blanks around its id, name and telephone; the session must hold them
    // trimmed, along with auth 6 and the other columns.
    void sessionRecordTakesTheRow() {
        addAccount(QStringLiteral("24680 "), QStringLiteral(" صيدلية الحياة للجميع "),
                   QStringLiteral("kalimat"), true, QStringLiteral(" 0100 200 "), QStringLiteral("6"));
        test::ScriptedResponder r;
        FormSignin w(false);
        w.show();
        submit(w, w.expectedAnswer(), QStringLiteral("24680"), QStringLiteral("kalimat"));
        QCOMPARE(r.messages, QStringList{welcome(QStringLiteral("صيدلية الحياة للجميع"))});
        // A successful sign-in also ends the dialog with the Accepted result code.
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QVERIFY(w.signedIn());
        const Session& s = *w.signedIn();
        QCOMPARE(s.SessionId(), 24680.0);
        QCOMPARE(s.id, QStringLiteral("24680"));
        QCOMPARE(s.name, QStringLiteral("صيدلية الحياة للجميع"));
        QCOMPARE(s.tel, QStringLiteral("0100 200"));
        QCOMPARE(s.email, QStringLiteral("a@b.example"));
        QCOMPARE(s.adress, QStringLiteral("القاهرة.شبرا"));
        QCOMPARE(s.auth, qint16(6));
        // The session keeps the password as typed, not the hash the row stores.
        QCOMPARE(s.pw, QStringLiteral("kalimat"));
    }

    // A name that equals another account's number matches both rows; the server's order decides,
    // among the rows whose password fits.
    void sharedIdentifier_data() {
        // Account 20001 is named "30002", so typing "30002" matches both its row by name and
        // account 30002 by number.
        QTest::addColumn<QString>("firstPassword");
        QTest::addColumn<QString>("secondPassword");
        QTest::addColumn<QString>("typed");
        // When both passwords fit, the expected id is left empty and is filled in from the
        // server's own row order.
        QTest::addColumn<QString>("expectedId"); // "" : the first row the server returns
        QTest::newRow("both fit") << "same"
                                  << "same"
                                  << "same"
                                  << "";
        QTest::newRow("only the name's row fits") << "one"
                                                  << "two"
                                                  << "one"
                                                  << "20001";
        QTest::newRow("only the number's row fits") << "one"
                                                    << "two"
                                                    << "two"
                                                    << "30002";
    }
    void sharedIdentifier() {
        QFETCH(QString, firstPassword);
        QFETCH(QString, secondPassword);
        QFETCH(QString, typed);
        QFETCH(QString, expectedId);
        addAccount(QStringLiteral("20001"), QStringLiteral("30002"), firstPassword);
        addAccount(QStringLiteral("30002"), QStringLiteral("صيدلية الرقم الثاني"), secondPassword);
        // The same where clause the sign-in uses, run here to learn which of the two rows the
        // server returns first.
        const QStringList order =
            test::column(QStringLiteral("select id from pharmacy where ( id = ? OR name = ? )"),
                         {QStringLiteral("30002"), QStringLiteral("30002")});
        QCOMPARE(order.size(), 2);
        if (expectedId.isEmpty())
            expectedId = order.first();
        test::ScriptedResponder r;
        FormSignin w(false);
        w.show();
        submit(w, w.expectedAnswer(), QStringLiteral("30002"), typed);
        QCOMPARE(signedInId(w), expectedId.toDouble());
        // Whichever row wins, only the single greeting is shown.
        QCOMPARE(r.messages.size(), 1);
    }

    // A clear password that signs in is replaced by an argon2id hash of it, for that account only;
    // a failed try leaves the row as it was.
    void clearPasswordIsRewrittenAsHash() {
        addAccount(QStringLiteral("40004"), QStringLiteral("صيدلية قديمة جدا"), QStringLiteral("old-clear"),
                   false);
        addAccount(QStringLiteral("40005"), QStringLiteral("صيدلية قديمة اخرى"), QStringLiteral("old-clear"),
                   false);
        {
            test::ScriptedResponder r;
            FormSignin w(false);
            w.show();
            // The wrong password against a clear row gives the ordinary refusal.
            submit(w, w.expectedAnswer(), QStringLiteral("40004"), QStringLiteral("wrong"));
            QCOMPARE(r.messages, QStringList{kWrongLogin});
        }
        // A failed try leaves the row alone.
        QCOMPARE(test::column(QStringLiteral("SELECT pw FROM pharmacy WHERE id = '40004'")),
                 QStringList{QStringLiteral("old-clear")});
        {
            test::ScriptedResponder r;
            FormSignin w(false);
            w.show();
            submit(w, w.expectedAnswer(), QStringLiteral("40004"), QStringLiteral("old-clear"));
            QCOMPARE(r.messages, QStringList{welcome(QStringLiteral("صيدلية قديمة جدا"))});
        }
        const QString stored =
            test::column(QStringLiteral("SELECT pw FROM pharmacy WHERE id = '40004'")).value(0);
        // After the successful sign-in, the row holds a hash that verifies against the old clear
        // password.
        QVERIFY(stored.startsWith(QStringLiteral("$argon2id$")));
        QVERIFY(VerifyPassword(stored, QStringLiteral("old-clear")));
        // Only the account that signed in was touched.
        QCOMPARE(test::column(QStringLiteral("SELECT pw FROM pharmacy WHERE id = '40005'")),
                 QStringList{QStringLiteral("old-clear")});
        // And the hash lets the member in next time.
        test::ScriptedResponder r;
        // The third sign-in goes through the hash written by the second one.
        FormSignin w(false);
        w.show();
        submit(w, w.expectedAnswer(), QStringLiteral("40004"), QStringLiteral("old-clear"));
        QCOMPARE(signedInId(w), 40004.0);
    }

    // An account whose stored clear password is empty cannot be opened by typing blanks; the
    // window refuses with the wrong-login message.
    void emptyClearPasswordNeverFits() {
        addAccount(QStringLiteral("50005"), QStringLiteral("صيدلية بلا كلمة مرور"), QString(), false);
        test::ScriptedResponder r;
        FormSignin w(false);
        w.show();
        submit(w, w.expectedAnswer(), QStringLiteral("50005"), QStringLiteral("   "));
        QCOMPARE(r.messages, QStringList{kWrongLogin});
        QCOMPARE(signedInId(w), 0.0);
    }

    // What happened, in Arabic: not the driver's English text, nor a wrong password.
    void databaseErrorSaysWhatHappened() {
        addAccount(QStringLiteral("12345"), kMainName, QStringLiteral("pw"));
        test::ScriptedResponder r;
        FormSignin w(false);
        w.show();
        // The connection is closed after the window is up, so the submit itself meets the lost
        // connection.
        CloseConnection();
        submit(w, w.expectedAnswer(), QStringLiteral("12345"), QStringLiteral("pw"));
        // The user gets the disconnection notice, not a wrong-login message.
        QCOMPARE(r.messages, QStringList{QStringLiteral("تم قطع الاتصال بالسرفر يمكنك متابعة مرة اخري")});
        QCOMPARE(signedInId(w), 0.0);
        QVERIFY(w.isVisible());
    }

    // Each press of the new-account button runs a modal window and comes back with the answer box
    // emptied and a fresh check number drawn.
    void returningFromSignUpDrawsANewNumber() {
        test::ScriptedResponder r;
        FormSignin w(false);
        w.show();
        auto* answer = test::child<QLineEdit>(&w, QStringLiteral("tttAnswer"));
        // A check number is 0 to 99 written without a leading zero.
        const QRegularExpression plainNumber(QStringLiteral("^(0|[1-9][0-9]?)$"));
        QSet<QString> seen;
        for (int i = 0; i < 40; ++i) {
            answer->setText(QStringLiteral("17"));
            // Queues an action for the window this click runs modally; the action does nothing to
            // it.
            r.modalActions.push_back([](QDialog*) {});
            test::child<QPushButton>(&w, QStringLiteral("Command2"))->click();
            QVERIFY(answer->text().isEmpty());
            QVERIFY2(plainNumber.match(w.expectedAnswer()).hasMatch(), qPrintable(w.expectedAnswer()));
            seen << w.expectedAnswer();
        }
        // Over 40 returns, more than one distinct number must have been drawn.
        QVERIFY(seen.size() > 1);
        // After all the redraws, the check-number label still shows a picture and the password box
        // still hides what is typed.
        QVERIFY(!test::child<QLabel>(&w, QStringLiteral("pppSEC"))->pixmap().isNull());
        QCOMPARE(test::child<QLineEdit>(&w, QStringLiteral("tttPassWord"))->echoMode(), QLineEdit::Password);
    }

    void identifierWaitsForTheCheckNumber_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("refused");
        QTest::newRow("empty") << "" << true;
        QTest::newRow("blanks only") << "   " << true;
        QTest::newRow("answered") << "42" << false;
    }
    // Moving the focus to the identifier box before the check number is answered shows a message
    // and sends the focus back to the answer box; blanks count as unanswered.
    void identifierWaitsForTheCheckNumber() {
        QFETCH(QString, answer);
        QFETCH(bool, refused);
        test::ScriptedResponder r;
        FormSignin w(false);
        w.show();
        // Focus changes only take effect once the window is active, so the test waits for that
        // first.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto* answerBox = test::child<QLineEdit>(&w, QStringLiteral("tttAnswer"));
        auto* idBox = test::child<QLineEdit>(&w, QStringLiteral("tttCenterId"));
        answerBox->setFocus();
        answerBox->setText(answer);
        idBox->setFocus(Qt::TabFocusReason);
        QCOMPARE(r.messages,
                 refused ? QStringList{QStringLiteral("اجب عن سؤال الامان اولا")} : QStringList{});
        // The cast gives both branches of the conditional the same pointer type for the
        // comparison.
        QCOMPARE(QApplication::focusWidget(), refused ? static_cast<QWidget*>(answerBox) : idBox);
    }

    void newAccountButton_data() {
        QTest::addColumn<int>("blocked");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("windows");
        QTest::newRow("open") << 0 << QStringList{} << QStringList{QStringLiteral("FormSignUp")};
        QTest::newRow("stopped") << 1
                                 << QStringList{QStringLiteral(
                                        "تم ايقاف الخدمة موقتا من قبل ادارة Darvel وذلك "
                                        "لاعمال الصيانة يمكنك المتابعة في وقت لاحق")}
                                 << QStringList{};
    }
    // The constructor's flag stops the service: when it is set, the new-account button shows the
    // maintenance notice and opens no window; otherwise it opens a sign-up window in NewAccount
    // mode.
    void newAccountButton() {
        QFETCH(int, blocked);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, windows);
        test::ScriptedResponder r;
        FormSignin w(blocked != 0);
        bool newAccount = false;
        // The action runs on the dialog the button shows modally and records whether it is a
        // sign-up window in new-account mode.
        r.modalActions.push_back([&newAccount](QDialog* d) {
            auto* signUp = qobject_cast<FormSignUp*>(d);
            newAccount = signUp && signUp->mode() == SignUpMode::NewAccount;
        });
        test::child<QPushButton>(&w, QStringLiteral("Command2"))->click();
        QCOMPARE(newAccount, blocked == 0);
        QCOMPARE(r.messages, messages);
        // modalNames lists the class name of each window run modally, so an empty list means
        // nothing was opened.
        QCOMPARE(r.modalNames, windows);
    }

    // Signing out through the main window drops the connection and empties every field of the
    // session; a second call while signed out asks the user to sign in first.
    void signOutClearsTheRecord() {
        addAccount(QStringLiteral("12345"), kMainName, QStringLiteral("pw"), true, QStringLiteral("0100"),
                   QStringLiteral("9"));
        test::ScriptedResponder r;
        FormMain main;
        {
            // The sign-in window lives only in this block; the main window must still report the
            // session after the window is destroyed.
            FormSignin w(false);
            w.show();
            submit(w, w.expectedAnswer(), QStringLiteral("12345"), QStringLiteral("pw"));
            QVERIFY(w.signedIn());
            main.setSession(*w.signedIn());
        }
        QCOMPARE(main.session().SessionId(), 12345.0);
        QCOMPARE(main.session().auth, qint16(9));
        main.signInOrOut();
        QVERIFY(!IsConnected());
        const Session& s = main.session();
        QCOMPARE(s.SessionId(), 0.0);
        QCOMPARE(s.auth, qint16(0));
        for (const QString* text : {&s.id, &s.name, &s.pw, &s.tel, &s.email, &s.adress})
            QVERIFY(text->isEmpty());
        // The greeting is the only message shown, so signing out shows nothing of its own.
        QCOMPARE(r.messages, QStringList{welcome(kMainName)});
        // Signed out and disconnected: the menu entry asks to sign in first.
        main.signInOrOut();
        QCOMPARE(r.lastMessage(), QStringLiteral("قم بتسجيل دخولك اولا الي Darvel"));
    }

    // The sign-in window's title and right-to-left direction, an accessible name on each of its
    // three boxes, and the Arabic captions of its two buttons.
    void windowLooks() {
        FormSignin w(false);
        QCOMPARE(w.windowTitle(), QStringLiteral("Sign In"));
        QCOMPARE(w.layoutDirection(), Qt::RightToLeft);
        for (const char* box : {"tttAnswer", "tttCenterId", "tttPassWord"})
            QVERIFY(!test::child<QLineEdit>(&w, QLatin1String(box))->accessibleName().isEmpty());
        QCOMPARE(test::child<QPushButton>(&w, QStringLiteral("Command1"))->text(), QStringLiteral("دخول"));
        QCOMPARE(test::child<QPushButton>(&w, QStringLiteral("Command2"))->text(),
                 QStringLiteral("انشاء حساب جديد"));
    }
};

QTEST_MAIN(TestSignin)
#include "test_signin.moc"
