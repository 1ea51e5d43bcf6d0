#pragma once

#include "QDrawBase.h"

#include <QList>
#include <QObject>

// A free-hand pen stroke. Drawn with the mouse, it samples the cursor every
// 10 ms while the button is held, so a stroke holds one point per sample,
// even where the pointer stood still. Drawn with the digital pen, it takes
// one point from each of the pen's moves: the pen's samples queue up while
// the GUI thread is busy, and polling the cursor then would keep only the
// last of them.
class QMyPoint : public QObject, public QDrawBase
{
    Q_OBJECT

public:
    QMyPoint(QDrawView* canvas, qint64 pageKey);
    ~QMyPoint() override;

    bool HitTest(QRectF& selection) override;
    QCursor GetCursor() override;
    QDrawBase* Clone() override;
    bool Deserialize(const ShapeRecord& record) override;
    void Paint(QPainter* painter) override;
    void OnMouseMove(QMouseEvent* event) override;
    void OnMousePress(QMouseEvent* event) override;
    void OnMouseRelease(QMouseEvent* event) override;
    void MoveBy(double dx, double dy) override;

    const QList<QPointF>& points() const { return m_points; }

    static constexpr int kSampleMs = 10;

protected:
    bool toRecord(ShapeRecord* record) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void stopSampling();
    void append(const QPointF& percent);

    QList<QPointF> m_points;
    int m_timerId = 0;
    bool m_fromPen = false;
};
