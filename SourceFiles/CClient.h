/*
 * Defines the set of operations by which the client commands the meeting engine, as a purely
 * abstract class. Commands go out through these methods, and the engine reports back through the
 * listener given to SetListener. CMeetingSession both implements this interface and holds a
 * pointer to the engine's implementation, so client code can use the session wherever a CClient is
 * expected. Since the two sides are compiled separately, a mismatch in order or signature is not
 * reported by the compiler or linker.
 */
#pragma once

#include "TLVariant.h"

class IClientListener;
class CUserMgr;
class IWhiteBroad;
class AudioDevice;
class VideoDevice;

// Screen-share settings handed to the engine by pointer.
struct ScreenShareQuality
{
    // The engine reads these fields by their position in memory, so their order and types are as
    // fixed as the operations below.
    int width;
    int height;
    int frameRate;
    int mode;
};

// The meeting engine's operation table. The engine is built apart from the
// client and calls through this table by slot, so the order of the operations
// is fixed: nothing may be inserted, removed or reordered, and the class has
// no data and no virtual destructor (the engine object is released by the
// library's own DelClient).
//
// Strings are UTF-8. Structured values are passed by reference; the receiver
// copies what it keeps.
class CClient
{
public:
    // CMeetingSession calls this from its constructor, after SetListener, with "sdk_mode" set to 1
    // in the options.
    virtual void Init(const char* appId, const char* appKey, const TLVariant& options) = 0;
    // Keeps a slot occupied. The number in a Reserved name is its zero-based position in the
    // table: Init is 0, this is 1 and SetProxy is 2. Without this entry SetProxy and all later
    // calls would reach the wrong operation.
    virtual void Reserved1() = 0;
    // type 5 is an HTTP proxy, 4 a SOCKS5 proxy
    virtual void SetProxy(int type, const char* host, int port, const char* user, const char* password) = 0;
    virtual void SetListener(IClientListener* listener) = 0;
    virtual void JoinMeeting(const char* host, int port, const char* nickname, const char* meetingId,
                             const char* password, int thirdId, int userRole, const TLVariant& options) = 0;
    virtual void LeaveMeeting() = 0;
    virtual void SetWhiteBoard(IWhiteBroad* board) = 0;
    virtual void StartLocalRecord(const char* filePath) = 0;
    virtual void StopLocalRecord() = 0;
    virtual void StartServerRecord(int userId, int videoId) = 0;
    virtual void StopServerRecord() = 0;
    // Either may be null: callers test the pointer.
    virtual AudioDevice* GetAudioDevice() = 0;
    virtual VideoDevice* GetVideoDevice() = 0;
    virtual int GetMyId() = 0;
    // Never null.
    virtual CUserMgr* GetUserManager() = 0;
    virtual void SendTextMsg(int target, const char* text, const TLVariant& extra, const char* secondText) = 0;
    virtual void OpenLocalVideo(int videoId) = 0;
    // Position 17, counted from Init as 0; a quick check that nothing above was added or lost.
    virtual void Reserved17() = 0;
    virtual void ShowVideo(int userId, int window, int videoId, int flag) = 0;
    virtual void CloseVideo(int userId, int videoId) = 0;
    virtual void OpenLocalAudio() = 0;
    virtual void CloseLocalAudio() = 0;
    virtual void OpenUserAudio(int userId) = 0;
    virtual void CloseUserAudio(int userId) = 0;
    virtual void SetUserProperty(const TLVariant& properties, int userId) = 0;
    // targetUserId -1 reaches every user
    virtual void CallClientFunction(const char* name, int targetUserId, const TLVariant& parameter) = 0;
    virtual void PubMsg(const char* name, int scope, int userId, const char* msgId, const char* assocMsgId,
                        const TLVariant& body) = 0;
    // Takes no body, although the listener's OnRemoteDelMsg delivers one.
    virtual void DelMsg(const char* name, int scope, int userId, const char* msgId, const char* assocMsgId) = 0;
    virtual void ConfirmAppShare(int confirm) = 0;
    virtual void StopAppShare() = 0;
    virtual void ShowAppShare(int userId, int window) = 0;
    virtual void CloseAppShare(int userId) = 0;
    virtual void SetShareHintWindow(int window, int width, int height, int reserved, int interval) = 0;
    // Many neighbouring parameters share a type, so swapped arguments compile without complaint.
    // The flags run italic, bold, strikeOut, underline in all four text operations, but only this
    // one and SetUserBanner take an alignment.
    virtual void SetSubtitle(int align, bool italic, bool bold, bool strikeOut, bool underline, int size,
                             int textColor, const char* family, const char* text, bool transparent, int bkColor,
                             int tail1, int tail2) = 0;
    virtual void SetScrollBanner(bool italic, bool bold, bool strikeOut, bool underline, int size, int textColor,
                                 const char* family, const char* text, int option1, int option2, bool transparent,
                                 int bkColor, int tail1, int tail2) = 0;
    virtual void SetUserBanner(int userId, int align, bool italic, bool bold, bool strikeOut, bool underline,
                               int size, int textColor, const char* family, const char* text, bool transparent,
                               int bkColor, int tail1, int tail2) = 0;
    virtual void SetUserScroll(int userId, bool italic, bool bold, bool strikeOut, bool underline, int size,
                               int textColor, const char* family, const char* text, int option1, int option2,
                               bool transparent, int bkColor, int tail1, int tail2) = 0;
    virtual void ClearSubtitle() = 0;
    virtual void ClearScrollBanner() = 0;
    virtual void ClearUserBanner(int userId) = 0;
    virtual void ClearUserScroll(int userId) = 0;
    virtual void OpenCameraControl(int protocolIndex, int portIndex) = 0;
    virtual void CloseCameraControl() = 0;
    virtual void Reserved43() = 0;
    // Needs a name of its own. As an overload of OpenCameraControl it could be moved in the table,
    // since some compilers, MSVC among them, group overloaded virtual functions together.
    virtual void OpenCameraControlFor(int cameraIndex, int protocolIndex, int portIndex) = 0;
    virtual void SetControlCamera(int cameraIndex) = 0;
    virtual void MoveCamera(int videoId, int action) = 0;
    virtual void Reserved47() = 0;
    virtual int GetLocalVideoBitrate(int videoId) = 0;
    virtual int GetVideoBitrate(int userId, int videoId) = 0;
    virtual void PlayMedia(int window, const char* path) = 0;
    virtual void SetShareWidth(int width) = 0;
    virtual void StopMediaShare() = 0;
    // Returns its results through both pointers. The position in seconds is their product: a
    // duration of 200 and a fraction of 0.25 mean 50 seconds.
    virtual void GetMediaPosition(int* durationSeconds, double* playedFraction) = 0;
    virtual void PauseMedia(bool paused) = 0;
    virtual void SeekMedia(double fraction) = 0;
    virtual void StartBroadcast(const char* title, int kind) = 0;
    virtual void StopBroadcast() = 0;
    virtual void ShowBroadcast(int window) = 0;
    virtual void CloseBroadcast() = 0;
    // Returned by value across the library boundary, so engine and client must agree on the layout
    // of TLVariant and on how its memory is released.
    virtual TLVariant GetMeetingInfo() = 0;
    virtual void Reserved61(int value) = 0;
    virtual void Reserved62(int value) = 0;
    // The window comes first here but second in ShowVideo. All four parameters are integers, so
    // the compiler does not notice a mix-up.
    virtual void ShowUserVideo(int window, int userId, int videoId, int flag) = 0;
    virtual void CloseUserVideo(int userId, int videoId) = 0;
    virtual void SetFocusVideo(int userId, int videoId, bool focus) = 0;
    // hangUp: 0 dials, 1 hangs up
    virtual void CallTel(const char* number, const char* name, int hangUp) = 0;
    virtual void SetSipOptions(const TLVariant& options) = 0;
    virtual void SetVideoForSip(int reserved, int userId, int videoId) = 0;
    virtual void SetVideoMask(int ownUserId, int a, int x, int y, int width, int height, int b) = 0;
    virtual void ClearVideoMask(int ownUserId, int a, int b) = 0;
    virtual void Reserved71(int value) = 0;
    // The parameters and return type matter even for a reserved slot, as both sides must agree on
    // the calling form.
    virtual int Reserved72(int first, int second) = 0;
    // nonzero on success
    virtual int TakeSnapshot(int userId, int videoId, const char* fileName) = 0;
    virtual void SetScreenShareQuality(ScreenShareQuality* quality) = 0;

protected:
    // Being protected, it turns a delete through a CClient pointer into a compile error. A virtual
    // destructor would take up table space of its own and shift what follows it.
    ~CClient() = default;
};
