// The meeting session: its CClient operations, forwarded unchanged to the
// engine, apart from the operations that only the session's own watch
// operations may reach and the reserved slots the session answers itself.

#include "CMeetingSession.h"

#include "CUserMgr.h"

// Hands the client interface's calls to m_engine with the arguments in the same order and returns
// the engine's answers unaltered. m_engine is used without a test, so it has to be set before any
// forwarding call. None of these methods changes m_room or a user's state; that happens in the
// event slots and in the room operations, several of which end in a call made here. A few methods
// deliberately stop short of the engine: they have empty bodies or return a fixed value.
void CMeetingSession::Init(const char* appId, const char* appKey, const TLVariant& options)
{
    m_engine->Init(appId, appKey, options);
}

void CMeetingSession::Reserved1()
{
    m_engine->Reserved1();
}

void CMeetingSession::SetProxy(int type, const char* host, int port, const char* user, const char* password)
{
    m_engine->SetProxy(type, host, port, user, password);
}

void CMeetingSession::SetListener(IClientListener* listener)
{
    // The listener goes to the engine as given. The session keeps no copy and does not put its own
    // event methods in its place.
    m_engine->SetListener(listener);
}

// The call only starts the attempt. Its outcome arrives as OnConnect, and slot_OnConnect then
// either completes the session's state or resets it. The text pointers are passed on without a
// copy, so they must stay valid for the duration of the call.
void CMeetingSession::JoinMeeting(const char* host, int port, const char* nickname, const char* meetingId, const char* password, int thirdId, int userRole, const TLVariant& options)
{
    m_engine->JoinMeeting(host, port, nickname, meetingId, password, thirdId, userRole, options);
}

// Room state is not cleared here; that is done by slot_OnDisConnect when the engine reports the
// disconnection.
void CMeetingSession::LeaveMeeting()
{
    m_engine->LeaveMeeting();
}

void CMeetingSession::SetWhiteBoard(IWhiteBroad* board)
{
    // Only the pointer is passed along; the session neither stores nor deletes the board.
    m_engine->SetWhiteBoard(board);
}

void CMeetingSession::StartLocalRecord(const char* filePath)
{
    m_engine->StartLocalRecord(filePath);
}

void CMeetingSession::StopLocalRecord()
{
    m_engine->StopLocalRecord();
}

void CMeetingSession::StartServerRecord(int userId, int videoId)
{
    m_engine->StartServerRecord(userId, videoId);
}

void CMeetingSession::StopServerRecord()
{
    m_engine->StopServerRecord();
}

AudioDevice* CMeetingSession::GetAudioDevice()
{
    // This is the engine's own pointer. The session does not cache it, so each call asks the
    // engine again.
    return m_engine->GetAudioDevice();
}

VideoDevice* CMeetingSession::GetVideoDevice()
{
    return m_engine->GetVideoDevice();
}

int CMeetingSession::GetMyId()
{
    // Asked of the engine on every call, whereas StopAppShare and StopMediaShare use the stored
    // m_ownUserId.
    return m_engine->GetMyId();
}

CUserMgr* CMeetingSession::GetUserManager()
{
    return m_engine->GetUserManager();
}

// The overload taking a TLVariant pointer and a QString ends here, after replacing a null extra
// with an empty variant.
void CMeetingSession::SendTextMsg(int target, const char* text, const TLVariant& extra, const char* secondText)
{
    m_engine->SendTextMsg(target, text, extra, secondText);
}

// Besides outside callers, slot_OnCallClientFunction uses this when a buddy starts watching, and
// ShowWatchVideo when the chairman watches their own camera under automatic synchronisation.
void CMeetingSession::OpenLocalVideo(int videoId)
{
    m_engine->OpenLocalVideo(videoId);
}

void CMeetingSession::Reserved17()
{
    m_engine->Reserved17();
}

// The user comes first and the window second, while the engine's ShowUserVideo, called by
// ShowWatchVideo, takes the window first. Both are plain ints, so the compiler will not notice a
// swap.
void CMeetingSession::ShowVideo(int userId, int window, int videoId, int flag)
{
    m_engine->ShowVideo(userId, window, videoId, flag);
}

// The watched mark kept by ShowWatchVideo and CloseWatchVideo is not altered by this call.
void CMeetingSession::CloseVideo(int userId, int videoId)
{
    m_engine->CloseVideo(userId, videoId);
}

void CMeetingSession::OpenLocalAudio()
{
    m_engine->OpenLocalAudio();
}

void CMeetingSession::CloseLocalAudio()
{
    m_engine->CloseLocalAudio();
}

void CMeetingSession::OpenUserAudio(int userId)
{
    m_engine->OpenUserAudio(userId);
}

void CMeetingSession::CloseUserAudio(int userId)
{
    m_engine->CloseUserAudio(userId);
}

// Nothing is applied locally. The session's view of a user changes in slot_OnUserPropertyChange,
// once the engine reports the change.
void CMeetingSession::SetUserProperty(const TLVariant& properties, int userId)
{
    m_engine->SetUserProperty(properties, userId);
}

void CMeetingSession::CallClientFunction(const char* name, int targetUserId, const TLVariant& parameter)
{
    m_engine->CallClientFunction(name, targetUserId, parameter);
}

// PubRoomMsg ends here. The body is a reference, so a caller without one has to supply an empty
// variant, which is what PubRoomMsg does for a null pointer.
void CMeetingSession::PubMsg(const char* name, int scope, int userId, const char* msgId, const char* assocMsgId, const TLVariant& body)
{
    m_engine->PubMsg(name, scope, userId, msgId, assocMsgId, body);
}

void CMeetingSession::DelMsg(const char* name, int scope, int userId, const char* msgId, const char* assocMsgId)
{
    m_engine->DelMsg(name, scope, userId, msgId, assocMsgId);
}

void CMeetingSession::ConfirmAppShare(int confirm)
{
    m_engine->ConfirmAppShare(confirm);
}

void CMeetingSession::ShowAppShare(int userId, int window)
{
    m_engine->ShowAppShare(userId, window);
}

void CMeetingSession::CloseAppShare(int userId)
{
    m_engine->CloseAppShare(userId);
}

void CMeetingSession::SetShareHintWindow(int window, int width, int height, int reserved, int interval)
{
    m_engine->SetShareHintWindow(window, width, height, reserved, interval);
}

void CMeetingSession::SetSubtitle(int align, bool italic, bool bold, bool strikeOut, bool underline, int size, int textColor, const char* family, const char* text, bool transparent, int bkColor, int tail1, int tail2)
{
    m_engine->SetSubtitle(align, italic, bold, strikeOut, underline, size, textColor, family, text, transparent, bkColor, tail1, tail2);
}

// There is no alignment argument as in SetSubtitle, and option1 and option2 stand before
// transparent. Many neighbouring arguments share a type, so a changed order would still compile.
void CMeetingSession::SetScrollBanner(bool italic, bool bold, bool strikeOut, bool underline, int size, int textColor, const char* family, const char* text, int option1, int option2, bool transparent, int bkColor, int tail1, int tail2)
{
    m_engine->SetScrollBanner(italic, bold, strikeOut, underline, size, textColor, family, text, option1, option2, transparent, bkColor, tail1, tail2);
}

void CMeetingSession::SetUserBanner(int userId, int align, bool italic, bool bold, bool strikeOut, bool underline, int size, int textColor, const char* family, const char* text, bool transparent, int bkColor, int tail1, int tail2)
{
    m_engine->SetUserBanner(userId, align, italic, bold, strikeOut, underline, size, textColor, family, text, transparent, bkColor, tail1, tail2);
}

// The arguments are those of SetScrollBanner with the user id put in front.
void CMeetingSession::SetUserScroll(int userId, bool italic, bool bold, bool strikeOut, bool underline, int size, int textColor, const char* family, const char* text, int option1, int option2, bool transparent, int bkColor, int tail1, int tail2)
{
    m_engine->SetUserScroll(userId, italic, bold, strikeOut, underline, size, textColor, family, text, option1, option2, transparent, bkColor, tail1, tail2);
}

void CMeetingSession::ClearSubtitle()
{
    m_engine->ClearSubtitle();
}

void CMeetingSession::ClearScrollBanner()
{
    m_engine->ClearScrollBanner();
}

void CMeetingSession::ClearUserBanner(int userId)
{
    m_engine->ClearUserBanner(userId);
}

void CMeetingSession::ClearUserScroll(int userId)
{
    m_engine->ClearUserScroll(userId);
}

void CMeetingSession::OpenCameraControl(int protocolIndex, int portIndex)
{
    m_engine->OpenCameraControl(protocolIndex, portIndex);
}

void CMeetingSession::CloseCameraControl()
{
    m_engine->CloseCameraControl();
}

void CMeetingSession::Reserved43()
{
    m_engine->Reserved43();
}

void CMeetingSession::OpenCameraControlFor(int cameraIndex, int protocolIndex, int portIndex)
{
    m_engine->OpenCameraControlFor(cameraIndex, protocolIndex, portIndex);
}

void CMeetingSession::SetControlCamera(int cameraIndex)
{
    m_engine->SetControlCamera(cameraIndex);
}

void CMeetingSession::MoveCamera(int videoId, int action)
{
    m_engine->MoveCamera(videoId, action);
}

void CMeetingSession::Reserved47()
{
    m_engine->Reserved47();
}

int CMeetingSession::GetLocalVideoBitrate(int videoId)
{
    return m_engine->GetLocalVideoBitrate(videoId);
}

int CMeetingSession::GetVideoBitrate(int userId, int videoId)
{
    return m_engine->GetVideoBitrate(userId, videoId);
}

void CMeetingSession::PlayMedia(int window, const char* path)
{
    m_engine->PlayMedia(window, path);
}

void CMeetingSession::SetShareWidth(int width)
{
    m_engine->SetShareWidth(width);
}

void CMeetingSession::GetMediaPosition(int* durationSeconds, double* playedFraction)
{
    // Both results are written by the engine through the caller's pointers, which are not tested
    // here.
    m_engine->GetMediaPosition(durationSeconds, playedFraction);
}

void CMeetingSession::PauseMedia(bool paused)
{
    m_engine->PauseMedia(paused);
}

void CMeetingSession::SeekMedia(double fraction)
{
    // The fraction is passed on as it is; no range is enforced at this level.
    m_engine->SeekMedia(fraction);
}

void CMeetingSession::StartBroadcast(const char* title, int kind)
{
    m_engine->StartBroadcast(title, kind);
}

void CMeetingSession::StopBroadcast()
{
    m_engine->StopBroadcast();
}

void CMeetingSession::ShowBroadcast(int window)
{
    m_engine->ShowBroadcast(window);
}

void CMeetingSession::CloseBroadcast()
{
    m_engine->CloseBroadcast();
}

TLVariant CMeetingSession::GetMeetingInfo()
{
    return m_engine->GetMeetingInfo();
}

// Answered by the session itself: the call has no effect and the engine never sees it.
void CMeetingSession::Reserved61(int)
{
}

void CMeetingSession::Reserved62(int)
{
}

// Empty so that a video cannot be shown behind the session's back. ShowWatchVideo calls the engine
// directly, after marking the camera as watched and publishing the synchronised entry where
// needed.
void CMeetingSession::ShowUserVideo(int, int, int, int)
{
}

// The closing counterpart is empty for the same reason; CloseWatchVideo is the way to the engine's
// CloseUserVideo.
void CMeetingSession::CloseUserVideo(int, int)
{
}

void CMeetingSession::SetFocusVideo(int userId, int videoId, bool focus)
{
    m_engine->SetFocusVideo(userId, videoId, focus);
}

void CMeetingSession::SetSipOptions(const TLVariant& options)
{
    m_engine->SetSipOptions(options);
}

void CMeetingSession::SetVideoForSip(int reserved, int userId, int videoId)
{
    m_engine->SetVideoForSip(reserved, userId, videoId);
}

void CMeetingSession::SetVideoMask(int ownUserId, int a, int x, int y, int width, int height, int b)
{
    m_engine->SetVideoMask(ownUserId, a, x, y, width, height, b);
}

void CMeetingSession::ClearVideoMask(int ownUserId, int a, int b)
{
    m_engine->ClearVideoMask(ownUserId, a, b);
}

void CMeetingSession::Reserved71(int)
{
}

int CMeetingSession::Reserved72(int, int)
{
    // A fixed answer, given without asking the engine.
    return 0;
}

int CMeetingSession::TakeSnapshot(int userId, int videoId, const char* fileName)
{
    return m_engine->TakeSnapshot(userId, videoId, fileName);
}

void CMeetingSession::SetScreenShareQuality(ScreenShareQuality* quality)
{
    // The structure is passed by pointer and not copied here, so it remains the caller's.
    m_engine->SetScreenShareQuality(quality);
}
