#pragma once

#include "tlui/tlwidget.h"

class TLButton;

// The pan, tilt and zoom buttons of a video tile. A press starts a movement
// and the release stops it, both as btnAction codes.
class VideoTooolBar : public TLWidget
{
    Q_OBJECT

public:
    // Codes handed to the engine's camera movement.
    enum Action { Up = 1, Down = 2, Left = 3, Right = 4, Far = 5, Near = 6, StopZoom = 7, StopPanTilt = 9 };
    enum Button { UpButton, DownButton, LeftButton, RightButton, FarButton, NearButton, ButtonCount };

    explicit VideoTooolBar(QWidget* parent);

    TLButton* button(int which) const { return m_buttons[which]; }

signals:
    void btnAction(int action);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TLButton* m_buttons[ButtonCount];
};
