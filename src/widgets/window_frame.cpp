#include "widgets/window_frame.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QSpacerItem>
#include <QWidget>
#include <algorithm>

namespace darvel {

namespace {

const QColor kGreen(0x1b, 0x7f, 0x5b);
// The title bar's icon and its three buttons with their spacing, at the common window managers' sizes.
constexpr int kTitleBarRoom = 150;
const char* const kWidened = "darvelWidenedForTitle";

// The mark on a 64 by 64 grid, scaled to `size`.
QPixmap drawMark(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
    QPainterPath cross;
    cross.addRect(26, 12, 12, 40);
    cross.addRect(12, 26, 40, 12);
    p.setBrush(Qt::white);
    p.drawPath(cross.simplified());
    p.setBrush(kGreen);
    p.drawEllipse(QPointF(32, 32), 5, 5);
    return pixmap;
}

class TitleFit : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (w->isWindow() && !w->windowTitle().isEmpty() &&
                (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog)) {
                const int need = std::min(TitleBarWidth(w->windowTitle()), w->maximumWidth());
                // A message box fixes its own size from its layout as it shows: room in the layout makes
                // it wide enough.
                if (auto* box = qobject_cast<QMessageBox*>(w)) {
                    auto* grid = qobject_cast<QGridLayout*>(box->layout());
                    if (grid && !box->property(kWidened).toBool()) {
                        box->setProperty(kWidened, true);
                        grid->addItem(new QSpacerItem(need, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                                      grid->rowCount(), 0, 1, grid->columnCount());
                    }
                    return false;
                }
                if (w->minimumWidth() < need)
                    w->setMinimumWidth(need);
                if (w->width() < need)
                    w->resize(need, w->height());
            }
        }
        return false;
    }
};

} // namespace

QIcon ProgramIcon() {
    // The sizes title bars and task bars show; a larger one is scaled from 64.
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64})
        icon.addPixmap(drawMark(size));
    return icon;
}

int TitleBarWidth(const QString& title) {
    QFont bold = QApplication::font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(title) + kTitleBarRoom;
}

void UseProgramIcon() {
    QApplication::setWindowIcon(ProgramIcon());
}

void FitWindowsToTheirTitles() {
    static TitleFit* fit = nullptr;
    if (!fit) {
        fit = new TitleFit(qApp);
        qApp->installEventFilter(fit);
    }
}

} // namespace darvel
