/*
 * Keeps one row per user id in two places: the area, which holds the rows for display, and
 * m_byUser, which finds them by id. Adding, removing and clearing must change both and then call
 * fitHeight(), which sizes the pop-up from the row count and lays out the scroll area. A click on
 * a row leaves as retSelId.
 */
#include "AttendeeWidget.h"

#include "ScaleFactor.h"
#include "collab/AttendeeArea.h"
#include "collab/AttendeeItem.h"
#include "tlui/stylelookup.h"
#include "tlui/tlscrollarea.h"

#include <cmath>

AttendeeWidget::AttendeeWidget(QWidget* parent)
    : AnomalyWidget(parent),
      m_area(new AttendeeArea()),
      m_scrollArea(new TLScrollArea(this, scrollAreaStyle(QStringLiteral("#attendeewidget.scrolarea"))))
{
    m_scrollArea->setWidget(m_area);
    setArrow(1, -1, 5);
    setMaximumSize(roundedScaledPixels(220), roundedScaledPixels(220));
    resize(roundedScaledPixels(220), roundedScaledPixels(7));
}

AttendeeItem* AttendeeWidget::findItem(int userId) const
{
    return m_byUser.value(userId, nullptr);
}

int AttendeeWidget::count() const
{
    return m_area->items().size();
}

void AttendeeWidget::addItem(int userId, const QString& name, const QPixmap& picture)
{
    // A user already listed keeps the old row, with its name and picture.
    if (findItem(userId))
        return;
    auto* item = new AttendeeItem(userId, name, picture, m_area);
    m_byUser.insert(userId, item);
    m_area->addItem(item);
    connect(item, &AttendeeItem::signal_click, this, &AttendeeWidget::retSelId);
    fitHeight();
}

void AttendeeWidget::removeItem(int userId)
{
    AttendeeItem* item = findItem(userId);
    if (!item)
        return;
    // Both holders let go of the row before it is deleted, so neither keeps a dangling pointer.
    m_byUser.remove(userId);
    m_area->removeItem(item);
    delete item;
    fitHeight();
}

void AttendeeWidget::clearItems()
{
    qDeleteAll(m_area->takeItems());
    m_byUser.clear();
    fitHeight();
}

void AttendeeWidget::fitHeight()
{
    // At scale 1, 5 rows need 5 * 40 + 7 = 207 and fit under 220; 6 rows need 247 and get the
    // maximum size.
    const int height = int(std::lround(count() * 40 * scaleFactor)) + roundedScaledPixels(7);
    if (height >= maximumHeight())
        resize(maximumSize());
    else
        resize(width(), height);
    // At its maximum size the picker no longer resizes, but the list still
    // grows or shrinks with its rows.
    layoutArea();
}

void AttendeeWidget::layoutArea()
{
    const int w = width();
    const int h = height();
    m_scrollArea->setGeometry(1, 6, w - 2, h - 7);
    m_area->resize(w - 2, int(count() * 40 * scaleFactor));
}

void AttendeeWidget::resizeEvent(QResizeEvent* event)
{
    AnomalyWidget::resizeEvent(event);
    layoutArea();
}
