#include "core/settings.h"
#include "core/ui.h"
#include "shell/form_main.h"

#include <QApplication>
#include <QFont>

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
    return app.exec();
}
