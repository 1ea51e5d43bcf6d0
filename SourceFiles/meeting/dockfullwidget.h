#pragma once

#include <QWidget>

// The floating bar shown in full screen.
class dockfullwidget : public QWidget
{
    Q_OBJECT

public:
    dockfullwidget();
};
