#pragma once

#include <QWidget>

// The floating bar shown while the own desktop is shared.
class dockWidget : public QWidget
{
    Q_OBJECT

public:
    dockWidget();

    void setUserListPopped(bool popped);
    void setChatPopped(bool popped);
    void setVideoPopped(bool popped);
};
