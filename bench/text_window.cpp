// The second reference of the start-up figures: a window that draws the same kind of text as the client's
// main window (a menu bar of Latin titles, a few Arabic captions in the program's font, one of them bold,
// right to left) and nothing else. Against it the start measures what the client costs beyond Qt's font
// stack, which the bare window does not load. It ends once its window has been painted for the first time.
#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

namespace {
class QuitAfterFirstPaint : public QObject {
  protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return false;
    }
};
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setLayoutDirection(Qt::RightToLeft);
    QFont font(QStringLiteral("Noto Sans Arabic"));
    font.setPointSize(10);
    QApplication::setFont(font);

    QMainWindow window;
    for (const char* title : {"File", "Control", "My Acount", "about", "Update"})
        window.menuBar()->addMenu(QString::fromLatin1(title));
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    auto* headline = new QLabel(QStringLiteral("تجمع صيادلة مصر"));
    QFont bold = headline->font();
    bold.setBold(true);
    headline->setFont(bold);
    layout->addWidget(headline);
    layout->addWidget(new QLabel(QStringLiteral("لوحة تبادل الادوية")));
    layout->addWidget(new QLabel(QStringLiteral("البحث عن دواء")));
    layout->addWidget(new QLabel(QStringLiteral("تسجيل الدخول")));
    window.setCentralWidget(central);

    QuitAfterFirstPaint quit;
    window.installEventFilter(&quit);
    window.show();
    return app.exec();
}
