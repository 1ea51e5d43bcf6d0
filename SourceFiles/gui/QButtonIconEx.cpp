/*
 * Draws a flat button by hand from a stored picture, text, background colour and layout mode,
 * which paintEvent reads afresh on each repaint. The enter and leave handlers are empty, so the
 * look does not react to the mouse. A left press emits click(true) at once, without waiting for
 * the release, and onClick() emits the same signal for callers that go through a slot.
 */
#include "QButtonIconEx.h"

#include <QMouseEvent>
#include <QPainter>

#include <utility>

QButtonIconEx::QButtonIconEx(QWidget* parent, QString text) : QWidget(parent), m_text(std::move(text))
{
}

void QButtonIconEx::setIcon(const QPixmap& picture)
{
    m_picture = picture;
    update();
}

void QButtonIconEx::setText(const QString& text)
{
    m_text = text;
    resizeEvent(nullptr);
}

QString QButtonIconEx::text() const
{
    return m_text;
}

void QButtonIconEx::setColors(QColor background, QColor second, QColor third)
{
    m_background = background;
    m_second = second;
    m_third = third;
    update();
}

void QButtonIconEx::setLayoutMode(int mode)
{
    m_layoutMode = mode;
    resizeEvent(nullptr);
}

void QButtonIconEx::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit click(true);
}

void QButtonIconEx::onClick()
{
    emit click(true);
}

void QButtonIconEx::enterEvent(QEvent*)
{
}

void QButtonIconEx::leaveEvent(QEvent*)
{
}

void QButtonIconEx::resizeEvent(QResizeEvent*)
{
}

void QButtonIconEx::paintEvent(QPaintEvent*)
{
    const int w = width();
    const int h = height();
    const int pw = m_picture.width();
    const int ph = m_picture.height();
    QPainter painter(this);
    painter.fillRect(0, 0, w, h, m_background);
    painter.setPen(QPen(QColor(78, 78, 78), 1));
    // A one-pixel pen makes drawRect cover one pixel more than the given size, so the - 1 keeps
    // the right and bottom edges inside the widget.
    painter.drawRect(0, 0, w - 1, h - 1);
    painter.setPen(QColor(169, 178, 184));
    if (m_picture.isNull() || m_text.isEmpty())
        return;
    switch (m_layoutMode) {
    case 0:
        painter.drawText(QRect(m_marginX, 0, w - pw - 2, h), Qt::AlignCenter, m_text);
        // The picture ends 8 px before the right edge: w = 100 and pw = 16 put it at x = 76.
        painter.drawPixmap(w - pw - 8, (h - ph) / 2, m_picture);
        break;
    case 1:
        painter.drawPixmap(m_marginX + 8, (h - ph) / 2, m_picture);
        painter.drawText(QRect(pw + m_marginX + 16, 0, w - m_marginX - pw - 16, h),
                         Qt::AlignLeft | Qt::AlignVCenter, m_text);
        break;
    case 2:
        painter.drawPixmap(0, 0, m_picture);
        break;
    case 3:
        painter.drawText(QRect(m_marginX, m_marginY, w - 2 * m_marginX, h - 2 * m_marginY - ph),
                         Qt::AlignVCenter, m_text);
        painter.drawPixmap(0, 0, m_picture);
        break;
    default:
        break;
    }
}
