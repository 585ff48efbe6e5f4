#pragma once
// Image buttons: a drawn face with a centred caption that turns green under the mouse and gets a
// thin border while held down; a ring on the face shows the keyboard's focus. To screen readers and desktop
// automation they are push buttons named by their caption, with a press action.

#include <QColor>
#include <QLabel>
#include <QWidget>

namespace darvel {

class NevoButtonBase : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
    Q_PROPERTY(float ButtonFontSize READ buttonFontSize WRITE setButtonFontSize)
  public:
    QString caption() const { return m_caption->text(); }
    void setCaption(const QString& text);
    float buttonFontSize() const { return float(m_caption->font().pointSizeF()); }
    void setButtonFontSize(float points);
    QColor captionColor() const;
    bool captionFramed() const;
    bool propertiesChanged() const { return m_changed; }
    QSize sizeHint() const override { return {150, 52}; }

    // Design persistence: keys "Caption", "ButtonFontSize" (and "Enabled" on the blue button).
    virtual QVariantMap saveProperties() const;
    virtual void loadProperties(const QVariantMap& stored);

    QLabel* imageLabel() const { return m_image; }
    QLabel* captionLabel() const { return m_caption; }

    // A click as the keyboard gives it: the container's click handler runs, unless a modal window that
    // the button is not part of is open.
    void click();
    // The same, run from the event loop once the caller has returned: what an assistive technology's
    // press does, so that a window the click opens modally does not hold up the caller.
    void animateClick();

  signals:
    void clicked();

  protected:
    NevoButtonBase(const QString& caption, const QColor& face, const QColor& captionColor, float fontSize,
                   QWidget* parent);
    void resizeEvent(QResizeEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void setCaptionColor(const QColor& c);
    void setCaptionFramed(bool on);
    void layoutChildren();
    void markChanged() { m_changed = true; }

    // Mouse handling of the two kinds.
    virtual void captionMoved() = 0;
    virtual void imageMoved() = 0;
    virtual void captionPressed() = 0;
    virtual void captionReleased() = 0;
    virtual void imageClicked() = 0;
    virtual void surfaceClicked() { emit clicked(); }

    QLabel* m_image;
    QLabel* m_caption;
    QColor m_face;
    bool m_changed = false;
};

class NevoButton : public NevoButtonBase {
    Q_OBJECT
  public:
    explicit NevoButton(const QString& caption = QStringLiteral("Caption"), QWidget* parent = nullptr);
    static QColor restingColor() { return QColor(255, 255, 0); }
    static QColor hoverColor() { return QColor(0, 192, 0); }

  signals:
    void mouseMoved();

  protected:
    void captionMoved() override;
    void imageMoved() override;
    void captionPressed() override;
    void captionReleased() override;
    void imageClicked() override {}
    void mouseMoveEvent(QMouseEvent* e) override;
};

class NevoButtonBlue : public NevoButtonBase {
    Q_OBJECT
  public:
    explicit NevoButtonBlue(const QString& caption = QStringLiteral("Caption"), QWidget* parent = nullptr);
    static QColor restingColor() { return QColor(255, 255, 192); }
    static QColor hoverColor() { return QColor(0, 255, 0); }
    static QColor clickedColor() { return QColor(255, 255, 255); }
    bool isButtonEnabled() const { return isEnabled(); }
    void setButtonEnabled(bool on);
    QVariantMap saveProperties() const override;
    void loadProperties(const QVariantMap& stored) override;

  protected:
    void captionMoved() override;
    void imageMoved() override;
    void captionPressed() override;
    void captionReleased() override;
    void imageClicked() override;
    void surfaceClicked() override;
};

} // namespace darvel
