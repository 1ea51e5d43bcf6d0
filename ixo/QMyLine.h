#pragma once

#include "QDrawBase.h"

// A straight line, with an arrow head at its end when the fill mode is 1.
// With Shift held the end snaps to the start's vertical or horizontal.
class QMyLine : public QDrawBase
{
public:
    QMyLine(QDrawView* canvas, qint64 pageKey);

    bool HitTest(QRectF& selection) override;
    QCursor GetCursor() override;
    QDrawBase* Clone() override;
    bool Deserialize(const ShapeRecord& record) override;
    void Paint(QPainter* painter) override;
    void OnMouseMove(QMouseEvent* event) override;

    // Pixels within which Shift snaps the end to the start's axis.
    static constexpr int kSnapPixels = 10;

protected:
    bool toRecord(ShapeRecord* record) override;
    void readGeometry(const ShapeRecord& record);
};
