#pragma once

#include "tlui/tlwidget.h"

#include <QPixmap>
#include <QPushButton>

class SpkrSliderWidget;

// The audio/video control bar of the "01" edition: the local user's camera,
// microphone and speaker, and a network icon that stays hidden.
class AVControlWidget : public TLWidget
{
    Q_OBJECT

public:
    explicit AVControlWidget(QWidget* parent);
    ~AVControlWidget() override;

    QPushButton* cameraButton() { return &m_camera; }
    QPushButton* microphoneButton() { return &m_microphone; }
    QPushButton* speakerButton() { return &m_speaker; }
    QPushButton* networkButton() { return &m_network; }
    SpkrSliderWidget* volumePopup() const { return m_volume; }
    // Theme names of the icons shown now.
    QString cameraIconName() const { return m_cameraIconName; }
    QString microphoneIconName() const { return m_microphoneIconName; }

    // Whether a click on the camera switches it: in synchronised-video mode
    // 1 only the chairman switches; with a camera the chairman or anybody
    // while nothing is synchronised; without one only to close a watched one.
    static bool cameraSwitches(int syncVideoMode, bool chairman, bool hasCamera);

public slots:
    void onCameraClicked();
    void onMicrophoneClicked();
    void onSpeakerClicked();
    void OnPresentComplete();
    void OnSpeakChange(int userID, int status);

private:
    void setCameraIcon(bool on);
    void setMicrophoneIcon(bool on);
    void tipAbove(QPushButton* button, const QString& text);

    QPixmap m_networkIcon;
    QPushButton m_network;
    QPixmap m_cameraIcon;
    QPushButton m_camera;
    QPixmap m_microphoneIcon;
    QPushButton m_microphone;
    QPixmap m_speakerIcon;
    QPushButton m_speaker;
    SpkrSliderWidget* m_volume = nullptr;
    QString m_cameraIconName;
    QString m_microphoneIconName;
};
