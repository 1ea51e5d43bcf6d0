#pragma once

#include "QDrawBase.h"

#include <QMap>
#include <QRegion>

// The tool behind select-and-move (fill mode 1) and erase (fill mode 0). It
// is never stored or sent itself: a rubber band selects or erases the shapes
// it touches; a selection dragged with the button held moves and re-sends
// them, never past the page's edges.
class QSelect : public QDrawBase
{
public:
    QSelect(QDrawView* canvas, qint64 pageKey);
    ~QSelect() override;

    QCursor GetCursor() override;
    QDrawBase* Clone() override;
    // Carries out the selection, erasure or move; writes no message.
    void Serialize(msgpack::sbuffer& out, bool remove) override;
    void Paint(QPainter* painter) override;
    void OnMouseMove(QMouseEvent* event) override;
    void OnMousePress(QMouseEvent* event) override;
    void OnMouseRelease(QMouseEvent* event) override;

    const QRegion& region() const { return m_region; }
    bool selectMode() const { return attributes().fill.mode == 1; }

private:
    void dropDragCopies();
    void selectOrErase();
    void resendSelection();
    void makeDragCopies();
    bool inRegion(const QPointF& percent) const;

    QRegion m_region;
    QMap<QString, QDrawBase*> m_dragCopies;
};
