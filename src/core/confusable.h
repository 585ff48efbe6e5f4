#pragma once
// Unicode's confusable detection (UTS #39): the skeleton of a text, which two texts that a reader can
// take for one another share. The one place the program asks the platform's Unicode library for it, so
// that a build for another platform supplies its own.

#include <QString>

namespace darvel {

// The text with every character a reader can mistake for another replaced by the one it is mistaken for
// (a Cyrillic "а" by a Latin "a", say), as Unicode's confusable table gives it. The text as it is when
// the library cannot work it out.
QString ConfusableSkeleton(const QString& text);

} // namespace darvel
