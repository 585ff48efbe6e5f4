/*
 * Gives image buttons a drawn face and a centred caption, and makes them respond to mouse,
 * keyboard and assistive technology. The base class owns two child labels: the face image, painted
 * through a shared pixmap cache, and the caption. It lays both out again after each resize or
 * focus change. An event filter on the labels sends mouse moves, presses and releases to virtual
 * hooks, which the two subclasses fill with their own colours and click rules. Keyboard and
 * accessibility presses go through click(), which checks enabled state and modal blocking. The
 * accessibility factory is installed once, when the first button is built.
 */
#include "widgets/image_button.h"

#include "core/events.h"
#include "widgets/window_facade.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QTimer>

namespace darvel {

namespace {
// The button face: a rounded, shaded plate in the button's colour, with a ring inside its edge while the
// button has the keyboard's focus.
QPixmap paintFace(const QColor& base, QSize size, bool focused) {
    // expandedTo keeps a zero-sized button from making a null pixmap, which QPainter cannot paint
    // on.
    QPixmap pm(size.expandedTo(QSize(1, 1)));
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Top to bottom: lighter at the top edge, the plain colour at 45 % of the height, darker at
    // the bottom.
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0.0, base.lighter(160));
    g.setColorAt(0.45, base);
    g.setColorAt(1.0, base.darker(170));
    QPainterPath path;
    // Inset by one pixel so that the 1.5-pixel outline is not clipped at the pixmap's edge.
    path.addRoundedRect(QRectF(1, 1, size.width() - 2, size.height() - 2), 9, 9);
    p.fillPath(path, g);
    p.setPen(QPen(base.darker(220), 1.5));
    p.drawPath(path);
    // A soft highlight across the top half.
    QPainterPath shine;
    shine.addRoundedRect(QRectF(5, 3, size.width() - 10, size.height() * 0.4), 7, 7);
    p.fillPath(shine, QColor(255, 255, 255, 45));
    if (focused) {
        QPainterPath ring;
        ring.addRoundedRect(QRectF(4, 4, size.width() - 8, size.height() - 8), 6, 6);
        p.setPen(QPen(Qt::white, 2, Qt::DashLine));
        p.drawPath(ring);
    }
    return pm;
}

// The face of that colour, size and focus, painted once: a window's buttons mostly share one size and
// colour, and each is laid out several times before it is first shown.
QPixmap drawFace(const QColor& base, QSize size, bool focused) {
    // The key holds every input of paintFace (rgba includes alpha), so a change in colour, size or
    // focus paints a new face.
    const QString key = QStringLiteral("darvel-button-face-%1-%2x%3-%4")
                            .arg(base.rgba())
                            .arg(size.width())
                            .arg(size.height())
                            .arg(focused ? 1 : 0);
    QPixmap pm;
    // The cache may evict entries; a miss simply repaints the face and stores it again.
    if (!QPixmapCache::find(key, &pm)) {
        pm = paintFace(base, size, focused);
        QPixmapCache::insert(key, pm);
    }
    return pm;
}

// What screen readers and desktop automation see of an image button: a push button named by its
// caption, with a press action, and nothing inside it (the face and the caption are its drawing).
class NevoButtonAccessible : public QAccessibleWidget {
  public:
    explicit NevoButtonAccessible(NevoButtonBase* button) : QAccessibleWidget(button, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            const QString name = widget()->accessibleName();
            // The constructor and setCaption both set the accessible name to the caption; the
            // caption is used only when that name has been cleared.
            return name.isEmpty() ? button()->caption() : name;
        }
        return QAccessibleWidget::text(t);
    }
    // The image and caption labels are not exposed as children.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action != pressAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        // A press on a disabled button does nothing; otherwise the click runs later from the event
        // loop, so the caller is not held up.
        if (button()->isEnabled())
            button()->animateClick();
    }
    QStringList keyBindingsForAction(const QString& action) const override {
        if (action == pressAction())
            return {QStringLiteral("Space"), QStringLiteral("Return")};
        return QAccessibleWidget::keyBindingsForAction(action);
    }

  private:
    // The factory builds this interface only for NevoButtonBase objects, so widget() is always
    // one.
    NevoButtonBase* button() const { return static_cast<NevoButtonBase*>(widget()); }
};

// Returning null for other objects lets Qt use its other factories.
QAccessibleInterface* nevoButtonAccessible(const QString&, QObject* object) {
    if (auto* button = qobject_cast<NevoButtonBase*>(object))
        return new NevoButtonAccessible(button);
    return nullptr;
}
} // namespace

NevoButtonBase::NevoButtonBase(const QString& caption, const QColor& face, const QColor& captionColor,
                               float fontSize, QWidget* parent)
    : QWidget(parent), m_image(new QLabel(this)), m_caption(new QLabel(caption, this)), m_face(face) {
    // A function-local static is set up once per process, so the factory is installed by the first
    // button built.
    static const bool accessible = [] {
        QAccessible::installFactory(nevoButtonAccessible);
        return true;
    }();
    Q_UNUSED(accessible);
    m_image->setObjectName(QStringLiteral("Image1"));
    m_caption->setObjectName(QStringLiteral("LLLCaption"));
    m_caption->setAttribute(Qt::WA_TranslucentBackground);
    m_caption->setAlignment(Qt::AlignCenter);
    QFont f(QStringLiteral("Noto Naskh Arabic"));
    f.setBold(true);
    f.setPointSizeF(fontSize);
    m_caption->setFont(f);
    setCaptionColor(captionColor);
    setAccessibleName(caption);
    m_image->setMouseTracking(true);
    m_caption->setMouseTracking(true);
    setMouseTracking(true);
    // The filter lets this widget see mouse events on both labels before the labels handle them.
    m_image->installEventFilter(this);
    m_caption->installEventFilter(this);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setMinimumSize(60, 30);
    // Laying out now gives the labels their geometry and face before any resize event arrives.
    resize(sizeHint());
    layoutChildren();
}

void NevoButtonBase::setCaption(const QString& text) {
    m_caption->setText(text);
    m_caption->adjustSize();
    setAccessibleName(text);
    layoutChildren();
    markChanged();
}

void NevoButtonBase::setButtonFontSize(float points) {
    QFont f = m_caption->font();
    f.setPointSizeF(points);
    m_caption->setFont(f);
    m_caption->adjustSize();
    layoutChildren();
    markChanged();
}

QColor NevoButtonBase::captionColor() const {
    return m_caption->palette().color(QPalette::WindowText);
}

void NevoButtonBase::setCaptionColor(const QColor& c) {
    QPalette pal = m_caption->palette();
    pal.setColor(QPalette::WindowText, c);
    m_caption->setPalette(pal);
}

bool NevoButtonBase::captionFramed() const {
    return m_caption->frameShape() != QFrame::NoFrame;
}

void NevoButtonBase::setCaptionFramed(bool on) {
    m_caption->setFrameShape(on ? QFrame::Box : QFrame::NoFrame);
    m_caption->setLineWidth(1);
}

void NevoButtonBase::layoutChildren() {
    const int w = width(), h = height();
    // The face reaches a little below the visible area, as the design has it.
    m_image->setGeometry(0, 0, w, h + 3);
    // The focus state is read here, which is why focusInEvent and focusOutEvent lay out again to
    // add or drop the ring.
    m_image->setPixmap(drawFace(m_face, QSize(w, h), hasFocus()));
    m_caption->adjustSize();
    // Example: w=150, h=52 and a 60×20 caption give left 45, top 16.
    const float left = float(w) / 2 - float(m_caption->width()) / 2;
    const float top = float(h) / 2 - float(m_caption->height()) / 2;
    m_caption->move(int(left), int(top));
    // The caption is raised above the image label, so it draws on top and gets the mouse first.
    m_caption->raise();
}

void NevoButtonBase::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    layoutChildren();
}

void NevoButtonBase::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    layoutChildren();
}

void NevoButtonBase::focusOutEvent(QFocusEvent* e) {
    QWidget::focusOutEvent(e);
    layoutChildren();
}

void NevoButtonBase::mouseReleaseEvent(QMouseEvent* e) {
    // Releases over the labels are consumed in eventFilter, so only those that reach the widget
    // itself arrive here; only a left-button release inside the button counts.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        surfaceClicked();
    QWidget::mouseReleaseEvent(e);
}

void NevoButtonBase::keyPressEvent(QKeyEvent* e) {
    // Space, Return and the keypad's Enter are consumed; any other key goes on to QWidget.
    if (e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QWidget::keyPressEvent(e);
}

void NevoButtonBase::click() {
    // A press through the accessibility bus reaches a button the user cannot reach while a modal window
    // is open: it would open a second window over the first.
    if (isEnabled() && !ui::blockedByModalWindow(this))
        emit clicked();
}

void NevoButtonBase::animateClick() {
    // With this as the context, the queued click is dropped if the button is deleted first.
    QTimer::singleShot(0, this, &NevoButtonBase::click);
}

bool NevoButtonBase::eventFilter(QObject* watched, QEvent* e) {
    const bool onCaption = watched == m_caption;
    // A disabled button takes no mouse input; the filter sees events before the disabled check does.
    if ((watched != m_caption && watched != m_image) || !isEnabled())
        return QWidget::eventFilter(watched, e);
    switch (e->type()) {
    case QEvent::MouseMove:
    case QEvent::Enter:
        // Moves are not consumed, so the label still receives them after the hook runs.
        onCaption ? captionMoved() : imageMoved();
        break;
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton && onCaption)
            captionPressed();
        // Every press on either label is consumed, whatever the button, but only a left press on
        // the caption reaches a hook.
        return true;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
            if (onCaption)
                captionReleased();
            else
                imageClicked();
        }
        // A left release on the caption goes to captionReleased and one on the image goes to
        // imageClicked; the release is consumed in every case.
        return true;
    default:
        break;
    }
    return QWidget::eventFilter(watched, e);
}

QVariantMap NevoButtonBase::saveProperties() const {
    return {{QStringLiteral("Caption"), caption()},
            {QStringLiteral("ButtonFontSize"), double(buttonFontSize())}};
}

void NevoButtonBase::loadProperties(const QVariantMap& stored) {
    // A missing key keeps the current value, because the default passed to value() is that value.
    setCaption(stored.value(QStringLiteral("Caption"), caption()).toString());
    setButtonFontSize(stored.value(QStringLiteral("ButtonFontSize"), double(buttonFontSize())).toFloat());
}

// ---- NevoButton ----

NevoButton::NevoButton(const QString& caption, QWidget* parent)
    : NevoButtonBase(caption, QColor(20, 60, 130), restingColor(), 12.0f, parent) {}

void NevoButton::captionMoved() {
    // The palette is set only when the colour differs, so repeated moves over the caption do not
    // reset it each time.
    if (captionColor() != hoverColor())
        setCaptionColor(hoverColor());
    emit mouseMoved();
}

void NevoButton::imageMoved() {
    setCaptionColor(restingColor());
    emit mouseMoved();
}

void NevoButton::captionPressed() {
    // The frame marks the caption as held down until it is released or the mouse moves over the
    // image.
    setCaptionFramed(true);
}

void NevoButton::captionReleased() {
    setCaptionFramed(false);
    setCaptionColor(restingColor());
    ProcessEvents();
    emit clicked();
}

// Mouse tracking is on, so this runs on every move over the widget itself, not only while a button
// is held.
void NevoButton::mouseMoveEvent(QMouseEvent* e) {
    emit mouseMoved();
    QWidget::mouseMoveEvent(e);
}

// ---- NevoButtonBlue ----

NevoButtonBlue::NevoButtonBlue(const QString& caption, QWidget* parent)
    : NevoButtonBase(caption, QColor(30, 110, 210), restingColor(), 14.25f, parent) {}

void NevoButtonBlue::setButtonEnabled(bool on) {
    // Disabling also stops eventFilter's mouse hooks and click() from emitting.
    setEnabled(on);
    markChanged();
}

QVariantMap NevoButtonBlue::saveProperties() const {
    QVariantMap m = NevoButtonBase::saveProperties();
    m.insert(QStringLiteral("Enabled"), isEnabled());
    return m;
}

void NevoButtonBlue::loadProperties(const QVariantMap& stored) {
    NevoButtonBase::loadProperties(stored);
    // The base keys are loaded first; Enabled keeps its current value when the key is missing.
    setButtonEnabled(stored.value(QStringLiteral("Enabled"), isEnabled()).toBool());
}

void NevoButtonBlue::captionMoved() {
    setCaptionColor(hoverColor());
}

void NevoButtonBlue::imageMoved() {
    setCaptionColor(restingColor());
    // Moving onto the image also drops the frame, so a press dragged off the caption ends
    // unframed.
    setCaptionFramed(false);
}

void NevoButtonBlue::captionPressed() {
    setCaptionFramed(true);
}

void NevoButtonBlue::captionReleased() {
    setCaptionFramed(false);
    emit clicked();
    // The white caption remains until the mouse next moves over the image or the caption.
    setCaptionColor(clickedColor());
}

void NevoButtonBlue::imageClicked() {
    emit clicked();
    setCaptionColor(clickedColor());
}

void NevoButtonBlue::surfaceClicked() {
    emit clicked();
}

} // namespace darvel
