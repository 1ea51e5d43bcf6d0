/*
 * Draws a text field from its style. Font and palette are set when the style changes, the palette
 * again when the disabled state does; the outline is painted over Qt's own drawing at each
 * repaint, and rounded corners are cut by a mask on resize. The disabled flag kept here decides
 * the text colour.
 */
#include "tllineedit.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegion>

TLLineEdit::TLLineEdit(const QString& contents, QWidget* parent, const TLLineEditStyle& style)
    : QLineEdit(contents, parent)
{
    setLineEditStyle(style);
}

TLLineEdit::TLLineEdit(QWidget* parent, const TLLineEditStyle& style) : QLineEdit(parent)
{
    setWindowFlags(Qt::FramelessWindowHint);
    setLineEditStyle(style);
}

void TLLineEdit::setLineEditStyle(const TLLineEditStyle& style)
{
    setFont(style.font.appliedTo(font()));
    m_style = style;
    applyColors();
}

TLLineEditStyle& TLLineEdit::lineEditStyle()
{
    return m_style;
}

void TLLineEdit::setDisabled(bool disabled)
{
    if (disabled)
        m_flags |= Disabled;
    else
        m_flags &= ~Disabled;
    applyColors();
    QWidget::setDisabled(disabled);
}

bool TLLineEdit::isEnabled() const
{
    return !(m_flags & Disabled);
}

void TLLineEdit::applyColors()
{
    const QColor text = (m_flags & Disabled) ? m_style.foredisable : m_style.forenormal;
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setBrush(QPalette::All, QPalette::Base, QBrush(m_style.frame.bgcolor));
    // All covers Qt's Disabled group too, so a disabled field shows foredisable and not Qt's own
    // grey.
    pal.setBrush(QPalette::All, QPalette::Text, QBrush(text));
    setPalette(pal);
    update();
}

void TLLineEdit::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    const TLWidgetStyle& frame = m_style.frame;
    // A pen of width 0 still draws a one-pixel line in Qt, so a field without a border must not
    // reach the drawing.
    if (frame.borderwidth == 0)
        return;
    QPainter painter(this);
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(frame.bordercolor, frame.borderwidth));
    painter.setBrush(Qt::NoBrush);
    if (frame.borderradius != 0)
        painter.drawRoundedRect(rect(), frame.borderradius, frame.borderradius, Qt::AbsoluteSize);
    else
        painter.drawRect(rect());
}

void TLLineEdit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    const TLWidgetStyle& frame = m_style.frame;
    if (frame.borderwidth == 0 || frame.borderradius == 0)
        return;
    QPainterPath path;
    // Cuts with a radius one pixel smaller than the outline's, which removes slightly less of each
    // corner: an outline radius of 6 is cut with 5.
    const qreal radius = frame.borderradius - 1;
    path.addRoundedRect(QRectF(0, 0, width(), height()), radius, radius);
    setMask(QRegion(path.toFillPolygon().toPolygon(), Qt::OddEvenFill));
}
