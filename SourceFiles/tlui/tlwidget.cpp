#include "tlwidget.h"

#include <QPainter>

TLWidget::TLWidget(QWidget* parent, const TLWidgetStyle& style)
    : QWidget(parent), m_widgetStyle(style)
{
}

void TLWidget::setWidgetStyle(const TLWidgetStyle& style)
{
    m_widgetStyle = style;
    update();
}

TLWidgetStyle& TLWidget::getWidgetStyle()
{
    return m_widgetStyle;
}

void TLWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // A width of 0 is Qt's cosmetic one-pixel pen: the outline is drawn
    // whatever the width, and styles without one give it a transparent colour.
    painter.setPen(QPen(QBrush(m_widgetStyle.bordercolor), m_widgetStyle.borderwidth, Qt::SolidLine));
    painter.setBrush(QBrush(m_widgetStyle.bgcolor, Qt::SolidPattern));
    const int bw = m_widgetStyle.borderwidth;
    if (m_widgetStyle.borderradius != 0) {
        const qreal radius = m_widgetStyle.borderradius;
        painter.drawRoundedRect(QRectF(0, 0, width() - bw, height() - bw), radius, radius,
                                Qt::AbsoluteSize);
    } else {
        painter.drawRect(QRect(0, 0, width() - bw, height() - bw));
    }
}
