/*
 * Draws and hit-tests an ellipse between the start and end points that the base class keeps in
 * percent of the canvas. Mouse moves set the end, Paint turns both points into pixels, and HitTest
 * compares integer regions in whole percent.
 */
#include "QCircle.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

#include <cmath>

QCircle::QCircle(QDrawView* canvas, qint64 pageKey)
    : QRectangle(canvas, pageKey)
{
}

QDrawBase* QCircle::Clone()
{
    auto* clone = new QCircle(canvas(), attributes().pageKey);
    copyTo(clone);
    return clone;
}

void QCircle::OnMouseMove(QMouseEvent* event)
{
    // With Shift alone held, both sides take the larger extent, each towards the pointer: a start
    // of (100, 100) and a pointer at (160, 70) give m = 60 and an end of (160, 40).
    QPointF pointer = event->localPos();
    if (event->modifiers() == Qt::ShiftModifier) {
        const QPointF s = ToPixels(attributes().start);
        const double m = std::trunc(std::max(std::fabs(pointer.x() - s.x()), std::fabs(pointer.y() - s.y())));
        pointer = QPointF(s.x() + (pointer.x() > s.x() ? m : -m), s.y() + (pointer.y() > s.y() ? m : -m));
    }
    moveEndTo(event, pointer);
}

void QCircle::Paint(QPainter* painter)
{
    QDrawBase::Paint(painter);
    painter->drawEllipse(QRectF(ToPixels(attributes().start), ToPixels(attributes().end)));
}

bool QCircle::HitTest(QRectF& selection)
{
    // In whole percent: the ellipse's region, a ring when hollow.
    const QPointF s = attributes().start;
    const QPointF e = attributes().end;
    int left = static_cast<int>(std::round(std::min(s.x(), e.x())));
    int top = static_cast<int>(std::round(std::min(s.y(), e.y())));
    int right = static_cast<int>(std::round(std::max(s.x(), e.x())));
    int bottom = static_cast<int>(std::round(std::max(s.y(), e.y())));
    // Small shapes grow so that there is something to hit: a point at (10, 20) gets right 11 and
    // bottom 21, then left 9 and top 19, a box of 2 x 2.
    if (bottom - top < 3) {
        ++right;
        ++bottom;
    }
    if (right - left < 3) {
        --left;
        --top;
    }
    if (right - left == 3 && bottom - top == 3) {
        --left;
        --top;
        ++right;
        ++bottom;
    }
    // QRect's two-point form takes the last cell inside, hence the minus one.
    const QRect bounds(QPoint(left, top), QPoint(right - 1, bottom - 1));
    QRegion shape(bounds, QRegion::Ellipse);
    const int w = attributes().pen.width;
    if (attributes().fill.mode != 1 && right - left > 3 && bottom - top > 3)
        shape -= QRegion(bounds.adjusted(w + 1, w + 1, -(w - 1), -(w - 1)), QRegion::Ellipse);
    const QRectF band = selection.normalized();
    const QRect rounded(QPoint(static_cast<int>(std::round(band.left())), static_cast<int>(std::round(band.top()))),
                        QPoint(static_cast<int>(std::round(band.right())) - 1,
                               static_cast<int>(std::round(band.bottom())) - 1));
    setSelected(QRegion(rounded).intersects(shape));
    return isSelected();
}

bool QCircle::toRecord(ShapeRecord* record)
{
    writeSolid(record, ShapeTypeEllipse);
    return true;
}
