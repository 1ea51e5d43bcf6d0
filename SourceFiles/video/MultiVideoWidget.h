#pragma once

#include <QColor>
#include <QMap>

#include "tlui/tlwidget.h"
#include "video/CameraControlChoice.h"

class NoFocusFrameDelegate;
class QButtonGroup;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QTableWidget;
class TLButton;
class TLCheckBox;
class TLLabel;
class VideoDevice;

// The video page of the settings dialog for a user who sends several cameras
// at once: a table of the engine's cameras (sends, device name, display name,
// default camera, caption), quality, frame rate and serial control of the
// camera chosen in the camera list, and the border and aspect ratio of all
// video tiles. Without multi-stream it is a single-camera page. Choices
// reach the engine and settings.ini only on confirm.
class MultiVideoWidget : public TLWidget
{
    Q_OBJECT

public:
    explicit MultiVideoWidget(QWidget* parent);

    void updateMode();
    // Hands the stored capture format of one camera to the engine.
    void applyVideoFormat(int cameraIndex);
    static void resolutionSize(int quality, int* width, int* height);

    // The camera that was at old position of the device list before a
    // change, for a camera now at position `camera`; -1 for a new camera.
    static int previousPosition(int camera, int changedIndex, bool added);

    QTableWidget* table() const { return m_table; }
    QComboBox* cameraList() const { return m_cameraList; }
    QComboBox* qualityList() const { return m_qualityList; }
    QComboBox* frameList() const { return m_frameList; }
    QComboBox* controlTypeList() const { return m_typeList; }
    QComboBox* controlPortList() const { return m_portList; }
    QComboBox* borderWidthList() const { return m_borderWidthList; }
    QComboBox* ratioList() const { return m_ratioList; }
    TLButton* applyButton() const { return m_apply; }
    TLButton* cancelButton() const { return m_cancel; }
    TLCheckBox* rowCheckBox(int row) const;
    QLineEdit* rowNameEdit(int row) const;
    QRadioButton* rowDefaultButton(int row) const;
    void setPendingColor(const QColor& color) { m_pendingColor = color; }

signals:
    void sig_click(bool);
    void sig_resolutionChange(int cameraIndex, int width, int height);
    void sig_ratioChange(int quality);

public slots:
    void videoCurrentIndexChanged(int index);
    void onBtnClickSure(bool checked = false);
    void onBtnClickCannel(bool checked = false);
    void onBtnClickMultiStream(bool checked = false);
    void closeClicked(bool checked = false);
    void onInitResolution();
    void onVideoDeviceChanged(int index, bool added);
    void onRadioClick();
    void onCheckClick(bool checked);
    void selectBorderColor(bool checked = false);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QComboBox* makeList(const QStringList& items, const QString& tip);
    void setUpTable();
    void fillTable();
    void fillCameraList();
    void clearTable();
    void addCameraRow(int row, const QString& deviceName);
    void layOutMultiStream();
    void layOutSingleCamera();
    void layOutButtons();
    void confirmMultiStream();
    void confirmSingleCamera();
    void confirmCommonEnding();
    void storeListPositionIfChanged(const QString& key, int camera, int defaultValue, QComboBox* list);
    int rowOfCheckedBox(int skipRow = -1) const;
    int checkedBoxCount() const;
    static VideoDevice* videoDevice();

    // First: the lists made in the initialiser list share it.
    NoFocusFrameDelegate* m_delegate = nullptr;
    int m_cameraIndex = 0;
    int m_qualityIndex = 0;
    int m_frameIndex = 1;
    CameraControlChoice m_control;
    QColor m_pendingColor;
    int m_previousCamera = -1;
    QMap<TLCheckBox*, int> m_rowMap;

    TLLabel* m_captureLabel;
    QTableWidget* m_table;
    TLLabel* m_qualityLabel;
    QComboBox* m_cameraList;
    QComboBox* m_qualityList;
    QComboBox* m_frameList;
    TLLabel* m_remoteLabel;
    QComboBox* m_typeList;
    QComboBox* m_portList;
    QComboBox* m_bandwidthList;
    TLLabel* m_windowLabel;
    QComboBox* m_borderWidthList;
    TLButton* m_borderColor;
    QComboBox* m_ratioList;
    TLButton* m_apply;
    TLButton* m_cancel;
    TLButton* m_multiStream;
    TLButton* m_cameraIcon;
    TLLabel* m_controlTitle;
    TLLabel* m_typeLabel;
    TLLabel* m_portLabel;
    QButtonGroup* m_defaultGroup;
};
