/*
 * Paints one menu row and reports a press on it. The hover flag selects the background, label
 * style and picture, while an empty picture name selects the text layout without an icon.
 */
#include "WidgetItem.h"

#include "ScaleFactor.h"
#include "meeting/PanelLook.h"

#include <QPainter>

WidgetItem::WidgetItem(QWidget* parent)
    : TLWidget(parent, TLWidgetStyle(Qt::transparent, 0, 0, Qt::transparent)),
      m_label(this, PanelLook::scaledLabelStyle(QStringLiteral("#general_blod.label")))
{
}

void WidgetItem::setItem(const QString& picture, const QString& hoverPicture, const QString& text)
{
    m_picture = picture;
    m_hoverPicture = hoverPicture;
    m_label.setAlignment(picture.isEmpty() ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    m_label.setText(text);
    // Whether there is a picture decides the label's position, so it is placed again even though
    // the size is unchanged. The handler ignores its event, which makes null acceptable.
    resizeEvent(nullptr);
    update();
}

void WidgetItem::mousePressEvent(QMouseEvent*)
{
    // Fires on the press, not the release, and for whichever mouse button; the argument is always
    // true.
    emit signal_click(true);
}

void WidgetItem::enterEvent(QEvent*)
{
    setHovered(true);
}

void WidgetItem::leaveEvent(QEvent*)
{
    setHovered(false);
}

void WidgetItem::setHovered(bool hovered)
{
    m_hovered = hovered;
    m_label.setLabelStyle(PanelLook::scaledLabelStyle(hovered ? QStringLiteral("#layoutwidget.label")
                                                              : QStringLiteral("#general_blod.label")));
    update();
}

void WidgetItem::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_hovered ? QColor(43, 178, 242) : QColor(Qt::white));
    const QString name = m_hovered ? m_hoverPicture : m_picture;
    if (name.isEmpty())
        return;
    const QPixmap picture = PanelLook::pictureOfWidth(name, 30);
    const int side = scaledPixels(24);
    // Centred vertically: at scale 1 a row 40 high puts the 24 pixel picture at y 8.
    painter.drawPixmap(QRect(scaledPixels(20), int((height() - 24 * scaleFactor) / 2), side, side), picture);
}

void WidgetItem::resizeEvent(QResizeEvent*)
{
    const int w = width();
    const int h = height();
    const int labelHeight = scaledPixels(20);
    const int y = int((h - 20 * scaleFactor) / 2);
    // At scale 1 and width 200 the label spans 20 to 180 without a picture, and 60 to 200 with
    // one.
    if (m_picture.isEmpty())
        m_label.setGeometry(scaledPixels(20), y, int(w - 40 * scaleFactor), labelHeight);
    else
        m_label.setGeometry(scaledPixels(60), y, int(w - 60 * scaleFactor), labelHeight);
}
