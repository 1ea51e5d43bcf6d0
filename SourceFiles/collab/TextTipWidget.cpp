/*
 * Draws a short text in a rounded translucent box whose size is fixed once, in the constructor.
 * sizeFor only estimates the height from the text's width on a single line, while paintEvent does
 * the actual wrapping.
 */
#include "TextTipWidget.h"

#include "ScaleFactor.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

TextTipWidget::TextTipWidget(QWidget* parent, const QString& text)
    : QWidget(parent), m_text(text)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(sizeFor(text));
}

QSize TextTipWidget::sizeFor(const QString& text)
{
    // Measured in the font a fresh label would have.
    const int width = QFontMetrics(QApplication::font("QLabel")).horizontalAdvance(text);
    // A text 430 pixels wide gives 200 + 10 = 210 by 430 / 215 * 18 + 25 = 61, before scaling. The
    // integer division comes first, so a part of 215 adds no height.
    return QSize(roundedScaledPixels(qMin(width, 200) + 10), roundedScaledPixels(width / 215 * 18 + 25));
}

void TextTipWidget::paintEvent(QPaintEvent*)
{
    const int w = width();
    const int h = height();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(181, 193, 204, 200));
    const qreal radius = 5 * scaleFactor;
    painter.drawRoundedRect(QRectF(1, 1, w - 2, h - 2), radius, radius);
    QFont font = painter.font();
    font.setPixelSize(roundedScaledPixels(11));
    painter.setFont(font);
    painter.setPen(Qt::white);
    const int margin = roundedScaledPixels(5);
    painter.drawText(QRect(margin, margin, w - 2 * margin, h - 2 * margin),
                     Qt::AlignCenter | Qt::TextWordWrap, m_text);
}
