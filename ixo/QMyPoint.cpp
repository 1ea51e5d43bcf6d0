/*
 * Collects a stroke as a list of points in page percent, while start and end grow into the box
 * around them. The press stores the first point and picks one source for the rest: pen moves
 * through OnMouseMove, or a timer that polls the cursor. Both end in append, and the release stops
 * the timer. Moving, painting and hit testing then work on the list.
 */
#include "QMyPoint.h"

#include "HwHandler.h"
#include "QDrawView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <QTimerEvent>

#include <cmath>

QMyPoint::QMyPoint(QDrawView* canvas, qint64 pageKey)
    : QDrawBase(canvas, pageKey)
{
}

QMyPoint::~QMyPoint()
{
    stopSampling();
}

QCursor QMyPoint::GetCursor()
{
    // The picture is PNG data under the cursor's resource name.
    static const QCursor cursor = [] {
        // Loaded once and shared by later calls; a crosshair takes over when the picture cannot be
        // read.
        const QPixmap picture(QStringLiteral(":/CUR/Resources/pen.cur"), "PNG");
        return picture.isNull() ? QCursor(Qt::CrossCursor) : QCursor(picture);
    }();
    return cursor;
}

QDrawBase* QMyPoint::Clone()
{
    auto* clone = new QMyPoint(canvas(), attributes().pageKey);
    copyTo(clone);
    // The clone of an unselected stroke gets the attributes but no points, so it paints nothing.
    if (isSelected())
        clone->m_points = m_points;
    return clone;
}

bool QMyPoint::toRecord(ShapeRecord* record)
{
    record->type = ShapeTypePen;
    record->points.reserve(static_cast<size_t>(m_points.size()));
    for (const QPointF& p : m_points)
        record->points.push_back(ShapePoint{p.x(), p.y()});
    return true;
}

bool QMyPoint::Deserialize(const ShapeRecord& record)
{
    readBox(record);
    attributes().pen.width = record.width;
    attributes().pen.color = colorFromValue(record.color);
    m_points.clear();
    m_points.reserve(static_cast<int>(record.points.size()));
    for (const ShapePoint& p : record.points)
        m_points.append(QPointF(p.x, p.y));
    return true;
}

void QMyPoint::Paint(QPainter* painter)
{
    QDrawBase::Paint(painter);
    if (m_points.size() < 2)
        return;
    QPolygonF line;
    line.reserve(m_points.size());
    for (const QPointF& p : m_points)
        line.append(ToPixels(p));
    painter->drawPolyline(line);
}

void QMyPoint::OnMouseMove(QMouseEvent* event)
{
    // The mouse's moves are left to the sampling timer.
    if (m_fromPen && HwHandler::isPenEvent(event) && leftButtonOnly(event))
        append(ToPercent(event->localPos()));
}

void QMyPoint::OnMousePress(QMouseEvent* event)
{
    if (!leftButtonOnly(event))
        return;
    QDrawBase::OnMousePress(event);
    const QPointF start = attributes().start;
    m_points.append(QPointF(std::round(start.x()), std::round(start.y())));
    // A press with no release before it would otherwise overwrite the id of a running timer, which
    // could then no longer be stopped.
    stopSampling();
    m_fromPen = HwHandler::isPenEvent(event);
    if (!m_fromPen)
        m_timerId = startTimer(kSampleMs);
}

void QMyPoint::OnMouseRelease(QMouseEvent*)
{
    stopSampling();
}

void QMyPoint::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timerId || !canvas())
        return;
    // A timer event carries no position, so the global cursor is mapped into the canvas.
    append(ToPercent(canvas()->mapFromGlobal(QCursor::pos())));
}

void QMyPoint::append(const QPointF& p)
{
    ShapeAttributes& a = attributes();
    // Start becomes the top left of the box, not the place where the stroke began. With a box from
    // (40, 40) to (40, 40), a sample at (30, 50) gives (30, 40) to (40, 50).
    a.start = QPointF(qMin(a.start.x(), p.x()), qMin(a.start.y(), p.y()));
    a.end = QPointF(qMax(a.end.x(), p.x()), qMax(a.end.y(), p.y()));
    m_points.append(p);
    if (canvas())
        canvas()->update();
}

void QMyPoint::stopSampling()
{
    if (m_timerId) {
        killTimer(m_timerId);
        m_timerId = 0;
    }
}

void QMyPoint::MoveBy(double dx, double dy)
{
    // The base moves the box; the points must follow by the same amount.
    QDrawBase::MoveBy(dx, dy);
    for (QPointF& p : m_points)
        p += QPointF(dx, dy);
}

bool QMyPoint::HitTest(QRectF& selection)
{
    // Cleared first, so a stroke too short to test does not stay selected.
    setSelected(false);
    if (m_points.size() < 2)
        return false;
    const double w = attributes().pen.width;
    // Segments are widened sideways by the pen width. A stroke flat as a whole also needs height:
    // (0, 5) to (10, 5) with width 2 gives a band from y 5 to 6.
    const double f = attributes().start.y() == attributes().end.y() ? 1 : 0;
    QPainterPath area;
    // Overlapping segments add up under this rule instead of cancelling each other out.
    area.setFillRule(Qt::WindingFill);
    for (int i = 1; i < m_points.size(); ++i) {
        const QPointF a = m_points.at(i - 1);
        const QPointF b = m_points.at(i);
        const double e = a.x() == b.x() ? 1 : 0;
        QPolygonF quad;
        quad << a << QPointF(b.x() + e, b.y()) << QPointF(b.x() + e + w, b.y() + f) << QPointF(a.x() + w, a.y() + f);
        area.addPolygon(quad);
        area.closeSubpath();
    }
    setSelected(area.intersects(selection.normalized()));
    return isSelected();
}
