#include "core/connection.h"
#include "core/desktop.h"
#include "core/settings.h"
#include "core/user_folders.h"
#include "drugindex/drug_index.h"
#include "shell/main_window.h"
#include "widgets/window_facade.h"
#include "widgets/window_frame.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFont>
#include <QLineEdit>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <string_view>

namespace {

// Runs `then` from the event loop once `window` has been painted for the first time.
class AfterFirstPaint : public QObject {
  public:
    AfterFirstPaint(QWidget* window, std::function<void()> then) : QObject(window), m_then(std::move(then)) {
        window->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                m_then();
                deleteLater();
            });
        }
        return false;
    }

  private:
    std::function<void()> m_then;
};

// DARVEL_QUIT_WHEN_SHOWN makes the client start as usual and end by itself (exit code 0): with "1" once its
// main window has been painted (the start-up benchmark times that), with "loaded" once the drug data file
// has been read as well (the package test starts an installed client so), with "signin" once the sign-in
// has been asked for after that (0 when it reached the sign-in window). What the client would tell the
// user on the way is printed instead of shown, and so is the name of each window it opens; a failed
// start ends it with 1. DARVEL_TYPE_IN, lines of "box=text" and of a button's name, is typed into each
// window opened that has those boxes and buttons, as a user would (the package test fills the settings
// window so).
enum class QuitWhen { Never, Shown, Loaded, SignedIn };

QuitWhen quitWhen() {
    if (!qEnvironmentVariableIsSet("DARVEL_QUIT_WHEN_SHOWN"))
        return QuitWhen::Never;
    const QString when = qEnvironmentVariable("DARVEL_QUIT_WHEN_SHOWN");
    if (when == QLatin1String("loaded"))
        return QuitWhen::Loaded;
    return when == QLatin1String("signin") ? QuitWhen::SignedIn : QuitWhen::Shown;
}

class PrintingResponder : public darvel::ui::Responder {
  public:
    void message(const QString& text, const QString&) override { print(text); }
    bool askYesNo(const QString& text, const QString&) override {
        print(text);
        return false;
    }
    QString inputBox(const QString& prompt, const QString&, const QString&) override {
        print(prompt);
        return QString(QLatin1String(""));
    }
    int showModal(QDialog* dialog) override {
        print(QStringLiteral("window: ") + dialog->objectName());
        dialog->setResult(QDialog::Rejected);
        const QStringList steps =
            qEnvironmentVariable("DARVEL_TYPE_IN").split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString& step : steps) {
            const qsizetype equals = step.indexOf(QLatin1Char('='));
            if (equals > 0) {
                if (auto* box = dialog->findChild<QLineEdit*>(step.left(equals)))
                    box->setText(step.mid(equals + 1));
            } else if (auto* button = dialog->findChild<QAbstractButton*>(step)) {
                button->click();
            }
        }
        return dialog->result();
    }

  private:
    static void print(const QString& text) { std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData()); }
};

// What `darvel --help` prints.
constexpr const char* kUsage = "Usage: darvel [--help | --version]\n"
                               "Starts the Darvel client of the network's community pharmacists.\n"
                               "\n"
                               "  --help     print this help and end\n"
                               "  --version  print the version and end\n"
                               "\n"
                               "Settings: $DARVEL_SETTINGS, else ~/.config/Darvel/darvel.ini, over the\n"
                               "computer's defaults in /etc/xdg/Darvel/darvel.ini (see darvel(1)).\n";

// The options a command line takes: --help and --version print and end before any window (or display)
// is needed. -1 when the program is to start.
int commandLine(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "--version") {
            std::printf("darvel %s\n", DARVEL_VERSION);
            return 0;
        }
        // Qt's own options (-platform, -style ...) and their values pass on to it.
        if (arg.starts_with("--")) {
            std::fprintf(stderr, "darvel: unknown option %s\n%s", argv[i], kUsage);
            return 2;
        }
    }
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    if (const int ended = commandLine(argc, argv); ended >= 0)
        return ended;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Darvel"));
    QApplication::setLayoutDirection(Qt::RightToLeft);
    darvel::AddProgramFonts();
    darvel::UseQtArabicTexts();
    darvel::FitWindowsToTheirTitles();
    QFont font(QStringLiteral("Noto Sans Arabic"));
    font.setPointSize(10);
    QApplication::setFont(font);

    const QuitWhen quit = quitWhen();
    PrintingResponder printing;
    if (quit != QuitWhen::Never)
        darvel::ui::setResponder(&printing);

    darvel::EnterUserFolder();
    const QString settingsProblem = darvel::loadSettings();

    darvel::FormMain main;
    if (!settingsProblem.isEmpty())
        darvel::ui::message(settingsProblem);
    if (!main.startUp())
        return 1;
    main.show();
    new AfterFirstPaint(&main, [quit, &main] {
        if (quit == QuitWhen::Shown) {
            QCoreApplication::quit();
            return;
        }
        // The windows' icon is drawn once the main window is up: the start does not wait for it.
        darvel::UseProgramIcon();
        // The drug index is read while the main window is already on the screen: the window does not
        // wait for it, and nothing can ask for a drug before it is there.
        QString error;
        if (!darvel::LoadDrugFile(&error)) {
            darvel::ui::message(error);
            QCoreApplication::exit(1);
            return;
        }
        if (quit == QuitWhen::Loaded)
            QCoreApplication::quit();
        if (quit == QuitWhen::SignedIn) {
            main.signIn();
            QCoreApplication::exit(darvel::IsConnected() ? 0 : 1);
        }
    });
    return app.exec();
}
