/*
 * Declares a row widget that shows a picture and a name and reports its user id when pressed. The
 * name is stored only in the child label, so name() and setName() work directly on that label.
 */
#pragma once

#include "tlui/tlwidget.h"

#include <QPixmap>

class TLLabel;

// One attendee in the chat's target picker: picture and name; a press
// reports the attendee.
class AttendeeItem : public TLWidget
{
    Q_OBJECT

public:
    AttendeeItem(int userId, const QString& name, const QPixmap& picture, QWidget* parent = nullptr);

    void setName(const QString& name);
    // Shown at its own size.
    void setAvatar(const QPixmap& picture);
    int userId() const { return m_userId; }
    QString name() const;
    QPixmap picture() const { return m_picture; }
    // Owned by the item as its child widget; callers must not delete it.
    TLLabel* label() const { return m_label; }
    bool isHovered() const { return m_hovered; }

signals:
    void signal_click(int userId);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void setLabelLook(const QString& styleName);
    void placeLabel();

    // Set at construction and not changed afterwards; a row for another user needs a new item.
    int m_userId;
    TLLabel* m_label;
    QPixmap m_picture;
    // Follows the enter and leave events and selects the background in paintEvent().
    bool m_hovered = false;
};
