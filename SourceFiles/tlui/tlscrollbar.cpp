/*
 * Turns pointer positions into scroll values and scroll values into handle positions. A press on
 * the track or a move over the handle goes through valueAt into the hidden Qt bar; its
 * valueChanged signal then runs updateBar, which moves the handle. Scrolling from elsewhere takes
 * the same last step, so the handle has one source of truth. The handle's length is separate:
 * updateHandleSize must run when the area or content changes size, and updateBar after it, because
 * the offset depends on that length.
 */
#include "tlscrollbar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

namespace {

TLButtonStyle handleStyle(const TLScrollBarStyle& style)
{
    // Only the normal and hover faces have a colour; the handle has no text, so its text colours
    // are all transparent.
    const TLStateColors faces(style.handlecolor, style.hoverhandlecolor, Qt::transparent,
                              Qt::transparent, Qt::transparent);
    const TLStateColors texts(Qt::transparent, Qt::transparent, Qt::transparent, Qt::transparent,
                              Qt::transparent);
    return TLButtonStyle(faces, texts, TLFontStyle(12), Qt::transparent, style.barradius, 0,
                         Qt::transparent, TLStatePixmaps());
}

} // namespace

// The handle is built from the style argument, not from m_style, which is declared after it and
// not yet initialised at that point.
TLScrollBar::TLScrollBar(QScrollArea* area, const TLScrollBarStyle& style, bool horizontal)
    : QWidget(area),
      m_horizontal(horizontal),
      m_handle(this, handleStyle(style), QString()),
      m_style(style),
      m_mirrored(horizontal ? area->horizontalScrollBar() : area->verticalScrollBar())
{
    setMouseTracking(true);
    // Qt sends mouse moves over the handle to the handle itself, so the bar needs this filter to
    // see a drag.
    m_handle.installEventFilter(this);
    if (horizontal)
        setFixedHeight(style.barwidth);
    else
        setFixedWidth(style.barwidth);
    connect(m_mirrored, &QScrollBar::valueChanged, this, &TLScrollBar::updateBar);
}

void TLScrollBar::setScrollBarStyle(const TLScrollBarStyle& style)
{
    m_style = style;
    update();
}

// Changes made through this reference take effect at the next repaint; unlike setScrollBarStyle,
// it requests none.
TLScrollBarStyle& TLScrollBar::getScrollBarStyle()
{
    return m_style;
}

TLButton& TLScrollBar::handle()
{
    return m_handle;
}

const TLButton& TLScrollBar::handle() const
{
    return m_handle;
}

int TLScrollBar::lengthOf(const QWidget* widget) const
{
    return m_horizontal ? widget->width() : widget->height();
}

int TLScrollBar::along(const QPoint& pos) const
{
    return m_horizontal ? pos.x() : pos.y();
}

int TLScrollBar::maximum() const
{
    return m_mirrored->maximum();
}

int TLScrollBar::valueAt(int position) const
{
    const int length = lengthOf(this);
    if (length <= 0)
        return m_mirrored->value();
    // Multiplying first keeps the integer division precise: position 50 on a bar of 200 with
    // maximum 1000 gives 250, while 50 / 200 would be 0. Positions outside the bar give values out
    // of range, which Qt's setValue clamps.
    return position * maximum() / length;
}

void TLScrollBar::updateHandleSize()
{
    auto* area = qobject_cast<QScrollArea*>(parentWidget());
    if (!area || !area->widget())
        return;
    const int contentLength = lengthOf(area->widget());
    if (contentLength <= 0)
        return;
    const int areaLength = lengthOf(area);
    // The handle takes the visible share of the content: an area of 300 over content of 900 gives
    // 300 * 300 / 900 = 100.
    const int handleLength = areaLength * areaLength / contentLength;
    if (m_horizontal)
        m_handle.resize(handleLength, m_handle.height());
    else
        m_handle.resize(m_handle.width(), handleLength);
}

void TLScrollBar::updateBar(int value)
{
    int max = maximum();
    // Content that fits has a maximum of 0, which must not become the divisor.
    if (max <= 0)
        max = 1;
    // The handle travels the bar's length minus its own: bar 300, handle 100, maximum 600 and
    // value 300 give offset 100.
    const int offset = value * (lengthOf(this) - lengthOf(&m_handle)) / max;
    if (m_horizontal)
        m_handle.move(offset, m_handle.y());
    else
        m_handle.move(m_handle.x(), offset);
}

void TLScrollBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_mirrored->setValue(valueAt(along(event->pos())));
}

bool TLScrollBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_handle && event->type() == QEvent::MouseMove) {
        // The value follows the pointer itself, not the handle's offset from
        // where it was grabbed.
        const auto* move = static_cast<QMouseEvent*>(event);
        m_mirrored->setValue(valueAt(along(m_handle.mapTo(this, move->pos()))));
        // Consumes the move so the handle does not process it; its presses and releases still
        // reach it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Moving on to the child handle sends the bar no leave event, so the track keeps its hover colour
// there.
void TLScrollBar::enterEvent(QEvent*)
{
    m_hover = true;
    update();
}

void TLScrollBar::leaveEvent(QEvent*)
{
    m_hover = false;
    update();
}

void TLScrollBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_hover ? m_style.hoverbgcolor : m_style.bgcolor);
    painter.drawRoundedRect(QRect(0, 0, width(), height()), m_style.barradius, m_style.barradius,
                            Qt::AbsoluteSize);
}

void TLScrollBar::resizeEvent(QResizeEvent*)
{
    const int thickness = m_style.barwidth;
    // Centres the handle across the bar and keeps its place and length along it.
    if (m_horizontal)
        m_handle.setGeometry(m_handle.x(), (height() - thickness) / 2, m_handle.width(), thickness);
    else
        m_handle.setGeometry((width() - thickness) / 2, m_handle.y(), thickness, m_handle.height());
}
