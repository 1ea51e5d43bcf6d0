#pragma once

#include <QPoint>
#include <QSize>
#include <QTimer>
#include <QWidget>

class uservideowidget;

// One mask over the local user's video: a light-grey rectangle that the user
// places, moves and resizes in the tile. The engine blanks the same area in
// the video it sends; the mask keeps its place as percentages of the tile.
class usermaskwidget : public QWidget
{
    Q_OBJECT

public:
    usermaskwidget(uservideowidget* tile, int videoId, int maskId);

    int maskId() const { return m_maskId; }
    int videoId() const { return m_videoId; }
    // Places the mask at pos with its minimum size, reports it and shows it.
    void placeAt(const QPoint& pos);
    // Follows a resized tile.
    void placeByPercent();
    // The mask's edges as percentages of the tile: left, top, right, bottom.
    QRectF percent() const { return QRectF(QPointF(m_left, m_top), QPointF(m_right, m_bottom)); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void report();
    void storePercent();

    QPoint m_pressPos;
    QPoint m_pressGlobalPos;
    QSize m_pressSize;
    bool m_bPressed = false;
    int m_videoId;
    int m_maskId;
    QTimer m_hideTimer;
    int m_resizeEdge = 0;
    double m_left = 0;
    double m_top = 0;
    double m_right = 0;
    double m_bottom = 0;
};
