/*
 * Keeps an ordered list of row widgets and stacks them in a container at multiples of the row
 * height. Added rows go through adopt and layoutItems; removing, clearing, replacing and resizing
 * end in relayout, which places bars and container and then calls layoutItems too. That settles
 * the bar and the container's size, placeRows positions the rows, and showRowsInView picks those
 * to show, as it also does on each scroll. Presses on rows arrive through the event filter.
 */
#include "tllistwidget.h"

#include "tlwidget.h"

#include <QEvent>
#include <QScrollBar>
#include <QSet>

namespace {

TLScrollAreaStyle areaStyleOf(const TLListWidgetStyle& style)
{
    return TLScrollAreaStyle(style.barstyle, style.frame.bgcolor, style.frame.borderradius,
                             style.frame.borderwidth, style.frame.bordercolor);
}

} // namespace

TLListWidget::TLListWidget(QWidget* parent, const TLListWidgetStyle& style)
    : TLScrollArea(parent, areaStyleOf(style)),
      m_container(new TLWidget(nullptr, style.frame)),
      m_style(style)
{
    // Rows are made exactly as wide as the container, which is kept within the list's width, so
    // nothing needs to scroll sideways.
    horizontalBar().hide();
    setWidget(m_container);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &TLListWidget::showRowsInView);
    m_container->resize(size());
}

void TLListWidget::adopt(TLListWidgetItem* item)
{
    // Setting the same parent again would still hide the row and redo its
    // window bookkeeping.
    if (item->parentWidget() != m_container)
        item->setParent(m_container);
    item->setListWidget(this);
    // Adopting a prepared row a second time is harmless here: Qt keeps one entry per filter
    // object, so events are not reported twice.
    item->installEventFilter(this);
}

void TLListWidget::addItem(TLListWidgetItem* item)
{
    if (!item)
        return;
    m_items.append(item);
    adopt(item);
    layoutItems();
}

void TLListWidget::insertItem(int row, TLListWidgetItem* item)
{
    if (!item)
        return;
    // Out-of-range rows are clamped: -5 inserts at the front, and a number past the end appends.
    m_items.insert(qBound(0, row, m_items.size()), item);
    adopt(item);
    layoutItems();
}

void TLListWidget::removeItem(TLListWidgetItem* item)
{
    // A row that is not in the list is hidden all the same, but causes no new layout.
    if (item)
        item->hide();
    if (m_items.removeOne(item))
        relayout();
}

void TLListWidget::removeItem(int row)
{
    if (row < 0 || row >= m_items.size())
        return;
    m_items.removeAt(row);
    relayout();
}

void TLListWidget::clear()
{
    for (TLListWidgetItem* item : qAsConst(m_items))
        item->hide();
    m_items.clear();
    relayout();
}

void TLListWidget::setItems(const QList<TLListWidgetItem*>& items)
{
    // A set keeps the lookups below quick; searching the new list for each old row would grow with
    // the product of both lengths.
    const QSet<TLListWidgetItem*> kept(items.cbegin(), items.cend());
    for (TLListWidgetItem* item : qAsConst(m_items)) {
        if (!kept.contains(item))
            item->hide();
    }
    m_items.clear();
    m_items.reserve(items.size());
    for (TLListWidgetItem* item : items) {
        if (!item)
            continue;
        m_items.append(item);
        adopt(item);
    }
    relayout();
}

void TLListWidget::prepareItem(TLListWidgetItem* item)
{
    if (!item || m_items.contains(item))
        return;
    adopt(item);
    item->hide();
    item->resize(m_container->width(), m_style.itemhight);
    // Polished after adoption, because style sheets and inherited fonts come down from the parent.
    item->ensurePolished();
}

TLListWidgetItem* TLListWidget::item(int row) const
{
    // Gives null for a row out of range.
    return m_items.value(row, nullptr);
}

int TLListWidget::indexOf(TLListWidgetItem* item) const
{
    return m_items.indexOf(item);
}

int TLListWidget::count() const
{
    return m_items.size();
}

void TLListWidget::setItemTextWidth(int width)
{
    m_itemTextWidth = width;
}

int TLListWidget::itemTextWidth() const
{
    return m_itemTextWidth;
}

void TLListWidget::setListWidgetStyle(const TLListWidgetStyle& style)
{
    m_style = style;
    setScrollAreaStyle(areaStyleOf(style));
}

TLListWidgetStyle& TLListWidget::getListWidgetStyle()
{
    return m_style;
}

TLWidget* TLListWidget::container() const
{
    return m_container;
}

void TLListWidget::placeRows()
{
    const int ih = m_style.itemhight;
    const int w = m_container->width();
    for (int i = 0; i < m_items.size(); ++i) {
        const QRect place(0, i * ih, w, ih);
        if (m_items[i]->geometry() != place)
            m_items[i]->setGeometry(place);
    }
    showRowsInView();
}

void TLListWidget::showRowsInView()
{
    const int ih = qMax(1, m_style.itemhight);
    // One viewport height of rows above and below stays shown, so that
    // scrolling by a page finds them ready.
    const int span = viewport()->height();
    // With a viewport 300 high, rows of 30 and a scroll value of 600, the range is 300 to 1200, so
    // rows 10 to 39 stay shown.
    const int top = verticalScrollBar()->value() - span;
    const int bottom = verticalScrollBar()->value() + 2 * span;
    for (int i = 0; i < m_items.size(); ++i) {
        const bool near = (i + 1) * ih > top && i * ih < bottom;
        // isHidden reads the row's own flag, so this also works while the list itself is not on
        // screen, when isVisible would be false for each row.
        if (near && m_items[i]->isHidden())
            m_items[i]->show();
        else if (!near && !m_items[i]->isHidden())
            m_items[i]->hide();
    }
}

void TLListWidget::layoutItems()
{
    const int total = m_items.size() * m_style.itemhight;
    // An exact fit needs no bar: in a list 300 high, ten rows of 30 go without, and the eleventh
    // brings it up.
    if (height() < total) {
        verticalBar().show();
        // The bar lies over the area, so the rows are narrowed by its width to keep it from
        // covering them.
        m_container->resize(width() - m_style.barstyle.barwidth, total);
        verticalBar().updateHandleSize();
    } else {
        verticalBar().hide();
        m_container->resize(width(), total);
    }
    placeRows();
}

void TLListWidget::relayout()
{
    placeBars();
    const int total = m_items.size() * m_style.itemhight;
    const int w = verticalBar().isHidden() ? width() : width() - m_style.barstyle.barwidth;
    // A first geometry, at the origin and at least as high as the list; layoutItems then settles
    // the final width and height.
    m_container->setGeometry(0, 0, w, qMax(height(), total));
    layoutItems();
}

void TLListWidget::resizeEvent(QResizeEvent* event)
{
    // Bypasses TLScrollArea's handler, since relayout places the bars itself.
    QScrollArea::resizeEvent(event);
    relayout();
}

bool TLListWidget::eventFilter(QObject* watched, QEvent* event)
{
    // The list decides about its bar in its own layout, so the scroll area's
    // content rule is skipped; row events are reported and passed on.
    auto* row = qobject_cast<TLListWidgetItem*>(watched);
    // Removed rows and rows only prepared still carry the filter, so membership decides whether a
    // press is reported.
    if (row && m_items.contains(row)) {
        if (event->type() == QEvent::MouseButtonPress)
            emit itemClicked(row);
        else if (event->type() == QEvent::MouseButtonDblClick)
            emit itemDoubleClicked(row);
    }
    return QScrollArea::eventFilter(watched, event);
}

void TLListWidget::showEvent(QShowEvent* event)
{
    m_container->show();
    TLScrollArea::showEvent(event);
}

void TLListWidget::hideEvent(QHideEvent* event)
{
    m_container->hide();
    TLScrollArea::hideEvent(event);
}
