#pragma once

#include <QColor>

class QWidget;

// The coloured frame of a video tile: four thin child widgets of the tile.
// Every border is registered while it exists, so that the video settings can
// restyle all tiles at once.
class Border
{
public:
    explicit Border(QWidget* owner);
    virtual ~Border();

    void setColor(const QColor& color);
    void setWidth(int width);
    // Places the lines along the owner's edges.
    void updateGeometry();
    void raiseLines();

    QColor getColor() const { return color; }
    int getWidth() const { return width; }

    static void setColorAll(const QColor& color);
    static void setWidthAll(int width);

private:
    QColor color;
    QWidget* left;
    QWidget* top;
    QWidget* right;
    QWidget* bottom;
    int width = 0;
    QWidget* owner;
};
