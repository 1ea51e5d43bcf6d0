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

    // What the window layout and the data area use of the area; least forms
    // until the tiles, the whiteboard tile and the screens are built.
    void removeDataWidget();
    void sortVideoWidgets();
    QWidget* getVideoBtnWidget();
    void exitVideoFullScreen();
    void setPopVideoArea(bool popped);
    int getVideoAreaHeight(int width);
    int getScreenMode() const { return m_screenMode; }
    void setScreenMode(int mode);
    void setOnSubScreen(bool on);
    bool hasBordShell() const;
    bool isBordShellRemoved() const;
    uservideowidget* getBordShell() const;
    uservideowidget* getBordNeighbour() const;
    QWidget* getDataWidget() const;

private:
    QVector<uservideowidget*> m_videoList;
    bool m_bFullScreen = false;
    int m_screenMode = 0;
    QWidget* m_videoBtnWidget = nullptr;
};
