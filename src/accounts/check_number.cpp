#include "accounts/check_number.h"

#include "core/apphelpers.h"

#include <QFontDatabase>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace darvel {

QString DrawCheckNumber(QLabel* picture) {
    const QString answer = QString::number(qint64(RandomDigits(2)));
    QPixmap image(picture->size().isEmpty() ? QSize(160, 36) : picture->size());
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(16);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::darkBlue);
    // Always printed left to right, whatever the window's direction.
    painter.setLayoutDirection(Qt::LeftToRight);
    painter.drawText(image.rect().adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("         ") + answer);
    painter.end();
    picture->setPixmap(image);
    return answer;
}

} // namespace darvel
