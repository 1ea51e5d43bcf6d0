#pragma once

#include <QWidget>
#include <QVector>

class uservideowidget;

// The video area: the attendees' video tiles and their layouts.
class videoareawidget : public QWidget
{
    Q_OBJECT

public:
    explicit videoareawidget(QWidget* parent);

    // The number of tiles shown.
    int getVideoCount() const { return m_videoList.size(); }
    bool isFullScreen() const { return m_bFullScreen; }
    void fullScreenClicked(bool full);
    void showFullScreenButton(bool show);
    void OnLayoutChange(int layout);

private:
    QVector<uservideowidget*> m_videoList;
    bool m_bFullScreen = false;
};
