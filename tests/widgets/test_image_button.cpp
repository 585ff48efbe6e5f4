// The image buttons: caption colours, the pressed border, click events, centring and persistence; and the
// mark of the keyboard's focus on them and on the link-style labels.
#include "widgets/clickable_label.h"
#include "widgets/image_button.h"
#include "widgets/labels.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace darvel;

namespace {
// Moves the mouse to the widget's centre, which on a button lies on its caption.
void move(QWidget* w) {
    QTest::mouseMove(w, w->rect().center());
}
// A point of the face that the caption does not cover.
void moveToFace(NevoButtonBase* b) {
    // Point (3, 3) of the face label.
    QTest::mouseMove(b->imageLabel(), QPoint(3, 3));
}
} // namespace

class TestNevoButton : public QObject {
    Q_OBJECT
  private slots:
    void designDefaults() {
        NevoButton plain;
        NevoButtonBlue blue;
        // The plain and blue buttons differ in font size and caption colour. A fresh button
        // reports no changed properties.
        QCOMPARE(plain.buttonFontSize(), 12.0f);
        QCOMPARE(blue.buttonFontSize(), 14.25f);
        QCOMPARE(plain.captionColor(), QColor(255, 255, 0));
        QCOMPARE(blue.captionColor(), QColor(255, 255, 192));
        QVERIFY(plain.captionLabel()->font().bold());
        QVERIFY(!plain.propertiesChanged());
    }

    void plainButtonMouse() {
        NevoButton b(QStringLiteral("نشر دواء"));
        b.resize(200, 60);
        b.show();
        QVERIFY(QTest::qWaitForWindowExposed(&b));
        QSignalSpy clicks(&b, &NevoButton::clicked);
        QSignalSpy moves(&b, &NevoButton::mouseMoved);
        QLabel* caption = b.captionLabel();
        // Hovering the caption switches it to the hover colour and emits mouseMoved; moving onto
        // the face restores the resting colour.
        move(caption);
        QCOMPARE(b.captionColor(), NevoButton::hoverColor());
        QVERIFY(moves.count() >= 1);
        moveToFace(&b);
        QCOMPARE(b.captionColor(), NevoButton::restingColor());

        // A press frames the caption but does not click. The click comes on release, which also
        // removes the frame.
        QTest::mousePress(caption, Qt::LeftButton);
        QVERIFY(b.captionFramed());
        QCOMPARE(clicks.count(), 0);
        QTest::mouseRelease(caption, Qt::LeftButton);
        QVERIFY(!b.captionFramed());
        QCOMPARE(b.captionColor(), NevoButton::restingColor());
        QCOMPARE(clicks.count(), 1);

        // A press and release on the picture does nothing.
        QTest::mouseClick(b.imageLabel(), Qt::LeftButton, {}, QPoint(3, 3));
        QCOMPARE(clicks.count(), 1);
    }

    void blueButtonMouse() {
        NevoButtonBlue b(QStringLiteral("OK"));
        b.resize(160, 50);
        b.show();
        QVERIFY(QTest::qWaitForWindowExposed(&b));
        QSignalSpy clicks(&b, &NevoButtonBlue::clicked);
        QTest::mouseClick(b.captionLabel(), Qt::LeftButton);
        QCOMPARE(clicks.count(), 1);
        // After a click on the blue button, the caption keeps the clicked colour. The test expects
        // the resting colour only after the two moves to distinct points on the face.
        QCOMPARE(b.captionColor(), NevoButtonBlue::clickedColor()); // white until the mouse moves on
        QTest::mouseMove(b.imageLabel(), QPoint(5, 4));
        QTest::mouseMove(b.imageLabel(), QPoint(3, 3));
        QCOMPARE(b.captionColor(), NevoButtonBlue::restingColor());
        move(b.captionLabel());
        QCOMPARE(b.captionColor(), NevoButtonBlue::hoverColor());
        // Unlike the plain button, the blue button counts a click on its face.
        QTest::mouseClick(b.imageLabel(), Qt::LeftButton, {}, QPoint(3, 3));
        QCOMPARE(clicks.count(), 2);
        // Once setButtonEnabled(false) is called, a caption click emits nothing and the count
        // stays at 2.
        b.setButtonEnabled(false);
        QTest::mouseClick(b.captionLabel(), Qt::LeftButton);
        QCOMPARE(clicks.count(), 2);
    }

    void captionStaysCentred_data() {
        QTest::addColumn<QString>("caption");
        QTest::newRow("short") << "OK";
        QTest::newRow("wider than the button") << "هذا عنوان طويل جدا لا يتسع في الزر الصغير";
    }
    void captionStaysCentred() {
        QFETCH(QString, caption);
        NevoButton b(caption);
        // Clearing the minimum size lets the 80 by 40 resize take effect even for the long
        // caption.
        b.setMinimumSize(0, 0);
        b.resize(80, 40);
        b.show();
        QVERIFY(QTest::qWaitForWindowExposed(&b));
        const QRect r = b.captionLabel()->geometry();
        // QRect::right() is left + width - 1, so 80 - right - 1 is the right margin. A caption 40
        // wide at left 20 ends at 59, giving margins 20 and 20. Both axes may differ by at most 1
        // pixel.
        QVERIFY(qAbs((r.left() - 0) - (80 - r.right() - 1)) <= 1);
        QVERIFY(qAbs(r.top() - (40 - r.bottom() - 1)) <= 1);
        b.resize(300, 90);
        // Waits until the shown window reports its new width before reading the caption geometry
        // again.
        QTRY_COMPARE(b.width(), 300);
        const QRect r2 = b.captionLabel()->geometry();
        QVERIFY(qAbs(r2.left() - (300 - r2.right() - 1)) <= 1);
    }

    void pushButtonToAssistiveTechnology_data() {
        QTest::addColumn<bool>("blue");
        QTest::newRow("NevoButton") << false;
        QTest::newRow("NevoButtonBlue") << true;
    }
    void pushButtonToAssistiveTechnology() {
        // A screen reader, or a test through the accessibility bus, finds a push button named by its
        // caption and presses it.
        QFETCH(bool, blue);
        std::unique_ptr<NevoButtonBase> b;
        if (blue)
            b = std::make_unique<NevoButtonBlue>(QStringLiteral("ارسل"));
        else
            b = std::make_unique<NevoButton>(QStringLiteral("ارسل"));
        b->show();
        QVERIFY(QTest::qWaitForWindowExposed(b.get()));
        QSignalSpy clicks(b.get(), &NevoButtonBase::clicked);
        // The button must appear to accessibility as a single push button named by its caption,
        // able to take the focus.
        QAccessibleInterface* button = QAccessible::queryAccessibleInterface(b.get());
        QVERIFY(button);
        QCOMPARE(button->role(), QAccessible::Button);
        QCOMPARE(button->text(QAccessible::Name), QStringLiteral("ارسل"));
        QVERIFY(button->state().focusable);
        // The face and the caption are its drawing, not parts of their own.
        QCOMPARE(button->childCount(), 0);
        QAccessibleActionInterface* actions = button->actionInterface();
        QVERIFY(actions);
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        actions->doAction(QAccessibleActionInterface::pressAction());
        // The press runs from the event loop, after the caller has its answer.
        QCOMPARE(clicks.count(), 0);
        QTRY_COMPARE(clicks.count(), 1);
        // The name follows the caption.
        b->setCaption(QStringLiteral("الغاء"));
        QCOMPARE(button->text(QAccessible::Name), QStringLiteral("الغاء"));
        // A disabled button is not pressed.
        b->setEnabled(false);
        QVERIFY(button->state().disabled);
        actions->doAction(QAccessibleActionInterface::pressAction());
        // The short wait gives a queued press time to arrive; the count must still be 1.
        QTest::qWait(20);
        QCOMPARE(clicks.count(), 1);
    }

    // Where the keyboard is shows on the widget: it is drawn otherwise while it has the focus, and as
    // before once the focus has moved on.
    void focusIsMarked_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("image button") << "NevoButton";
        QTest::newRow("blue image button") << "NevoButtonBlue";
        QTest::newRow("link-style label") << "searchLabel";
    }
    // The same check runs for three kinds of widget. The image taken while the line edit has the
    // focus is the reference: Tab to the widget must change it, and moving the focus back must
    // restore it pixel for pixel.
    void focusIsMarked() {
        QFETCH(QString, kind);
        QWidget top;
        auto* layout = new QHBoxLayout(&top);
        auto* other = new QLineEdit(&top);
        QWidget* w = nullptr;
        if (kind == QLatin1String("NevoButton"))
            w = new NevoButton(QStringLiteral("نشر دواء"), &top);
        else if (kind == QLatin1String("NevoButtonBlue"))
            w = new NevoButtonBlue(QStringLiteral("ارسل"), &top);
        else
            w = searchLabel(&top, QStringLiteral("LLLDate"), QStringLiteral("منذ تاريخ"));
        w->setMinimumSize(190, 60);
        layout->addWidget(other);
        layout->addWidget(w);
        top.show();
        top.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&top));
        other->setFocus();
        QTRY_VERIFY(other->hasFocus());
        const QImage before = w->grab().toImage();
        QTest::keyClick(other, Qt::Key_Tab);
        QTRY_VERIFY(w->hasFocus());
        QVERIFY(w->grab().toImage() != before);
        other->setFocus();
        QTRY_VERIFY(other->hasFocus());
        QCOMPARE(w->grab().toImage(), before);
    }

    // A link-style label laid out at its own size (as the boards' search rows lay them out) keeps every
    // letter clear of its focus frame: no pixel of the text's ink is painted over when the focus comes.
    void focusFrameLeavesTheTextWhole_data() {
        QTest::addColumn<QString>("caption");
        QTest::newRow("Arabic") << QStringLiteral("منذ تاريخ");
        QTest::newRow("Latin") << QStringLiteral("Panadol 500");
    }
    void focusFrameLeavesTheTextWhole() {
        QFETCH(QString, caption);
        QWidget top;
        // Right-to-left layout, like the Arabic search rows.
        top.setLayoutDirection(Qt::RightToLeft);
        auto* layout = new QHBoxLayout(&top);
        auto* other = new QLineEdit(&top);
        ClickableLabel* label = searchLabel(&top, QStringLiteral("LLLDate"), caption);
        label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        layout->addWidget(other);
        layout->addWidget(label);
        top.show();
        top.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&top));
        other->setFocus();
        QTRY_VERIFY(other->hasFocus());
        const QImage resting = label->grab().toImage();
        label->setFocus();
        QTRY_VERIFY(label->hasFocus());
        const QImage focused = label->grab().toImage();
        QCOMPARE(focused.size(), resting.size());
        // A pixel counts as ink if it differs from the window colour in the resting image, and as
        // frame if the focus changed it. No pixel may be both. Ink and frame must each be
        // non-zero, so the check cannot pass on a blank image.
        const QColor ground = top.palette().color(QPalette::Window);
        int ink = 0, frame = 0, covered = 0;
        for (int y = 0; y < resting.height(); ++y)
            for (int x = 0; x < resting.width(); ++x) {
                const bool inked = resting.pixelColor(x, y) != ground;
                const bool changed = resting.pixel(x, y) != focused.pixel(x, y);
                ink += inked;
                frame += changed;
                covered += inked && changed;
            }
        QVERIFY(ink > 0);
        QVERIFY(frame > 0);
        QCOMPARE(covered, 0);
    }

    // Each button shows the face of its own colour and size, however many buttons are drawn before it.
    void faceFollowsColourAndSize() {
        QWidget top;
        auto* layout = new QHBoxLayout(&top);
        auto* plain = new NevoButton(QStringLiteral("نشر دواء"), &top);
        auto* blue = new NevoButtonBlue(QStringLiteral("نشر دواء"), &top);
        auto* wide = new NevoButton(QStringLiteral("نشر دواء"), &top);
        plain->setFixedSize(190, 60);
        blue->setFixedSize(190, 60);
        wide->setFixedSize(260, 60);
        layout->addWidget(plain);
        layout->addWidget(blue);
        layout->addWidget(wide);
        top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&top));
        // A button's face is the pixmap of its "Image1" child.
        auto face = [](QWidget* b) {
            return b->findChild<QLabel*>(QStringLiteral("Image1"))->pixmap().toImage();
        };
        QCOMPARE(face(plain).size(), QSize(190, 60));
        QCOMPARE(face(wide).size(), QSize(260, 60));
        // At the same point, the plain and blue faces differ while the plain and wide faces match,
        // so colour follows the button class and the face size follows the button size.
        QVERIFY(face(plain).pixelColor(10, 30) != face(blue).pixelColor(10, 30));
        QCOMPARE(face(plain).pixelColor(10, 30), face(wide).pixelColor(10, 30));
    }

    void persistence() {
        NevoButtonBlue b;
        b.setCaption(QStringLiteral("Cancel"));
        b.setButtonFontSize(9.5f);
        b.setButtonEnabled(false);
        QVERIFY(b.propertiesChanged());
        // The saved map uses the keys "Caption" and "Enabled"; loading it into a new button brings
        // back the caption, font size and disabled state.
        const QVariantMap saved = b.saveProperties();
        QCOMPARE(saved.value(QStringLiteral("Caption")).toString(), QStringLiteral("Cancel"));
        QCOMPARE(saved.value(QStringLiteral("Enabled")).toBool(), false);
        NevoButtonBlue restored;
        restored.loadProperties(saved);
        QCOMPARE(restored.caption(), QStringLiteral("Cancel"));
        QCOMPARE(restored.buttonFontSize(), 9.5f);
        QVERIFY(!restored.isEnabled());
        // Missing keys keep the design values.
        NevoButton plain;
        // An empty map keeps the design caption and font size. A default button saves no "Enabled"
        // key.
        plain.loadProperties({});
        QCOMPARE(plain.caption(), QStringLiteral("Caption"));
        QCOMPARE(plain.buttonFontSize(), 12.0f);
        QVERIFY(!NevoButton().saveProperties().contains(QStringLiteral("Enabled")));
    }
};

QTEST_MAIN(TestNevoButton)
#include "test_image_button.moc"
