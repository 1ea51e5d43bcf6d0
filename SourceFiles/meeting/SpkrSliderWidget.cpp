/*
 * Pairs a vertical slider with the speaker volume of the current session's audio device. Moving
 * the slider writes the volume through setsoundspeaker. Each time the pop-up is shown the slider
 * is set from the device, with its signals blocked so that the reading is not written back.
 * Without a session or a device, both directions do nothing.
 */
#include "SpkrSliderWidget.h"

#include "AppAccessors.h"
#include "AudioDevice.h"
#include "CMeetingSession.h"

#include <QSlider>
#include <QVBoxLayout>

namespace {

// Looked up on each call rather than stored, so no pointer outlives its session here. Null means
// no session.
AudioDevice* audioDevice()
{
    CMeetingSession* session = getMeetingSession();
    return session ? session->GetAudioDevice() : nullptr;
}

} // namespace

SpkrSliderWidget::SpkrSliderWidget(QWidget* parent)
    : AnomalyWidget(parent), m_slider(new QSlider(Qt::Vertical, this))
{
    m_slider->setRange(0, 255);
    m_slider->setStyleSheet(QStringLiteral(
        "QSlider::groove:vertical{border:0px;width:5px;} \t\t\t\t\t\t\t\t "
        "QSlider::add-page:vertical{background:rgb(43,178,242);}\t\t\t\t\t\t\t\t "
        "QSlider::sub-page:vertical{background:rgb(220,222,226);}\t\t\t\t\t\t\t\t "
        "QSlider::handle:vertical{width:15px;height:15;border-radius:15px;margin:0px -3px 0px -3px;"
        "image:url(:/Btn/art/Button/setting_slider_block.png);}"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(1, 1, 1, 6);
    column->addWidget(m_slider, 0, Qt::AlignHCenter);
    setFixedSize(20, 80);
    setArrow(1, 20, 5);
    connect(m_slider, &QSlider::valueChanged, this, &SpkrSliderWidget::setsoundspeaker);
}

void SpkrSliderWidget::setsoundspeaker(int iValue)
{
    if (AudioDevice* device = audioDevice())
        device->SetSpeakerVolume(iValue);
}

void SpkrSliderWidget::showEvent(QShowEvent* event)
{
    resizeEvent(nullptr);
    if (AudioDevice* device = audioDevice()) {
        // Reading the engine's volume is no change of it.
        const QSignalBlocker quiet(m_slider);
        m_slider->setValue(device->GetSpeakerVolume());
    }
    AnomalyWidget::showEvent(event);
}
