#pragma once
// The start window: six image buttons, the menu bar and the rotating news headline. It holds what the
// windows it opens are given: the signed-in pharmacist, the service flags and the headline store.

#include "accounts/session.h"
#include "core/flags_store.h"
#include "core/messages.h"
#include "news/news_store.h"
#include "shell/whats_new.h"

#include <QMainWindow>

class QLabel;
class QTimer;

namespace darvel {

class ClickableLabel;
class NevoButton;

// The program's own version, compared with the one the server announces.
inline constexpr int kProgramVersion = 2;
inline const QString kSignInFirst = QStringLiteral("قم بتسجيل دخولك اولا الي Darvel");
// A connection opened again after a loss found the signed-in account withdrawn or changed meanwhile.
inline const QString kSignInAgain =
    QStringLiteral("تغير حسابك او حذف منذ تسجيل دخولك، فتم تسجيل خروجك. سجل دخولك مرة اخرى");
inline const QString kPleaseSignIn = QStringLiteral("برجاء تسجيل الدخول اولا");

class FormMain : public QMainWindow {
    Q_OBJECT
  public:
    explicit FormMain(QWidget* parent = nullptr);
    ~FormMain() override;

    // Start-up checks (the drug data file is there) and loading; false when the program must end.
    bool startUp();

    // The standard gate: connected, signed in, the window's service flag clear.
    bool passGate(qint16 flag) const;

    // The signed-in pharmacist (nobody before a sign-in and after a sign-out).
    const Session& session() const { return m_session; }
    void setSession(const Session& session) {
        m_session = session;
        m_storedPw.clear();
    }
    // The service flags as this client last read them.
    const ServiceFlags& serviceFlags() const { return m_flags; }
    void setServiceFlags(const ServiceFlags& flags) { m_flags = flags; }
    // The headline store the headline rotates through.
    const NewsHeadlines& headlines() const { return m_headlines; }
    void setHeadlines(const NewsHeadlines& headlines) { m_headlines = headlines; }
    // Position of the headline shown now.
    qint16 HeadlineIndex() const { return m_headlineIndex; }

  public slots:
    void Command4_Click();    // sign in
    void Command1_Click();    // post a drug
    void Command2_Click();    // drug exchange board
    void Command6_Click();    // post a job notice
    void Command7_Click();    // job board
    void NevoButton1_Click(); // order
    void mnu3453_Click();     // edit my account
    void mnu7845636_Click();  // sign in / out
    void mnu_news_dash_boad_Click();
    void mnu3853534523_Click(); // control flags
    void mnu834534_Click();     // control panel
    void mnu45643_Click();      // export pharmacists
    void mnu456454_Click();     // export board
    void mnu84534_Click();      // about
    void mnu345343_Click();     // latest version web page
    void mnuSettings_Click();   // the connection settings
    void Timer1_Timer();
    void lll_livenews_title_Click();
    // What is new since the last visit, told under the buttons after a sign-in: each line opens the board
    // on the records it counts.
    void LLLNewComments_Click();       // the own posts with new comments
    void LLLNewNoticeComments_Click(); // the own job notices with new comments
    void LLLNewNotices_Click();        // the new notices of the saved job search
    // Counts what is new for the pharmacist who just signed in, and shows it (the sign-in calls it).
    void checkWhatIsNew();

  private:
    // The settings window; true when new settings were saved.
    bool openSettings();
    void buildMenus();
    // Shows the headline at HeadlineIndex().
    void showHeadline();
    void showWhatIsNew();
    // The job board on these notices.
    void openNotices(const std::vector<double>& ids);
    template <typename Window, typename... Args> void openWindow(Args&&... args);

    // Reads the account as stored now before an action that needs its authority: an authority changed
    // elsewhere counts at once, and an account withdrawn or changed ends the session.
    void refreshAccount();

    Session m_session;
    // The account's `pw` column as the last full check found it (see Account::storedPw); "" until then.
    // While the row keeps it and the name, the check is one look-up without verifying the password.
    QString m_storedPw;
    ServiceFlags m_flags;
    NewsHeadlines m_headlines;
    qint16 m_headlineIndex = 0;
    QLabel* m_version;
    ClickableLabel* m_headline;
    QTimer* m_timer;
    WhatIsNew m_news;
    ClickableLabel* LLLNewComments;
    ClickableLabel* LLLNewNoticeComments;
    ClickableLabel* LLLNewNotices;
    QLabel* LLLNothingNew;
};

} // namespace darvel
