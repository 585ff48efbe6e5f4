// The one-line text entry dialog.
#include "support/fixtures.h"
#include "widgets/image_button.h"
#include "widgets/input_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace darvel;

class TestInputDialog : public QObject {
    Q_OBJECT
  private slots:
    void confirmOrCancel_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("expected");
        const QString old = QStringLiteral("الاسم القديم");
        QTest::newRow("ok keeps blanks")
            << "ok" << QStringLiteral("  صيدلية النور ") << old << QStringLiteral("  صيدلية النور ");
        QTest::newRow("ok on empty box") << "ok" << QString() << old << QString();
        QTest::newRow("enter") << "enter" << QStringLiteral("صيدلية") << old << QStringLiteral("صيدلية");
        QTest::newRow("cancel") << "cancel" << QStringLiteral("صيدلية") << old << QString();
        QTest::newRow("close box") << "closebox" << QStringLiteral("صيدلية") << old << old;
        QTest::newRow("escape") << "escape" << QStringLiteral("صيدلية") << old << old;
    }
    void confirmOrCancel() {
        QFETCH(QString, action);
        QFETCH(QString, typed);
        QFETCH(QString, before);
        QFETCH(QString, expected);
        InputText = before;
        FFFIB dialog;
        dialog.LLLInfo()->setText(QStringLiteral("ادخل الان الاسم الجديد للصيدلي"));
        dialog.show();
        auto* box = test::child<QLineEdit>(&dialog, QStringLiteral("Text1"));
        box->setText(typed);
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
        QCOMPARE(InputText, expected);
        QVERIFY(!dialog.isVisible());
    }

    void activationSelectsTheText() {
        FFFIB dialog;
        dialog.show();
        auto* box = test::child<QLineEdit>(&dialog, QStringLiteral("Text1"));
        box->setText(QStringLiteral("نص سابق"));
        box->deselect();
        QEvent activate(QEvent::WindowActivate);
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
};

QTEST_MAIN(TestInputDialog)
#include "test_input_dialog.moc"
