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
    QList<AttendeeItem*> items() const { return m_items; }
    // Puts every row where its index says, touching only rows out of place.
    void placeRows();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QList<AttendeeItem*> m_items;
};
