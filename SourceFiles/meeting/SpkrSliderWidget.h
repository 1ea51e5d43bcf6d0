#pragma once

#include "gui/AnomalyWidget.h"

class QSlider;

// The speaker volume pop-up of the audio/video control bar: a vertical
// slider over the engine's speaker volume, 0 to 255.
class SpkrSliderWidget : public AnomalyWidget
{
    Q_OBJECT

public:
    explicit SpkrSliderWidget(QWidget* parent);

    QSlider* slider() const { return m_slider; }

public slots:
    void setsoundspeaker(int iValue);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QSlider* m_slider;
};
