/*
 * Logs the calls of the engine interface and gives some of them an effect: a frame for the server,
 * a locally drawn picture or a simulated media clock. Work for the link is queued to its thread,
 * so a call returns before the server has seen anything, and calls from one thread keep their
 * order. Pictures go straight to the renderer on the calling thread under a string key, and the
 * matching close call has to build the same key. The own id and meeting info arrive through
 * setMeeting and are read back by the getters.
 */
#include "ProxyEngine.h"

#include <QMetaObject>

#include "EngineLink.h"
#include "MediaLength.h"
#include "IWhiteBroad.h"
#include "Protocol.h"
#include "SyntheticVideoView.h"
#include "VideoRenderer.h"
#include "WireFrame.h"

namespace {

// Media whose length cannot be read (an address, no ffprobe) "plays" for a
// minute: enough for the players' polling.
constexpr qint64 kUnknownMediaMs = 60000;
// ShowVideo compares with this id to label a picture as media, and PlayMedia passes it for the
// picture it opens.
constexpr int kMediaVideoId = 6000;
// The bit rate every shown video reports: steady, so a tile's label can be
// checked.
constexpr int kStandInKbps = 512;

// A std::string must not be built from a null pointer, so a missing argument becomes an empty
// string.
std::string text(const char* s)
{
    return s ? std::string(s) : std::string();
}

// User 12 with video 1 gives "user:12:1". ShowVideo and ShowUserVideo both use these keys, so
// either close call addresses a picture opened by the other.
QString userKey(int userId, int videoId)
{
    return QStringLiteral("user:%1:%2").arg(userId).arg(videoId);
}

// Callbacks the whiteboard calls on the GUI thread for its local changes.
void onDocReady(int fileId, const char* fileName, const char* url, const char*, int pageCount, int size, void* ctx)
{
    // The context is the engine itself, as handed to SetCallbacks. The number given to FrameWriter
    // equals the count of values added after it, here and in the other frames of this class;
    // change both together.
    static_cast<ProxyEngine*>(ctx)->sendFrame(wire::FrameWriter(wire::op::DocAdd, 5)
                                                  .add(fileId).add(fileName).add(url).add(pageCount).add(size)
                                                  .bytes());
}

void onFileDeleted(int fileId, void* ctx)
{
    static_cast<ProxyEngine*>(ctx)->sendFrame(wire::FrameWriter(wire::op::DocDel, 1).add(fileId).bytes());
}

void onShapeChanged(int fileId, const char* shapeId, const char* data, int length, void* ctx)
{
    // The length is cast to size_t below, where a negative value would turn into a huge one. A
    // length of 0 with a valid pointer is still sent.
    if (!data || length < 0)
        return;
    static_cast<ProxyEngine*>(ctx)->sendFrame(wire::FrameWriter(wire::op::Shape, 3)
                                                  .add(fileId).add(shapeId).addBinary(data, static_cast<size_t>(length))
                                                  .bytes());
}

void onShapeDeleted(int fileId, const char* shapeId, void* ctx)
{
    static_cast<ProxyEngine*>(ctx)->sendFrame(wire::FrameWriter(wire::op::Unshape, 2).add(fileId).add(shapeId).bytes());
}

void onPageChanged(int fileId, int page, void* ctx)
{
    static_cast<ProxyEngine*>(ctx)->sendFrame(wire::FrameWriter(wire::op::Page, 2).add(fileId).add(page).bytes());
}

} // namespace

ProxyEngine::ProxyEngine()
    : m_audio(m_log), m_video(m_log), m_renderer(new VideoRenderer), m_link(new EngineLink(this))
{
    m_thread.setObjectName(QStringLiteral("proxy engine"));
    // Qt moves an object only from its current thread and only if it has no parent, so this
    // happens right after construction. Lambdas invoked on the link then run on m_thread; its
    // queue holds them until the event loop is up.
    m_link->moveToThread(&m_thread);
    m_thread.start();
}

// Must not run on the engine thread: the blocking call below would wait for itself. The link goes
// first, while its thread still has an event loop, then the thread, then the renderer.
ProxyEngine::~ProxyEngine()
{
    m_listener = nullptr;
    m_board = nullptr;
    EngineLink* link = m_link;
    // Runs behind everything already queued, so earlier frames are handed to the link before it
    // shuts down. Deleting the link here keeps its socket and timers on the thread they belong to,
    // and blocking keeps this engine alive until the link no longer uses it.
    QMetaObject::invokeMethod(
        link, [link] {
            link->shutdown();
            delete link;
        },
        Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
    delete m_renderer;
}

// The lambda holds its own QByteArray, so the caller's frame may go out of scope at once. No
// result comes back: the caller cannot learn here whether the frame was sent.
void ProxyEngine::sendFrame(const QByteArray& frame)
{
    EngineLink* link = m_link;
    QMetaObject::invokeMethod(link, [link, frame] { link->send(frame); }, Qt::QueuedConnection);
}

void ProxyEngine::setMeeting(int ownId, const TLVariant& info)
{
    std::lock_guard<std::mutex> lock(m_infoLock);
    m_info = info;
    m_ownId = ownId;
}

void ProxyEngine::clearMeeting()
{
    // Only the own id is reset; GetMeetingInfo keeps returning the last meeting's info until
    // setMeeting replaces it.
    std::lock_guard<std::mutex> lock(m_infoLock);
    m_ownId = 0;
}

int ProxyEngine::plugCamera(int index, const QString& name)
{
    const int position = m_video.plug(index, name);
    // The report carries the position that plug returned, not the index that was asked for.
    reportVideoDevice(position, true);
    return position;
}

int ProxyEngine::unplugCamera(int index)
{
    // A camera that cannot be unplugged gives -1 and no report, so the listener side hears only of
    // real changes.
    if (!m_video.unplug(index))
        return -1;
    reportVideoDevice(index, false);
    return index;
}

void ProxyEngine::reportVideoDevice(int index, bool added)
{
    EngineLink* link = m_link;
    QMetaObject::invokeMethod(link, [link, index, added] { link->reportVideoDevice(index, added); },
                              Qt::QueuedConnection);
}

QString ProxyEngine::nameOf(int userId)
{
    // The handle keeps the user alive while the name is copied, even if the engine thread removes
    // that user meanwhile. Id 12 without an entry gives "User 12".
    SharedRef<CUser> user = m_users.GetUser(userId);
    return user ? QString::fromUtf8(user->GetName()) : QStringLiteral("User %1").arg(userId);
}

// The common path of the calls that open a picture. The size is reported only if the renderer's
// show returns true, and through the link's queue, so the report is made on the engine thread and
// not from inside the call that opened the picture.
void ProxyEngine::showVideo(const QString& key, int window, int userId, int videoId, const QString& label)
{
    if (!m_renderer->show(key, window, label, userId + videoId))
        return;
    const QSize size = VideoRenderer::streamSize();
    EngineLink* link = m_link;
    QMetaObject::invokeMethod(
        link, [link, userId, videoId, size] { link->reportVideoSize(userId, videoId, size.width(), size.height()); },
        Qt::QueuedConnection);
}

void ProxyEngine::Init(const char* appId, const char* appKey, const TLVariant& options)
{
    // A null key is logged as null and any other as asterisks, so the log never holds the key
    // itself.
    logCall("Init", appId, appKey ? "***" : nullptr, options);
}

void ProxyEngine::Reserved1()
{
    logCall("Reserved1");
}

void ProxyEngine::SetProxy(int type, const char* host, int port, const char* user, const char* password)
{
    // The password is a secret: the log shows only that one was given.
    logCall("SetProxy", type, host, port, user, password && *password ? "***" : "");
}

void ProxyEngine::SetListener(IClientListener* listener)
{
    logCall("SetListener", static_cast<const void*>(listener));
    m_listener = listener;
}

void ProxyEngine::JoinMeeting(const char* host, int port, const char* nickname, const char* meetingId,
                              const char* password, int thirdId, int userRole, const TLVariant& options)
{
    logCall("JoinMeeting", host, port, nickname, meetingId, password && *password ? "***" : "", thirdId, userRole,
            options);
    // Options of another type are dropped for an empty object, since the checks and assignments
    // below need one to work on. Members the caller supplied win over the defaults.
    TLVariant properties(options);
    if (properties != TLVariantType_Object)
        properties = TLVariant(TLVariantType_Object);
    // The synthetic devices give every user a microphone, and a camera
    // unless the run took them all away.
    if (!properties.HasKey("m_HasAudio"))
        properties["m_HasAudio"] = true;
    if (!properties.HasKey("m_HasVideo"))
        properties["m_HasVideo"] = m_video.GetCameraCount() > 0;
    // The whole frame is built on the calling thread, so the char pointers need to stay valid only
    // until this call returns.
    QByteArray frame = wire::FrameWriter(wire::op::Join, 6)
                           .add(text(meetingId)).add(text(password)).add(text(nickname)).add(thirdId).add(userRole)
                           .add(properties)
                           .bytes();
    const QString server = QString::fromUtf8(host ? host : "");
    EngineLink* link = m_link;
    QMetaObject::invokeMethod(link, [link, server, port, frame] { link->join(server, port, frame); },
                              Qt::QueuedConnection);
}

void ProxyEngine::LeaveMeeting()
{
    logCall("LeaveMeeting");
    // Pictures close at once on the calling thread, while the leave waits its turn behind frames
    // queued earlier.
    m_renderer->closeAll();
    EngineLink* link = m_link;
    QMetaObject::invokeMethod(link, [link] { link->leave(); }, Qt::QueuedConnection);
}

void ProxyEngine::SetWhiteBoard(IWhiteBroad* board)
{
    logCall("SetWhiteBoard", static_cast<const void*>(board));
    m_board = board;
    if (!board)
        return;
    EngineLink* link = m_link;
    // The callbacks are registered before boardChanged, so they are in place when the link turns
    // to the board. The lambda carries the plain pointer, so the board has to live until it has
    // run.
    QMetaObject::invokeMethod(
        link, [link, board, this] {
            board->SetCallbacks(onDocReady, onFileDeleted, onShapeChanged, onShapeDeleted, onPageChanged, this);
            link->boardChanged();
        },
        Qt::QueuedConnection);
}

void ProxyEngine::StartLocalRecord(const char* filePath)
{
    logCall("StartLocalRecord", filePath);
}

void ProxyEngine::StopLocalRecord()
{
    logCall("StopLocalRecord");
}

void ProxyEngine::StartServerRecord(int userId, int videoId)
{
    logCall("StartServerRecord", userId, videoId);
    sendFrame(wire::FrameWriter(wire::op::Record, 3).add(true).add(userId).add(videoId).bytes());
}

void ProxyEngine::StopServerRecord()
{
    logCall("StopServerRecord");
    // Stopping uses the same frame layout as starting: the flag is false and zeros fill the places
    // of the two ids.
    sendFrame(wire::FrameWriter(wire::op::Record, 3).add(false).add(0).add(0).bytes());
}

AudioDevice* ProxyEngine::GetAudioDevice()
{
    logCall("GetAudioDevice");
    // The device is a member of the engine: callers must not delete it or use the pointer after
    // the engine is gone. The same holds for the video device and the user manager.
    return &m_audio;
}

VideoDevice* ProxyEngine::GetVideoDevice()
{
    logCall("GetVideoDevice");
    return &m_video;
}

int ProxyEngine::GetMyId()
{
    logCall("GetMyId");
    return m_ownId;
}

CUserMgr* ProxyEngine::GetUserManager()
{
    logCall("GetUserManager");
    return &m_users;
}

void ProxyEngine::SendTextMsg(int target, const char* text, const TLVariant& extra, const char* secondText)
{
    logCall("SendTextMsg", target, text, extra, secondText);
    // Here text is the parameter, which hides the helper function of that name. The second text is
    // logged but not sent.
    sendFrame(wire::FrameWriter(wire::op::Text, 3).add(target).add(text).add(extra).bytes());
}

void ProxyEngine::OpenLocalVideo(int videoId)
{
    logCall("OpenLocalVideo", videoId);
}

void ProxyEngine::Reserved17()
{
    logCall("Reserved17");
}

void ProxyEngine::ShowVideo(int userId, int window, int videoId, int flag)
{
    logCall("ShowVideo", userId, window, videoId, flag);
    // User 12 without an entry and video 6000 is labelled "User 12 (media)", with video 1 just
    // "User 12". The flag is only logged.
    QString label = videoId == kMediaVideoId ? nameOf(userId) + QStringLiteral(" (media)") : nameOf(userId);
    showVideo(userKey(userId, videoId), window, userId, videoId, label);
}

void ProxyEngine::CloseVideo(int userId, int videoId)
{
    logCall("CloseVideo", userId, videoId);
    m_renderer->close(userKey(userId, videoId));
}

void ProxyEngine::OpenLocalAudio()
{
    logCall("OpenLocalAudio");
    EngineLink* link = m_link;
    // Switching the microphone is left to the engine thread because a QTimer can be started and
    // stopped only on its own thread.
    QMetaObject::invokeMethod(link, [link] { link->setMicrophoneOpen(true); }, Qt::QueuedConnection);
}

void ProxyEngine::CloseLocalAudio()
{
    logCall("CloseLocalAudio");
    EngineLink* link = m_link;
    QMetaObject::invokeMethod(link, [link] { link->setMicrophoneOpen(false); }, Qt::QueuedConnection);
}

void ProxyEngine::OpenUserAudio(int userId)
{
    logCall("OpenUserAudio", userId);
}

void ProxyEngine::CloseUserAudio(int userId)
{
    logCall("CloseUserAudio", userId);
}

void ProxyEngine::SetUserProperty(const TLVariant& properties, int userId)
{
    logCall("SetUserProperty", properties, userId);
    // The frame puts the user id first, the reverse of the parameter order. The local user object
    // is not changed here.
    sendFrame(wire::FrameWriter(wire::op::Prop, 2).add(userId).add(properties).bytes());
}

void ProxyEngine::CallClientFunction(const char* name, int targetUserId, const TLVariant& parameter)
{
    logCall("CallClientFunction", name, targetUserId, parameter);
    sendFrame(wire::FrameWriter(wire::op::Call, 3).add(name).add(targetUserId).add(parameter).bytes());
}

void ProxyEngine::PubMsg(const char* name, int scope, int userId, const char* msgId, const char* assocMsgId,
                         const TLVariant& body)
{
    logCall("PubMsg", name, scope, userId, msgId, assocMsgId, body);
    sendFrame(wire::FrameWriter(wire::op::Pub, 6)
                  .add(name).add(scope).add(userId).add(msgId).add(assocMsgId).add(body)
                  .bytes());
}

void ProxyEngine::DelMsg(const char* name, int scope, int userId, const char* msgId, const char* assocMsgId)
{
    logCall("DelMsg", name, scope, userId, msgId, assocMsgId);
    sendFrame(wire::FrameWriter(wire::op::Del, 5).add(name).add(scope).add(userId).add(msgId).add(assocMsgId).bytes());
}

void ProxyEngine::ConfirmAppShare(int confirm)
{
    logCall("ConfirmAppShare", confirm);
}

void ProxyEngine::StopAppShare()
{
    logCall("StopAppShare");
}

void ProxyEngine::ShowAppShare(int userId, int window)
{
    logCall("ShowAppShare", userId, window);
    // The separate "share:" key lets a user's desktop and camera be shown side by side. The size
    // report for it carries video id 0.
    showVideo(QStringLiteral("share:%1").arg(userId), window, userId, 0, nameOf(userId) + QStringLiteral(" (desktop)"));
}

void ProxyEngine::CloseAppShare(int userId)
{
    logCall("CloseAppShare", userId);
    m_renderer->close(QStringLiteral("share:%1").arg(userId));
}

// From here down to Reserved47 the calls only record their arguments: nothing is drawn, sent or
// remembered for later calls.
void ProxyEngine::SetShareHintWindow(int window, int width, int height, int reserved, int interval)
{
    logCall("SetShareHintWindow", window, width, height, reserved, interval);
}

void ProxyEngine::SetSubtitle(int align, bool italic, bool bold, bool strikeOut, bool underline, int size,
                              int textColor, const char* family, const char* text, bool transparent, int bkColor,
                              int tail1, int tail2)
{
    logCall("SetSubtitle", align, italic, bold, strikeOut, underline, size, textColor, family, text, transparent,
            bkColor, tail1, tail2);
}

void ProxyEngine::SetScrollBanner(bool italic, bool bold, bool strikeOut, bool underline, int size, int textColor,
                                  const char* family, const char* text, int option1, int option2, bool transparent,
                                  int bkColor, int tail1, int tail2)
{
    logCall("SetScrollBanner", italic, bold, strikeOut, underline, size, textColor, family, text, option1, option2,
            transparent, bkColor, tail1, tail2);
}

void ProxyEngine::SetUserBanner(int userId, int align, bool italic, bool bold, bool strikeOut, bool underline,
                                int size, int textColor, const char* family, const char* text, bool transparent,
                                int bkColor, int tail1, int tail2)
{
    logCall("SetUserBanner", userId, align, italic, bold, strikeOut, underline, size, textColor, family, text,
            transparent, bkColor, tail1, tail2);
}

void ProxyEngine::SetUserScroll(int userId, bool italic, bool bold, bool strikeOut, bool underline, int size,
                                int textColor, const char* family, const char* text, int option1, int option2,
                                bool transparent, int bkColor, int tail1, int tail2)
{
    logCall("SetUserScroll", userId, italic, bold, strikeOut, underline, size, textColor, family, text, option1,
            option2, transparent, bkColor, tail1, tail2);
}

void ProxyEngine::ClearSubtitle()
{
    logCall("ClearSubtitle");
}

void ProxyEngine::ClearScrollBanner()
{
    logCall("ClearScrollBanner");
}

void ProxyEngine::ClearUserBanner(int userId)
{
    logCall("ClearUserBanner", userId);
}

void ProxyEngine::ClearUserScroll(int userId)
{
    logCall("ClearUserScroll", userId);
}

void ProxyEngine::OpenCameraControl(int protocolIndex, int portIndex)
{
    logCall("OpenCameraControl", protocolIndex, portIndex);
}

void ProxyEngine::CloseCameraControl()
{
    logCall("CloseCameraControl");
}

void ProxyEngine::Reserved43()
{
    logCall("Reserved43");
}

void ProxyEngine::OpenCameraControlFor(int cameraIndex, int protocolIndex, int portIndex)
{
    logCall("OpenCameraControlFor", cameraIndex, protocolIndex, portIndex);
}

void ProxyEngine::SetControlCamera(int cameraIndex)
{
    logCall("SetControlCamera", cameraIndex);
}

void ProxyEngine::MoveCamera(int videoId, int action)
{
    logCall("MoveCamera", videoId, action);
}

void ProxyEngine::Reserved47()
{
    logCall("Reserved47");
}

int ProxyEngine::GetLocalVideoBitrate(int videoId)
{
    logCall("GetLocalVideoBitrate", videoId);
    // The rate follows the renderer: 512 while the picture is showing, otherwise 0. The key is
    // built from the current own id, so after clearMeeting it is looked up as "user:0:1" for video
    // 1. Media, share and broadcast pictures have other keys and do not count here.
    return m_renderer->isShowing(userKey(m_ownId, videoId)) ? kStandInKbps : 0;
}

int ProxyEngine::GetVideoBitrate(int userId, int videoId)
{
    logCall("GetVideoBitrate", userId, videoId);
    return m_renderer->isShowing(userKey(userId, videoId)) ? kStandInKbps : 0;
}

void ProxyEngine::PlayMedia(int window, const char* path)
{
    logCall("PlayMedia", window, path);
    // This may hold up the calling thread for as long as ffprobe is allowed to take. It comes
    // before the clock is started, so that time does not count as played. A null path becomes an
    // empty one and so gets the one-minute length.
    const qint64 length = MediaLength::ofFile(QString::fromLocal8Bit(path ? path : ""));
    m_mediaLengthMs = length > 0 ? length : kUnknownMediaMs;
    // A valid clock is also the mark that media is open, which the other media calls test. Playing
    // again without a stop begins anew at 0 and unpaused.
    m_mediaClock.start();
    m_mediaOffsetMs = 0;
    m_mediaPaused = false;
    const int ownId = m_ownId;
    // The fixed key means one media picture at a time. The label is the last part of the path:
    // "/tmp/clip.mp4" gives "clip.mp4".
    showVideo(QStringLiteral("media"), window, ownId, kMediaVideoId,
              QString::fromUtf8(path ? path : "").section(QLatin1Char('/'), -1));
}

void ProxyEngine::SetShareWidth(int width)
{
    logCall("SetShareWidth", width);
}

void ProxyEngine::StopMediaShare()
{
    logCall("StopMediaShare");
    m_renderer->close(QStringLiteral("media"));
    // This is what ends playback for the other media calls: the position then reads 0 of 0
    // seconds, and pausing or seeking is ignored.
    m_mediaClock.invalidate();
}

// Playing stops at the end of the media: the position stays there.
qint64 ProxyEngine::mediaPlayedMs() const
{
    if (!m_mediaClock.isValid())
        return 0;
    // The offset holds what was played up to the last start, pause, resume or seek; the clock adds
    // the time since, unless paused. With a length of 60000 and an offset of 20000, 5000 elapsed
    // gives 25000, while 50000 elapsed is capped at 60000.
    return qMin(m_mediaLengthMs, m_mediaOffsetMs + (m_mediaPaused ? 0 : m_mediaClock.elapsed()));
}

void ProxyEngine::GetMediaPosition(int* durationSeconds, double* playedFraction)
{
    logCall("GetMediaPosition");
    const bool playing = m_mediaClock.isValid();
    // At least 1 while media is open: a clip of 300 ms would round to 0 and look like no media at
    // all. 12400 ms gives 12.
    if (durationSeconds)
        *durationSeconds = playing ? int(qMax<qint64>(1, qRound64(m_mediaLengthMs / 1000.0))) : 0;
    // The division needs no check for zero, because PlayMedia sets a length above 0 before it
    // starts the clock.
    if (playedFraction)
        *playedFraction = playing ? double(mediaPlayedMs()) / double(m_mediaLengthMs) : 0.0;
}

void ProxyEngine::PauseMedia(bool paused)
{
    logCall("PauseMedia", paused);
    if (!m_mediaClock.isValid() || paused == m_mediaPaused)
        return;
    // The position has to be taken first, while the clock and the flag still describe the old
    // state. Pausing at 5000 stores 5000; the clock then runs on uncounted, and resuming stores
    // 5000 again and counts from a fresh start.
    m_mediaOffsetMs = mediaPlayedMs();
    m_mediaClock.restart();
    m_mediaPaused = paused;
}

void ProxyEngine::SeekMedia(double fraction)
{
    logCall("SeekMedia", fraction);
    if (!m_mediaClock.isValid())
        return;
    // 0.25 of 60000 gives 15000; -0.5 is taken as the start and 1.5 as the end. Without the
    // restart, the time already on the clock would be added to the new offset. The paused flag is
    // kept, so seeking while paused does not resume playing.
    m_mediaOffsetMs = static_cast<qint64>(qBound(0.0, fraction, 1.0) * double(m_mediaLengthMs));
    m_mediaClock.restart();
}

void ProxyEngine::StartBroadcast(const char* title, int kind)
{
    logCall("StartBroadcast", title, kind);
}

void ProxyEngine::StopBroadcast()
{
    logCall("StopBroadcast");
}

void ProxyEngine::ShowBroadcast(int window)
{
    logCall("ShowBroadcast", window);
    // A broadcast belongs to no user, so both ids are 0, in the size report too. One key allows
    // one broadcast picture.
    showVideo(QStringLiteral("broadcast"), window, 0, 0, QStringLiteral("Broadcast"));
}

void ProxyEngine::CloseBroadcast()
{
    logCall("CloseBroadcast");
    m_renderer->close(QStringLiteral("broadcast"));
}

TLVariant ProxyEngine::GetMeetingInfo()
{
    logCall("GetMeetingInfo");
    // The return value is copied while the lock is held, as setMeeting can replace the info from
    // another thread.
    std::lock_guard<std::mutex> lock(m_infoLock);
    return m_info;
}

void ProxyEngine::Reserved61(int value)
{
    logCall("Reserved61", value);
}

void ProxyEngine::Reserved62(int value)
{
    logCall("Reserved62", value);
}

void ProxyEngine::ShowUserVideo(int window, int userId, int videoId, int flag)
{
    logCall("ShowUserVideo", window, userId, videoId, flag);
    // The window comes first here, unlike in ShowVideo. The key is the same, but a media video
    // gets no " (media)" in its label.
    showVideo(userKey(userId, videoId), window, userId, videoId, nameOf(userId));
}

void ProxyEngine::CloseUserVideo(int userId, int videoId)
{
    logCall("CloseUserVideo", userId, videoId);
    m_renderer->close(userKey(userId, videoId));
}

void ProxyEngine::SetFocusVideo(int userId, int videoId, bool focus)
{
    logCall("SetFocusVideo", userId, videoId, focus);
    // The flag leads in the frame although it is the last parameter. Pictures already open are
    // left as they are.
    sendFrame(wire::FrameWriter(wire::op::Focus, 3).add(focus).add(userId).add(videoId).bytes());
}

void ProxyEngine::CallTel(const char* number, const char* name, int hangUp)
{
    logCall("CallTel", number, name, hangUp);
    // There is no telephone network behind the stand-in: a dialled number
    // stays "calling" (0) until it is hung up, which ends it (2).
    const QByteArray dialled(number ? number : "");
    // Any value but 0 counts as hanging up. The number was copied above because the report runs
    // later on the engine thread, when the caller's pointer may no longer be valid.
    const int status = hangUp == 0 ? 0 : 2;
    EngineLink* link = m_link;
    QMetaObject::invokeMethod(link, [link, dialled, status] { link->reportTelStatus(dialled, status); },
                              Qt::QueuedConnection);
}

void ProxyEngine::SetSipOptions(const TLVariant& options)
{
    logCall("SetSipOptions", options);
}

void ProxyEngine::SetVideoForSip(int reserved, int userId, int videoId)
{
    logCall("SetVideoForSip", reserved, userId, videoId);
    // Only both ids at 0 clear the video; 12 and 0, or 0 and 1, still set one.
    const bool set = userId != 0 || videoId != 0;
    sendFrame(wire::FrameWriter(wire::op::Sip, 3).add(set).add(userId).add(videoId).bytes());
}

void ProxyEngine::SetVideoMask(int ownUserId, int a, int x, int y, int width, int height, int b)
{
    logCall("SetVideoMask", ownUserId, a, x, y, width, height, b);
}

void ProxyEngine::ClearVideoMask(int ownUserId, int a, int b)
{
    logCall("ClearVideoMask", ownUserId, a, b);
}

void ProxyEngine::Reserved71(int value)
{
    logCall("Reserved71", value);
}

int ProxyEngine::Reserved72(int first, int second)
{
    logCall("Reserved72", first, second);
    return 0;
}

int ProxyEngine::TakeSnapshot(int userId, int videoId, const char* fileName)
{
    logCall("TakeSnapshot", userId, videoId, fileName);
    if (!fileName || !*fileName)
        return 0;
    // The picture is drawn afresh, so no open tile is needed, and an unknown user gets the
    // fallback name. Size and id sum are those showVideo works with. The data is JPEG whatever the
    // file name ends in, and a failed save returns 0.
    QImage image = SyntheticVideoView::frame(VideoRenderer::streamSize(), nameOf(userId), userId + videoId, 0);
    return image.save(QString::fromUtf8(fileName), "JPG") ? 1 : 0;
}

void ProxyEngine::SetScreenShareQuality(ScreenShareQuality* quality)
{
    // The fields are read for the log only after this check; a null pointer is itself logged as
    // null.
    if (!quality) {
        logCall("SetScreenShareQuality", static_cast<const void*>(nullptr));
        return;
    }
    logCall("SetScreenShareQuality", quality->width, quality->height, quality->frameRate, quality->mode);
}
