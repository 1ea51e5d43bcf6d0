// The meeting window: leaving the meeting and clearing its state.

#include "IxoMeeting.h"
#include "IxoMeetingCommon.h"

#include "AppAccessors.h"
#include "CMeetingSession.h"
#include "LaunchParams.h"
#include "MeetingInfo.h"
#include "SlicedRun.h"
#include "Utilities.h"
#include "gui/LngTexts.h"
#include "gui/QMessageBoxEx.h"
#include "meeting/dataareawidget.h"
#include "meeting/dockWidget.h"
#include "meeting/TitleWidget.h"
#include "network/WebSocketManger.h"
#include "UserProperties.h"

#include <QCloseEvent>
#include <QDir>

using namespace meetingwindow;

// ---------------------------------------------------------------------------
// Leaving and clearing

bool IxoMeeting::confirmLeave(QWidget* parent)
{
    QMessageBoxEx* box = questionBox(parent, LngTexts::lng_ixomeeting_msgBox_isexittext,
                                     LngTexts::lng_ixomeeting_msgbox_surebtn, LngTexts::lng_ixomeeting_msgbox_canncelbtn);
    const int result = box->exec();
    box->deleteLater();
    // Any result but 1 means staying. Nothing has been stopped up to here, so the meeting carries
    // on untouched.
    if (result != 1)
        return false;
    if (WebSocketManger* server = getWebSocketManager())
        server->stopServer();
    // A broadcaster of 0 means nobody is broadcasting, so it is ruled out explicitly. This runs
    // before LeaveMeeting, while the session is still joined.
    if (isFixedProfileMeetingType() && !isNotMeetingCreator() && m_broadcaster == getMyUserId()
        && m_broadcaster != 0)
        stopBroadcast();
    CMeetingSession* session = getMeetingSession();
    // The others are removed before this client leaves, while it is still the meeting's chairman.
    if (session && getUserType() == UserRole::Chairman && isKickOthersAfterLeaving())
        session->KickOut(0);
    g_kickOutNoticesHonoured = false;
    if (session)
        session->LeaveMeeting();
    m_title->stopLivePush();
    stopMeetingTimers();
    QDir(appDirPath + QStringLiteral("talvo")).removeRecursively();
    return true;
}

void IxoMeeting::closeEvent(QCloseEvent* event)
{
    confirmLeave(this);
    // Ignored on either answer, so Qt does not close the window here; confirmLeave alone decides
    // whether the meeting is left.
    event->ignore();
}

void IxoMeeting::onClearWidget()
{
    // Nothing brings an area back from the second screen once the meeting
    // is over for this window, and the mask is shown in the window alone.
    if (m_videoArea->getScreenMode() == 1)
        onShowVideoToPrimerScreen();
    if (m_dataArea->isSubScreen())
        onShowDataToPrimerScreen();
    if (m_dockWidget && m_dockWidget->isVisible())
        stopAppShare();
    // The own-share tests compare the owner fields with the local user id, so they have to run
    // before those fields are zeroed below. Otherwise an own share would never be stopped.
    if (isOwnWebShare())
        stopWebShare();
    if (isOwnMediaShare()) {
        m_mediaPlaying = false;
        emit sig_OnMediaShareAction(false, QString());
        m_mediaShareOwner = 0;
    }
    m_appShareOwner = 0;
    m_webShareOwner = 0;
    m_roomVideos->cancel();
    m_focus.clear();
    m_sip.clear();
    m_sipOn = false;
    m_currentFileId = 0;
    // Pages count from 1, as in setCurrentPage, which drops page ids below 1. The file id starts
    // at 0.
    m_currentPageId = 1;
    m_mediaPlaying = false;
    m_syncWatch.clear();
}
