#pragma once

#include "tlui/tlwidget.h"
#include "video/CameraControlChoice.h"

class NoFocusFrameDelegate;
class QComboBox;
class QProgressBar;
class QSlider;
class TLButton;
class TLLabel;
class AudioDevice;
class VideoDevice;

// The audio and video device page of the settings dialog: camera with
// resolution and frame rate, microphone with its level, speaker with its
// volume, and the serial pan/tilt control of the camera. It reads the
// engine's device lists each time it is shown and keeps the choices in
// settings.ini group "devOption". While several cameras are sent the
// multi-camera page handles the cameras and this page only the audio.
class SettingVideoWidget : public TLWidget
{
    Q_OBJECT

public:
    explicit SettingVideoWidget(QWidget* parent);

    static void resolutionSize(int index, int* width, int* height);
    // Hands camera, capture format, microphone and speaker to the engine and
    // tells the others whether this user has a microphone.
    void applyDeviceSettings();
    void fillDeviceLists();

    int cameraIndex() const { return m_cameraIndex; }
    int resolutionIndex() const { return m_resolutionIndex; }
    QComboBox* cameraList() const { return m_cameraList; }
    QComboBox* resolutionList() const { return m_resolutionList; }
    QComboBox* frameList() const { return m_frameList; }
    QComboBox* micList() const { return m_micList; }
    QComboBox* speakerList() const { return m_speakerList; }
    QComboBox* controlTypeList() const { return m_typeList; }
    QComboBox* controlPortList() const { return m_portList; }
    QSlider* volumeSlider() const { return m_volumeSlider; }
    TLLabel* volumeLabel() const { return m_volumeLabel; }
    QProgressBar* micLevel() const { return m_micLevel; }
    TLButton* applyButton() const { return m_apply; }
    TLButton* cancelButton() const { return m_cancel; }

signals:
    void sig_click(bool);
    void sig_ratioChange(int index);

public slots:
    void videoCurrentIndexChanged(int index);
    void speakersCurrentIndexChanged(int index);
    void micCurrentIndexChanged(int index);
    void startTestSpeakers(bool checked = false);
    void videoDefinitionChanged(int index);
    void setprogressbarvalue(int value);
    void setsoundspeaker(int value);
    void onBtnClickSure(bool checked = false);
    void onBtnClickCannel(bool checked = false);
    void closeClicked(bool checked = false);
    void onInitResolution();
    void onVideoDeviceChanged(int index, bool added);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QComboBox* makeList(const QStringList& items, const QString& tip);
    TLLabel* makeLabel(const QString& text);
    void showVolume(int volume);
    void hideCameraControls();
    void hideCameraChoice();
    static AudioDevice* audioDevice();
    static VideoDevice* videoDevice();

    // First: the lists made in the initialiser list share it.
    NoFocusFrameDelegate* m_delegate = nullptr;
    int m_cameraIndex = 0;
    int m_resolutionIndex = 0;
    int m_speakerIndex = 0;
    int m_micIndex = 0;
    int m_frameIndex = 1;
    CameraControlChoice m_control;
    int m_lowDefinition = 0;
    bool m_filling = false;

    TLButton* m_cameraIcon;
    QComboBox* m_cameraList;
    QComboBox* m_resolutionList;
    QComboBox* m_frameList;
    QComboBox* m_bandwidthList;
    TLButton* m_micIcon;
    QComboBox* m_micList;
    QProgressBar* m_micLevel;
    TLButton* m_speakerIcon;
    QComboBox* m_speakerList;
    QSlider* m_volumeSlider;
    TLLabel* m_volumeLabel;
    TLLabel* m_controlTitle;
    TLLabel* m_typeLabel;
    QComboBox* m_typeList;
    TLLabel* m_portLabel;
    QComboBox* m_portList;
    TLButton* m_apply;
    TLButton* m_cancel;
};
