#pragma once

#include "tlui/tlwidget.h"

class TLButton;
class TLButtonGroup;

// The five exclusive buttons that choose the video area's layout mode. The
// area owns one bar; it shows inside the area in full screen and on the
// second screen, and other windows and the remote control reach it through
// the area.
class VideoBtnWidget : public TLWidget
{
    Q_OBJECT

public:
    // Button codes, as the remote control and the layout status know them.
    enum Code { EqualCode = 2, MainCode = 3, MainRightCode = 4, MainLeftCode = 5, VideoInVideoCode = 6 };

    explicit VideoBtnWidget(QWidget* parent);

    // Toggles the button of that code, so the change runs as for a click;
    // codes other than 2 to 6 do nothing.
    void setCurrentLayout(int code);
    // The code of the first checked button; 2 when none is checked.
    int getCurrentLayout() const;
    TLButton* button(int code) const;

signals:
    void sig_equalVideo();
    void sig_mainVideo();
    void sigMainVideoRight();
    void sigMainVideoLeft();
    void sig_VideoInVideo();

public slots:
    void buttonToggled(TLButton* button, bool checked);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TLButtonGroup* m_group;
    // In code order, 2 to 6.
    TLButton* m_buttons[5];
};
