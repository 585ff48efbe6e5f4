#pragma once
// The printed number that the sign-in and sign-up windows ask for before they talk to the server.

#include <QString>

class QGridLayout;
class QLabel;
class QLineEdit;

namespace darvel {

inline const QString kCheckNumberWrong =
    QStringLiteral("لم تجب علي سؤال الامان ..... ساعدنا في حماية السيرفر من هجمات البرامج المهاجمة");

// Draws a new number 0 .. 99 into the picture (nine blanks, then the number) and returns it as the
// text the user must type.
QString DrawCheckNumber(QLabel* picture);

// The picture (`pppSEC`) on row 0 of a form grid and, on row 1, the box the number is typed into
// (`tttAnswer`) under its caption (`LLLSECQuest`).
struct CheckNumberFields {
    QLabel* picture;
    QLineEdit* answer;
};
CheckNumberFields AddCheckNumberRows(QGridLayout* grid, const QString& answerToolTip = QString());

} // namespace darvel
