#include "core/settings.h"
#include "shell/main_window.h"
#include "widgets/window_facade.h"

#include <QApplication>
#include <QDialog>
#include <QFont>
#include <QTimer>

#include <cstdio>

namespace {

// With DARVEL_QUIT_WHEN_SHOWN set, the client starts as usual and ends as soon as its main window is
// shown (exit code 0); what it would tell the user on the way is printed instead, and a failed start ends
// it with 1. The package test starts an installed client this way to see that it finds its libraries and
// its drug data file.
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
    QFont font(QStringLiteral("Noto Sans Arabic"));
    font.setPointSize(10);
    QApplication::setFont(font);

    const bool quitWhenShown = qEnvironmentVariableIsSet("DARVEL_QUIT_WHEN_SHOWN");
    PrintingResponder printing;
    if (quitWhenShown)
        darvel::ui::setResponder(&printing);

    const QString settingsProblem = darvel::loadSettings();

    darvel::FormMain main;
    if (!settingsProblem.isEmpty())
        darvel::ui::message(settingsProblem);
    if (!main.startUp())
        return 1;
    main.show();
    if (quitWhenShown)
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
