/*
 * Keeps one current colour, replaced either by setColor, which emits nothing, or by a pick in the
 * modal dialog, which is announced through selectColor.
 */
#include "ColorButtonEx.h"

#include <QColorDialog>
#include <QPainter>

ColorButtonEx::ColorButtonEx(const QColor& color, QWidget* parent)
    : QToolButton(parent), m_color(color)
{
    connect(this, &QToolButton::clicked, this, &ColorButtonEx::onClicked);
}

void ColorButtonEx::setColor(const QColor& color)
{
    m_color = color;
    update();
}

QColor ColorButtonEx::color() const
{
    return m_color;
}

void ColorButtonEx::onClicked(bool)
{
    // A cancelled dialog returns an invalid colour, so the old one stays and no signal goes out.
    const QColor picked = QColorDialog::getColor(m_color, this, QString());
    if (!picked.isValid())
        return;
    m_color = picked;
    // Passed by reference: a directly connected slot works on m_color itself, before the repaint.
    emit selectColor(m_color);
    update();
}

void ColorButtonEx::enterEvent(QEvent*)
{
    m_hover = true;
    update();
}

void ColorButtonEx::leaveEvent(QEvent*)
{
    m_hover = false;
    update();
}

void ColorButtonEx::paintEvent(QPaintEvent*)
{
    // The square shows the hover by fading the colour itself.
    m_color.setAlpha(m_hover ? 200 : 255);
    QPainter painter(this);
    // Centres the 20-pixel square: a width of 30 gives x = 5.
    const int x = (width() - 1 - 19) / 2;
    const int y = (height() - 1 - 19) / 2;
    painter.fillRect(x, y, 20, 20, m_color);
}
