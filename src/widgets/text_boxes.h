#pragma once
// The program's entry boxes: a captioned line box, multi-line boxes that set each paragraph in its own
// direction, thread boxes wide enough for the comment separator, and selecting a box's text.

#include <QString>

class QGridLayout;
class QLineEdit;
class QPlainTextEdit;

namespace darvel {

// A caption and its entry box on one row of a form grid. The box carries its control name and the
// caption as its accessible name; the label carries `labelName` when it has a control name of its own.
QLineEdit* addCaptionedBox(QGridLayout* grid, int row, const QString& boxName, const QString& caption,
                           const QString& labelName = QString(), const QString& toolTip = QString());

// Every multi-line box of the program: each paragraph reads in the direction of its own first letter and
// starts at that direction's edge, Arabic paragraphs at the right, Latin ones at the left (with a closing
// dot at their end), whatever the window's direction. Without it the box starts every paragraph at the
// left edge. The box gets a document of its own that lays the paragraphs out so; what it held is kept.
void AlignParagraphsByDirection(QPlainTextEdit* box);
// A box that shows comment threads: at least wide enough for the separator line that opens each comment,
// so that it never wraps onto a second line, and for the line of a comment's date, address and telephone
// (the telephone never alone on a line of its own for most addresses).
void FitCommentLines(QPlainTextEdit* box);
enum class CommentLines { Separator, SeparatorAndHeader };
// The least width of a thread box for those lines of a comment each on one line.
int CommentBoxWidth(const QPlainTextEdit* box, CommentLines lines);
// Scrolls a thread box to its newest comment, the beginning of it in sight.
void ShowLastComment(QPlainTextEdit* box);
// Selects the box's whole text; gives it the focus when asked.
void SelectAllText(QLineEdit* box, bool focus);
// Empties a password box as its window lets the password go: its undo history goes too, and the
// buffer that held the text is overwritten unless another text still holds it (DropText): the session's
// password shown in the box, or a text the caller put there.
void EmptyPasswordBox(QLineEdit* box);

} // namespace darvel
