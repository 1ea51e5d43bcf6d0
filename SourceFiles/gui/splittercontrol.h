#pragma once

#include <QRect>
#include <QVector>
#include <QWidget>

// A thin strip between two groups of sibling widgets. Dragging it moves the
// common edge of the groups: one grows by what the other loses. The widgets'
// geometries are set directly, without a layout.
class SplitterControl : public QWidget
{
    Q_OBJECT

public:
    // Orientation 1: the groups lie left and right and the strip moves along
    // x; any other value: they lie above and below and it moves along y.
    SplitterControl(int orientation, QWidget* parent);

    // Both lists end with a null pointer. The first widget of a group is its
    // lead: the minimum size is tested on it alone.
    void setFirstWidgets(QWidget* first, ...);
    void setSecondWidgets(QWidget* first, ...);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool moveAllowed(int delta) const;
    void moveBy(int delta);
    int along(const QPoint& pos) const;
    int extent(const QWidget* widget) const;

    bool m_pressed = false;
    int m_pressPos = 0;
    int m_orientation;
    int m_minFirst = 0;
    int m_minSecond = 0;
    QVector<QWidget*> m_first;
    QVector<QWidget*> m_second;
};

// Grows a rectangle on one side by amount: 1 right edge right, 2 left edge
// left, 3 bottom edge down, 4 top edge up; any other side leaves it as it is.
QRect growRectOnSide(const QRect& rect, int side, int amount);
// The same applied to a widget's geometry in its parent.
void growWidgetOnSide(QWidget* widget, int side, int amount);
