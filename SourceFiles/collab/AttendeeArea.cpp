#include "AttendeeArea.h"

#include "ScaleFactor.h"
#include "collab/AttendeeItem.h"

#include <QPainter>

AttendeeArea::AttendeeArea(QWidget* parent) : QWidget(parent)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
}

void AttendeeArea::addItem(AttendeeItem* item)
{
    item->setParent(this);
    m_items.append(item);
    item->show();
}

void AttendeeArea::removeItem(AttendeeItem* item)
{
    m_items.removeOne(item);
}

void AttendeeArea::placeRows()
{
    const int rowHeight = scaledPixels(40);
    for (int i = 0; i < m_items.size(); ++i) {
        const QRect place(0, int(40 * i * scaleFactor), width(), rowHeight);
        if (m_items[i]->geometry() != place)
            m_items[i]->setGeometry(place);
    }
}

void AttendeeArea::resizeEvent(QResizeEvent*)
{
    placeRows();
}

void AttendeeArea::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
}
