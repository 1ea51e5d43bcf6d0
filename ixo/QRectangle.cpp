/*
 * Treats start and end as opposite corners of a box, for painting and for hit testing. Moving the
 * end and reading the geometry come from the line, while writeSolid and readSolid carry the colour
 * and fill flag to and from the message.
 */
#include "QRectangle.h"

#include <QPainter>

QRectangle::QRectangle(QDrawView* canvas, qint64 pageKey)
    : QMyLine(canvas, pageKey)
{
}

QDrawBase* QRectangle::Clone()
{
    auto* clone = new QRectangle(canvas(), attributes().pageKey);
    copyTo(clone);
    return clone;
}

void QRectangle::Paint(QPainter* painter)
{
    QDrawBase::Paint(painter);
    painter->drawRect(QRectF(ToPixels(attributes().start), ToPixels(attributes().end)));
}

bool QRectangle::HitTest(QRectF& selection)
{
    QPointF end = attributes().end;
    const QPointF start = attributes().start;
    // A rectangle of no width or height would intersect nothing.
    if (start.x() == end.x() || start.y() == end.y())
        end += QPointF(0.01, 0.01);
    const QRectF band = selection.normalized();
    // A band wholly inside equals its own intersection. For a hollow box from (10, 10) to (50,
    // 50), a band from (20, 20) to (30, 30) misses, while one starting at (5, 20) is cut at x 10
    // and hits. A band around the whole box hits too.
    const QRectF hit = band.intersected(QRectF(start, end).normalized());
    const bool solid = attributes().fill.mode == 1;
    setSelected(!hit.isEmpty() && (solid || hit != band));
    return isSelected();
}

void QRectangle::writeSolid(ShapeRecord* record, int type)
{
    record->type = type;
    record->fill = attributes().fill.mode == 1;
    // A hollow shape leaves the record's colour as it came in.
    if (record->fill)
        record->color = colorValue(attributes().fill.color);
}

void QRectangle::readSolid(const ShapeRecord& record)
{
    readGeometry(record);
    const QColor colour = colorFromValue(record.color);
    attributes().pen.color = colour;
    attributes().fill.color = colour;
    attributes().fill.mode = record.fill ? 1 : 0;
}

bool QRectangle::toRecord(ShapeRecord* record)
{
    writeSolid(record, ShapeTypeRectangle);
    return true;
}

bool QRectangle::Deserialize(const ShapeRecord& record)
{
    readSolid(record);
    return true;
}
