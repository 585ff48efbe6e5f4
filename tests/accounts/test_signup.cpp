// The account window against the private server: its checks in order, creating an account, editing
// one's own account, the address box, and a new member's way from the main window to signing in.
#include "accounts/account_store.h"
#include "accounts/account_window.h"
#include "accounts/check_number.h"
#include "accounts/password.h"
#include "accounts/session.h"
#include "accounts/sign_in_window.h"
#include "core/address_list.h"
#include "core/clock.h"
#include "core/connection.h"
#include "core/flags_store.h"
#include "shell/main_window.h"
#include "support/fixtures.h"
#include "widgets/address_picker.h"
#include "widgets/image_button.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <array>

using namespace darvel;

namespace {

// At sixteen characters, this name is one longer than the fifteen-character name that
// checksInOrder expects to be refused. That makes it the shortest name the tests expect to pass
// the name check.
const QString kName16 = QStringLiteral("صيدلية النور الك"); // 16 characters
// This is a governorate and a district joined by a dot, the shape a whole entry from the picker
// takes. createStoresTheValues expects it to be stored in the adress column exactly as shown.
const QString kAddress = QStringLiteral("الجيزة.حى الدقي");
// What the window says, as the pharmacist reads it.
const QString kAllRequired = QStringLiteral("كل الحقول مطلوبة");
// Both the four-digit number and the number that starts with a letter expect this same text, so
// both fail the same check.
const QString kShortNumber = QStringLiteral("رقم  النقابة العامة  قصير للغاية");
// This is expected when the membership number is already stored. otherDatabaseErrorShowsItsText
// also uses it to prove that some other server error is not reported as a taken number.
const QString kTaken = QStringLiteral("رقم التعريف محجوز مسبقا");
// updateOwnAccount expects this text alone when the row being edited is found and changed.
const QString kEdited = QStringLiteral("تم التعديل بنجاح");
// This is shown when the picker is closed without a whole entry, or when only the governorate is
// taken.
const QString kWrongFormat =
    QStringLiteral("يجب ان يكون العنوان بهذه الصياغة الغربية.بسيون .. القاهرة.المرج");

// Each default passes every check of a new account. For example, number 10000 is one above the
// 9999 that is refused as short, and the name has sixteen characters. Each test changes only the
// entries it is about.
struct Entries {
    QString email = QStringLiteral("nour@example.com");
    QString id = QStringLiteral("10000");
    QString name = kName16;
    QString password = QStringLiteral("Kalima 1");
    QString tel = QStringLiteral("0100 111 2222");
};

// Looks up the window's line edit by its object name. Every box the tests touch, the address box
// included, is reached this way.
QLineEdit* box(QWidget* w, const char* name) {
    return test::child<QLineEdit>(w, QLatin1String(name));
}

// The click lands on the button's caption label rather than the button widget itself.
void clickNevo(QWidget* w, const char* name) {
    QTest::mouseClick(test::child<NevoButton>(w, QLatin1String(name))->captionLabel(), Qt::LeftButton);
}

// Fills the window and, when an address is given, picks it through the address box.
void fill(FormSignUp& w, test::ScriptedResponder& r, const Entries& e, const QString& address = kAddress,
          bool rightAnswer = true) {
    // The picker's closing activates the window again, which draws a new number: answer last.
    if (!address.isEmpty()) {
        // The action is queued before the click because the click opens the picker as a modal
        // dialog, and the responder runs the queued action on it. Button 0 takes the whole entry.
        r.modalActions.push_back(test::pickAddress(address, 0));
        QTest::mouseClick(box(&w, "CCCAdress"), Qt::LeftButton);
    }
    // The boxes are set directly with setText after the picker has closed. This way none of them
    // is touched by the re-activation that the picker's closing causes.
    box(&w, "ttt_Add_Email")->setText(e.email);
    box(&w, "ttt_add_Id")->setText(e.id);
    box(&w, "ttt_Add_Name")->setText(e.name);
    box(&w, "ttt_add_PassWord")->setText(e.password);
    box(&w, "ttt_Add_tel")->setText(e.tel);
    // Appending a digit to the expected answer gives a wrong answer, whatever number was drawn.
    box(&w, "tttAnswer")->setText(rightAnswer ? w.expectedAnswer() : w.expectedAnswer() + QLatin1Char('9'));
}

// Activation draws a new number; let it happen before the number is read.
void showActive(QWidget& w) {
    // Showing the window alone is not enough. The wait makes sure the activation, and with it the
    // new number, has happened.
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

// The signed-in pharmacist 123456 as the sign-in left the session.
Session ownSession(const QString& name, qint16 auth) {
    // 123456 is the session's number. editMode expects to find it in the number box, and
    // updateOwnAccount expects it to match the stored row's id.
    Session s = test::session(name, QStringLiteral("القاهرة.شبرا"), auth, QStringLiteral("0111"), 123456);
    // The password and e-mail are set here, so that editMode can find them again in their boxes
    // and updateOwnAccount can see whether they were replaced.
    s.pw = QStringLiteral("sirri");
    s.email = QStringLiteral("amal@example.com");
    return s;
}

// Builds the message expected after a successful creation: lines joined by CRLF, with the
// membership number shown as stored and the password always masked as eight asterisks, whatever
// was typed.
QString created(const QString& number) {
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("شكرا لتسجيلك معنا") + crlf +
           QStringLiteral("تم بنجاح انشاء حسابك علي Darvel بهذه البيانات") + crlf +
           QStringLiteral("رقم التعريف") + crlf + number + crlf + QStringLiteral("رقم المرور") + crlf +
           QStringLiteral("********") + crlf;
}

// The first value of the COUNT(*) column. value(0) on an empty list gives an empty string, which
// toInt turns into 0.
int accounts() {
    return test::column(QStringLiteral("SELECT COUNT(*) FROM pharmacy")).value(0).toInt();
}

// A new account named `name` (the other entries as Entries gives them) sent from the real window:
// refused with `refusal`, the window still open and `before` accounts stored, or, for an empty
// `refusal`, created as number 10000 beside them.
void signUpNamed(const QString& name, const QString& refusal, int before) {
    test::ScriptedResponder r;
    FormSignUp w(SignUpMode::NewAccount);
    showActive(w);
    Entries e;
    e.name = name;
    fill(w, r, e);
    clickNevo(&w, "CmdAddNew");
    // An empty refusal means creation is expected. 10000 is the number Entries gives by default.
    if (refusal.isEmpty()) {
        QCOMPARE(r.messages, QStringList{created(QStringLiteral("10000"))});
        QCOMPARE(accounts(), before + 1);
        return;
    }
    QCOMPARE(r.messages, QStringList{refusal});
    QCOMPARE(accounts(), before);
    // A refused window stays open, so the pharmacist can correct the entries without starting
    // over.
    QVERIFY(w.isVisible());
}

// No stored password may equal what anybody typed.
void noClearPasswords(const QStringList& typed) {
    // Every row's password must look like a hash. It must also differ from both the typed text and
    // its trimmed form, since the window trims values before storing them.
    for (const QString& pw : test::column(QStringLiteral("SELECT pw FROM pharmacy"))) {
        QVERIFY2(IsPasswordHash(pw), qPrintable(pw));
        for (const QString& t : typed)
            QVERIFY(pw != t && pw != t.trimmed());
    }
}

} // namespace

class TestSignUp : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { DARVEL_REQUIRE_DATABASE(); }
    // init runs before each test function and each data row, so every row starts with these four
    // tables empty.
    void init() {
        // No posts, notices or orders either: rows left carrying a name would hold it.
        test::truncate({QStringLiteral("pharmacy"), QStringLiteral("rakid"), QStringLiteral("work"),
                        QStringLiteral("orders")});
        // The shared connection is made after the tables are emptied, so the window under test
        // always works against the emptied tables.
        test::connectShared();
        // The fixed clock gives the join date that createStoresTheValues expects to read back.
        setFixedNow(QDateTime(QDate(2014, 12, 3), QTime(10, 0)));
    }
    void cleanup() { setFixedNow(QDateTime()); }

    // The checks run in this order and the first failing one speaks; nothing is written.
    void checksInOrder_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("rightAnswer");
        QTest::addColumn<bool>("withAddress");
        QTest::addColumn<QString>("message");
        // The answer is wrong and every box is empty, yet the answer's message is the one shown.
        // This proves the answer is checked before the required fields.
        QTest::newRow("wrong check number, everything else empty")
            << "ttt_Add_Name"
            << "" << false << false
            << QStringLiteral(
                   "لم تجب علي سؤال الامان ..... ساعدنا في حماية السيرفر من هجمات البرامج المهاجمة");
        // Each of these five rows empties one box while the answer and address are right. Any
        // single empty box gives kAllRequired.
        QTest::newRow("empty e-mail") << "ttt_Add_Email"
                                      << "" << true << true << kAllRequired;
        QTest::newRow("empty number") << "ttt_add_Id"
                                      << "" << true << true << kAllRequired;
        QTest::newRow("empty name") << "ttt_Add_Name"
                                    << "" << true << true << kAllRequired;
        QTest::newRow("empty password") << "ttt_add_PassWord"
                                        << "" << true << true << kAllRequired;
        QTest::newRow("empty telephone") << "ttt_Add_tel"
                                         << "" << true << true << kAllRequired;
        // checksInOrder also sets number 99 for this row, so both the name and the number fail.
        // Only the name's message appears.
        QTest::newRow("name of 15 before short number")
            << "ttt_Add_Name"
            << "صيدلية النور ال" << true << true << QStringLiteral("اسم الصيدلي قصير جدا");
        // Four digits, one below Entries' default of 10000.
        QTest::newRow("number 9999") << "ttt_add_Id"
                                     << "9999" << true << true << kShortNumber;
        // This number has six characters but is still refused as short. By contrast,
        // createStoresTheValues accepts "10002x", where letters only follow digits.
        QTest::newRow("number starting with a letter") << "ttt_add_Id"
                                                       << "A12345" << true << true << kShortNumber;
        // The number is set back to the valid default, so the missing address is the only fault.
        // That puts the address check last.
        QTest::newRow("no address") << "ttt_add_Id"
                                    << "10000" << true << false
                                    << QStringLiteral(
                                           "اختر العنوان من فضلك.....اضغط عي حقل العنوان.......حدد "
                                           "محافظتك ومركزك......انقر علي زر محافظة ومركز");
    }
    void checksInOrder() {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(bool, rightAnswer);
        QFETCH(bool, withAddress);
        QFETCH(QString, message);
        test::ScriptedResponder r;
        FormSignUp w(SignUpMode::NewAccount);
        showActive(w);
        // The address is picked only in rows with withAddress. In the other rows the address box
        // stays empty.
        fill(w, r, Entries(), withAddress ? kAddress : QString(), rightAnswer);
        // With a wrong answer, every box is emptied, so the answer's message must win over the
        // required-fields one.
        if (!rightAnswer)
            for (const char* b :
                 {"ttt_Add_Email", "ttt_add_Id", "ttt_Add_Name", "ttt_add_PassWord", "ttt_Add_tel"})
                box(&w, b)->clear();
        test::child<QLineEdit>(&w, field)->setText(value);
        if (field == QLatin1String("ttt_Add_Name") && value.size() == 15)
            box(&w, "ttt_add_Id")->setText(QStringLiteral("99")); // the name check comes first
        // Clears anything said while filling, so only what the add button causes is compared.
        r.messages.clear();
        clickNevo(&w, "CmdAddNew");
        QCOMPARE(r.messages, QStringList{message});
        // Whichever check speaks, no row reaches the pharmacy table.
        QCOMPARE(accounts(), 0);
        QVERIFY(w.isVisible());
    }

    void createStoresTheValues_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("storedName");
        QTest::addColumn<QString>("storedNumber");
        QTest::addColumn<QString>("verifiedPassword");
        QTest::newRow("16 characters, 10000") << kName16 << "10000"
                                              << "Kalima 1" << kName16 << "10000"
                                              << "Kalima 1";
        // The apostrophe is replaced by a blank, not removed, so the character count stays the
        // same.
        QTest::newRow("apostrophe in the name becomes a blank") << "صيدلية أم'النور الكبرى"
                                                                << "123456"
                                                                << "Kalima 1"
                                                                << "صيدلية أم النور الكبرى"
                                                                << "123456"
                                                                << "Kalima 1";
        // Values are trimmed before storing. The apostrophe inside the password is kept, since the
        // password is only verified against the hash and never stored as text.
        QTest::newRow("blanks around the values") << "  صيدلية النور الكبرى "
                                                  << " 10001 "
                                                  << " it's mine "
                                                  << "صيدلية النور الكبرى"
                                                  << "10001"
                                                  << "it's mine";
        // Letters after leading digits are accepted and stored unchanged.
        QTest::newRow("number with letters after it") << kName16 << "10002x"
                                                      << "p" << kName16 << "10002x"
                                                      << "p";
        // The check number is then typed on the same keyboard as the membership number.
        QTest::newRow("arabic-indic number stored in ascii digits") << kName16 << "٢٠٠٠١"
                                                                    << "p" << kName16 << "20001"
                                                                    << "p";
        // The blanks are trimmed first, then the Extended Arabic-Indic digits are stored as ASCII.
        QTest::newRow("eastern arabic-indic number stored in ascii digits") << kName16 << " ۲۰۰۰۲ "
                                                                            << "p" << kName16 << "20002"
                                                                            << "p";
    }
    void createStoresTheValues() {
        QFETCH(QString, name);
        QFETCH(QString, number);
        QFETCH(QString, password);
        QFETCH(QString, storedName);
        QFETCH(QString, storedNumber);
        QFETCH(QString, verifiedPassword);
        test::ScriptedResponder r;
        FormSignUp w(SignUpMode::NewAccount);
        showActive(w);
        Entries e;
        e.name = name;
        e.id = number;
        e.password = password;
        e.email = QStringLiteral(" o'neil@example.com");
        e.tel = QStringLiteral("0100 '1'");
        fill(w, r, e);
        // When the membership number starts with a character above 0x600, the answer is retyped in
        // that number's digit set. For example, with the Arabic-Indic zero 0x0660, the expected
        // digit '7' becomes 0x0660 + 7 = 0x0667.
        if (number.trimmed().front().unicode() > 0x600) {
            // Extended Arabic-Indic digits start at 0x06F0 and Arabic-Indic digits at 0x0660. The
            // first character of the number decides which zero applies.
            const char16_t zero = number.trimmed().front().unicode() >= 0x06F0 ? 0x06F0 : 0x0660;
            QString answer;
            for (const QChar c : w.expectedAnswer())
                answer += QChar(char16_t(zero + (c.unicode() - u'0')));
            box(&w, "tttAnswer")->setText(answer);
        }
        clickNevo(&w, "CmdAddNew");
        // The message carries the stored ASCII number, not what was typed.
        QCOMPARE(r.messages, QStringList{created(storedNumber)});
        // A successful creation closes the window with Accepted, unlike every refusal, which
        // leaves it open.
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Accepted));
        auto rs = test::direct().execute(
            QStringLiteral("SELECT name, pw, id, email, tel, joindate, adress, auth FROM pharmacy"));
        // Exactly one row must exist. The loop-free check at the end moves past it and expects the
        // end of the result.
        QVERIFY(rs && !rs->eof());
        QCOMPARE(rs->field(QStringLiteral("name")), storedName);
        QCOMPARE(rs->field(QStringLiteral("id")), storedNumber);
        QCOMPARE(rs->field(QStringLiteral("email")), QStringLiteral("o neil@example.com"));
        QCOMPARE(rs->field(QStringLiteral("tel")),
                 QStringLiteral("0100  1 ")); // trimmed before the quote went
        QCOMPARE(rs->field(QStringLiteral("joindate")), QStringLiteral("20141203"));
        QCOMPARE(rs->field(QStringLiteral("adress")), kAddress);
        // Every new account is stored at level 0.
        QCOMPARE(rs->field(QStringLiteral("auth")), QStringLiteral("0"));
        const QString pw = rs->field(QStringLiteral("pw"));
        // Only an argon2id hash is stored, and it must verify against the trimmed password.
        QVERIFY(pw.startsWith(QStringLiteral("$argon2id$")));
        QVERIFY(VerifyPassword(pw, verifiedPassword));
        rs->moveNext();
        QVERIFY(rs->eof());
        noClearPasswords({password});
    }

    // A number already registered is told as such, whatever name comes with it (the same one too).
    void duplicateNumberCreatesNothing_data() {
        QTest::addColumn<QString>("storedName");
        QTest::addColumn<QString>("typed");
        QTest::newRow("another name") << QStringLiteral("صيدلية موجودة من قبل") << kName16;
        QTest::newRow("the same name") << kName16 << kName16;
        // The stored name and the typed name differ only in letter case. The row is still refused
        // for its number, so the number check speaks here rather than the name check.
        QTest::newRow("the same name in capitals") << "SALAM PHARMACY 16"
                                                   << "Salam Pharmacy 16";
    }
    void duplicateNumberCreatesNothing() {
        QFETCH(QString, storedName);
        QFETCH(QString, typed);
        // The stored row uses 10000, the number Entries types by default, so every row of this
        // test clashes on the number.
        test::sql(QStringLiteral("INSERT INTO pharmacy (name, pw, id) VALUES (?, ?, '10000')"),
                  {storedName, HashPassword(QStringLiteral("x"))});
        test::ScriptedResponder r;
        FormSignUp w(SignUpMode::NewAccount);
        showActive(w);
        Entries e;
        e.name = typed;
        fill(w, r, e);
        clickNevo(&w, "CmdAddNew");
        QCOMPARE(r.messages, QStringList{kTaken});
        QCOMPARE(accounts(), 1);
        // The stored row keeps its own name, and no second row is added.
        QCOMPARE(test::column(QStringLiteral("SELECT name FROM pharmacy")), QStringList{storedName});
        QVERIFY(w.isVisible());
    }

    // Posts, notices and orders of an account deleted or renamed still carry its name: whoever took it
    // (or a look-alike) would see and withdraw them as their own, so it is refused while they are there.
    void nameCarriedByRowsRefused_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("carried");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        // No pharmacy row carries this name, because init emptied the table. Only the inserted
        // post, notice or order carries it.
        const QString gone = QStringLiteral("Nour Pharmacy Cairo");
        // Each statement has one placeholder, which receives the carried name. postid and orderid
        // 7 and the drug name are arbitrary but fixed.
        const QString post =
            QStringLiteral("INSERT INTO rakid (postid, drugname, pharmacyname) VALUES (7, 'PANADOL', ?)");
        const QString notice = QStringLiteral("INSERT INTO work (orderid, name) VALUES (7, ?)");
        const QString order =
            QStringLiteral("INSERT INTO orders (postid, drug, name) VALUES (7, 'PANADOL', ?)");
        QTest::newRow("a post, the same name") << post << gone << gone << true;
        QTest::newRow("a notice, in capitals") << notice << gone << "NOUR PHARMACY CAIRO" << true;
        // U+200F is an invisible right-to-left mark appended to the name, so the typed name looks
        // the same as the carried one.
        QTest::newRow("an order, with a mark") << order << gone << gone + QChar(0x200F) << true;
        // The two names differ in the letters that lookAlikeNameRefused tests one at a time: ta
        // marbuta against heh, and yeh against alef maqsura.
        QTest::newRow("a post, Arabic spelled otherwise") << post << QStringLiteral("صيدلية الرحمة الكبرى")
                                                          << QStringLiteral("صيدليه الرحمه الكبري") << true;
        // Only the last word differs, and that is enough for the name to be accepted.
        QTest::newRow("an order, another name") << order << gone << "Nour Pharmacy Giza" << false;
    }
    void nameCarriedByRowsRefused() {
        QFETCH(QString, table);
        QFETCH(QString, carried);
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        test::sql(table, {carried});
        // The refusal quotes the name as the row carries it, not as it was typed.
        const QString refusal =
            QStringLiteral("هذا الاسم تحمله مشاركات او اعلانات او طلبات صيدلية اخرى: \"") + carried +
            QStringLiteral("\"\r\nاختر اسما يميز صيدليتك");
        // Zero accounts exist before the attempt, so an accepted name leaves exactly one.
        DARVEL_CHECKED(signUpNamed(typed, refused ? refusal : QString(), 0));
    }

    // Two pharmacists sign up at the same moment with names that look alike: never do both accounts
    // stay, and whoever is refused is told the look-alike message. The server's key holds the names it
    // compares equal; the others are looked for again once the row is in.
    void simultaneousLookAlikesKeepOne_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        const QString nour = QStringLiteral("Nour Pharmacy Cairo");
        QTest::newRow("the same") << nour << nour;
        QTest::newRow("letter case") << nour << "NOUR PHARMACY CAIRO";
        QTest::newRow("a mark at the end") << nour << nour + QChar(0x200F);
        QTest::newRow("a Cyrillic letter") << nour << QStringLiteral("Nour Ph\u0430rmacy Cairo");
        QTest::newRow("Arabic spelled otherwise")
            << QStringLiteral("صيدلية الرحمة الكبرى") << QStringLiteral("صيدلـية الرحمه الكبري");
    }
    void simultaneousLookAlikesKeepOne() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        // Twelve rounds repeat the race, so the two senders overlap in more than one timing.
        for (int round = 0; round < 12; ++round) {
            test::truncate({QStringLiteral("pharmacy")});
            // Both results start as NotSaved, so a sender that never stores still counts as not
            // saved.
            std::array<SaveResult, 2> results{SaveResult::NotSaved, SaveResult::NotSaved};
            std::array<QString, 2> clashes;
            // Each of the two senders builds its own connection string and runs the lambda with
            // its index. The lambda reports true only when CreateAccount returns Saved.
            const test::SendOutcome sent = test::sendAtOnce(
                2, [](int) { return BuildConnectionString(); }, QString(),
                [&](db::Connection& c, int i) {
                    NewAccount a;
                    a.name = i == 0 ? first : second;
                    a.password = QStringLiteral("Kalima 1");
                    // The numbers differ (30001 and 30002), so only the names can clash.
                    a.id = QString::number(30001 + i);
                    a.joindate = QStringLiteral("20141203");
                    a.adress = kAddress;
                    // clashes receives, per sender, whatever name CreateAccount reports in its
                    // third argument. The checks below use only the results.
                    results[size_t(i)] = CreateAccount(c, a, &clashes[size_t(i)]);
                    return results[size_t(i)] == SaveResult::Saved;
                });
            QCOMPARE(sent.failed, 0);
            // The round number goes into the failure text, so a failure shows which round let both
            // accounts stay.
            QVERIFY2(sent.stored <= 1, qPrintable(QStringLiteral("round %1").arg(round)));
            QCOMPARE(accounts(), sent.stored);
            // A sender that did not save must have been refused for its name, not for any other
            // reason.
            for (size_t i = 0; i < 2; ++i)
                if (results[i] != SaveResult::Saved)
                    QCOMPARE(results[i], SaveResult::NameTaken);
        }
    }

    // Posts, notices and orders belong to a pharmacy by its name: a name that looks like a registered
    // one (folded case, invisible marks, blanks, or what the server itself holds equal) is refused with
    // the registered name, and nothing is written.
    void lookAlikeNameRefused_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        const QString nour = QStringLiteral("Nour Pharmacy Cairo");
        QTest::newRow("the same") << nour << nour << true;
        QTest::newRow("letter case") << nour << "NOUR pharmacy cairo" << true;
        QTest::newRow("right-to-left mark") << nour << QStringLiteral("Nour Pharmacy Cairo\u200F") << true;
        QTest::newRow("zero-width space") << nour << QStringLiteral("Nour Phar\u200Bmacy Cairo") << true;
        QTest::newRow("no-break space") << nour << QStringLiteral("Nour\u00A0Pharmacy Cairo") << true;
        QTest::newRow("two blanks") << nour << "Nour  Pharmacy   Cairo" << true;
        QTest::newRow("accent") << nour << QStringLiteral("Nour Pharmacy Cair\u00F3") << true;
        // The two emoji are different code points, yet the names count as look-alikes.
        QTest::newRow("another emoji") << QStringLiteral("Nour Pharmacy \U0001F600")
                                       << QStringLiteral("Nour Pharmacy \U0001F601") << true;
        QTest::newRow("Arabic with a mark")
            << QStringLiteral("صيدلية النور الكبرى") << QStringLiteral("صيدلية\u200F النور الكبرى") << true;
        // U+0430 is the Cyrillic a, which looks the same as the Latin a in "Pharmacy".
        QTest::newRow("a Cyrillic a in a Latin name")
            << nour << QStringLiteral("Nour Ph\u0430rmacy Cairo") << true;
        QTest::newRow("tatweel inside a word")
            << QStringLiteral("صيدلية النور الكبرى") << QStringLiteral("صيدلية النـــور الكبرى") << true;
        QTest::newRow("alef maqsura for yeh")
            << QStringLiteral("صيدلية النور الكبرى") << QStringLiteral("صيدلية النور الكبري") << true;
        QTest::newRow("heh for ta marbuta")
            << QStringLiteral("صيدلية النور الكبرى") << QStringLiteral("صيدليه النور الكبرى") << true;
        QTest::newRow("another name") << nour << "Nour Pharmacy Giza" << false;
    }
    void lookAlikeNameRefused() {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        // The stored row's number 20000 differs from Entries' 10000, so any refusal can only come
        // from the name.
        test::sql(QStringLiteral("INSERT INTO pharmacy (name, pw, id) VALUES (?, ?, '20000')"),
                  {stored, HashPassword(QStringLiteral("x"))});
        const QString refusal = QStringLiteral("هذا الاسم يشبه اسم صيدلية مسجلة من قبل: \"") + stored +
                                QStringLiteral("\"\r\nاختر اسما يميز صيدليتك");
        // One account exists before the attempt: the stored row.
        DARVEL_CHECKED(signUpNamed(typed, refused ? refusal : QString(), 1));
    }

    void otherDatabaseErrorShowsItsText() {
        test::ScriptedResponder r;
        FormSignUp w(SignUpMode::NewAccount);
        showActive(w);
        Entries e;
        // Sixty digits, with every other entry left valid, so only the server's write can fail.
        e.tel = QString(60, QLatin1Char('1')); // wider than the column
        fill(w, r, e);
        clickNevo(&w, "CmdAddNew");
        QCOMPARE(r.messages.size(), 1);
        // The error text must not be the taken-number message. It must also not be empty.
        QVERIFY(r.messages.first() != kTaken);
        QVERIFY(!r.messages.first().isEmpty());
        QCOMPARE(accounts(), 0);
    }

    void addressBoxOnlyThroughThePicker_data() {
        QTest::addColumn<QString>("entry");
        // Button 0 takes the whole entry, and button 2 takes the governorate alone.
        QTest::addColumn<int>("button"); // -1: the picker is closed with Label2
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("messages");
        const QStringList formatMessage{kWrongFormat};
        QTest::newRow("whole entry") << kAddress << 0 << QString() << kAddress << QStringList{};
        // A blank after the dot is kept as it is in the box.
        QTest::newRow("entry with a blank") << QStringLiteral("قنا. نجع حمادي") << 0 << QString()
                                            << QStringLiteral("قنا. نجع حمادي") << QStringList{};
        // Closing the picker with nothing chosen before leaves the box empty and shows the format
        // message.
        QTest::newRow("closed without a choice")
            << QString() << -1 << QString() << QString() << formatMessage;
        // Closing without a choice keeps an earlier whole choice, and nothing is said.
        QTest::newRow("closed after an earlier whole choice")
            << QString() << -1 << kAddress << kAddress << QStringList{};
        // Even after the picker's buttons are forced on, the governorate alone is refused and the
        // box stays empty.
        QTest::newRow("governorate alone is refused")
            << kAddress << 2 << QString() << QString() << formatMessage;
    }
    void addressBoxOnlyThroughThePicker() {
        QFETCH(QString, entry);
        QFETCH(int, button);
        QFETCH(QString, before);
        QFETCH(QString, shown);
        QFETCH(QStringList, messages);
        test::ScriptedResponder r;
        FormSignUp w(SignUpMode::NewAccount);
        showActive(w);
        auto* address = box(&w, "CCCAdress");
        // The earlier choice is made through the picker like any other. r.clear then drops its
        // record, so the modal names and messages compared at the end come only from the second
        // opening.
        if (!before.isEmpty()) {
            // An earlier choice in this window.
            r.modalActions.push_back(test::pickAddress(before, 0));
            QTest::mouseClick(address, Qt::LeftButton);
            QCOMPARE(address->text(), before);
            r.clear();
        }
        // The box takes no typing. The key events below, each carrying a character, must leave its
        // text unchanged.
        QVERIFY(address->isReadOnly());
        for (const QChar c : QStringLiteral("القاهرة.المرج")) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(address, &press);
        }
        QCOMPARE(address->text(), before);
        bool wholeOnly = false;
        bool districtEnabled = true;
        // The action runs when the picker opens. It first records the state of both buttons,
        // before either is touched.
        r.modalActions.push_back([&](QDialog* picker) {
            // Only a whole entry can be taken: the governorate's button is off too.
            wholeOnly = !test::child<QPushButton>(picker, QStringLiteral("CmdAdress2"))->isEnabled();
            districtEnabled = test::child<QPushButton>(picker, QStringLiteral("CmdAdress1"))->isEnabled();
            if (button < 0) {
                QTest::mouseClick(picker->findChild<QWidget*>(QStringLiteral("Label2")), Qt::LeftButton);
                return;
            }
            // The window's rule holds even when a caller forces a partial choice.
            test::child<QPushButton>(picker, QStringLiteral("CmdAdress1"))->setEnabled(true);
            test::child<QPushButton>(picker, QStringLiteral("CmdAdress2"))->setEnabled(true);
            test::pickAddress(entry, button)(picker);
        });
        QTest::mouseClick(address, Qt::LeftButton);
        // Exactly one modal, the picker, opens per click.
        QCOMPARE(r.modalNames, QStringList{QStringLiteral("FFFAdress")});
        QVERIFY(wholeOnly);
        QVERIFY(!districtEnabled);
        QCOMPARE(address->text(), shown);
        QCOMPARE(r.messages, messages);
    }

    void editMode_data() {
        QTest::addColumn<int>("auth");
        QTest::addColumn<bool>("editable");
        // Levels 0 and 8 cannot change the name, number or address, but level 9 can. The line lies
        // between 8 and 9.
        QTest::newRow("member") << 0 << false;
        QTest::newRow("level 8") << 8 << false;
        QTest::newRow("level 9") << 9 << true;
    }
    void editMode() {
        QFETCH(int, auth);
        QFETCH(bool, editable);
        const Session s = ownSession(QStringLiteral("صيدلية الامل الجديدة"), qint16(auth));
        // The window is filled from the session in its constructor, without being shown.
        FormSignUp w(SignUpMode::OwnAccount, s);
        QCOMPARE(box(&w, "ttt_Add_Name")->text(), s.name);
        QCOMPARE(box(&w, "ttt_add_Id")->text(), QStringLiteral("123456"));
        // The password appears in its box but is masked.
        QCOMPARE(box(&w, "ttt_add_PassWord")->text(), s.pw);
        QCOMPARE(box(&w, "ttt_add_PassWord")->echoMode(), QLineEdit::Password);
        QCOMPARE(box(&w, "ttt_Add_tel")->text(), s.tel);
        QCOMPARE(box(&w, "ttt_Add_Email")->text(), s.email);
        QCOMPARE(box(&w, "CCCAdress")->text(), s.adress);
        // The name, number and address boxes are enabled only at level 9.
        for (const char* b : {"ttt_Add_Name", "ttt_add_Id", "CCCAdress"})
            QCOMPARE(box(&w, b)->isEnabled(), editable);
        // The password, telephone, e-mail and answer boxes are enabled at every level.
        for (const char* b : {"ttt_add_PassWord", "ttt_Add_tel", "ttt_Add_Email", "tttAnswer"})
            QVERIFY(box(&w, b)->isEnabled());
    }

    void updateOwnAccount_data() {
        QTest::addColumn<QString>("sessionName");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("changed");
        QTest::newRow("own row") << "صيدلية الامل الجديدة" << QStringList{kEdited} << true;
        // When the session's name differs from the stored row's name, the update finds nothing to
        // change, and only this message appears.
        QTest::newRow("name no longer matches")
            << "صيدلية اخرى تماما" << QStringList{QStringLiteral("Can not Add this quetion")} << false;
    }
    void updateOwnAccount() {
        QFETCH(QString, sessionName);
        QFETCH(QStringList, messages);
        QFETCH(bool, changed);
        // The old hash is kept, so the unchanged row can be compared against it exactly.
        const QString oldHash = HashPassword(QStringLiteral("sirri"));
        // The own row is stored at level 9, the same level as the session, so the name, number and
        // address boxes are open to typing.
        test::sql(
            QStringLiteral("INSERT INTO pharmacy (name, pw, id, email, tel, joindate, adress, auth) VALUES "
                           "('صيدلية الامل الجديدة', ?, '123456', 'amal@example.com', '0111', '20140101',"
                           " 'القاهرة.شبرا', 9)"),
            {oldHash});
        // This neighbouring row's password must still be 'x' afterwards. That shows the update
        // reaches only the own row.
        test::sql(QStringLiteral(
            "INSERT INTO pharmacy (name, pw, id) VALUES ('صيدلية الجيران الطيبين', 'x', '654321')"));
        test::ScriptedResponder r;
        FormSignUp w(SignUpMode::OwnAccount, ownSession(sessionName, 9));
        showActive(w);
        // The password and e-mail contain apostrophes, so the test can see how each one is stored.
        box(&w, "ttt_add_PassWord")->setText(QStringLiteral("new'secret"));
        box(&w, "ttt_Add_Email")->setText(QStringLiteral("amal'new@example.com"));
        box(&w, "ttt_Add_tel")->setText(QStringLiteral("0222"));
        // An administrator may type here, but name, number and address are never written by this window.
        box(&w, "ttt_Add_Name")->setText(QStringLiteral("اسم جديد لا يحفظ ابدا"));
        box(&w, "ttt_add_Id")->setText(QStringLiteral("999999"));
        r.modalActions.push_back(test::pickAddress(kAddress, 0));
        QTest::mouseClick(box(&w, "CCCAdress"), Qt::LeftButton);
        // The answer is set after the picker closes, since its closing draws a new number.
        box(&w, "tttAnswer")->setText(w.expectedAnswer());
        clickNevo(&w, "CmdAddNew");
        QCOMPARE(r.messages, messages);
        // Unlike creation, an edit leaves the window open.
        QVERIFY(w.isVisible());
        auto rs = test::direct().execute(
            QStringLiteral("SELECT name, pw, email, tel, adress FROM pharmacy WHERE id = '123456'"));
        QVERIFY(rs && !rs->eof());
        // The name and address in the row stay as they were, even though both were typed or
        // picked.
        QCOMPARE(rs->field(QStringLiteral("name")), QStringLiteral("صيدلية الامل الجديدة"));
        QCOMPARE(rs->field(QStringLiteral("adress")), QStringLiteral("القاهرة.شبرا"));
        QCOMPARE(rs->field(QStringLiteral("email")),
                 changed ? QStringLiteral("amal new@example.com") : QStringLiteral("amal@example.com"));
        QCOMPARE(rs->field(QStringLiteral("tel")), changed ? QStringLiteral("0222") : QStringLiteral("0111"));
        const QString pw = rs->field(QStringLiteral("pw"));
        // The session the window leaves takes the stored changes.
        const Session& s = w.session();
        if (changed) {
            QVERIFY(VerifyPassword(pw, QStringLiteral("new'secret")));
            QCOMPARE(s.pw, QStringLiteral("new'secret"));
            QCOMPARE(s.email, QStringLiteral("amal'new@example.com"));
            QCOMPARE(s.tel, QStringLiteral("0222"));
            // The session takes the picked address, even though the stored row keeps the old one.
            QCOMPARE(s.adress, kAddress);
        } else {
            QCOMPARE(pw, oldHash);
            QCOMPARE(s.pw, QStringLiteral("sirri"));
            QCOMPARE(s.adress, QStringLiteral("القاهرة.شبرا"));
        }
        // The session's name and number are kept as they were, whatever was typed into their
        // boxes.
        QCOMPARE(s.name, sessionName);
        QCOMPARE(s.SessionId(), 123456.0);
        // Neither the typed number 999999 nor a copy of the row was written.
        QCOMPARE(test::column(QStringLiteral("SELECT COUNT(*) FROM pharmacy WHERE id = '999999'")),
                 QStringList{QStringLiteral("0")});
        QCOMPARE(test::column(QStringLiteral("SELECT pw FROM pharmacy WHERE id = '654321'")),
                 QStringList{QStringLiteral("x")});
        // No row holds the old or the new password as clear text.
        for (const QString& p : test::column(QStringLiteral("SELECT pw FROM pharmacy")))
            QVERIFY(p != QStringLiteral("new'secret") && p != QStringLiteral("sirri"));
    }

    // These checks need no shown window. The help button's message comes through the responder
    // like any other.
    void helpAndLooks() {
        test::ScriptedResponder r;
        FormSignUp w(SignUpMode::NewAccount);
        QCOMPARE(w.windowTitle(), QStringLiteral("تسجيل حساب جديد"));
        QCOMPARE(w.layoutDirection(), Qt::RightToLeft);
        clickNevo(&w, "Command1");
        QCOMPARE(r.messages,
                 QStringList{QStringLiteral("قف بمؤشر الماوس  لعدة ثاواني علي اي حقل لتعرف معلومات عنه")});
        // Each box must have a non-empty accessible name.
        for (const char* b : {"tttAnswer", "ttt_Add_Name", "ttt_add_Id", "ttt_add_PassWord", "ttt_Add_tel",
                              "ttt_Add_Email", "CCCAdress"})
            QVERIFY2(!box(&w, b)->accessibleName().isEmpty(), b);
        QCOMPARE(box(&w, "tttAnswer")->toolTip(),
                 QStringLiteral("الاجابة دائما رقمية وهي لمنع  عمل برامج الهاكر"));
    }

    // From the main window: connect, open the sign-in window, create an account from it, then sign in
    // with the new account.
    void newMemberFromTheMainWindow() {
        // The control rows are replaced before anything connects.
        test::truncate({QStringLiteral("control")});
        test::sql(QStringLiteral("INSERT INTO control (pos, function, value) VALUES (1, 'Version', 2),"
                                 " (2, 'WriteStatus', 0), (3, 'ReadStatus', 0), (4, 'NewAccounts', 0)"));
        // The connection made in init is closed, so the main window's sign-in makes its own
        // connection.
        CloseConnection();
        test::ScriptedResponder r;
        FormMain main;
        Entries e;
        e.id = QStringLiteral("4455667");
        // The first queued action runs on the sign-in window. Command2 opens the sign-up window,
        // which is handled by the second queued action. When Command2 returns, the sign-in window
        // is still open, and the new account's number and password are typed before Command1 signs
        // in.
        r.modalActions.push_back([&](QDialog* signin) {
            QCOMPARE(signin->objectName(), QStringLiteral("FormSignin"));
            test::child<QPushButton>(signin, QStringLiteral("Command2"))->click();
            QVERIFY(signin->isVisible());
            auto* w = static_cast<FormSignin*>(signin);
            box(w, "tttAnswer")->setText(w->expectedAnswer());
            box(w, "tttCenterId")->setText(e.id);
            box(w, "tttPassWord")->setText(e.password);
            test::child<QPushButton>(signin, QStringLiteral("Command1"))->click();
        });
        // The second queued action runs on the sign-up window. The picker's action is pushed to
        // the front, so it is the next one run, before any action left in the queue.
        r.modalActions.push_back([&](QDialog* signup) {
            auto* w = static_cast<FormSignUp*>(signup);
            QVERIFY(w->mode() == SignUpMode::NewAccount);
            r.modalActions.push_front(test::pickAddress(kAddress, 0));
            QTest::mouseClick(box(w, "CCCAdress"), Qt::LeftButton);
            // An empty address stops fill from queueing and opening a second picker, because the
            // address was already picked above.
            fill(*w, r, e, QString());
            clickNevo(w, "CmdAddNew");
        });
        main.signIn();
        // The modal windows open in this order: sign-in, then sign-up, then the picker from inside
        // it.
        QCOMPARE(r.modalNames, (QStringList{QStringLiteral("FormSignin"), QStringLiteral("FormSignUp"),
                                            QStringLiteral("FFFAdress")}));
        // The creation message comes first, then the welcome, which carries the name typed at
        // sign-up.
        QCOMPARE(r.messages, (QStringList{created(e.id), QStringLiteral("Wel Come   \r\n") + e.name}));
        // The session's number comes from the typed membership number, 4455667.
        QCOMPARE(main.session().SessionId(), 4455667.0);
        QCOMPARE(main.session().adress, kAddress);
        // The new account's password is stored only as a hash.
        noClearPasswords({e.password});
    }
};

QTEST_MAIN(TestSignUp)
#include "test_signup.moc"
