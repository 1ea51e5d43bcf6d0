#pragma once

// The names and codes this client shares with the room and the other
// clients, each written once: one list per kind makes the enum, the texts
// and the lookup. The texts are what travels on the wire; changing one
// breaks every peer. Header-only, so that the engine and the whiteboard,
// which link nothing of the client, can use it as well.

#include <QLatin1String>
#include <QString>

// Room messages: X(name in the code, text on the wire).
#define TALVO_ROOM_MESSAGES(X)                  \
    X(DataCurSel, "DataCurSel")                 \
    X(StartAppShare, "StartAppShare")           \
    X(StartMediaShare, "StartMediaShare")       \
    X(StartWebShare, "StartWebShare")           \
    X(ShowWebPage, "ShowWebPage")               \
    X(BroadcastType, "broadcasttype")           \
    X(StartBroadcast, "startbroadcast")         \
    X(SharpsChange, "sharpsChange")             \
    X(ShowPage, "ShowPage")                     \
    X(FeedBack, "FeedBack")                     \
    X(ChangeName, "ChangeName")                 \
    X(AddBanner, "AddBanner")                   \
    X(MoveCamera, "MoveCamera")                 \
    X(HideSidebar, "HideSidebar")               \
    X(VideoFullScreen, "VideoFullScreen")       \
    X(SyncVideoLayout, "SyncVideoLayout")       \
    X(ChangeWhitebd, "ChangeWhitebd")           \
    X(WhitebdFullscreen, "WhitebdFullscreen")   \
    X(RequestSpeak, "RequestSpeak")             \
    X(RequestControl, "RequestControl")         \
    X(ChairmanChange, "ChairmanChange")         \
    X(SpeakMode, "SpeakMode")                   \
    X(ControlMode, "ControlMode")               \
    X(AllowRecord, "AllowRecord")               \
    X(SyncVideoMode, "SyncVideoMode")           \
    X(SyncWatchVideo, "SyncWatchVideo")         \
    X(MainVideoId, "MainVideoId")               \
    X(LayoutMode, "LayoutMode")                 \
    X(LockRoom, "LockRoom")

// Client functions, called on one client or all: X(name in the code, text on the wire).
#define TALVO_CLIENT_FUNCTIONS(X)                        \
    X(FileChange, "ClientFunc_FileChange")               \
    X(MoveCamera, "ClientFunc_MoveCamera")               \
    X(HandsUp, "ClientFunc_HandsUp")                     \
    X(StopHands, "ClientFunc_StopHands")                 \
    X(HandsUpAck, "ClientFunc_HandsUpACK")               \
    X(ChairmanKickOut, "ClientFunc_ChairmanKickOut")     \
    X(WatchBuddyVideo, "ClientFunc_WatchBuddyVideo")

#define TALVO_VOCABULARY_ENUM_ENTRY(id, text) id,
#define TALVO_VOCABULARY_TEXT_ENTRY(id, text) constexpr char id[] = text;

// What arrives, for a switch; Unknown for a text no list holds.
enum class RoomMessage { TALVO_ROOM_MESSAGES(TALVO_VOCABULARY_ENUM_ENTRY) Unknown };
enum class ClientFunction { TALVO_CLIENT_FUNCTIONS(TALVO_VOCABULARY_ENUM_ENTRY) Unknown };

// What goes out: RoomMsg::StartWebShare is the text "StartWebShare".
namespace RoomMsg {
TALVO_ROOM_MESSAGES(TALVO_VOCABULARY_TEXT_ENTRY)
}
namespace ClientFunc {
TALVO_CLIENT_FUNCTIONS(TALVO_VOCABULARY_TEXT_ENTRY)
}

#define TALVO_VOCABULARY_TEXT_ITEM(id, text) text,

namespace MeetingVocabularyDetail {
// In the order of the lists, and "" in the place of Unknown.
inline constexpr const char* kRoomMessageTexts[] = {TALVO_ROOM_MESSAGES(TALVO_VOCABULARY_TEXT_ITEM) ""};
inline constexpr const char* kClientFunctionTexts[] = {TALVO_CLIENT_FUNCTIONS(TALVO_VOCABULARY_TEXT_ITEM) ""};
} // namespace MeetingVocabularyDetail

// The wire text of a kind; empty for Unknown.
constexpr const char* wireText(RoomMessage m)
{
    return MeetingVocabularyDetail::kRoomMessageTexts[int(m)];
}

constexpr const char* wireText(ClientFunction f)
{
    return MeetingVocabularyDetail::kClientFunctionTexts[int(f)];
}

namespace MeetingVocabularyDetail {
template <typename Kind>
Kind kindOf(const QString& text)
{
    for (int i = 0; i < int(Kind::Unknown); ++i) {
        if (text == QLatin1String(wireText(Kind(i))))
            return Kind(i);
    }
    return Kind::Unknown;
}
} // namespace MeetingVocabularyDetail

// The kind a received text names; texts compare exactly, case included.
inline RoomMessage roomMessageOf(const QString& text)
{
    return MeetingVocabularyDetail::kindOf<RoomMessage>(text);
}

inline ClientFunction clientFunctionOf(const QString& text)
{
    return MeetingVocabularyDetail::kindOf<ClientFunction>(text);
}

// Meeting types with a fixed profile ("meetingtype" of the launch and of the
// meeting information): each is a broadcast of one kind, with a feature set
// and a layout of its own. Other types are ordinary meetings.
namespace MeetingType {
enum : int {
    AudioBroadcast = 11,         // the engine's broadcast window fills the data area
    VideoBroadcastWithData = 12, // the broadcaster's video beside the data area
    VideoBroadcast = 13,         // the broadcaster's video alone
    DesktopBroadcast = 14,       // the broadcaster's desktop
};

constexpr bool isFixedProfile(int type)
{
    return type >= AudioBroadcast && type <= DesktopBroadcast;
}
} // namespace MeetingType

// The meeting window's layouts, as RoomMsg::LayoutMode carries them.
namespace MeetingLayout {
enum : int {
    None = -1,      // the room holds no layout
    ByMeeting = 0,  // a broadcast's start or end: the meeting's own choice, else the current one
    Integrated = 1, // the data area with the video area beside it
    VideoOnly = 2,
    DataOnly = 3,
};
} // namespace MeetingLayout

// The commands of the remote-control page: X(name in the code, code on the wire).
#define TALVO_REMOTE_COMMANDS(X) \
    X(GetStatus, 0)              \
    X(KickOut, 1)                \
    X(ChangeChairman, 2)         \
    X(ControlRequest, 3)         \
    X(SpeakRequest, 4)           \
    X(LockState, 5)              \
    X(FreeState, 6)              \
    X(MainSpeakState, 7)         \
    X(RecordState, 8)            \
    X(GlobalState, 9)            \
    X(ManualState, 10)           \
    X(ActivateVideo, 11)         \
    X(OpenVideo, 12)             \
    X(FullScreen, 13)            \
    X(AddBanner, 14)             \
    X(SetVolume, 15)             \
    X(ManualSync, 16)            \
    X(ShowUserList, 17)          \
    X(SetLayout, 18)

#define TALVO_VOCABULARY_CODE_ENTRY(id, code) id = code,
#define TALVO_VOCABULARY_COUNT_ENTRY(id, code) +1

enum class RemoteCode : int { TALVO_REMOTE_COMMANDS(TALVO_VOCABULARY_CODE_ENTRY) };
// The codes run from 0 without a gap.
constexpr int kRemoteCodeCount = 0 TALVO_REMOTE_COMMANDS(TALVO_VOCABULARY_COUNT_ENTRY);

// What the client sends the remote-control page unasked: the type of a
// state message.
namespace RemotePush {
enum : int {
    NotifyUserOut = 101,
    NotifyUserIn = 116,
    NotifyUserUpdate = 117,
    NotifyType118 = 118,
    NotifyGuiUpdate = 119,
};
} // namespace RemotePush

#undef TALVO_VOCABULARY_COUNT_ENTRY
#undef TALVO_VOCABULARY_CODE_ENTRY

#undef TALVO_VOCABULARY_TEXT_ITEM
#undef TALVO_VOCABULARY_TEXT_ENTRY
#undef TALVO_VOCABULARY_ENUM_ENTRY
