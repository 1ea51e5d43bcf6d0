#pragma once

#include "QMyLine.h"

// A rectangle, hollow or solid (fill mode 1). A hollow one is hit only where
// a selection crosses its outline.
class QRectangle : public QMyLine
{
public:
    QRectangle(QDrawView* canvas, qint64 pageKey);

    bool HitTest(QRectF& selection) override;
    QDrawBase* Clone() override;
    bool Deserialize(const ShapeRecord& record) override;
    void Paint(QPainter* painter) override;

protected:
    bool toRecord(ShapeRecord* record) override;
    // Message fields shared with the ellipse: colour (the fill colour when
    // solid) and the fill flag.
    void writeSolid(ShapeRecord* record, int type);
    void readSolid(const ShapeRecord& record);
};
