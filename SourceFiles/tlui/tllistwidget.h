#pragma once

#include "tllistwidgetitem.h"
#include "tllistwidgetstyle.h"
#include "tlscrollarea.h"

#include <QList>

class TLWidget;

// A column of rows of one height in a scroll area. The rows are real widgets
// (TLListWidgetItem and subclasses); the list places them, shows its vertical
// bar while they do not fit and reports presses and double clicks. It never
// deletes a row: rows belong to the list's container as Qt children.
class TLListWidget : public TLScrollArea
{
    Q_OBJECT

public:
    TLListWidget(QWidget* parent, const TLListWidgetStyle& style);

    void addItem(TLListWidgetItem* item);
    void insertItem(int row, TLListWidgetItem* item);
    // Both only forget the row; the first also hides it.
    void removeItem(TLListWidgetItem* item);
    void removeItem(int row);
    // Hides and forgets every row; none is deleted.
    void clear();
    // Shows exactly these rows in this order, laid out once; rows left out
    // are hidden and forgotten, none is deleted. A re-sort of many rows thus
    // costs one pass instead of one per row.
    void setItems(const QList<TLListWidgetItem*>& items);
    // Readies a row that is to be added later: adopted, sized and styled,
    // still hidden, so that adding it then only places it. Many rows can so
    // be prepared a few at a time.
    void prepareItem(TLListWidgetItem* item);

    TLListWidgetItem* item(int row) const;
    int indexOf(TLListWidgetItem* item) const;
    int count() const;

    void setItemTextWidth(int width);
    int itemTextWidth() const;

    void setListWidgetStyle(const TLListWidgetStyle& style);
    TLListWidgetStyle& getListWidgetStyle();

    TLWidget* container() const;

signals:
    void itemClicked(TLListWidgetItem* item);
    void itemDoubleClicked(TLListWidgetItem* item);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void adopt(TLListWidgetItem* item);
    void layoutItems();
    void relayout();
    void placeRows();
    // Shows the rows in and near the visible part and hides the others:
    // every shown row costs in each repaint, so a list of thousands of rows
    // keeps only a few screens of them shown.
    void showRowsInView();

    int m_itemTextWidth = 160;
    QList<TLListWidgetItem*> m_items;
    TLWidget* m_container;
    TLListWidgetStyle m_style;
};
