#include "AnomalyWidget.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

AnomalyWidget::AnomalyWidget(QWidget* parent)
    : TLWidget(parent, TLWidgetStyle(Qt::transparent, 0, 0, Qt::transparent))
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
}

void AnomalyWidget::setArrow(int side, int position, int size)
{
    m_arrowSide = side;
    m_arrowPosition = position;
    m_arrowSize = size;
}

void AnomalyWidget::pointArrowAt(int x)
{
    m_arrowPosition = x;
    resizeEvent(nullptr);
    update();
}

void AnomalyWidget::setAnchorWidget(QWidget* anchor)
{
    m_anchor = anchor;
}

void AnomalyWidget::setBorderVisible(bool visible)
{
    m_borderVisible = visible;
}

void AnomalyWidget::setHideOnFocusOut(bool hide)
{
    m_hideOnFocusOut = hide;
}

int AnomalyWidget::arrowSize() const
{
    return (m_arrowSize >= 0 && m_arrowSize <= 10) ? m_arrowSize : 5;
}

int AnomalyWidget::arrowPosition() const
{
    const int w = width();
    return (m_arrowPosition >= 5 && m_arrowPosition <= w - 5) ? m_arrowPosition : w / 2;
}

void AnomalyWidget::outlinePolygon(QPolygon& out) const
{
    out.clear();
    const int s = arrowSize();
    const int p = arrowPosition();
    const int w = width();
    const int h = height();
    // Right and bottom lie one pixel beyond the last column and row, so the
    // region built from the outline covers the whole body.
    if (m_arrowSide == 0) {
        out << QPoint(0, s) << QPoint(p - s, s) << QPoint(p, 0) << QPoint(p + s, s) << QPoint(w, s)
            << QPoint(w, h) << QPoint(0, h) << QPoint(0, s);
    } else if (m_arrowSide == 1) {
        out << QPoint(0, 0) << QPoint(w, 0) << QPoint(w, h - s) << QPoint(p + s, h - s)
            << QPoint(p, h) << QPoint(p - s, h - s) << QPoint(0, h - s) << QPoint(0, 0);
    }
}

void AnomalyWidget::hideAndNotify()
{
    hide();
    emit sig_WidgetHide(0);
}

void AnomalyWidget::keyPressEvent(QKeyEvent* event)
{
    // Keys stop here: the panel's owner must not react to typing inside it.
    if (event->key() == Qt::Key_Escape)
        hideAndNotify();
}

void AnomalyWidget::focusOutEvent(QFocusEvent*)
{
    hideUnlessPointedAt();
}

void AnomalyWidget::hideUnlessPointedAt()
{
    if (!m_hideOnFocusOut || m_mouseInside || isHidden())
        return;
    // A click on the anchor is left to the anchor's own handler, which
    // usually toggles the panel.
    if (m_anchor && QRect(m_anchor->mapToGlobal(QPoint(0, 0)), m_anchor->size()).contains(QCursor::pos()))
        return;
    hideAndNotify();
}

// What takes the focus from the panel under a window manager: a click in
// another of the program's windows, or another of its windows opening to
// take the keyboard. Without a window manager the panel keeps the focus
// through both, so it watches for them itself.
//
// Every event of the program passes here, also those of objects still being
// made or unmade: only a press or a show on a widget is looked at further.
bool AnomalyWidget::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::MouseButtonPress && type != QEvent::Show) || !watched->isWidgetType())
        return TLWidget::eventFilter(watched, event);
    const auto* widget = static_cast<QWidget*>(watched);
    // A press on the anchor is the anchor's to handle: it toggles the panel.
    const bool elsewhere = !isWithin(widget, this) && !isWithin(widget, m_anchor)
                           && widget->window()->windowType() != Qt::Popup;
    if (elsewhere && (type == QEvent::MouseButtonPress || takesFocusOnShow(widget)))
        hideUnlessPointedAt();
    return TLWidget::eventFilter(watched, event);
}

// Whether widget is outer or lies in it, in a window that outer opened too.
bool AnomalyWidget::isWithin(const QWidget* widget, const QWidget* outer)
{
    for (const QWidget* w = widget; w && outer; w = w->parentWidget())
        if (w == outer)
            return true;
    return false;
}

bool AnomalyWidget::takesFocusOnShow(const QWidget* widget)
{
    const Qt::WindowType type = widget->windowType();
    return widget->isWindow() && (type == Qt::Window || type == Qt::Dialog)
           && !widget->testAttribute(Qt::WA_ShowWithoutActivating)
           && !widget->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus);
}

void AnomalyWidget::hideEvent(QHideEvent* event)
{
    qApp->removeEventFilter(this);
    TLWidget::hideEvent(event);
}

void AnomalyWidget::enterEvent(QEvent*)
{
    m_mouseInside = true;
}

void AnomalyWidget::leaveEvent(QEvent*)
{
    m_mouseInside = false;
    // Taking the focus back makes the next click elsewhere close the panel.
    setFocus(Qt::OtherFocusReason);
}

void AnomalyWidget::showEvent(QShowEvent*)
{
    setFocus(Qt::OtherFocusReason);
    if (isWindow())
        qApp->installEventFilter(this);
}

void AnomalyWidget::resizeEvent(QResizeEvent*)
{
    QPolygon outline;
    outlinePolygon(outline);
    if (outline.size() < 3)
        return;
    QPainterPath path;
    path.moveTo(outline.first());
    for (int i = 1; i < outline.size(); ++i)
        path.lineTo(outline[i]);
    setMask(QRegion(path.toFillPolygon().toPolygon(), Qt::OddEvenFill));
}

void AnomalyWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(0, 0, width(), height(), QColor(255, 255, 255));
    if (!m_borderVisible)
        return;
    QPolygon outline;
    outlinePolygon(outline);
    if (outline.size() < 8)
        return;
    const int w = width();
    const int h = height();
    const int s = arrowSize();
    const int p = arrowPosition();
    // Pull the right and bottom points in so the line lies on the last pixel
    // column and row instead of beyond them.
    if (m_arrowSide == 0) {
        outline[4] = QPoint(w - 1, s);
        outline[5] = QPoint(w - 1, h - 1);
        outline[6] = QPoint(0, h - 1);
    } else {
        outline[1] = QPoint(w - 1, 0);
        outline[2] = QPoint(w - 1, h - s - 1);
        outline[3] = QPoint(p + s - 1, h - s - 1);
        outline[4] = QPoint(p, h - 1);
        outline[5] = QPoint(p - s + 1, h - s - 1);
        outline[6] = QPoint(0, h - s - 1);
    }
    painter.setPen(QPen(QBrush(QColor(202, 206, 209)), 1, Qt::SolidLine, Qt::RoundCap));
    for (int i = 1; i < outline.size(); ++i)
        painter.drawLine(outline[i - 1], outline[i]);
}
