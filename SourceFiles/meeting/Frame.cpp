#include "Frame.h"

#include "platform/WindowTranslucency.h"
#include "tlui/stylelookup.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

const int kThickness = 20;

// A new extent along one axis with the far edge kept: the near edge moves to
// the pointer unless the extent would not exceed the minimum, when the
// extent is the minimum and the near edge sits that far from the far edge.
void clampNearEdge(int pointer, int start, int extent, int minimum, int* position, int* size)
{
    const int wanted = extent - (pointer - start);
    if (wanted > minimum) {
        *position = pointer;
        *size = wanted;
    } else {
        *position = start + extent - minimum;
        *size = minimum;
    }
}

int clampFarEdge(int wanted, int minimum)
{
    return wanted > minimum ? wanted : minimum;
}

} // namespace

Frame::Frame(int kind, QWidget* target, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
    , m_kind(kind)
    , m_target(target)
{
    // Without a compositing manager the transparent parts would show black,
    // so the strip is painted opaque then (see paintEvent).
    setAttribute(Qt::WA_TranslucentBackground, translucentWindowsSupported());
    setAttribute(Qt::WA_MouseTracking);
}

int Frame::zoneAt(const QPoint& pos, int width)
{
    if (pos.y() < 0 || pos.y() >= kThickness)
        return 0;
    if (pos.x() >= 0 && pos.x() < kThickness)
        return 1;
    if (pos.x() >= kThickness && pos.x() <= width - kThickness - 1)
        return 2;
    if (pos.x() >= width - kThickness && pos.x() < width)
        return 3;
    return 0;
}

Qt::CursorShape Frame::shapeAt(int kind, const QPoint& pos, int width)
{
    if (kind == 3 || kind == 4)
        return Qt::SizeHorCursor;
    const int zone = zoneAt(pos, width);
    if (zone == 2)
        return Qt::SizeVerCursor;
    if ((kind == 1 && zone == 1) || (kind == 2 && zone == 3))
        return Qt::SizeFDiagCursor;
    return Qt::SizeBDiagCursor;
}

QRect Frame::dragGeometry(int kind, int zone, const QRect& start, const QPoint& g, const QSize& minimum,
                          int presentWidth, QSize* sizeOnly)
{
    const int X = start.x();
    const int Y = start.y();
    const int W = start.width();
    const int H = start.height();
    int x = X;
    int y = Y;
    int w = W;
    int h = H;
    *sizeOnly = QSize();
    if (kind == 1) {
        clampNearEdge(g.y(), Y, H, minimum.height(), &y, &h);
        if (zone == 1) {
            clampNearEdge(g.x(), X, W, minimum.width(), &x, &w);
        } else if (zone == 3) {
            w = clampFarEdge(g.x() - X, minimum.width());
        } else if (h == minimum.height() && H - (g.y() - Y) <= minimum.height()) {
            // A clamped top edge keeps the width the target has now.
            w = presentWidth;
        }
        return QRect(x, y, w, h);
    }
    if (kind == 2) {
        if (zone == 1) {
            clampNearEdge(g.x(), X, W, minimum.width(), &x, &w);
            h = clampFarEdge(g.y() - Y, minimum.height());
            return QRect(x, y, w, h);
        }
        *sizeOnly = zone == 3 ? QSize(g.x() - X, g.y() - Y) : QSize(W, g.y() - Y);
        return QRect();
    }
    if (kind == 3) {
        clampNearEdge(g.x(), X, W, minimum.width(), &x, &w);
        return QRect(x, Y, w, H);
    }
    *sizeOnly = QSize(g.x() - X, H);
    return QRect();
}

void Frame::mousePressEvent(QMouseEvent* event)
{
    if (!m_target)
        return;
    m_target->raise();
    m_dragging = true;
    m_start = m_target->geometry();
    if (m_kind == 1 || m_kind == 2) {
        const int zone = zoneAt(event->pos(), width());
        if (zone != 0)
            m_zone = zone;
    }
}

void Frame::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging) {
        setCursor(shapeAt(m_kind, event->pos(), width()));
        return;
    }
    if (!m_target)
        return;
    QSize sizeOnly;
    const QRect geometry = dragGeometry(m_kind, m_zone, m_start, event->globalPos(), m_target->minimumSize(),
                                        m_target->width(), &sizeOnly);
    if (geometry.isValid())
        m_target->setGeometry(geometry);
    else if (sizeOnly.isValid())
        m_target->resize(sizeOnly);
    m_target->raise();
}

void Frame::mouseReleaseEvent(QMouseEvent*)
{
    m_dragging = false;
}

void Frame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int w = width();
    const int h = height();
    // The shadow over a light ground where it cannot be blended with what
    // lies beneath.
    if (!testAttribute(Qt::WA_TranslucentBackground))
        painter.fillRect(rect(), QColor(244, 246, 248));
    auto corners = [&](const char* left, const char* middle, const char* right) {
        painter.drawPixmap(QRect(0, 0, kThickness, kThickness), themePixmap(QString::fromLatin1(left)));
        painter.drawPixmap(QRect(kThickness, 0, w - 39, kThickness), themePixmap(QString::fromLatin1(middle)));
        painter.drawPixmap(QRect(w - 19, 0, kThickness, kThickness), themePixmap(QString::fromLatin1(right)));
    };
    switch (m_kind) {
    case 1: corners("#shadow_corner1", "#shadow_top", "#shadow_corner2"); break;
    case 2: corners("#shadow_corner3", "#shadow_bottom", "#shadow_corner4"); break;
    case 3: painter.drawPixmap(QRect(0, 0, kThickness, h), themePixmap(QStringLiteral("#shadow_left"))); break;
    case 4: painter.drawPixmap(QRect(0, 0, kThickness, h), themePixmap(QStringLiteral("#shadow_right"))); break;
    default: break;
    }
}
