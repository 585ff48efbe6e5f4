#pragma once
// The printed number that the sign-in and sign-up windows ask for before they talk to the server.

#include <QString>

class QLabel;

namespace darvel {

inline const QString kCheckNumberWrong =
    QStringLiteral("لم تجب علي سؤال الامان ..... ساعدنا في حماية السيرفر من هجمات البرامج المهاجمة");

// Draws a new number 0 .. 99 into the picture (nine blanks, then the number) and returns it as the
// text the user must type.
QString DrawCheckNumber(QLabel* picture);

} // namespace darvel
