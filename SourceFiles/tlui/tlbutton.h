#pragma once

#include "tlbuttonstyle.h"
#include "tlwidget.h"

#include <QString>

class QPainter;

// Push, toggle and tool button drawn from a button style: a face colour, a
// text colour and a picture per state, with the picture placed beside, before,
// above or below the text. Its clicks, check state and enabled state are its
// own: Qt's enabled state is never changed, so a disabled button still gets
// mouse events and ignores them itself.
class TLButton : public TLWidget
{
    Q_OBJECT

public:
    enum IconPosition { IconLeft = 0, IconRight = 1, IconAbove = 2, IconBelow = 3 };

    explicit TLButton(QWidget* parent = nullptr, const TLButtonStyle& style = TLButtonStyle(),
                      const QString& text = QString());

    bool isChecked() const;
    bool isEnabled() const;
    void setCheckable(bool checkable);
    bool isCheckable() const;
    void setIconPosition(int position);
    void setExclusive(bool exclusive);
    bool isExclusive() const;
    QString text() const;
    // The width that shows the whole text beside or without the picture.
    int widthForWholeText() const;
    void setButtonStyle(const TLButtonStyle& style);
    TLButtonStyle& getButtonStyle();

signals:
    void clicked(bool checked = false);
    void toggled(bool checked);
    void pressed();
    void released();

public slots:
    void setEnabled(bool enabled);
    void setDisabled(bool disabled);
    void setText(const QString& text);
    void setChecked(bool checked);
    // Only ever checks: a checked button stays checked. Emits toggled(true)
    // whether the button is checkable or not.
    void toggle();

protected:
    enum StateFlag { Hover = 1, Checked = 2, Disabled = 4 };

    struct StateLook
    {
        QColor face;
        QColor text;
        QPixmap picture;
    };

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    StateLook currentLook() const;
    QFont styleFont() const;
    // Frame in the state's face colour, then the state picture at the left and
    // the text after it; the text is elided to the room left minus
    // textMarginRight.
    void paintIndicator(QPaintEvent* event, int textMarginRight);

    int m_flags = 0;
    QString m_text;
    TLButtonStyle m_buttonStyle;
    bool m_checkable = false;
    int m_iconPosition = IconLeft;
    bool m_exclusive = false;

private:
    void paintFrameIn(const QColor& face, QPaintEvent* event);
    void paintSideBySide(QPainter& painter, const QPixmap& picture, const QFontMetrics& fm);
    void paintStacked(QPainter& painter, const QPixmap& picture, const QFontMetrics& fm);
};
