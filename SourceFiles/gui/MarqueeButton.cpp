/*
 * Draws a button caption that moves one pixel per timer tick when it is too wide to stand still.
 * Setting the text measures it and either gives it to the base button or starts the timer. Each
 * tick advances a shared offset and asks for a repaint, and painting lays copies of the text
 * across the button from that offset. A nonzero timer id is what marks the button as scrolling.
 */
#include "MarqueeButton.h"

#include "ScaleFactor.h"
#include "LngTexts.h"
#include "tlui/stylelookup.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTimerEvent>

namespace {

const int kStepMs = 100;
const QString kGap = QStringLiteral("    ");

} // namespace

MarqueeButton::MarqueeButton(QWidget* parent)
    : TLButton(parent, buttonStyle("#marquee.button"), QString())
{
    const double s = scaleFactor;
    TLButtonStyle style = buttonStyle("#marquee.button");
    style.font.fontsize = static_cast<int>(style.font.fontsize * s);
    style.frame.borderradius = static_cast<int>(style.frame.borderradius * s);
    setButtonStyle(style);
    m_font = style.font.appliedTo(m_font);
    setText(LngTexts::lng_dataarea_whiteboard);
}

void MarqueeButton::setText(const QString& caption)
{
    // Ends the old run first: startScroll overwrites the timer id, and a timer whose id is lost
    // could no longer be killed.
    stopScroll();
    const int tw = fontMetrics().horizontalAdvance(caption);
    // At scale 1 a button 100 pixels wide holds captions up to 88 pixels; one of 89 scrolls.
    if (tw > width() - 12 * scaleFactor) {
        m_marqueeText = caption + kGap;
        // The base button gets no caption, so it paints none beneath the moving copies.
        TLButton::setText(QString());
        startScroll();
    } else {
        TLButton::setText(caption);
        m_marqueeText = caption;
    }
    update();
    updateGeometry();
}

void MarqueeButton::startScroll()
{
    m_timerId = startTimer(kStepMs);
}

void MarqueeButton::stopScroll()
{
    if (m_timerId == 0)
        return;
    killTimer(m_timerId);
    m_timerId = 0;
    m_offset = 0;
    update();
}

void MarqueeButton::setScrollLeft(bool left)
{
    m_scrollLeft = left;
}

QString MarqueeButton::marqueeText() const
{
    return m_marqueeText;
}

int MarqueeButton::offset() const
{
    return m_offset;
}

bool MarqueeButton::isScrolling() const
{
    return m_timerId != 0;
}

int MarqueeButton::scrollTimerId() const
{
    return m_timerId;
}

void MarqueeButton::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timerId || m_timerId == 0) {
        TLButton::timerEvent(event);
        return;
    }
    ++m_offset;
    // The width includes the gap, so it is the distance between two copies. With 120 pixels the
    // offset runs from 0 to 119; at 120 each copy would stand where its neighbour began, so the
    // jump to 0 is not seen.
    if (m_offset >= fontMetrics().horizontalAdvance(m_marqueeText))
        m_offset = 0;
    update();
}

void MarqueeButton::enterEvent(QEvent* event)
{
    TLButton::enterEvent(event);
    m_hover = true;
}

void MarqueeButton::leaveEvent(QEvent* event)
{
    TLButton::leaveEvent(event);
    m_hover = false;
}

void MarqueeButton::paintEvent(QPaintEvent* event)
{
    TLButton::paintEvent(event);
    if (m_timerId == 0)
        return;
    const TLStateColors& colors = getButtonStyle().textcolors;
    QPainter painter(this);
    painter.setFont(m_font);
    painter.setPen((isChecked() || m_hover) ? colors.checked : colors.disable);
    const int tw = fontMetrics().horizontalAdvance(m_marqueeText);
    // A step of zero would keep the loops below from ending.
    if (tw < 1)
        return;
    const int w = width();
    const int h = height();
    // Copies follow one another with only the four blanks between them, so
    // the caption seems to run endlessly.
    if (m_scrollLeft) {
        for (int x = -m_offset; x < w; x += tw)
            painter.drawText(QRect(x, 0, tw, h), Qt::AlignLeft | Qt::AlignVCenter, m_marqueeText);
    } else {
        // Starts past the right edge and steps back until the left edge is covered, so a growing
        // offset moves the text right.
        for (int x = m_offset + w; x > -tw; x -= tw)
            painter.drawText(QRect(x, 0, tw, h), Qt::AlignRight | Qt::AlignVCenter, m_marqueeText);
    }
}
