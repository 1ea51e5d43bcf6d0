// The meeting window: room messages and client functions from other clients.

#include "IxoMeeting.h"
#include "IxoMeetingCommon.h"

#include "AppAccessors.h"
#include "CMeetingSession.h"
#include "LaunchParams.h"
#include "MeetingInfo.h"
#include "MeetingVocabulary.h"
#include "UserProperties.h"
#include "Utilities.h"
#include "gui/LngTexts.h"
#include "gui/QMessageBoxEx.h"
#include "meeting/dataareawidget.h"
#include "meeting/HideActionWidget.h"
#include "meeting/MeetingRules.h"
#include "meeting/RenameDlg.h"
#include "network/JsonReply.h"
#include "video/BannerMgr.h"

#include <QDebug>
#include <QPointer>
#include <QScopedValueRollback>

namespace {

// The hands-up question on screen, if any.
QPointer<QMessageBoxEx> g_handsUpBox;

// Engine values arrive as const references; reading a member through
// operator[] needs a copy of its own.
int intOf(TLVariant value, const char* key)
{
    // A value that is no object, or one without the key, reads as 0. Callers therefore can't tell
    // an absent number from a 0 that was sent.
    return value == TLVariantType_Object && value.HasKey(key) ? Utilities::VariantToInt(value[key]) : 0;
}

// Reads false when the value is no object or lacks the key, so a file change without "isdel" is
// handled as an announcement, not a removal.
bool boolOf(TLVariant value, const char* key)
{
    if (value != TLVariantType_Object || !value.HasKey(key))
        return false;
    return bool(value[key]);
}

QString textOf(TLVariant value, const char* key)
{
    return value == TLVariantType_Object && value.HasKey(key) ? Utilities::VariantToQString(value[key]) : QString();
}

// For messages whose whole body is the flag, such as HideSidebar; boolOf is for flags that are
// members of an object.
bool boolValue(TLVariant value)
{
    return bool(value);
}

int intValue(TLVariant value)
{
    return Utilities::VariantToInt(value);
}

} // namespace

using namespace meetingwindow;

// ---------------------------------------------------------------------------
// Room messages

void IxoMeeting::withdrawShare(const char* name)
{
    // Takes back this client's own announcement after another user turned out to hold the share.
    // The id has to come from ownShareId with the same name, as it did when the share was
    // published, for the removal to match it.
    CMeetingSession* session = getMeetingSession();
    if (!session)
        return;
    const QByteArray id = ownShareId(name).toLatin1();
    session->DelRoomMsg(name, -2, getMyUserId(), id.constData(), "", nullptr);
}

void IxoMeeting::handleBroadcast(int userId, bool started)
{
    // Serves both the start and the end of a broadcast. The broadcaster is recorded first, so that
    // the handlers and the layout change below already see the new state.
    m_broadcaster = started ? userId : 0;
    const int type = getMeetingType();
    CMeetingSession* session = getMeetingSession();
    if (type == MeetingType::VideoBroadcastWithData || type == MeetingType::VideoBroadcast) {
        emit signal_controlVideo(userId, 0, started);
    } else if (type == MeetingType::DesktopBroadcast) {
        handleAppShare(userId, started);
    } else if (type == MeetingType::AudioBroadcast && session) {
        if (started)
            session->ShowBroadcast(0);
        else
            session->CloseBroadcast();
    }
    // Sent for every meeting type, including those no branch above handles. The layout is then
    // chosen anew from the meeting type.
    emit sig_broadcast(started);
    slotOnLayoutChange(MeetingLayout::ByMeeting);
}

void IxoMeeting::handleMediaSharePublished(int userId, const TLVariant& body)
{
    const int own = getMyUserId();
    // A client learns from its own announcement whether it got the share. With own id 5 and owner
    // 0, it becomes owner and playback is signalled; with owner 8, user 8 was first and the
    // announcement is withdrawn; with owner 5, nothing changes.
    if (userId == own) {
        // Carries the owner as it was before this message, so 0 tells the receiver that the share
        // was free. It has to be emitted before the owner is set.
        emit sig_shareMediaResult(m_mediaShareOwner);
        if (m_mediaShareOwner == 0) {
            emit sig_OnMediaShareAction(true, Utilities::VariantToQString(body));
            m_mediaShareOwner = own;
        } else if (m_mediaShareOwner != own) {
            withdrawShare(RoomMsg::StartMediaShare);
        }
    } else if (m_mediaShareOwner == 0 || m_mediaShareOwner == own) {
        // Another user's share replaces a playing one of our own, which is stopped first because
        // stopOwnMediaShare zeroes the owner and would otherwise wipe what the new share sets.
        // When a third user already holds the share, this branch is not reached and the
        // announcement is dropped.
        if (m_mediaPlaying)
            stopOwnMediaShare();
        handleMediaShareStarted(userId, true);
    }
}

void IxoMeeting::handleWebSharePublished(int userId)
{
    switchFullScreensOff();
    const int own = getMyUserId();
    if (userId == own) {
        // As with media, the previous owner is reported before the field changes: 0 means this
        // client's request succeeded.
        emit sig_shareWebResult(m_webShareOwner);
        if (m_webShareOwner == 0) {
            m_webShareOwner = own;
            emit sig_showShareWebBtn(true);
            if (m_layout == MeetingLayout::VideoOnly)
                slotOnLayoutChange(MeetingLayout::Integrated);
        } else if (m_webShareOwner != own) {
            withdrawShare(RoomMsg::StartWebShare);
        }
    } else if (m_webShareOwner == 0) {
        // Another user's share is taken only while none is running, so the first announcement to
        // arrive wins. No address comes with it; pages follow in ShowWebPage messages.
        m_webShareOwner = userId;
        emit sig_showShareWebBtn(true);
    }
}

void IxoMeeting::handleWebPageShown(int userId, const TLVariant& body)
{
    const QString address = Utilities::VariantToQString(body);
    // The address is shown in the embedded browser of every client, so
    // only web pages are accepted from the room.
    if (!MeetingRules::isWebAddress(address)) {
        // Refused before the layout or the browser is touched, so a bad address has no visible
        // effect.
        qWarning("%s ignored: not an http or https address", RoomMsg::ShowWebPage);
        return;
    }
    if (m_layout == MeetingLayout::VideoOnly)
        slotOnLayoutChange(MeetingLayout::Integrated);
    // Only the sharer's pages are followed, and the sharer does not
    // follow its own: that would navigate again and publish again.
    if (m_webShareOwner != 0 && userId == m_webShareOwner && !isOwnWebShare())
        m_dataArea->showUrl(address);
}

void IxoMeeting::slotOnRemotePubMsg(QString name, int, int associatedUserID, QString, QString, TLVariant body)
{
    const int own = getMyUserId();
    // The name is mapped to an enum value once and dispatched. Names without a case here end in
    // the default branch and are ignored. startMediaShare also calls this slot directly to play a
    // local file.
    switch (roomMessageOf(name)) {
    case RoomMessage::DataCurSel:
        // Emits the data area's own signal on its behalf, so whatever is connected to that widget
        // reacts as if the widget had raised it.
        emit m_dataArea->syncTabCurSel(intValue(body));
        break;
    case RoomMessage::StartMediaShare:
        handleMediaSharePublished(associatedUserID, body);
        break;
    case RoomMessage::StartWebShare:
        handleWebSharePublished(associatedUserID);
        break;
    case RoomMessage::ShowWebPage:
        handleWebPageShown(associatedUserID, body);
        break;
    case RoomMessage::BroadcastType:
        // Only fixed-profile meetings take their type from the room; in others the message has no
        // effect.
        if (isFixedProfileMeetingType())
            applyMeetingType(intOf(body, "type"));
        break;
    case RoomMessage::StartBroadcast:
        handleBroadcast(associatedUserID, true);
        break;
    case RoomMessage::SharpsChange:
        return;
    case RoomMessage::ShowPage:
        m_pageShown = true;
        break;
    case RoomMessage::FeedBack:
        emit sig_feedBack(intOf(body, "status"), associatedUserID);
        break;
    case RoomMessage::ChangeName: {
        // The message goes to the room, but the associated id names the one client that has to
        // carry out the rename.
        if (associatedUserID != own)
            return;
        // The dialog does the renaming, driven from code: it is opened with the old name, given
        // the new one and applied at once, without waiting for input.
        RenameDlg* dialog = RenameDlg::openForSelf(textOf(body, "srcName"), intOf(body, "index"));
        dialog->setName(textOf(body, "name"));
        dialog->apply();
        break;
    }
    case RoomMessage::AddBanner: {
        // As with ChangeName, only the client named by the associated id acts.
        if (associatedUserID != own)
            return;
        const int index = intOf(body, "index");
        // The banner data must be stored before applyBanner, which is passed nothing but the
        // index.
        BannerMgr::getInstance()->setBannerInfo(index, BannerInfo::fromVariant(body));
        BannerMgr::getInstance()->applyBanner(index);
        break;
    }
    case RoomMessage::MoveCamera:
        if (associatedUserID == own)
            handleMoveCamera("OnRemotePubMsg", associatedUserID, body);
        break;
    case RoomMessage::HideSidebar: {
        // The chairman's client hears its own message, or the moderator
        // panel's, back: applied here, it is not published a second time.
        const QScopedValueRollback<bool> fromRoom(m_sideBarFromRoom, true);
        // The flag is restored when the braces of this case end, so it covers just this call and
        // whatever the call triggers synchronously.
        m_hideAction->setUserListHidden(boolValue(body));
        break;
    }
    case RoomMessage::VideoFullScreen:
        emit sig_videoFullScreen(intOf(body, "userId"), intOf(body, "index"), boolOf(body, "fullScreen"));
        break;
    case RoomMessage::SyncVideoLayout:
        emit sig_onVideoLayout(intOf(body, "mode"), boolOf(body, "vertical"));
        break;
    case RoomMessage::ChangeWhitebd:
        emit sig_onChangeWhitebd(boolOf(body, "toMain"), intOf(body, "userId"), intOf(body, "vid"));
        break;
    case RoomMessage::WhitebdFullscreen:
        emit sig_whitebdFullscreen(boolValue(body));
        break;
    default:
        break;
    }
}

void IxoMeeting::slotOnRemoteDelMsg(QString name, int, int associatedUserID, QString, QString, TLVariant)
{
    // Removals matter here for web shares and broadcasts only; the removal of any other message
    // changes nothing.
    switch (roomMessageOf(name)) {
    case RoomMessage::StartWebShare:
        switchFullScreensOff();
        m_webShareOwner = 0;
        m_dataArea->showUrl(QString());
        emit sig_showShareWebBtn(false);
        break;
    case RoomMessage::StartBroadcast:
        handleBroadcast(associatedUserID, false);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// Client functions

void IxoMeeting::slotOnCallClientFunction(QString funcName, int fromId, TLVariant param)
{
    // Calls from the session and those arriving as JSON through OnInvoke meet in
    // handleClientFunction, so the same sender checks apply to both.
    handleClientFunction(funcName, fromId, param);
}

// Turns a JSON call into the same form as a native one. For example, {"__index__value__1": 7,
// "__index__value__2": {"index": 1, "type": 3}} becomes sender 7 with an object parameter holding
// index 1 and type 3.
void IxoMeeting::OnInvoke(QString name, QString json)
{
    // Anything but an object reads as no sender and no parameter.
    QVariantMap object;
    JsonReply::parseObject(json.toUtf8(), &object);
    const int fromId = JsonReply::toInt(object.value(QStringLiteral("__index__value__1")));
    const QVariant value = object.value(QStringLiteral("__index__value__2"));
    TLVariant param;
    // Only a flag or an object is carried over. A bare number, string or array leaves the
    // parameter unset, and the readers above then find no members in it.
    if (value.type() == QVariant::Bool) {
        param = TLVariant(value.toBool());
    } else if (value.type() == QVariant::Map) {
        const QVariantMap members = value.toMap();
        for (auto it = members.cbegin(); it != members.cend(); ++it) {
            // Kept in a variable because constData() points into this array, which must outlive
            // the assignments below.
            const QByteArray key = it.key().toUtf8();
            // Flags keep their type and numbers, matched as Double, become integers, so that
            // boolOf and intOf can read them later. Everything else is stored as UTF-8 text.
            if (it.value().type() == QVariant::Bool)
                param[key.constData()] = it.value().toBool();
            else if (it.value().type() == QVariant::Double)
                param[key.constData()] = JsonReply::toInt(it.value());
            else
                param[key.constData()] = utf8String(JsonReply::toText(it.value()));
        }
    }
    handleClientFunction(name, fromId, param);
}

void IxoMeeting::handleClientFunction(const QString& name, int fromId, const TLVariant& param)
{
    const ClientFunction function = clientFunctionOf(name);
    switch (function) {
    case ClientFunction::FileChange:
        handleFileChange(fromId, param);
        break;
    case ClientFunction::MoveCamera:
        handleMoveCamera(ClientFunc::MoveCamera, fromId, param);
        break;
    case ClientFunction::HandsUp:
    case ClientFunction::StopHands:
        // Only the chairman polls the room; anybody else's poll would put a
        // question before every attendee.
        if (!isRoomChairman(fromId)) {
            qWarning("%s from user %d ignored: not the chairman", qPrintable(name), fromId);
            return;
        }
        if (function == ClientFunction::HandsUp) {
            handleHandsUp(fromId);
        } else if (g_handsUpBox) {
            // The global pointer is cleared before the box is closed, so nothing that runs during
            // the close still finds it as the open question. handleHandsUp, waiting in exec(),
            // deletes the box itself.
            QMessageBoxEx* box = g_handsUpBox;
            g_handsUpBox = nullptr;
            box->clickClose(false);
        }
        break;
    case ClientFunction::HandsUpAck: {
        const bool accepted = boolValue(param);
        // A sender who can't be found costs only the tip, which needs a name; the result is
        // signalled below either way.
        if (SharedRef<CUser> caller = getUserById(fromId)) {
            const QString text = accepted ? LngTexts::sys_tip_handsupresult1 : LngTexts::sys_tip_handsupresult2;
            tip(QString(text).replace(QLatin1String("%1"), QString::fromUtf8(caller->GetName())));
        }
        emit signal_HandsUp(accepted);
        break;
    }
    default:
        break;
    }
}

void IxoMeeting::handleFileChange(int fromId, const TLVariant& param)
{
    const int fileId = intOf(param, "fileid");
    const bool isDel = boolOf(param, "isdel");
    if (isDel) {
        // Only the chairman or whoever announced the file may remove it from
        // everybody's list.
        if (!isRoomChairman(fromId) && m_fileAnnouncers.value(fileId, 0) != fromId) {
            qWarning("file removal of %d ignored: user %d neither chairs nor announced it", fileId, fromId);
            return;
        }
        // Forgotten on removal, so that a later announcement under the same id records its own
        // announcer.
        m_fileAnnouncers.remove(fileId);
        emit sig_OnFileChange(fileId, true, QString(), intOf(param, "filesize"), QString(), QString(), 0);
        return;
    }
    // The first announcer is kept. If user 7 announces file 12 and user 9 announces it again, 7
    // may still remove it and 9 may not, unless 9 chairs the meeting.
    if (!m_fileAnnouncers.contains(fileId))
        m_fileAnnouncers.insert(fileId, fromId);
    emit sig_OnFileChange(fileId, false, textOf(param, "filename"), intOf(param, "filesize"),
                          textOf(param, "fileurl"), textOf(param, "sender"), 0);
}

void IxoMeeting::handleMoveCamera(const char* origin, int fromId, const TLVariant& param)
{
    SharedRef<CUser> self = getSelfUser();
    // The camera is the local user's: others move it only while they are
    // allowed to, and a client function only from the chairman or a user
    // with control of the room.
    if (!getAllowVideoControl(self)) {
        qWarning("%s ignored: camera control by others is not allowed", origin);
        return;
    }
    // Compares the text, not the pointers. Room messages come in under another origin and are
    // already limited to those associated with the local user.
    if (qstrcmp(origin, ClientFunc::MoveCamera) == 0) {
        if (!isRoomChairman(fromId) && getControlStatus(getUserById(fromId)) != 1) {
            qWarning("%s from user %d ignored: neither chairman nor in control", ClientFunc::MoveCamera, fromId);
            return;
        }
    }
    const int index = intOf(param, "index");
    const int type = intOf(param, "type");
    qDebug() << origin << "dir = " << type << "index = " << index;
    if (CMeetingSession* session = getMeetingSession())
        session->MoveCamera(index, type);
}

bool IxoMeeting::isRoomChairman(int userId) const
{
    // Either source is enough: the type of the user, or the chairman id in the room state. Without
    // a session only the first can answer.
    CMeetingSession* session = getMeetingSession();
    return isChairman(getUserById(userId)) || (session && session->roomState().chairman == userId);
}

void IxoMeeting::handleHandsUp(int fromId)
{
    QMessageBoxEx* box = questionBox(this, LngTexts::lng_ixomeeting_msgbox_handsup, LngTexts::lng_ixomeeting_msgbox_ok,
                                     LngTexts::lng_ixomeeting_msgbox_cancel);
    // Registered before exec(), which runs its own event loop: a StopHands call can arrive while
    // the question is open and has to find this box.
    g_handsUpBox = box;
    const int result = box->exec() == 1 ? 1 : 0;
    // StopHands may have cleared the pointer meanwhile, or a newer question may have replaced it.
    // Only this call's own box is unregistered.
    if (g_handsUpBox == box)
        g_handsUpBox = nullptr;
    box->deleteLater();
    // The session is fetched only now, because it may have gone while the box was open. Everything
    // but a confirmation is answered with 0.
    if (CMeetingSession* session = getMeetingSession())
        session->CallClientFunction(ClientFunc::HandsUpAck, fromId, TLVariant(result));
}
