/*
 * Lays two custom bars over a scroll area whose own Qt bars are switched off but still hold the
 * position. A resize of the content comes in through the event filter and decides which bars show;
 * a resize of the area goes to placeBars. Both paths refresh the handles.
 */
#include "tlscrollarea.h"

#include <QEvent>
#include <QScrollBar>

TLScrollArea::TLScrollArea(QWidget* parent, const TLScrollAreaStyle& style)
    : QScrollArea(parent), m_hbar(this, style.barstyle, true), m_vbar(this, style.barstyle, false),
      m_style(style)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameStyle(QFrame::NoFrame | QFrame::Plain);
    setPalette(QPalette(style.frame.bgcolor));
}

void TLScrollArea::setWidget(QWidget* widget)
{
    QScrollArea::setWidget(widget);
    if (widget)
        widget->installEventFilter(this);
}

void TLScrollArea::setScrollAreaStyle(const TLScrollAreaStyle& style)
{
    m_style = style;
    setPalette(QPalette(style.frame.bgcolor));
    m_hbar.setScrollBarStyle(style.barstyle);
    m_vbar.setScrollBarStyle(style.barstyle);
    update();
}

TLScrollAreaStyle& TLScrollArea::getScrollAreaStyle()
{
    return m_style;
}

void TLScrollArea::setVerticalScrollPercent(int percent)
{
    if (m_vbar.isHidden())
        return;
    if (percent < 1)
        percent = 0;
    else if (percent >= 100)
        percent = 100;
    QScrollBar* bar = verticalScrollBar();
    // Multiplied before dividing, as percent / 100 alone would be 0 in whole numbers: 25 percent
    // of a maximum of 640 gives 160.
    bar->setValue(percent * bar->maximum() / 100);
}

int TLScrollArea::verticalScrollPercent() const
{
    if (m_vbar.isHidden())
        return 0;
    const TLButton& handle = m_vbar.handle();
    const int room = m_vbar.height() - handle.height();
    // The handle fills the bar, so there is nothing to scroll and nothing to divide by.
    if (room == 0)
        return 0;
    // Read from the handle, not from Qt's bar: a bar of 300 with a handle of 60 leaves 240, so a
    // handle at 120 means 50.
    return handle.y() * 100 / room;
}

TLScrollBar& TLScrollArea::horizontalBar()
{
    return m_hbar;
}

TLScrollBar& TLScrollArea::verticalBar()
{
    return m_vbar;
}

void TLScrollArea::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    placeBars();
}

void TLScrollArea::placeBars()
{
    // The bars lie over the content and over each other's corner; the
    // viewport keeps the whole area.
    m_hbar.setGeometry(0, height() - m_hbar.height(), width(), m_hbar.height());
    m_hbar.updateHandleSize();
    m_vbar.setGeometry(width() - m_vbar.width(), 0, m_vbar.width(), height());
    m_vbar.updateHandleSize();
}

bool TLScrollArea::eventFilter(QObject* watched, QEvent* event)
{
    QWidget* content = widget();
    if (content && watched == content && event->type() == QEvent::Resize) {
        m_hbar.setVisible(content->width() > width());
        m_vbar.setVisible(content->height() > height());
        // A hidden bar is skipped here.
        if (!m_hbar.isHidden())
            m_hbar.updateHandleSize();
        if (!m_vbar.isHidden())
            m_vbar.updateHandleSize();
    }
    return QScrollArea::eventFilter(watched, event);
}
