/*
 * Builds the check-number rows of a form grid and draws a fresh random number into the picture
 * label, returning it as the text the user must type; the window keeps that text, compares it with
 * the answer and draws again after each return.
 */
#include "accounts/check_number.h"

#include "core/random_ids.h"
#include "widgets/text_boxes.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace darvel {

QString DrawCheckNumber(QLabel* picture) {
    // QString::number gives plain digits without leading zeros, so 7 is printed and expected as
    // "7", never "07".
    const QString answer = QString::number(qint64(RandomDigits(2)));
    // A label not yet laid out can report an empty size; the 160 by 36 that AddCheckNumberRows
    // fixes is used then.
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
    // Painting ends before the label takes the pixmap, so the label gets the finished image.
    painter.end();
    picture->setPixmap(image);
    return answer;
}

CheckNumberFields AddCheckNumberRows(QGridLayout* grid, const QString& answerToolTip) {
    auto* picture = new QLabel;
    picture->setObjectName(QStringLiteral("pppSEC"));
    picture->setFixedSize(160, 36);
    // The number itself is not given to screen readers: that would defeat the check.
    picture->setAccessibleName(QStringLiteral("الرقم المطبوع"));
    grid->addWidget(picture, 0, 1);
    QLineEdit* answer =
        addCaptionedBox(grid, 1, QStringLiteral("tttAnswer"), QStringLiteral("اكتب الرقم المطبوع"),
                        QStringLiteral("LLLSECQuest"), answerToolTip);
    return {picture, answer};
}

} // namespace darvel
