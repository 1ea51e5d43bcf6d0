/*
 * Draws a grey rectangle inside a video tile and keeps the session's mask in line with it. A mask
 * starts hidden; placeAt gives it a place, reports it and shows it, and each show starts a timer
 * that hides it again after three seconds. Dragging changes only the geometry, and the release
 * reports the result. The edges are also kept as percentages, from which placeByPercent rebuilds
 * the rectangle when the tile changes size.
 */
#include "usermaskwidget.h"

#include <QHoverEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "AppAccessors.h"
#include "CMeetingSession.h"
#include "DragResize.h"
#include "uservideowidget.h"

usermaskwidget::usermaskwidget(uservideowidget* tile, int videoId, int maskId)
    : QWidget(tile)
    , m_videoId(videoId)
    , m_maskId(maskId)
{
    hide();
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(60, 30);
    m_hideTimer.setInterval(3000);
    connect(&m_hideTimer, &QTimer::timeout, this, [this] {
        hide();
        // The timer is not single-shot, so it would fire every three seconds without this stop.
        m_hideTimer.stop();
    });
}

void usermaskwidget::placeAt(const QPoint& pos)
{
    setGeometry(QRect(pos, minimumSize()));
    storePercent();
    report();
    show();
}

void usermaskwidget::placeByPercent()
{
    const QWidget* tile = parentWidget();
    const int W = tile->width();
    const int H = tile->height();
    const int x = int(W * m_left / 100);
    const int y = int(H * m_top / 100);
    // The width comes from the two truncated edges. A mask at x 100, 60 wide, in a tile 400 wide
    // is stored as 25 and 40; at 800 wide it spans 200 to 320 and so becomes 120 wide.
    setGeometry(x, y, int(W * m_right / 100) - x, int(H * m_bottom / 100) - y);
}

void usermaskwidget::storePercent()
{
    const QWidget* tile = parentWidget();
    const double W = tile->width();
    const double H = tile->height();
    // A tile without a size would mean dividing by zero, so the last stored percentages stay.
    if (W <= 0 || H <= 0)
        return;
    m_left = x() / W * 100;
    m_top = y() / H * 100;
    m_right = (x() + width()) / W * 100;
    m_bottom = (y() + height()) / H * 100;
}

void usermaskwidget::report()
{
    if (CMeetingSession* session = getMeetingSession())
        session->SetVideoMask(getMyUserId(), m_videoId, x(), y(), width(), height(), m_maskId);
}

void usermaskwidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(Qt::lightGray));
}

bool usermaskwidget::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        // During a drag the edge picked before the press must hold, even when the cursor leaves
        // it.
        if (!m_bPressed) {
            m_resizeEdge = DragResize::zoneAt(static_cast<QHoverEvent*>(e)->pos(), size());
            setCursor(DragResize::cursorFor(m_resizeEdge));
        }
        break;
    case QEvent::HoverLeave:
        if (!m_bPressed) {
            m_resizeEdge = DragResize::Inside;
            setCursor(Qt::ArrowCursor);
        }
        break;
    default:
        break;
    }
    return QWidget::event(e);
}

void usermaskwidget::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    m_bPressed = true;
    m_pressPos = pos();
    m_pressGlobalPos = e->globalPos();
    m_pressSize = size();
    // A running timer could hide the mask in the middle of a drag; the release starts it again.
    m_hideTimer.stop();
}

void usermaskwidget::mouseMoveEvent(QMouseEvent* e)
{
    if (!m_bPressed || !(e->buttons() & Qt::LeftButton))
        return;
    const QPoint cursor = parentWidget()->mapFromGlobal(e->globalPos());
    setGeometry(DragResize::dragged(geometry(), m_resizeEdge, cursor, minimumSize(), m_pressPos,
                                    e->globalPos() - m_pressGlobalPos));
}

void usermaskwidget::mouseReleaseEvent(QMouseEvent*)
{
    if (!m_bPressed)
        return;
    m_bPressed = false;
    report();
    m_hideTimer.start();
    storePercent();
}

void usermaskwidget::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Delete) {
        if (auto* tile = qobject_cast<uservideowidget*>(parentWidget()))
            tile->onDelWidget(m_maskId);
        return;
    }
    QWidget::keyPressEvent(e);
}

void usermaskwidget::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    m_hideTimer.start();
}
