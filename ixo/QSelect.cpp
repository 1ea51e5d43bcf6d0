/*
 * Selects and moves shapes, or erases them, depending on selectMode. The first drag draws a band,
 * and Serialize then hit-tests the page with it, either gathering the hits into m_region or
 * removing them. A later drag that begins inside the region shifts clones as a preview; the
 * release moves the real shapes and Serialize sends them. The selection lives in the shapes' own
 * selected flags, next to the region in whole percent. Serialize therefore has to come after the
 * release.
 */
#include "QSelect.h"

#include "QDrawView.h"
#include "UndoStack.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

QPoint rounded(const QPointF& p)
{
    return QPoint(static_cast<int>(std::round(p.x())), static_cast<int>(std::round(p.y())));
}

// The whole-percent rectangle a shape covers, at least 1 x 1.
QRect shapeRect(const QDrawBase* shape)
{
    const QPoint a = rounded(shape->attributes().start);
    const QPoint b = rounded(shape->attributes().end);
    int left = qMin(a.x(), b.x()), right = qMax(a.x(), b.x());
    int top = qMin(a.y(), b.y()), bottom = qMax(a.y(), b.y());
    // An empty rectangle would add nothing to the region. A line from (10, 20) to (40, 20) gives
    // 30 x 1.
    if (left == right)
        ++right;
    if (top == bottom)
        ++bottom;
    return QRect(left, top, right - left, bottom - top);
}

} // namespace

QSelect::QSelect(QDrawView* canvas, qint64 pageKey)
    : QDrawBase(canvas, pageKey)
{
}

QSelect::~QSelect()
{
    if (canvas()) {
        QRectF nothing;
        // HitTest stores its result in the shape, so an empty rectangle is used here to drop the
        // selection.
        for (QDrawBase* shape : canvas()->PageShapes(attributes().pageKey))
            shape->HitTest(nothing);
    }
    dropDragCopies();
    if (canvas())
        canvas()->update();
}

QCursor QSelect::GetCursor()
{
    return QCursor(Qt::ArrowCursor);
}

QDrawBase* QSelect::Clone()
{
    auto* clone = new QSelect(canvas(), attributes().pageKey);
    copyTo(clone);
    return clone;
}

void QSelect::dropDragCopies()
{
    qDeleteAll(m_dragCopies);
    m_dragCopies.clear();
}

bool QSelect::inRegion(const QPointF& percent) const
{
    return m_region.contains(rounded(percent));
}

void QSelect::OnMousePress(QMouseEvent* event)
{
    QDrawBase::OnMousePress(event);
    if (m_region.isEmpty() || inRegion(ToPercent(event->localPos())))
        return;
    // With the region empty, the moves and the release treat this drag as a new band. The shapes
    // keep their selected flags until the next hit test.
    m_region = QRegion();
    dropDragCopies();
    if (canvas())
        canvas()->update();
}

void QSelect::OnMouseMove(QMouseEvent* event)
{
    const QPointF q = ToPercent(event->localPos());
    if (!m_region.isEmpty() && canvas())
        canvas()->setCursor(inRegion(q) ? Qt::SizeAllCursor : Qt::ArrowCursor);
    if (event->buttons() != Qt::LeftButton || m_region.isEmpty()) {
        QDrawBase::OnMouseMove(event);
        return;
    }
    // End holds the previous pointer position, so the copies move by one step at a time, while
    // start stays put and gives the release the total shift.
    const QPointF d = q - attributes().end;
    attributes().end = q;
    for (QDrawBase* copy : qAsConst(m_dragCopies))
        copy->MoveBy(d.x(), d.y());
    if (canvas())
        canvas()->update();
}

void QSelect::OnMouseRelease(QMouseEvent*)
{
    if (m_region.isEmpty() || !canvas())
        return;
    QPointF d = attributes().end - attributes().start;
    // The selection stays inside the page.
    const QRect b = m_region.boundingRect().translated(rounded(d));
    // QRect::right() is one less than x plus width, so the edge is computed here. A region at x
    // 80, 15 wide, dragged by 10 would reach 105; the shift is cut to 5 and it stops at 100.
    const int right = b.x() + b.width();
    const int bottom = b.y() + b.height();
    if (b.left() < 0)
        d.rx() -= b.left();
    if (right > 100)
        d.rx() -= right - 100;
    if (b.top() < 0)
        d.ry() -= b.top();
    if (bottom > 100)
        d.ry() -= bottom - 100;
    // The region moves by whole percents, the shapes by the exact shift.
    m_region.translate(rounded(d));
    for (QDrawBase* shape : canvas()->PageShapes(attributes().pageKey)) {
        if (shape->isSelected())
            shape->MoveBy(d.x(), d.y());
    }
}

void QSelect::Serialize(msgpack::sbuffer&, bool)
{
    // Nothing is written to the buffer; this call finishes the drag and does its own sending.
    if (!canvas())
        return;
    if (m_region.isEmpty())
        selectOrErase();
    else if (selectMode())
        resendSelection();
    // Made after the sending, so the next drag starts with clones at the current positions.
    // Erasing never fills the region and makes none.
    if (selectMode() && !m_region.isEmpty())
        makeDragCopies();
    attributes().start = attributes().end = QPointF(0, 0);
}

void QSelect::selectOrErase()
{
    // A plain click has no extent, so it tests a band of 1 x 1 percent.
    if (attributes().start == attributes().end)
        attributes().end += QPointF(1, 1);
    QRectF band = QRectF(QPointF(rounded(attributes().start)), QPointF(rounded(attributes().end)));
    QStringList erased;
    const qint64 page = attributes().pageKey;
    for (QDrawBase* shape : canvas()->PageShapes(page)) {
        // HitTest runs first so that hidden shapes get a fresh selected flag too; the later loops
        // therefore check visibility again.
        if (!shape->HitTest(band) || !shape->isVisible())
            continue;
        if (selectMode()) {
            m_region += shapeRect(shape);
        } else {
            const QString key = shape->GetKey();
            canvas()->SendChange(key, true, nullptr, 0);
            erased << key;
            canvas()->ShowShape(shape, false);
        }
    }
    // The shapes erased by one drag share a single undo entry.
    canvas()->PageUndo(page).push(UndoEntry::Erased, erased);
}

void QSelect::resendSelection()
{
    for (QDrawBase* shape : canvas()->PageShapes(attributes().pageKey)) {
        if (shape->isSelected() && shape->isVisible())
            canvas()->SendSerialized(shape);
    }
}

void QSelect::makeDragCopies()
{
    dropDragCopies();
    for (QDrawBase* shape : canvas()->PageShapes(attributes().pageKey)) {
        if (!shape->isSelected() || !shape->isVisible())
            continue;
        // Cloned while selected, which a pen stroke needs in order to copy its points.
        if (QDrawBase* copy = shape->Clone())
            m_dragCopies.insert(shape->GetKey(), copy);
    }
}

void QSelect::Paint(QPainter* painter)
{
    // Without copies the dotted band is drawn. During a move the copies show the new place while
    // the originals stay where they were until the release.
    if (m_dragCopies.isEmpty()) {
        painter->setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRect(ToPixels(attributes().start).toPoint(), ToPixels(attributes().end).toPoint()));
        return;
    }
    for (QDrawBase* copy : qAsConst(m_dragCopies))
        copy->Paint(painter);
}
