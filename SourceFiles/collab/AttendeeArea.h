#pragma once

#include <QList>
#include <QWidget>

class AttendeeItem;

// The white list area of the chat's target picker: its rows in the order
// they came, one under the other.
class AttendeeArea : public QWidget
{
    Q_OBJECT

public:
    explicit AttendeeArea(QWidget* parent = nullptr);

    void addItem(AttendeeItem* item);
    void removeItem(AttendeeItem* item);
    // Forgets every row and hands them over.
    QList<AttendeeItem*> takeItems();
    QList<AttendeeItem*> items() const { return m_items; }
    // Puts the rows from that index on where their index says; the rows
    // before it keep their places, so adding a row costs the same in a long
    // list as in a short one.
    void placeRows(int from = 0);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QList<AttendeeItem*> m_items;
};
