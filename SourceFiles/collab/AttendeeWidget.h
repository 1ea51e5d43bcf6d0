#pragma once

#include "gui/AnomalyWidget.h"

#include <QHash>

class AttendeeArea;
class AttendeeItem;
class TLScrollArea;

// The chat's target picker: a pop-up list of the attendees a private
// message can go to, above the chat menu bar's private button.
class AttendeeWidget : public AnomalyWidget
{
    Q_OBJECT

public:
    explicit AttendeeWidget(QWidget* parent = nullptr);

    AttendeeItem* findItem(int userId) const;
    void addItem(int userId, const QString& name, const QPixmap& picture);
    void removeItem(int userId);
    void clearItems();
    // Grows with its rows up to its maximum size, then scrolls.
    void fitHeight();
    int count() const;
    AttendeeArea* area() const { return m_area; }
    TLScrollArea* scrollArea() const { return m_scrollArea; }

signals:
    void retSelId(int userId);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutArea();

    AttendeeArea* m_area;
    TLScrollArea* m_scrollArea;
    // The rows by user, so that a meeting of thousands finds a row at once.
    QHash<int, AttendeeItem*> m_byUser;
};
