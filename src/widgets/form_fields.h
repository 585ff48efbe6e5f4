#pragma once
// Building blocks shared by the windows' forms.

#include <QString>

class QGridLayout;
class QLineEdit;
class QPlainTextEdit;

namespace darvel {

// A caption and its entry box on one row of a form grid. The box carries its control name and the
// caption as its accessible name; the label carries `labelName` when it has a control name of its own.
QLineEdit* addCaptionedBox(QGridLayout* grid, int row, const QString& boxName, const QString& caption,
                           const QString& labelName = QString(), const QString& toolTip = QString());

// Paragraphs of a multi-line box start at the right edge, whatever their first letters (the box would
// otherwise start Arabic paragraphs at the left edge).
void AlignParagraphsRight(QPlainTextEdit* box);

} // namespace darvel
