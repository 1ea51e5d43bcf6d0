/*
 * Produces one image per PictureSpec. render() sends "draw:" sources to drawBuiltIn(), which picks
 * a shadow or plain shape helper; other sources go through renderIcon(), which rasterises an SVG,
 * tints it and may fill its hollows, and the result is painted over the backdrop. A failure
 * returns a null image and leaves the reason in m_error. Later successes do not clear that text,
 * so error() has meaning only right after a null image.
 */
#include "picturerenderer.h"

#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QSvgRenderer>

namespace {

// Opacity out of 255 at the window edge. Corners and sides share it so that their shadows meet at
// the same darkness.
const int shadowAlpha = 60;

// A new QImage holds uninitialised pixels, so it must be cleared before anything is blended onto
// it.
QImage blankImage(const QSize& size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Corner n: 1 top left, 2 top right, 3 bottom left, 4 bottom right. The
// shadow fades outwards from the window edge, which lies at the inner corner.
QImage shadowCorner(const QSize& size, int n)
{
    QImage image = blankImage(size);
    // Corner 1 at 8x8 gets its centre at (8, 8), the bottom right. The radius is the width, and
    // pixels beyond it take the last stop, which is transparent.
    const QPointF centre((n == 1 || n == 3) ? size.width() : 0, (n == 1 || n == 2) ? size.height() : 0);
    QRadialGradient gradient(centre, size.width());
    gradient.setColorAt(0, QColor(0, 0, 0, shadowAlpha));
    gradient.setColorAt(1, QColor(0, 0, 0, 0));
    QPainter painter(&image);
    painter.fillRect(image.rect(), gradient);
    return image;
}

// The gradient runs from the side touching the window to the outer side, so "top" is darkest at
// its bottom row. Any name other than top, bottom or left is drawn as the right side.
QImage shadowSide(const QSize& size, const QString& side)
{
    QImage image = blankImage(size);
    QPointF from, to;
    if (side == QLatin1String("top")) {
        from = QPointF(0, size.height());
        to = QPointF(0, 0);
    } else if (side == QLatin1String("bottom")) {
        from = QPointF(0, 0);
        to = QPointF(0, size.height());
    } else if (side == QLatin1String("left")) {
        from = QPointF(size.width(), 0);
        to = QPointF(0, 0);
    } else {
        from = QPointF(0, 0);
        to = QPointF(size.width(), 0);
    }
    QLinearGradient gradient(from, to);
    gradient.setColorAt(0, QColor(0, 0, 0, shadowAlpha));
    gradient.setColorAt(1, QColor(0, 0, 0, 0));
    QPainter painter(&image);
    painter.fillRect(image.rect(), gradient);
    return image;
}

// Plain shapes in the picture's foreground colour, for pictures the icon
// theme has no icon for: a filled rectangle or ellipse, or an input field's
// outline.
QImage plainShape(const PictureSpec& picture, const QString& kind)
{
    QImage image = blankImage(picture.size);
    const QColor colour = picture.foreground.isValid() ? picture.foreground : QColor(Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(image.rect()).adjusted(picture.padding, picture.padding, -picture.padding, -picture.padding);
    if (kind == QLatin1String("field")) {
        painter.setPen(QPen(colour, 1));
        // A pen 1 wide is centred on its path; the half pixel inset puts the straight edges on
        // whole pixels, so they stay sharp and inside the box.
        painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        return image;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    if (kind == QLatin1String("rect-filled"))
        painter.drawRect(box);
    else
        painter.drawEllipse(box);
    return image;
}

// Fills the pixels that the icon encloses (clear pixels that cannot be reached
// from the picture's edge) from the bottom up to filled/steps of the enclosed
// rows, so an outline icon shows a level without anything drawn outside it.
void fillHollows(QImage& image, const QColor& colour, int filled, int steps)
{
    if (filled <= 0)
        return;
    const int w = image.width();
    const int h = image.height();
    // Half opacity is the limit, so the faint antialiased rim of an outline counts as clear and is
    // filled along with the hollow.
    auto clear = [&image](int x, int y) { return qAlpha(image.pixel(x, y)) < 128; };
    QVector<bool> outside(w * h, false);
    // Flood fill with an explicit stack, seeded with every border pixel. Neighbours are pushed
    // unchecked and tested when taken off; the outside marks make it end. Only four directions are
    // followed, so an outline joined just diagonally still encloses its hollow.
    QVector<QPoint> todo;
    for (int x = 0; x < w; ++x) {
        todo.append(QPoint(x, 0));
        todo.append(QPoint(x, h - 1));
    }
    for (int y = 0; y < h; ++y) {
        todo.append(QPoint(0, y));
        todo.append(QPoint(w - 1, y));
    }
    while (!todo.isEmpty()) {
        const QPoint p = todo.takeLast();
        if (p.x() < 0 || p.y() < 0 || p.x() >= w || p.y() >= h || outside[p.y() * w + p.x()] || !clear(p.x(), p.y()))
            continue;
        outside[p.y() * w + p.x()] = true;
        todo.append({QPoint(p.x() + 1, p.y()), QPoint(p.x() - 1, p.y()), QPoint(p.x(), p.y() + 1), QPoint(p.x(), p.y() - 1)});
    }
    int top = h, bottom = -1;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!outside[y * w + x] && clear(x, y)) {
                top = qMin(top, y);
                bottom = qMax(bottom, y);
            }
        }
    }
    // No enclosed pixel was found, for example because the outline has a gap.
    if (bottom < 0)
        return;
    const int rows = bottom - top + 1;
    // The division rounds up, so any level above 0 fills at least one row. With hollow rows 5 to
    // 14 and level 1/4, (10 * 1 + 3) / 4 = 3 rows are filled, from row 12. A full level starts
    // exactly at the top row.
    const int from = bottom + 1 - (rows * filled + steps - 1) / steps;
    const QRgb paint = QColor(colour.red(), colour.green(), colour.blue()).rgba();
    for (int y = from; y <= bottom; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!outside[y * w + x] && clear(x, y))
                image.setPixel(x, y, paint);
        }
    }
}

} // namespace

PictureRenderer::PictureRenderer(const QString& iconDir) : m_iconDir(iconDir)
{
}

QImage PictureRenderer::render(const PictureSpec& spec)
{
    if (spec.source.startsWith(QLatin1String("draw:")))
        return drawBuiltIn(spec);
    // A 32x32 picture with padding 4 leaves 24x24 for the icon. Built-in drawings have returned
    // already, so this check does not apply to them.
    const QSize inner = spec.size - QSize(2 * spec.padding, 2 * spec.padding);
    if (inner.isEmpty()) {
        m_error = QStringLiteral("padding leaves no room");
        return QImage();
    }
    const QImage icon = renderIcon(spec, inner);
    if (icon.isNull())
        return QImage();
    QImage image = blankImage(spec.size);
    paintBackdrop(image, spec);
    QPainter painter(&image);
    painter.drawImage(spec.padding, spec.padding, icon);
    return image;
}

QImage PictureRenderer::renderIcon(const PictureSpec& spec, const QSize& size)
{
    const QString path = m_iconDir + QLatin1Char('/') + spec.source;
    QSvgRenderer svg(path);
    if (!svg.isValid()) {
        m_error = QStringLiteral("cannot render %1").arg(path);
        return QImage();
    }
    QImage image = blankImage(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The drawing is stretched to the whole rectangle, so an icon with other proportions is
    // distorted.
    svg.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    if (spec.foreground.isValid()) {
        // Single-colour icons keep their shape and take the theme's colour.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), spec.foreground);
    }
    // Painting must be finished before fillHollows() reads and writes pixels directly. The fill
    // comes after the tint and uses the same colour, or black when none is given.
    painter.end();
    if (spec.levelSteps > 0)
        fillHollows(image, spec.foreground.isValid() ? spec.foreground : QColor(Qt::black), spec.levelFilled, spec.levelSteps);
    return image;
}

// Without a background colour the image stays transparent, whatever the shape says. With one, a
// missing or unknown shape gives a filled ellipse.
void PictureRenderer::paintBackdrop(QImage& image, const PictureSpec& spec)
{
    if (!spec.background.isValid())
        return;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(image.rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (spec.shape == QLatin1String("ring")) {
        painter.setPen(QPen(spec.background, 2));
        // The box is now inset by 1.5, and the pen of width 2 reaches 1 outwards, so the ring is
        // not cut off at the image edge.
        painter.drawEllipse(box.adjusted(1, 1, -1, -1));
        return;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(spec.background);
    if (spec.shape == QLatin1String("rounded"))
        painter.drawRoundedRect(box, 4, 4);
    else
        painter.drawEllipse(box);
}

QImage PictureRenderer::drawBuiltIn(const PictureSpec& picture)
{
    const QString kind = picture.source.mid(5);
    // Test corners first, since they also match the "shadow-" prefix below. "draw:shadow-corner3"
    // gives corner 3, and "draw:shadow-left" gives side "left".
    if (kind.startsWith(QLatin1String("shadow-corner")))
        return shadowCorner(picture.size, kind.right(1).toInt());
    if (kind.startsWith(QLatin1String("shadow-")))
        return shadowSide(picture.size, kind.mid(7));
    if (kind == QLatin1String("rect-filled") || kind == QLatin1String("ellipse-filled")
        || kind == QLatin1String("field"))
        return plainShape(picture, kind);
    m_error = QStringLiteral("unknown drawing %1").arg(kind);
    return QImage();
}
