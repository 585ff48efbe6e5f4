#include "core/desktop.h"
#include "core/settings.h"
#include "core/user_folders.h"
#include "drugindex/drug_index.h"
#include "shell/main_window.h"
#include "widgets/window_facade.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFont>
#include <QTimer>

#include <cstdio>
#include <functional>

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
// has been read as well (the package test starts an installed client so). What the client would tell the
// user on the way is printed instead of shown, and a failed start ends it with 1.
enum class QuitWhen { Never, Shown, Loaded };

QuitWhen quitWhen() {
    if (!qEnvironmentVariableIsSet("DARVEL_QUIT_WHEN_SHOWN"))
        return QuitWhen::Never;
    return qEnvironmentVariable("DARVEL_QUIT_WHEN_SHOWN") == QLatin1String("loaded") ? QuitWhen::Loaded
                                                                                     : QuitWhen::Shown;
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
    int showModal(QDialog*) override { return QDialog::Rejected; }

  private:
    static void print(const QString& text) { std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData()); }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Darvel"));
    QApplication::setLayoutDirection(Qt::RightToLeft);
    darvel::AddProgramFonts();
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
    new AfterFirstPaint(&main, [quit] {
        if (quit == QuitWhen::Shown) {
            QCoreApplication::quit();
            return;
        }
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
    });
    return app.exec();
}
