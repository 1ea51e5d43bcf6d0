#pragma once

#include <QWidget>

// One of the four shadow strips around the frameless meeting window (kinds
// 1 top, 2 bottom, 3 left, 4 right). Each draws its part of the shadow and
// is a resize handle: dragging it moves its edge, or its corner, of the
// target window while the opposite edges stay.
class Frame : public QWidget
{
    Q_OBJECT

public:
    Frame(int kind, QWidget* target, QWidget* parent);

    int kind() const { return m_kind; }
    QWidget* target() const { return m_target; }
    bool isDragging() const { return m_dragging; }
    // For kinds 1 and 2: 1 left corner, 2 middle, 3 right corner.
    int zone() const { return m_zone; }

    // The zone of a point of a top or bottom frame of the given width, 0
    // when it lies in none.
    static int zoneAt(const QPoint& pos, int width);
    // The pointer shape over a point of a frame of this kind and width.
    static Qt::CursorShape shapeAt(int kind, const QPoint& pos, int width);
    // The target's new geometry for a pointer at global while dragging from
    // start (the geometry at the press); an invalid rectangle when only the
    // size changes, given in sizeOnly.
    static QRect dragGeometry(int kind, int zone, const QRect& start, const QPoint& global, const QSize& minimum,
                              int presentWidth, QSize* sizeOnly);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int m_kind;
    QWidget* m_target;
    bool m_dragging = false;
    int m_zone = 0;
    QRect m_start;
};
