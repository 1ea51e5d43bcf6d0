#pragma once

#include "tlui/tlwidget.h"

#include <QSize>

// The narrow strip of the main meeting window that is dragged sideways to
// widen or narrow the window's right-hand column. On a drag it fixes the
// widths of the video area, the audio/video control bar and the side panel
// directly, keeps the video area 3 high to 2 wide and bounds the sizes.
// Dragging starts only on the grip of three short lines in its middle.
class HSplitterBar : public TLWidget
{
    Q_OBJECT

public:
    explicit HSplitterBar(QWidget* parent);

    // The grip's rectangle for the bar's current size.
    QRect gripRect() const;
    bool isDragging() const;
    bool isGripHovered() const;

    // The column width and video height for a requested width, clamped to
    // the fixed bounds and to the main window's height.
    static QSize clampedColumn(int requestedWidth, int mainWindowHeight);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void resizeColumn(int globalX);

    bool m_gripHover = false;
    bool m_dragging = false;
    int m_pressX = 0;
    int m_videoWidth = 0;
};
