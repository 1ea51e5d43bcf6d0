#pragma once

#include "tlui/tlbutton.h"

#include <QFont>

// A button whose caption, when too long for it, runs through the button
// continuously instead of being cut. Whether it scrolls is decided when the
// caption is set; a later resize does not change it.
class MarqueeButton : public TLButton
{
    Q_OBJECT

public:
    explicit MarqueeButton(QWidget* parent);

    // Takes the place of TLButton::setText for this class.
    void setText(const QString& caption);
    void startScroll();
    void stopScroll();
    void setScrollLeft(bool left);
    // The text as painted: the caption plus four blanks while scrolling.
    QString marqueeText() const;
    int offset() const;
    bool isScrolling() const;
    // Id of the running scroll timer, 0 while not scrolling.
    int scrollTimerId() const;

protected:
    void timerEvent(QTimerEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_scrollLeft = true;
    bool m_hover = false;
    int m_offset = 0;
    int m_timerId = 0;
    QString m_marqueeText;
    QFont m_font;
};
