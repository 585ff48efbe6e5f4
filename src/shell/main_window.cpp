#include "shell/main_window.h"

#include "accounts/account_store.h"
#include "accounts/account_window.h"
#include "accounts/sign_in_window.h"
#include "admin/control_panel_window.h"
#include "admin/service_flags_window.h"
#include "admin/table_export.h"
#include "board/drug_board_window.h"
#include "board/drug_post_window.h"
#include "core/clock.h"
#include "core/connection.h"
#include "core/desktop.h"
#include "core/events.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/user_folders.h"
#include "jobs/job_board_window.h"
#include "jobs/job_post_window.h"
#include "news/news_editor_window.h"
#include "news/news_window.h"
#include "orders/order_window.h"
#include "shell/settings_window.h"
#include "widgets/clickable_label.h"
#include "widgets/image_button.h"
#include "widgets/labels.h"
#include "widgets/window_facade.h"

#include <QGridLayout>
#include <QLabel>
#include <QMenuBar>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

namespace darvel {

FormMain::FormMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(QStringLiteral("Nevo  Darvel"));
    setLayoutDirection(Qt::RightToLeft);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    buildVersionLine(central, layout);
    buildButtons(central, layout);
    buildWhatIsNewLines(central, layout);
    buildHeadline(central, layout);
    setCentralWidget(central);
    resize(460, 380);

    buildMenus();
    startHeadlineRotation();
    checkAccountOnEveryConnection();
}

void FormMain::buildVersionLine(QWidget* central, QVBoxLayout* layout) {
    m_version = new QLabel(QStringLiteral("2.0"), central);
    m_version->setObjectName(QStringLiteral("Label1"));
    m_version->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(m_version);
}

void FormMain::buildButtons(QWidget* central, QVBoxLayout* layout) {
    auto* grid = new QGridLayout;
    // Each image button: its control name, its caption and what a click runs.
    struct ButtonEntry {
        const char* name;
        const char* caption;
        void (FormMain::*slot)();
    };
    const ButtonEntry buttons[] = {
        {"Command4", "تسجيل الدخول", &FormMain::signIn},
        {"Command1", "نشر دواء", &FormMain::postDrug},
        {"Command2", "معرض الادوية", &FormMain::openDrugBoard},
        {"Command6", "نشر طلب عمل", &FormMain::postJobNotice},
        {"Command7", "معرض العمل", &FormMain::openJobBoard},
        {"NevoButton1", "طلبية", &FormMain::placeOrder},
    };
    int i = 0;
    for (const ButtonEntry& s : buttons) {
        auto* b = new NevoButton(QString::fromUtf8(s.caption), central);
        b->setObjectName(QString::fromLatin1(s.name));
        b->setMinimumSize(190, 60);
        connect(b, &NevoButton::clicked, this, s.slot);
        grid->addWidget(b, i / 2, i % 2);
        ++i;
    }
    layout->addLayout(grid);
}

void FormMain::buildWhatIsNewLines(QWidget* central, QVBoxLayout* layout) {
    // What is new since the last visit: hidden until a sign-in has counted it.
    auto newsLine = [&](const char* name, void (FormMain::*slot)()) {
        ClickableLabel* l = searchLabel(central, QLatin1String(name), QString());
        l->setWordWrap(true);
        l->hide();
        connect(l, &ClickableLabel::clicked, this, slot);
        layout->addWidget(l);
        return l;
    };
    LLLNewComments = newsLine("LLLNewComments", &FormMain::showOwnPostsWithNewComments);
    LLLNewNoticeComments = newsLine("LLLNewNoticeComments", &FormMain::showOwnNoticesWithNewComments);
    LLLNewNotices = newsLine("LLLNewNotices", &FormMain::showSavedSearchNewNotices);
    LLLNothingNew = new QLabel(QStringLiteral("لا جديد على طلباتك منذ زيارتك الاخيرة"), central);
    LLLNothingNew->setObjectName(QStringLiteral("LLLNothingNew"));
    LLLNothingNew->setWordWrap(true);
    LLLNothingNew->hide();
    layout->addWidget(LLLNothingNew);
}

void FormMain::buildHeadline(QWidget* central, QVBoxLayout* layout) {
    m_headline = new ClickableLabel(QString(), central);
    m_headline->setObjectName(QStringLiteral("lll_livenews_title"));
    // A screen reader hears the headline itself, and what it is as the description.
    m_headline->setAccessibleDescription(QStringLiteral("عنوان الخبر"));
    m_headline->setAlignment(Qt::AlignCenter);
    m_headline->setMinimumHeight(32);
    // Headlines are dark blue and bold. The bold face is taken on when the first headline arrives: the
    // empty label needs no font of its own, and loading one costs the start a few milliseconds.
    QPalette headlinePalette = m_headline->palette();
    headlinePalette.setColor(QPalette::WindowText, QColor(0x0b, 0x3d, 0x91));
    m_headline->setPalette(headlinePalette);
    m_headline->setWordWrap(true);
    connect(m_headline, &ClickableLabel::clicked, this, &FormMain::openHeadlineNews);
    layout->addWidget(m_headline);
}

void FormMain::startHeadlineRotation() {
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(5000);
    connect(m_timer, &QTimer::timeout, this, &FormMain::rotateHeadline);
    m_timer->start();
}

void FormMain::checkAccountOnEveryConnection() {
    // A connection opened again after it was lost or anew, a write and an action that needs authority go
    // on only for the account that signed in, as it is stored now: one withdrawn, renamed or given another
    // password meanwhile is signed out, and told so once the action that found out has ended; an
    // authority changed meanwhile is the session's from now on.
    SetAccountCheck([this](db::Connection& conn) {
        if (m_session.SessionId() <= 0)
            return true;
        std::optional<qint16> auth = AccountUnchanged(conn, m_session.id, m_session.name, m_storedPw);
        if (!auth) {
            if (const std::optional<Account> account =
                    AccountStillOpens(conn, m_session.id, m_session.name, m_session.pw)) {
                m_storedPw = account->storedPw;
                auth = account->auth;
            }
        }
        if (auth) {
            m_session.auth = *auth;
            return true;
        }
        m_session.forget();
        m_storedPw.clear();
        m_news = WhatIsNew{};
        showWhatIsNew();
        QTimer::singleShot(0, this, [] { ui::message(kSignInAgain); });
        return false;
    });
}

FormMain::~FormMain() {
    SetAccountCheck({});
    m_session.forget();
}

void FormMain::buildMenus() {
    auto addMenu = [this](const char* name, const QString& caption) {
        QMenu* m = menuBar()->addMenu(caption);
        m->setObjectName(QString::fromLatin1(name));
        return m;
    };
    auto addItem = [this](QMenu* menu, const char* name, const QString& caption, void (FormMain::*slot)()) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        // An entry triggered through the accessibility bus while a window is open over this one does
        // nothing, as a click on the blocked window would.
        connect(a, &QAction::triggered, this, [this, slot] {
            if (!ui::blockedByModalWindow(this))
                (this->*slot)();
        });
    };
    QMenu* file = addMenu("mnu834533", QStringLiteral("File"));
    addItem(file, "mnu456454", QStringLiteral("Save Table Of Drugs exchanges"),
            &FormMain::exportDrugExchanges);
    addItem(file, "mnu45643", QStringLiteral("Save Table Of Pharmacists"), &FormMain::exportPharmacists);
    addItem(file, "mnuSettings", QStringLiteral("اعدادات الاتصال بالسيرفر"),
            &FormMain::editConnectionSettings);
    QMenu* control = addMenu("mnu83453", QStringLiteral("Control"));
    addItem(control, "mnu_news_dash_boad", QStringLiteral("News dash Board"), &FormMain::editNews);
    addItem(control, "mnu3853534523", QStringLiteral("Control Functions Fo Darvel"),
            &FormMain::editServiceFlags);
    addItem(control, "mnu834534", QStringLiteral("Control Pannel"), &FormMain::openControlPanel);
    QMenu* account = addMenu("mnu83453453", QStringLiteral("My Acount"));
    addItem(account, "mnu3453", QStringLiteral("تعديل بيانات حسابي"), &FormMain::editOwnAccount);
    addItem(account, "mnu7845636", QStringLiteral("Sign IN/Out"), &FormMain::signInOrOut);
    QMenu* about = addMenu("mnwerwewerw", QStringLiteral("about"));
    addItem(about, "mnu84534", QStringLiteral("اصدار البرنامج وتاريخ نشره"), &FormMain::showAbout);
    QMenu* update = addMenu("mnuupdate", QStringLiteral("Update"));
    addItem(update, "mnu345343", QStringLiteral("تجميل اخر اصدار"), &FormMain::openLatestVersionPage);
}

bool FormMain::startUp() {
    if (!FileCanBeOpened(DrugFilePath())) {
        ui::message(QStringLiteral(
            "File 'KVB.Dll' not present put Darvel.exe in folder contain the first file or call us"));
        return false;
    }
    // The drug data file itself is read once the main window is up (see app/main.cpp).
    return true;
}

bool FormMain::passGate(qint16 flag) const {
    if (!IsConnected()) {
        ui::message(kSignInFirst);
        return false;
    }
    if (m_session.SessionId() < 1) {
        ui::message(kPleaseSignIn);
        return false;
    }
    if (flag != 0) {
        ui::message(kServiceStopped);
        return false;
    }
    return true;
}

template <typename Window, typename... Args> void FormMain::openWindow(Args&&... args) {
    Window w(std::forward<Args>(args)...);
    ui::showModal(&w);
}

void FormMain::signIn() {
    if (IsConnected() && m_session.SessionId() > 0) {
        ui::message(QStringLiteral("انت الان مسجل باسم") + QStringLiteral("\r\n") + m_session.name);
        return;
    }
    if (!IsConnected()) {
        ProcessEvents();
        QString result;
        {
            ui::WaitCursor wait;
            result = ConnectDatabase();
        }
        if (!result.isEmpty()) {
            ui::message(result);
            // Settings that name no server, or a wrong one, are mended in the settings window, and the
            // sign-in goes on with what was saved there.
            if (LastConnectProblem() != ConnectProblem::Settings || !openSettings())
                return;
            {
                ui::WaitCursor wait;
                result = ConnectDatabase();
            }
            if (!result.isEmpty()) {
                ui::message(result);
                return;
            }
        }
        LoadNewsHeadlines(Conn(), m_headlines);
        LoadControlFlags(Conn(), m_flags);
    }
    if (m_flags.ServerVersion != kProgramVersion) {
        ui::message(
            QStringLiteral("ظهر اصدر جديد من البرنامج من فضلك قم بتحميله من الموقع الرسمي للتجمع الصيدلي"));
        CloseConnection();
    }
    if (IsConnected()) {
        if (m_session.SessionId() <= 0) {
            FormSignin signIn(m_flags.NewAccountsBlocked != 0);
            ui::showModal(&signIn);
            if (signIn.signedIn()) {
                setSession(*signIn.signedIn());
                checkWhatIsNew();
            }
        }
    } else {
        ui::message(QStringLiteral("You Lost the Connection To sevrer try to reconnect"));
    }
}

void FormMain::postDrug() {
    if (!passGate(m_flags.WriteBlocked))
        return;
    std::optional<OwnPost> published;
    {
        FormAddQuesFromEnUser post(m_session);
        ui::showModal(&post);
        published = post.MatchesToShow();
    }
    // The pharmacist asked to see the posts that meet the post just published.
    if (!published || !passGate(m_flags.ReadBlocked))
        return;
    FormSearch board(m_session);
    board.showMatchesFor({*published});
    ui::showModal(&board);
}

void FormMain::openDrugBoard() {
    if (passGate(m_flags.ReadBlocked))
        openWindow<FormSearch>(m_session);
}

void FormMain::postJobNotice() {
    if (passGate(m_flags.ReadBlocked))
        openWindow<FormWorkWrite>(m_session);
}

void FormMain::openJobBoard() {
    if (passGate(m_flags.ReadBlocked))
        openWindow<FormWorkReader>(m_session);
}

void FormMain::placeOrder() {
    if (passGate(m_flags.ReadBlocked))
        openWindow<FormOrderus>(m_session);
}

void FormMain::editOwnAccount() {
    if (!passGate(m_flags.ReadBlocked))
        return;
    FormSignUp own(SignUpMode::OwnAccount, m_session);
    connect(&own, &FormSignUp::sessionChanged, this, [this, &own] { setSession(own.session()); });
    ui::showModal(&own);
    setSession(own.session());
}

void FormMain::signInOrOut() {
    if (!IsConnected()) {
        ui::message(kSignInFirst);
        return;
    }
    if (m_session.SessionId() == 0) {
        signIn();
        return;
    }
    CloseConnection();
    m_session.forget();
    m_news = WhatIsNew{};
    showWhatIsNew();
}

void FormMain::refreshAccount() {
    if (m_session.SessionId() <= 0 || !IsConnected())
        return;
    try {
        AccountStillHolds(Conn());
    } catch (const db::Error&) {
        // The statement that follows finds the connection as it is.
    }
}

void FormMain::editNews() {
    refreshAccount();
    if (m_session.auth < 5) {
        ui::message(QStringLiteral("لا تملك صلاحيات الدخول لهذه الشاشة"));
        return;
    }
    Form_Add_News editor(m_headlines);
    // The rotation goes on behind the editor: it takes each change at once.
    connect(&editor, &Form_Add_News::headlinesChanged, this,
            [this, &editor] { m_headlines = editor.headlines(); });
    ui::showModal(&editor);
    showHeadline(); // the editor may have changed the item shown
}

void FormMain::editServiceFlags() {
    refreshAccount();
    if (m_session.auth < 9)
        return;
    FormControls controls(m_flags);
    ui::showModal(&controls);
    m_flags = controls.flags();
}

void FormMain::openControlPanel() {
    refreshAccount();
    if (m_session.auth < 9) {
        ui::message(QStringLiteral("You Can not Log into this window it need auth code above 9"));
        return;
    }
    openWindow<FormMaster>();
}

// The exports check the authority themselves, the account's as stored now.
void FormMain::exportPharmacists() {
    refreshAccount();
    ExportTableToCsv(ExportedTable::Pharmacists, m_session.auth);
}

void FormMain::exportDrugExchanges() {
    refreshAccount();
    ExportTableToCsv(ExportedTable::Board, m_session.auth);
}

void FormMain::showAbout() {
    ui::message(QStringLiteral("Nevo Darvel   ") + QString::number(kProgramVersion));
}

bool FormMain::openSettings() {
    FormSettings settings;
    ui::showModal(&settings);
    return settings.saved();
}

void FormMain::editConnectionSettings() {
    openSettings();
}

void FormMain::openLatestVersionPage() {
    // Without a browser (or xdg-open) nothing would happen on the screen: the address is given instead.
    if (OpenInBrowser(appSettings().webPage) == 0)
        ui::message(QStringLiteral("تعذر فتح المتصفح، افتح هذا العنوان في متصفحك لتحميل اخر اصدار") +
                    QStringLiteral("\r\n") + appSettings().webPage);
}

void FormMain::rotateHeadline() {
    if (m_headlineIndex > m_headlines.NewsCount())
        m_headlineIndex = 0;
    ++m_headlineIndex;
    showHeadline();
}

void FormMain::showHeadline() {
    const QString title = m_headlines.at(m_headlineIndex).title;
    if (!title.isEmpty() && !m_headline->font().bold()) {
        QFont bold = m_headline->font();
        bold.setBold(true);
        m_headline->setFont(bold);
    }
    m_headline->setProperty("tag", QString::number(m_headlineIndex));
    m_headline->setText(title);
}

void FormMain::openHeadlineNews() {
    const int clicked = int(LeadingNumber(m_headline->property("tag").toString()));
    // Only a position that holds an item opens the news window (the rotation passes an empty one).
    if (clicked < 1 || clicked > m_headlines.NewsCount())
        return;
    FormLiveNews news(m_headlines, clicked);
    ui::showModal(&news);
    // The headline stays on the item last read.
    m_headlineIndex = qint16(news.SelectedNewsIndex());
    showHeadline();
}

void FormMain::checkWhatIsNew() {
    try {
        ui::WaitCursor wait;
        m_news = CheckWhatIsNew(Conn(), m_session, currentDateTime());
    } catch (const db::Error&) {
        // Nothing is told, and the next sign-in counts from the same last visit.
        m_news = WhatIsNew{};
    }
    showWhatIsNew();
}

void FormMain::showWhatIsNew() {
    auto show = [](ClickableLabel* l, const QString& text, int count) {
        l->setText(text.arg(count));
        l->setAccessibleName(l->text());
        l->setVisible(count > 0);
    };
    show(LLLNewComments, QStringLiteral("تعليقات جديدة على طلبات ادويتك منذ زيارتك الاخيرة: %1"),
         m_news.postComments);
    show(LLLNewNoticeComments,
         QStringLiteral("تعليقات جديدة على طلبات العمل الخاصة بك منذ زيارتك الاخيرة: %1"),
         m_news.noticeComments);
    show(LLLNewNotices, QStringLiteral("طلبات عمل جديدة تطابق بحثك المحفوظ: %1"),
         int(m_news.newNotices.size()));
    LLLNothingNew->setVisible(m_session.SessionId() > 0 && !m_news.firstVisit && !m_news.anything());
}

void FormMain::showOwnPostsWithNewComments() {
    if (m_news.posts.empty() || !passGate(m_flags.ReadBlocked))
        return;
    FormSearch board(m_session);
    board.showPosts(m_news.posts);
    ui::showModal(&board);
}

void FormMain::showOwnNoticesWithNewComments() {
    openNotices(m_news.notices);
}

void FormMain::showSavedSearchNewNotices() {
    openNotices(m_news.newNotices);
}

void FormMain::openNotices(const std::vector<double>& ids) {
    if (ids.empty() || !passGate(m_flags.ReadBlocked))
        return;
    FormWorkReader board(m_session);
    board.showNotices(ids);
    ui::showModal(&board);
}

} // namespace darvel
