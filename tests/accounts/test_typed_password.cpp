// A typed password does not outlive its use: the real windows are typed into as a pharmacist types, and
// this process's own writable memory is then searched for the password, as UTF-16 and as UTF-8.
#include "accounts/account_window.h"
#include "accounts/password.h"
#include "accounts/sign_in_window.h"
#include "core/connection.h"
#include "core/secret_text.h"
#include "shell/main_window.h"
#include "support/fixtures.h"
#include "widgets/image_button.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>
#include <cstdio>
#include <cstring>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define DARVEL_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DARVEL_ADDRESS_SANITIZER 1
#endif
#endif

using namespace darvel;

namespace {

// A password drawn at run time and kept XOR-masked, so that this program never holds it whole except
// in the text it types from (wiped right after typing); memory is compared with it a character at a time.
class MaskedPassword {
  public:
    explicit MaskedPassword(int length) {
        static const char alphabet[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789#%*+";
        auto* random = QRandomGenerator::global();
        for (int i = 0; i < length; ++i) {
            const char16_t mask = char16_t(random->bounded(1, 0xFFFF));
            m_mask.push_back(mask);
            m_masked.push_back(char16_t(alphabet[random->bounded(int(sizeof alphabet) - 1)]) ^ mask);
        }
    }
    int size() const { return int(m_masked.size()); }
    char16_t at(int i) const { return char16_t(m_masked[size_t(i)] ^ m_mask[size_t(i)]); }
    // The password as a text, with `blanks` spaces on either side; the caller wipes it after use.
    QString text(int blanks = 0) const {
        QString t(size() + 2 * blanks, QLatin1Char(' '));
        for (int i = 0; i < size(); ++i)
            t[blanks + i] = QChar(at(i));
        return t;
    }

  private:
    std::vector<char16_t> m_masked;
    std::vector<char16_t> m_mask;
};

struct Copies {
    int utf16 = 0;
    int utf8 = 0;
};

// The writable private memory of this process: the heap, the stacks and anonymous mappings. Regions of
// a gigabyte and more are reservations, not data.
std::vector<std::pair<const unsigned char*, size_t>> writableRegions() {
    std::vector<std::pair<const unsigned char*, size_t>> regions;
    FILE* maps = std::fopen("/proc/self/maps", "r");
    if (!maps)
        return regions;
    char line[1024];
    while (std::fgets(line, sizeof line, maps)) {
        unsigned long begin = 0, end = 0;
        char perms[8] = {};
        int pathAt = 0;
        if (std::sscanf(line, "%lx-%lx %7s %*s %*s %*s %n", &begin, &end, perms, &pathAt) < 3)
            continue;
        const char* path = line + pathAt;
        const bool anonymous = *path == '\n' || *path == '\0' || std::strncmp(path, "[heap]", 6) == 0 ||
                               std::strncmp(path, "[stack]", 7) == 0 || std::strncmp(path, "[anon", 5) == 0;
        if (std::strcmp(perms, "rw-p") != 0 || !anonymous || end - begin >= (1ul << 30))
            continue;
        regions.emplace_back(reinterpret_cast<const unsigned char*>(begin), size_t(end - begin));
    }
    std::fclose(maps);
    return regions;
}

// How many times the password is in memory now, as UTF-16 (at even addresses) and as UTF-8 (the
// password is ASCII: its UTF-8 and Latin-1 forms are the same bytes).
Copies countCopies(const MaskedPassword& pw) {
    Copies found;
    const size_t n = size_t(pw.size());
    for (const auto& [base, length] : writableRegions()) {
        const unsigned char* end = base + length;
        for (const unsigned char* p = base; p + n <= end; ++p) {
            if (*p != pw.at(0))
                continue;
            size_t i = 1;
            while (i < n && p[i] == pw.at(int(i)))
                ++i;
            found.utf8 += i == n;
            if ((reinterpret_cast<quintptr>(p) & 1) == 0 && p + 2 * n <= end) {
                const auto* q = reinterpret_cast<const char16_t*>(p);
                size_t j = 0;
                while (j < n && q[j] == pw.at(int(j)))
                    ++j;
                found.utf16 += j == n;
            }
        }
    }
    return found;
}

#define COMPARE_COPIES(pw, utf16Copies, utf8Copies)                                                          \
    do {                                                                                                     \
        const Copies found_ = countCopies(pw);                                                               \
        QCOMPARE(found_.utf16, utf16Copies);                                                                 \
        QCOMPARE(found_.utf8, utf8Copies);                                                                   \
    } while (false)

const QString kName = QStringLiteral("صيدلية الذاكرة النظيفة");
const double kId = 24242;

// The account 24242, its password stored as a hash.
void addAccount(const MaskedPassword& pw) {
    QString clear = pw.text();
    const QString hash = HashPassword(clear);
    WipeText(clear);
    test::sql(QStringLiteral("INSERT INTO pharmacy (name, pw, id, email, tel, joindate, adress, auth)"
                             " VALUES (?, ?, '24242', 'mem@example.com', '0100', '20140106', ?, 0)"),
              {kName, hash, QStringLiteral("القاهرة.شبرا")});
}

// Types the password into the box key by key, as the pharmacist does (over the box's text).
void typePassword(QLineEdit* box, const MaskedPassword& pw, int blanks = 0) {
    box->setFocus();
    box->selectAll();
    QString typed = pw.text(blanks);
    QTest::keyClicks(box, typed);
    WipeText(typed);
}

// Signs the account 24242 in through the main window's sign-in button, typing a wrong password first
// when one is given; the responder is left empty.
void signIn(FormMain& main, test::ScriptedResponder& r, const MaskedPassword& pw, int blanks = 0,
            const MaskedPassword* wrong = nullptr) {
    r.modalActions.push_back([&pw, blanks, wrong](QDialog* d) {
        auto* w = qobject_cast<FormSignin*>(d);
        QVERIFY(w);
        auto* box = test::child<QLineEdit>(w, QStringLiteral("tttPassWord"));
        test::child<QLineEdit>(w, QStringLiteral("tttCenterId"))->setText(QStringLiteral("24242"));
        if (wrong) {
            test::child<QLineEdit>(w, QStringLiteral("tttAnswer"))->setText(w->expectedAnswer());
            typePassword(box, *wrong);
            test::child<QPushButton>(w, QStringLiteral("Command1"))->click();
            QVERIFY(!w->signedIn());
        }
        test::child<QLineEdit>(w, QStringLiteral("tttAnswer"))->setText(w->expectedAnswer());
        typePassword(box, pw, blanks);
        test::child<QPushButton>(w, QStringLiteral("Command1"))->click();
    });
    main.signIn();
    QCOMPARE(main.session().SessionId(), kId);
    r.clear();
}

// Presses the account window's "ارسل".
void send(QWidget* w) {
    QTest::mouseClick(test::child<NevoButton>(w, QStringLiteral("CmdAddNew"))->captionLabel(),
                      Qt::LeftButton);
}

} // namespace

class TestTypedPassword : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
#ifdef DARVEL_ADDRESS_SANITIZER
        QSKIP("memory is searched directly, which AddressSanitizer's shadow memory forbids");
#endif
        DARVEL_REQUIRE_DATABASE();
    }
    void init() {
        test::useTestDatabase();
        test::truncate({QStringLiteral("pharmacy"), QStringLiteral("control")});
        test::sql(
            QStringLiteral("INSERT INTO control (pos, function, value) VALUES (1, 'Version', '2'),"
                           " (2, 'WriteStatus', '0'), (3, 'ReadStatus', '0'), (4, 'NewAccounts', '0')"));
        CloseConnection();
    }

    // Signed in, the session alone keeps the password; signed out, nothing does. A wrong password typed
    // first is gone once the window has closed.
    void signInThenOut_data() {
        QTest::addColumn<int>("blanks");
        QTest::addColumn<bool>("wrongFirst");
        QTest::newRow("as typed") << 0 << false;
        QTest::newRow("blanks around") << 2 << false;
        QTest::newRow("a wrong password first") << 0 << true;
    }
    void signInThenOut() {
        QFETCH(int, blanks);
        QFETCH(bool, wrongFirst);
        const MaskedPassword pw(14);
        const MaskedPassword wrong(14);
        addAccount(pw);
        COMPARE_COPIES(pw, 0, 0);
        FormMain main;
        test::ScriptedResponder r;
        DARVEL_CHECKED(signIn(main, r, pw, blanks, wrongFirst ? &wrong : nullptr));
        COMPARE_COPIES(pw, 1, 0);
        COMPARE_COPIES(wrong, 0, 0);
        main.signInOrOut();
        QCOMPARE(main.session().SessionId(), 0.0);
        COMPARE_COPIES(pw, 0, 0);
    }

    // A new password for the own account: stored, the old one goes at once and the new one with the
    // sign-out; not sent, it goes with the window and the session keeps the old one.
    void ownAccountPasswordChanged_data() {
        QTest::addColumn<bool>("sent");
        QTest::newRow("sent") << true;
        QTest::newRow("window closed without sending") << false;
    }
    void ownAccountPasswordChanged() {
        QFETCH(bool, sent);
        const MaskedPassword pw(14);
        const MaskedPassword next(14);
        addAccount(pw);
        FormMain main;
        test::ScriptedResponder r;
        DARVEL_CHECKED(signIn(main, r, pw));
        r.modalActions.push_back([&next, sent](QDialog* d) {
            auto* w = qobject_cast<FormSignUp*>(d);
            QVERIFY(w);
            typePassword(test::child<QLineEdit>(w, QStringLiteral("ttt_add_PassWord")), next);
            test::child<QLineEdit>(w, QStringLiteral("tttAnswer"))->setText(w->expectedAnswer());
            if (sent)
                send(w);
        });
        main.editOwnAccount();
        QCOMPARE(r.messages, sent ? QStringList{QStringLiteral("تم التعديل بنجاح")} : QStringList{});
        COMPARE_COPIES(pw, sent ? 0 : 1, 0);
        COMPARE_COPIES(next, sent ? 1 : 0, 0);
        main.signInOrOut();
        COMPARE_COPIES(pw, 0, 0);
        COMPARE_COPIES(next, 0, 0);
    }

    // The own account's window opened and closed with its password untouched keeps the session's.
    void ownAccountWindowClosed() {
        const MaskedPassword pw(14);
        addAccount(pw);
        FormMain main;
        test::ScriptedResponder r;
        DARVEL_CHECKED(signIn(main, r, pw));
        main.editOwnAccount(); // closed at once
        COMPARE_COPIES(pw, 1, 0);
        // Opened again, the window still shows it.
        QString shown;
        r.modalActions.push_back([&shown](QDialog* d) {
            shown = test::child<QLineEdit>(d, QStringLiteral("ttt_add_PassWord"))->text();
        });
        main.editOwnAccount();
        QVERIFY(SharesBuffer(shown, main.session().pw));
        QCOMPARE(shown.size(), pw.size());
        shown.clear();
        main.signInOrOut();
        COMPARE_COPIES(pw, 0, 0);
    }

    // A new account's password is gone once the sign-up window has closed.
    void newAccount() {
        const MaskedPassword pw(14);
        test::ScriptedResponder r;
        test::connectShared();
        {
            FormSignUp w(SignUpMode::NewAccount);
            w.show();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            test::child<QLineEdit>(&w, QStringLiteral("ttt_Add_Email"))
                ->setText(QStringLiteral("n@example.com"));
            test::child<QLineEdit>(&w, QStringLiteral("ttt_add_Id"))->setText(QStringLiteral("35353"));
            test::child<QLineEdit>(&w, QStringLiteral("ttt_Add_Name"))->setText(kName);
            test::child<QLineEdit>(&w, QStringLiteral("ttt_Add_tel"))->setText(QStringLiteral("0100"));
            test::child<QLineEdit>(&w, QStringLiteral("CCCAdress"))
                ->setText(QStringLiteral("الجيزة.حى الدقي"));
            typePassword(test::child<QLineEdit>(&w, QStringLiteral("ttt_add_PassWord")), pw, 1);
            test::child<QLineEdit>(&w, QStringLiteral("tttAnswer"))->setText(w.expectedAnswer());
            send(&w);
            QCOMPARE(w.result(), int(QDialog::Accepted));
        }
        COMPARE_COPIES(pw, 0, 0);
        QCOMPARE(test::column(QStringLiteral("SELECT COUNT(*) FROM pharmacy WHERE id = '35353'")),
                 QStringList{QStringLiteral("1")});
    }
};

QTEST_MAIN(TestTypedPassword)
#include "test_typed_password.moc"
