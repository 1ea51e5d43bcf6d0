#pragma once

#include "tlui/tlwidget.h"

class QLabel;
class QSlider;

// The media sharer's progress bar: the played part as a slider the sharer
// can drag to seek, and the elapsed and total time. It asks the engine for
// the position every 500 ms.
class MediashareProgressWidget : public TLWidget
{
    Q_OBJECT

public:
    explicit MediashareProgressWidget(QWidget* parent);

    QSlider* slider() const { return m_slider; }
    QLabel* timeLabel() const { return m_timeLabel; }
    bool isDragging() const { return m_dragging; }
    int pollTimerId() const { return m_timerId; }
    // One poll of the engine, as the timer does it.
    void poll();

public slots:
    void onSliderPressed();
    void onSliderReleased();
    void setpos();

protected:
    void timerEvent(QTimerEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void seek();

    QSlider* m_slider;
    QLabel* m_timeLabel;
    bool m_dragging = false;
    int m_timerId = 0;
};
