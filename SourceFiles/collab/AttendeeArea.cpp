/*
 * Stacks the rows under each other at full width, with the order of m_items as the order on
 * screen. Adding, removing and a change of width all go through placeRows(), which keeps the
 * geometry in step with the list.
 */
#include "AttendeeArea.h"

#include "ScaleFactor.h"
#include "collab/AttendeeItem.h"

#include <QPainter>
#include <QResizeEvent>

AttendeeArea::AttendeeArea(QWidget* parent) : QWidget(parent)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
}

void AttendeeArea::addItem(AttendeeItem* item)
{
    item->setParent(this);
    m_items.append(item);
    placeRows(m_items.size() - 1);
    // setParent() hides a widget, so the row has to be shown again.
    item->show();
}

void AttendeeArea::removeItem(AttendeeItem* item)
{
    const int index = m_items.indexOf(item);
    if (index < 0)
        return;
    // The row is only unlisted: it stays a child of the area and is neither hidden nor deleted
    // here.
    m_items.removeAt(index);
    placeRows(index);
}

QList<AttendeeItem*> AttendeeArea::takeItems()
{
    QList<AttendeeItem*> items;
    items.swap(m_items);
    return items;
}

void AttendeeArea::placeRows(int from)
{
    const int rowHeight = scaledPixels(40);
    // Scaling the whole offset keeps rounding errors from adding up: at a factor of 1.33 row 10
    // starts at 532, not at ten times 53.
    for (int i = qMax(0, from); i < m_items.size(); ++i)
        m_items[i]->setGeometry(0, int(40 * i * scaleFactor), width(), rowHeight);
}

void AttendeeArea::resizeEvent(QResizeEvent* event)
{
    // A change of height alone moves no row.
    if (event->oldSize().width() != width())
        placeRows();
}

void AttendeeArea::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
}
