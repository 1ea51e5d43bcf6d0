#pragma once

#include <QList>
#include <QString>

#include "tlui/tlwidget.h"

class BubbleWidget;
class QRCodeWidget;
class QTimer;
class TLButton;
class TLCheckBox;
class TLLabel;
class VideoLoopWidget;
class telephonekey;

// The chairman's control panel: check boxes for the room's modes (lock, free
// speaking, main speaker, recording permission, layout and video
// synchronisation), the hands-up poll, the video rotation, the remote-control
// code, the sign-in dialog and the telephone keypad. The remote control
// drives the same boxes through the setters, exactly as clicks would.
class moderatorCtlWidget : public TLWidget
{
    Q_OBJECT

public:
    explicit moderatorCtlWidget(QWidget* parent);
    ~moderatorCtlWidget() override;

    // Check or uncheck the box and let it act as a click would.
    void setLockState(bool on);
    void setFreeState(bool on);
    void setMainSpeakState(bool on);
    void setRecordState(bool on);
    void setGlobalState(bool on);
    void setManualState(bool on);
    // Appends lock, free speaking, main speaker, recording, global sync and
    // manual sync, in this order.
    void getStates(QList<bool>& states) const;

    telephonekey* keypad() const { return m_keypad; }
    TLCheckBox* lockBox() const { return m_lockBox; }
    TLCheckBox* layoutFollowBox() const { return m_layoutBox; }
    TLCheckBox* videoFollowBox() const { return m_videoBox; }
    TLCheckBox* globalBox() const { return m_globalBox; }
    TLCheckBox* manualBox() const { return m_manualBox; }
    TLCheckBox* freeBox() const { return m_freeBox; }
    TLCheckBox* mainSpeakBox() const { return m_mainSpeakBox; }
    TLCheckBox* recordBox() const { return m_recordBox; }
    VideoLoopWidget* rotationDialog() const { return m_loopDialog; }
    TLButton* rotationButton() const { return m_loopBtn; }
    TLButton* handsUpButton() const { return m_handsUpBtn; }
    TLButton* controlCodeButton() const { return m_ctrlCodeBtn; }
    TLButton* signCodeButton() const { return m_signCodeBtn; }
    TLButton* exitButton() const { return m_exitBtn; }
    QRCodeWidget* getQRCodeWidget() const { return m_qrCode; }
    BubbleWidget* resultBubble() const { return m_resultBubble; }
    // A synchronisation change waits for its apply.
    bool isApplyPending() const { return m_applyTimer != nullptr; }

public slots:
    void freeStateChanged(int state);
    void mainSpeakStateChanged(int state);
    void recordStateChanged(int state);
    void lockStateChanged(int state);
    void closeClicked(bool checked);
    void closeClicked();
    void setTelStatus(QString text, int status);
    void layoutStateChanged(int state);
    void videoStateChanged(int state);
    void globalStateChanged(int state);
    void manualStateChanged(int state);
    void VideoLoopClick(bool checked);
    void StartLoopVideo(int seconds, int count);
    void StopLoopVideo();
    void HandUpClick(bool checked);
    void HandsUpACK(bool answer);
    void OnChairManChange(int oldChairman, int newChairman);
    void OnClickCtrlCode();
    void OnClickSignCode();
    // Hands the synchronisation boxes' final states to the room.
    void applySync();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    static void announce(TLCheckBox* box, bool on);
    void scheduleSyncApply();
    void guiUpdate();
    void showHandsUpResult();

    telephonekey* m_keypad;
    TLCheckBox* m_lockBox;
    TLCheckBox* m_layoutBox;
    TLCheckBox* m_videoBox;
    TLCheckBox* m_globalBox;
    TLCheckBox* m_manualBox;
    TLCheckBox* m_freeBox;
    TLCheckBox* m_mainSpeakBox;
    TLCheckBox* m_recordBox;
    VideoLoopWidget* m_loopDialog;
    TLButton* m_loopBtn;
    TLLabel* m_title;
    TLButton* m_exitBtn;
    TLButton* m_handsUpBtn;
    TLButton* m_ctrlCodeBtn;
    TLButton* m_signCodeBtn;
    QRCodeWidget* m_qrCode;
    bool m_updating = false;
    int m_handsYes = 0;
    int m_handsNo = 0;
    BubbleWidget* m_resultBubble;
    QTimer* m_applyTimer = nullptr;
};
