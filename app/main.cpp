#include "core/settings.h"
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
    darvel::loadSettings();

    darvel::FormMain main;
    if (!main.startUp())
        return 1;
    main.show();
    return app.exec();
}
