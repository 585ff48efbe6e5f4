#pragma once
// Typing into a box of the drug lookup window as a keyboard does it.

#include <QLineEdit>
#include <QTest>

namespace darvel::test {

// Each character pressed and released in the box. An Arabic keyboard's keys come with the letter's
// code as their key code.
inline void typeKeys(QLineEdit* box, const QString& text) {
    box->setFocus();
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(box, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key(c.unicode()), QString(c), Qt::NoModifier);
    }
}

} // namespace darvel::test
