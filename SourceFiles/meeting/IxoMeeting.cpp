#include "IxoMeeting.h"

#include "AppAccessors.h"
#include "CMeetingSession.h"
#include "LaunchParams.h"
#include "MeetingInfo.h"
#include "platform/DebugOutput.h"

#include <QLabel>
#include <QVBoxLayout>

IxoMeeting::IxoMeeting()
    : m_status(new QLabel(this))
{
    setWindowTitle(getMeetingTitle().isEmpty() ? getMeetingId() : getMeetingTitle());
    resize(1280, 720);
    auto* layout = new QVBoxLayout(this);
    m_status->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_status);
    if (CMeetingSession* session = getMeetingSession()) {
        session->SetEventSink(this);
        JoinMeeting(getPassword(), getUserType());
    }
}

void IxoMeeting::JoinMeeting(QString meetingpwd, int userrole)
{
    stepMark(QStringLiteral("IxoMeeting::JoinMeeting"));
    CMeetingSession* session = getMeetingSession();
    if (!session)
        return;
    const QByteArray meetingId = getMeetingId().toUtf8();
    const QByteArray password = meetingpwd.toUtf8();
    const QByteArray host = getServerHost().toUtf8();
    const QByteArray nickname = getNickName().toUtf8();
    const QByteArray headUrl = getHeadUrl().toUtf8();
    TLVariant options(TLVariantType_Object);
    options["m_HideSelf"] = isHideMe();
    options["m_MutliCameraEnable"] = isMultiStreamActive();
    options["m_headurl"] = TLString(headUrl.constData(), headUrl.size());
    const int port = getServerPort();
    session->JoinMeeting(host.constData(), port, nickname.constData(), meetingId.constData(), password.constData(),
                         getThirdId(), userrole, options);
}

void IxoMeeting::showStatus(const QString& text)
{
    m_status->setText(text);
}

void IxoMeeting::OnConnect(QString result, int id)
{
    if (result == QLatin1String("NetConnection.Connect.Success")) {
        if (CMeetingSession* session = getMeetingSession())
            setMeetingInfo(session->GetMeetingInfo());
        addUserId(id);
    }
    showStatus(result);
    emit sig_connect(result, id);
}

void IxoMeeting::OnDisConnect(int) {}

void IxoMeeting::OnUserIn(int userId)
{
    addUserId(userId);
    emit sig_userIn(userId);
}

void IxoMeeting::OnUserOut(int userId)
{
    removeUserId(userId);
    emit sig_userOut(userId);
}

void IxoMeeting::OnPresentComplete() {}
void IxoMeeting::OnUserPropertyChange(int, const TLVariant&) {}
void IxoMeeting::OnSpeakChange(int, int) {}
void IxoMeeting::OnSpeakModeChange(int) {}
void IxoMeeting::OnControlModeChange(int) {}
void IxoMeeting::OnRecordModeChange(int) {}
void IxoMeeting::OnSyncVideoModeChange(bool, bool) {}
void IxoMeeting::OnSyncWatchVideo(int, int, bool) {}
void IxoMeeting::OnChairManChange(int, int) {}
void IxoMeeting::OnLayoutChange(int) {}
void IxoMeeting::OnLockRoomChange(bool) {}
void IxoMeeting::OnMainVideo(int, int, bool) {}
void IxoMeeting::OnHostChange(int, int) {}
void IxoMeeting::OnReceiveTextMsg(int, int, QString, const TLVariant&, QString) {}
void IxoMeeting::OnKickOut(int) {}
void IxoMeeting::OnAppShareMsg(int, bool) {}
void IxoMeeting::OnTelStatus(QString, int) {}
void IxoMeeting::OnCallClientFunction(QString, int, const TLVariant&) {}
void IxoMeeting::OnServerRecordChange(bool, int, int) {}
void IxoMeeting::OnMediaShareMsg(int, bool) {}
void IxoMeeting::OnRemotePubMsg(QString, int, int, QString, QString, const TLVariant&) {}
void IxoMeeting::OnRemoteDelMsg(QString, int, int, QString, QString, const TLVariant&) {}
void IxoMeeting::OnMicVolumeReport(int) {}
void IxoMeeting::OnReleaseWidget(int, int) {}
void IxoMeeting::OnVideoSizeChanged(int, int, int, int) {}
void IxoMeeting::OnVideoDeviceChanged(int, bool) {}
void IxoMeeting::onLog(QString) {}
void IxoMeeting::OnFocusUserChange(bool, int, int) {}
void IxoMeeting::OnVideoForSipChange(bool, int, int) {}
