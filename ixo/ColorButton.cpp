/*
 * Paints the button face in the held colour and lets the user replace that colour through a dialog
 * on click.
 */
#include "ColorButton.h"

#include <QColorDialog>
#include <QPainter>

ColorButton::ColorButton(QWidget* parent)
    : QToolButton(parent)
{
    connect(this, &QToolButton::clicked, this, &ColorButton::onClicked);
}

void ColorButton::setColor(const QColor& colour)
{
    m_color = colour;
    update();
}

void ColorButton::onClicked(bool)
{
    QColor chosen = QColorDialog::getColor(m_color, this);
    if (!chosen.isValid())
        return;
    m_color = chosen;
    // m_color already holds its copy, so a slot changing the colour through the reference does not
    // alter the button.
    emit selectColor(chosen);
    update();
}

void ColorButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QColor shown = m_color;
    shown.setAlpha(m_hover ? 200 : 255);
    // The one-pixel outline reaches one pixel past the rectangle's size: a 20-pixel-wide button
    // needs 19 here to show its right edge.
    const QRect box(0, 0, width() - 1, height() - 1);
    painter.fillRect(box, shown);
    painter.setPen(Qt::white);
    painter.drawRect(box);
}

void ColorButton::enterEvent(QEvent* event)
{
    m_hover = true;
    update();
    QToolButton::enterEvent(event);
}

void ColorButton::leaveEvent(QEvent* event)
{
    m_hover = false;
    update();
    QToolButton::leaveEvent(event);
}
