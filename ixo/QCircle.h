#pragma once

#include "QRectangle.h"

// An ellipse in the rectangle of the drag, hollow or solid; with Shift held a
// circle whose diameter is the larger extent of the drag.
class QCircle : public QRectangle
{
public:
    QCircle(QDrawView* canvas, qint64 pageKey);

    bool HitTest(QRectF& selection) override;
    QDrawBase* Clone() override;
    void Paint(QPainter* painter) override;
    void OnMouseMove(QMouseEvent* event) override;

protected:
    bool toRecord(ShapeRecord* record) override;
};
