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
class QVBoxLayout;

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
    void signIn();
    void postDrug();
    void openDrugBoard();
    void postJobNotice();
    void openJobBoard();
    void placeOrder();
    void editOwnAccount();
    void signInOrOut();
    void editNews();
    void editServiceFlags();
    void openControlPanel();
    void exportPharmacists();
    void exportDrugExchanges();
    void showAbout();
    void openLatestVersionPage();
    void editConnectionSettings();
    void rotateHeadline();
    void openHeadlineNews();
    // What is new since the last visit, told under the buttons after a sign-in: each line opens the board
    // on the records it counts.
    void showOwnPostsWithNewComments();   // the own posts with new comments
    void showOwnNoticesWithNewComments(); // the own job notices with new comments
    void showSavedSearchNewNotices();     // the new notices of the saved job search
    // Counts what is new for the pharmacist who just signed in, and shows it (the sign-in calls it).
    void checkWhatIsNew();

  private:
    // The parts of the window, top to bottom, each added to `layout` on `central`.
    void buildVersionLine(QWidget* central, QVBoxLayout* layout);
    void buildButtons(QWidget* central, QVBoxLayout* layout);
    void buildWhatIsNewLines(QWidget* central, QVBoxLayout* layout);
    void buildHeadline(QWidget* central, QVBoxLayout* layout);
    // The headline steps on every five seconds.
    void startHeadlineRotation();
    // Hands the connection the check that the signed-in account still holds (SetAccountCheck).
    void checkAccountOnEveryConnection();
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
