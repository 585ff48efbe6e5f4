#include "core/settings.h"
#include "core/ui.h"
#include "drugindex/drug_index.h"
#include "shell/form_main.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QTimer>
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

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Darvel"));
    QApplication::setLayoutDirection(Qt::RightToLeft);
    QFont font(QStringLiteral("Noto Sans Arabic"));
    font.setPointSize(10);
    QApplication::setFont(font);
    const QString settingsProblem = darvel::loadSettings();

    darvel::FormMain main;
    if (!settingsProblem.isEmpty())
        darvel::ui::message(settingsProblem);
    if (!main.startUp())
        return 1;
    main.show();
    new AfterFirstPaint(&main, [] {
        // The start-up benchmark times a start from outside: with DARVEL_EXIT_WHEN_SHOWN set, the program
        // ends here, once its main window has been shown.
        if (qEnvironmentVariableIsSet("DARVEL_EXIT_WHEN_SHOWN")) {
            QCoreApplication::quit();
            return;
        }
        // The drug index is read while the main window is already on the screen: the window does not
        // wait for it, and nothing can ask for a drug before it is there.
        QString error;
        if (!darvel::LoadDrugFile(&error)) {
            darvel::ui::message(error);
            QCoreApplication::exit(1);
        }
    });
    return app.exec();
}
