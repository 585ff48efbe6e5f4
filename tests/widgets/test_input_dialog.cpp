// The one-line text entry dialog, and the selection of a box's text it uses.
#include "core/desktop.h"
#include "support/fixtures.h"
#include "widgets/image_button.h"
#include "widgets/input_dialog.h"
#include "widgets/text_boxes.h"

#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace darvel;

// Runs against the dialog class FFFIB and the free function SelectAllText; each slot builds its
// own widgets, so no state carries from one case to the next.
class TestInputDialog : public QObject {
    Q_OBJECT
  private slots:
    // Each row names a way of leaving the dialog. Rows that confirm expect the typed text back
    // exactly, with its leading and trailing blanks kept; rows that cancel expect no value at all.
    void confirmOrCancel_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ok keeps blanks")
            << "ok" << QStringLiteral("  صيدلية النور ") << true << QStringLiteral("  صيدلية النور ");
        // An empty box confirmed with OK still counts as an answer: InputText holds an empty
        // string rather than nothing, which is what tells it apart from a cancel.
        QTest::newRow("ok on empty box") << "ok" << QString() << true << QString();
        QTest::newRow("enter") << "enter" << QStringLiteral("صيدلية") << true << QStringLiteral("صيدلية");
        QTest::newRow("cancel") << "cancel" << QStringLiteral("صيدلية") << false << QString();
        QTest::newRow("close box") << "closebox" << QStringLiteral("صيدلية") << false << QString();
        QTest::newRow("escape") << "escape" << QStringLiteral("صيدلية") << false << QString();
    }
    void confirmOrCancel() {
        QFETCH(QString, action);
        QFETCH(QString, typed);
        QFETCH(bool, confirmed);
        QFETCH(QString, expected);
        FFFIB dialog;
        dialog.LLLInfo()->setText(QStringLiteral("ادخل الان الاسم الجديد للصيدلي"));
        dialog.show();
        auto* box = test::child<QLineEdit>(&dialog, QStringLiteral("Text1"));
        box->setText(typed);
        // The click lands on the button's caption label, so a click on the caption has to reach
        // the button for OK and Cancel to work.
        if (action == QLatin1String("ok"))
            QTest::mouseClick(
                test::child<NevoButton>(&dialog, QStringLiteral("CustomButton1"))->captionLabel(),
                Qt::LeftButton);
        else if (action == QLatin1String("cancel"))
            QTest::mouseClick(
                test::child<NevoButton>(&dialog, QStringLiteral("CustomButton2"))->captionLabel(),
                Qt::LeftButton);
        else if (action == QLatin1String("enter"))
            QTest::keyClick(box, Qt::Key_Return);
        else if (action == QLatin1String("escape"))
            QTest::keyClick(box, Qt::Key_Escape);
        else
            dialog.close();
        // Whether InputText holds a value is the only sign of confirm versus cancel; its content
        // is read only after a confirm.
        QCOMPARE(dialog.InputText().has_value(), confirmed);
        if (confirmed)
            QCOMPARE(*dialog.InputText(), expected);
        // Every way out, confirm or cancel, must leave the dialog hidden.
        QVERIFY(!dialog.isVisible());
    }

    void activationSelectsTheText() {
        FFFIB dialog;
        dialog.show();
        auto* box = test::child<QLineEdit>(&dialog, QStringLiteral("Text1"));
        box->setText(QStringLiteral("نص سابق"));
        // Clearing the selection first means any selection seen afterwards can only come from the
        // activation event.
        box->deselect();
        QEvent activate(QEvent::WindowActivate);
        // sendEvent delivers the event at once, so the selection can be checked without waiting
        // for the window system to activate the dialog.
        QCoreApplication::sendEvent(&dialog, &activate);
        QCOMPARE(box->selectedText(), QStringLiteral("نص سابق"));
    }

    void layout() {
        FFFIB dialog;
        QCOMPARE(dialog.layoutDirection(), Qt::RightToLeft);
        QCOMPARE(test::child<NevoButton>(&dialog, QStringLiteral("CustomButton1"))->caption(),
                 QStringLiteral("OK"));
        QCOMPARE(test::child<NevoButton>(&dialog, QStringLiteral("CustomButton2"))->caption(),
                 QStringLiteral("Cancel"));
        QVERIFY(!test::child<QLineEdit>(&dialog, QStringLiteral("Text1"))->accessibleName().isEmpty());
    }

    void selectAllText_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("text") << "Panadol";
        // With an empty box the selection is empty too, and the call must still work.
        QTest::newRow("empty") << "";
    }
    void selectAllText() {
        QFETCH(QString, text);
        QWidget window;
        // The second edit starts without focus while the other one holds it, so the test shows
        // that passing true to SelectAllText moves the focus to the box.
        auto* other = new QLineEdit(&window);
        auto* box = new QLineEdit(text, &window);
        window.show();
        // Focus only sticks in a window that is shown and active.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        other->setFocus();
        SelectAllText(box, true);
        QCOMPARE(box->selectedText(), text);
        // The focus may arrive through a later event, so the check polls instead of testing once.
        QTRY_VERIFY(box->hasFocus());
    }

    // Qt's own windows (the message boxes and the input box of the window facade) speak Arabic once
    // Qt's translations are loaded; the program's own captions above stay as they are.
    void standardButtonsAreArabic() {
        QVERIFY(UseQtArabicTexts());
        QMessageBox box(QMessageBox::NoIcon, QString(), QString(),
                        QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(box.button(QMessageBox::Ok)->text(), QStringLiteral("حسنًا"));
        QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("ألغِ"));
        QCOMPARE(box.button(QMessageBox::Yes)->text(), QStringLiteral("&نعم"));
        QCOMPARE(box.button(QMessageBox::No)->text(), QStringLiteral("&لا"));
        QInputDialog input;
        input.show();
        QStringList captions;
        // The captions are sorted before the compare, so the order in which the buttons are found
        // does not matter.
        for (const QPushButton* b : input.findChildren<QPushButton*>())
            captions.append(b->text());
        captions.sort();
        QCOMPARE(captions, (QStringList{QStringLiteral("ألغِ"), QStringLiteral("حسنًا")}));
    }
};

QTEST_MAIN(TestInputDialog)
#include "test_input_dialog.moc"
