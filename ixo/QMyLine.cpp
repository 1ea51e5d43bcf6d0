/*
 * Keeps a line as a start and an end point in page percent and turns them into pixels only to
 * paint, so the shape scales with the zoom. While drawing, OnMouseMove passes the pointer, snapped
 * or not, to the base class. Fill mode 1 decides both the arrow head and the type that toRecord
 * writes.
 */
#include "QMyLine.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

QMyLine::QMyLine(QDrawView* canvas, qint64 pageKey)
    : QDrawBase(canvas, pageKey)
{
}

QCursor QMyLine::GetCursor()
{
    return QCursor(Qt::CrossCursor);
}

QDrawBase* QMyLine::Clone()
{
    auto* clone = new QMyLine(canvas(), attributes().pageKey);
    copyTo(clone);
    return clone;
}

void QMyLine::OnMouseMove(QMouseEvent* event)
{
    QPointF pointer = event->localPos();
    // Shift must be the sole modifier. The two axes are tested separately, so a pointer near the
    // start on both lands exactly on it.
    if (event->modifiers() == Qt::ShiftModifier) {
        const QPointF s = ToPixels(attributes().start);
        if (std::fabs(pointer.x() - s.x()) < kSnapPixels)
            pointer.setX(s.x());
        if (std::fabs(pointer.y() - s.y()) < kSnapPixels)
            pointer.setY(s.y());
    }
    moveEndTo(event, pointer);
}

void QMyLine::Paint(QPainter* painter)
{
    QDrawBase::Paint(painter);
    const QPointF s = ToPixels(attributes().start);
    const QPointF e = ToPixels(attributes().end);
    painter->drawLine(s, e);
    if (attributes().fill.mode != 1)
        return;
    // Two legs of about 22 pixels, whatever the zoom.
    const double a = std::atan2(s.y() - e.y(), s.x() - e.x());
    // The angle runs from the end back to the start. For a line drawn to the right c is -1 and n
    // is 0, so the legs finish 20 pixels left of the tip, 10 above and 10 below.
    const double c = std::cos(a);
    const double n = std::sin(a);
    painter->drawLine(e, QPointF(e.x() + 20 * c - 10 * n, e.y() + 20 * n + 10 * c));
    painter->drawLine(QPointF(e.x() + 20 * c + 10 * n, e.y() + 20 * n - 10 * c), e);
}

bool QMyLine::HitTest(QRectF& selection)
{
    const QPointF p1 = attributes().start;
    const QPointF p2 = attributes().end;
    const double w = attributes().pen.width;
    QPolygonF quad;
    // The extra 1 gives a horizontal, vertical or zero-length line some area to intersect.
    quad << p1 << QPointF(p2.x() + 1, p2.y()) << QPointF(p2.x() + 1 + w, p2.y() + 1) << QPointF(p1.x() + w, p1.y() + 1);
    QPainterPath area;
    area.addPolygon(quad);
    area.closeSubpath();
    setSelected(area.intersects(selection.normalized()));
    return isSelected();
}

bool QMyLine::toRecord(ShapeRecord* record)
{
    record->type = attributes().fill.mode == 1 ? ShapeTypeArrow : ShapeTypeLine;
    return true;
}

void QMyLine::readGeometry(const ShapeRecord& record)
{
    readBox(record);
    attributes().pen.width = record.width;
}

bool QMyLine::Deserialize(const ShapeRecord& record)
{
    readGeometry(record);
    attributes().pen.color = colorFromValue(record.color);
    return true;
}
