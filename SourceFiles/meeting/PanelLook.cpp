/*
 * Scales theme pictures and places the one shared tip bubble. The tip functions fill the bubble,
 * work out its top-left corner in the area's coordinates and only then map that to the screen.
 */
#include "PanelLook.h"

#include "ScaleFactor.h"
#include "gui/BubbleWidget.h"
#include "tlui/stylelookup.h"

#include <QWidget>

namespace PanelLook {

QPixmap pictureOfHeight(const QString& name, double size)
{
    const QPixmap picture = themePixmap(name);
    // A null pixmap goes back unscaled, as Qt warns when asked to scale one.
    if (picture.isNull())
        return picture;
    return picture.scaledToHeight(scaledPixels(size), Qt::SmoothTransformation);
}

QPixmap pictureOfWidth(const QString& name, double size)
{
    const QPixmap picture = themePixmap(name);
    if (picture.isNull())
        return picture;
    return picture.scaledToWidth(scaledPixels(size), Qt::SmoothTransformation);
}

TLStatePixmaps statePictures(const QPixmap& normal, const QPixmap& over, const QPixmap& checked,
                             const QPixmap& checkedOver)
{
    return TLStatePixmaps(normal, over, checked, checkedOver, QPixmap(), QPixmap());
}

void showTipAbove(QWidget* area, const QPoint& bottomLeft, const QString& text, int arrowPosition)
{
    BubbleWidget* bubble = BubbleWidget::instance();
    // The text goes in before the height is read, since the offset has to fit the new content.
    bubble->setText(text);
    const QPoint at(bottomLeft.x(), bottomLeft.y() - bubble->height());
    bubble->showAt(area->mapToGlobal(at), 1, arrowPosition, 8);
}

void showTipAboveLeft(QWidget* area, const QPoint& bottomAnchor, const QString& text)
{
    BubbleWidget* bubble = BubbleWidget::instance();
    bubble->setText(text);
    // With a bubble 120 wide and an anchor at x 200, the left edge lands at 100, the right edge at
    // 220 and the arrow at 100 + 105 = 205.
    const QPoint at(bottomAnchor.x() - bubble->width() + 20, bottomAnchor.y() - bubble->height());
    bubble->showAt(area->mapToGlobal(at), 1, bubble->width() - 15, 8);
}

} // namespace PanelLook
