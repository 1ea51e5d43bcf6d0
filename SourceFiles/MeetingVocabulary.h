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
#define TALVO_VOCABULARY_TEXT_CASE(kind, id, text) \
    case kind::id:                                 \
        return text;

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

#define TALVO_ROOM_MESSAGE_CASE(id, text) TALVO_VOCABULARY_TEXT_CASE(RoomMessage, id, text)
#define TALVO_CLIENT_FUNCTION_CASE(id, text) TALVO_VOCABULARY_TEXT_CASE(ClientFunction, id, text)

// The wire text of a kind; empty for Unknown.
constexpr const char* wireText(RoomMessage m)
{
    switch (m) {
        TALVO_ROOM_MESSAGES(TALVO_ROOM_MESSAGE_CASE)
    case RoomMessage::Unknown:
        break;
    }
    return "";
}

constexpr const char* wireText(ClientFunction f)
{
    switch (f) {
        TALVO_CLIENT_FUNCTIONS(TALVO_CLIENT_FUNCTION_CASE)
    case ClientFunction::Unknown:
        break;
    }
    return "";
}

// The kind a received text names; texts compare exactly, case included.
inline RoomMessage roomMessageOf(const QString& text)
{
    for (int i = 0; i < int(RoomMessage::Unknown); ++i) {
        if (text == QLatin1String(wireText(RoomMessage(i))))
            return RoomMessage(i);
    }
    return RoomMessage::Unknown;
}

inline ClientFunction clientFunctionOf(const QString& text)
{
    for (int i = 0; i < int(ClientFunction::Unknown); ++i) {
        if (text == QLatin1String(wireText(ClientFunction(i))))
            return ClientFunction(i);
    }
    return ClientFunction::Unknown;
}

#undef TALVO_ROOM_MESSAGE_CASE
#undef TALVO_CLIENT_FUNCTION_CASE
#undef TALVO_VOCABULARY_TEXT_CASE
#undef TALVO_VOCABULARY_TEXT_ENTRY
#undef TALVO_VOCABULARY_ENUM_ENTRY
