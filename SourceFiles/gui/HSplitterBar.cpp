/*
 * Turns horizontal drags on the bar into fixed sizes for the widgets found through
 * mainWindowPanes(). Move events update the hover flag, and a left press accepts only while that
 * flag is set. The press stores the pointer's x and the video width; later moves size the column
 * from those two values until a release.
 */
#include "HSplitterBar.h"

#include "MainWindowPanes.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

const int kGripHeight = 25;
const int kMinWidth = 250;
// This is what clampedColumn()'s formula gives for kMinWidth: 3 * 250 / 4 is 187, doubled 374.
// Change the two together.
const int kMinVideoHeight = 374;
// Room the main window keeps for what lies above and below the video area.
const int kReservedHeight = 251;

} // namespace

HSplitterBar::HSplitterBar(QWidget* parent)
    : TLWidget(parent, TLWidgetStyle(QColor(249, 249, 249), 0, 0, Qt::transparent))
{
    // Without tracking, Qt sends moves only while a button is down, so m_gripHover would not be
    // set before a press.
    setMouseTracking(true);
}

QRect HSplitterBar::gripRect() const
{
    const int w = width();
    const int left = w / 4;
    const int right = w - 1 - w / 4;
    return QRect(left, (height() - kGripHeight) / 2, right - left + 1, kGripHeight);
}

bool HSplitterBar::isDragging() const
{
    return m_dragging;
}

bool HSplitterBar::isGripHovered() const
{
    return m_gripHover;
}

QSize HSplitterBar::clampedColumn(int requestedWidth, int mainWindowHeight)
{
    int w = requestedWidth;
    int h = 0;
    if (w < kMinWidth) {
        w = kMinWidth;
        h = kMinVideoHeight;
    } else {
        // For width 400 this gives 600. In a window 700 high only 100 would remain, so h becomes
        // 449 and w becomes 4 * 224 / 3 = 298.
        h = ((3 * w) / 4) * 2;
        if (mainWindowHeight - h < kReservedHeight) {
            h = mainWindowHeight - kReservedHeight;
            w = (4 * (h / 2)) / 3;
        }
    }
    return QSize(w, h);
}

void HSplitterBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_gripHover) {
        if (QWidget* video = mainWindowPanes().videoArea)
            m_videoWidth = video->width();
        m_pressX = event->globalX();
        m_dragging = true;
    }
    update();
}

void HSplitterBar::mouseReleaseEvent(QMouseEvent*)
{
    m_dragging = false;
    update();
}

void HSplitterBar::mouseMoveEvent(QMouseEvent* event)
{
    m_gripHover = gripRect().contains(event->pos());
    setCursor(m_gripHover ? Qt::SizeHorCursor : Qt::ArrowCursor);
    update();
    // Depends on m_dragging alone, so a drag goes on after the pointer leaves the grip.
    if (m_dragging)
        resizeColumn(event->globalX());
}

void HSplitterBar::resizeColumn(int globalX)
{
    const MainWindowPanes panes = mainWindowPanes();
    if (!panes.window)
        return;
    // The column widens as the pointer moves left.
    const QSize column = clampedColumn(m_videoWidth + m_pressX - globalX, panes.window->height());
    if (panes.videoArea) {
        panes.videoArea->setFixedHeight(column.height());
        panes.videoArea->setFixedWidth(column.width());
    }
    if (panes.avControl)
        panes.avControl->setFixedWidth(column.width());
    if (panes.menuArea)
        panes.menuArea->setFixedWidth(column.width());
}

void HSplitterBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_gripHover && m_dragging)
        painter.fillRect(rect(), QColor(169, 178, 184, 100));
    const QColor grip = m_dragging ? QColor(9, 159, 229) : QColor(121, 121, 121);
    const int quarter = width() / 4;
    const int y = (height() - kGripHeight) / 2;
    for (int i = 1; i <= 3; ++i)
        painter.fillRect(i * quarter, y, 1, kGripHeight, grip);
}
