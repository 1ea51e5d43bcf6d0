#pragma once

#include "tlui/tllabel.h"
#include "tlui/tlwidget.h"

#include <QPainterPath>

class QPropertyAnimation;

// Speech-bubble hint: a dark rounded box with an arrow pointing at a control,
// showing a short wrapped text that fades out and hides after a few seconds.
// Callers set the text first (it fixes the size), compute the position from
// the control's global geometry and that size, then call showAt.
class BubbleWidget : public TLWidget
{
    Q_OBJECT

public:
    BubbleWidget(QWidget* parent, const QString& text, int msecs);
    ~BubbleWidget() override;

    // The bubble the whole process shares, created on first use as a window
    // of the main window.
    static BubbleWidget* instance();
    static void releaseInstance();

    void setText(const QString& text);
    // side 0: arrow on top; any other: at the bottom. pos is global.
    void showAt(const QPoint& pos, int side, int position, int size);
    void setArrow(int side, int position, int size);

    TLLabel& label();
    QPropertyAnimation* fadeAnimation() const;
    // The outline painted for the current size and arrow.
    QPainterPath outlinePath() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    int cornerRadius() const;
    void layoutLabel();
    // Cuts the window to the outline where the window system cannot show it
    // translucent.
    void fitShape();

    int m_arrowSide = 0;
    int m_arrowPosition = -1;
    int m_arrowSize = 8;
    TLLabel m_label;
    QPropertyAnimation* m_fade;
};
