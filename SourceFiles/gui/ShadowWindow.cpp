/*
 * Paints the edge of a frameless window, either as a shadow band or as a thin frame. The
 * constructor makes the choice once and stores it in the WA_TranslucentBackground attribute.
 * shadowMargin() and paintEvent() both read that attribute, so the inset that subclasses lay out
 * by matches the edge that is drawn.
 */
#include "ShadowWindow.h"

#include "platform/WindowTranslucency.h"
#include "tlui/stylelookup.h"

#include <QPainter>

namespace {

const int band = 20;

QPixmap stretched(const QString& name, int w, int h)
{
    const QPixmap picture = themePixmap(name);
    // A window no larger than two bands leaves no length for a side strip; the null pixmap then
    // draws nothing, just as for a picture the theme lacks.
    if (picture.isNull() || w <= 0 || h <= 0)
        return QPixmap();
    return picture.scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

} // namespace

ShadowWindow::ShadowWindow(bool shadow, QWidget* parent) : TLWidget(parent, TLWidgetStyle())
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground, shadow && translucentWindowsSupported());
}

int ShadowWindow::shadowMargin() const
{
    return testAttribute(Qt::WA_TranslucentBackground) ? 10 : 1;
}

void ShadowWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int w = width();
    const int h = height();
    if (!testAttribute(Qt::WA_TranslucentBackground)) {
        painter.setPen(QPen(QColor(202, 206, 209), 1, Qt::SolidLine));
        painter.drawRect(0, 0, w - 1, h - 1);
        return;
    }
    // The band is twice the body's margin: its inner half lies under the
    // body, which subclasses paint over.
    painter.drawPixmap(QRect(0, 0, band, band), themePixmap(QStringLiteral("#shadow_corner1")));
    painter.drawPixmap(QRect(w - band, 0, band, band), themePixmap(QStringLiteral("#shadow_corner2")));
    painter.drawPixmap(QRect(0, h - band, band, band), themePixmap(QStringLiteral("#shadow_corner3")));
    painter.drawPixmap(QRect(w - band, h - band, band, band),
                       themePixmap(QStringLiteral("#shadow_corner4")));
    // The strips fill exactly what the corners leave: at a height of 161 they run from y = 20 for
    // 121 px and meet the lower corner at 141.
    painter.drawPixmap(0, band, stretched(QStringLiteral("#shadow_left"), band, h - 2 * band));
    painter.drawPixmap(w - band, band, stretched(QStringLiteral("#shadow_right"), band, h - 2 * band));
    painter.drawPixmap(band, 0, stretched(QStringLiteral("#shadow_top"), w - 2 * band, band));
    painter.drawPixmap(band, h - band, stretched(QStringLiteral("#shadow_bottom"), w - 2 * band, band));
}
