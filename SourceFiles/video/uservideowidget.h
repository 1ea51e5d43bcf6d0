#pragma once

#include <QWidget>

// One video tile; a least form of what the data area asks of it.
class uservideowidget : public QWidget
{
    Q_OBJECT

public:
    explicit uservideowidget(QWidget* parent);

    bool isFullScreen() const { return false; }
    bool isBordVideo() const { return m_bBordVideo; }
    // The tile being dragged, process-wide; cleared after a drop.
    static uservideowidget* draggedVideo();
    static void setDraggedVideo(uservideowidget* tile);

public slots:
    void reductionBordVideo();
    void switchBordVideo();
    void changeBordVideo();

protected:
    bool m_bBordVideo = false;
};
