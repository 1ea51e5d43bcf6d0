#pragma once

#include <QList>
#include <QPointer>
#include <QString>

#include "tlui/tlwidget.h"

class QRCodeWidget;

// The chairman's control panel. For now it keeps the six room switches that
// the remote control drives and reads, shows the remote-control code and
// opens the sign-in dialog; its boxes, hands-up poll, video rotation and
// keypad come with the room-control work.
class moderatorCtlWidget : public TLWidget
{
    Q_OBJECT

public:
    explicit moderatorCtlWidget(QWidget* parent);
    ~moderatorCtlWidget() override;

    void setLockState(bool on);
    void setFreeState(bool on);
    void setMainSpeakState(bool on);
    void setRecordState(bool on);
    void setGlobalState(bool on);
    void setManualState(bool on);
    // Appends lock, free speaking, main speaker, recording, global sync and
    // manual sync, in this order.
    void getStates(QList<bool>& states) const;

    QRCodeWidget* getQRCodeWidget() const { return m_qrCode; }

public slots:
    void setTelStatus(QString text, int status);
    void StartLoopVideo(int seconds, int count);
    void StopLoopVideo();
    void HandsUpACK(bool answer);
    void OnChairManChange(int previousChairman, int newChairman);
    void OnClickCtrlCode();
    void OnClickSignCode();

private:
    enum Flag { Lock, Free, MainSpeak, Record, Global, Manual, FlagCount };
    void setFlag(Flag flag, bool on);

    bool m_flags[FlagCount] = {false, true, true, false, false, false};
    QRCodeWidget* m_qrCode = nullptr;
};
