#pragma once

#include "tlui/tlwidget.h"

// Base of the frameless windows. With a shadow it is a translucent window
// whose outer band is painted from the eight theme shadow pictures; without
// one (or where the window system cannot show translucent windows) it draws a
// one-pixel grey frame along its edge.
class ShadowWindow : public TLWidget
{
    Q_OBJECT

public:
    explicit ShadowWindow(bool shadow, QWidget* parent = nullptr);

    // Inset of the window's body: 10 with a shadow, 1 without.
    int shadowMargin() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
