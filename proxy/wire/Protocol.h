#pragma once

// The engine <-> meeting server channel: a WebSocket on the server's one port
// at path kEnginePath, one MessagePack array per binary message (WireFrame.h).
// Ints are MessagePack ints, texts str, values TLVariant (WireCodec.h).
//
// Engine -> server
//   join   meetingId, password, nickname, thirdId, role, options
//   leave
//   pub    name, scope, userId, msgId, assocId, body
//   del    name, scope, userId, msgId, assocId
//   prop   userId, properties
//   call   name, target, parameter          target -1 or 0: every other user
//   text   target, text, extra              target 0: every other user
//   record started, userId, videoId
//   focus  set, userId, videoId
//   sip    set, userId, videoId
//   shape  fileId, shapeId, bytes            a whiteboard shape message
//   unshape fileId, shapeId
//   page   fileId, page
//   docadd fileId, name, url, pageCount, size
//   docdel fileId
//   wbsync                                   ask for the stored board
//
// Server -> engine
//   welcome  ownId, meetingInfo, users, messages, states
//            users: every user record, own included; messages: array of pub argument
//            arrays; states: array of frames (record, focus, sip) to replay
//   refuse   result                          then the server closes
//   userin   user record
//   userout  userId
//   pub / del  name, scope, userId, msgId, assocId, body
//   prop     userId, changed properties
//   call     name, callerId, parameter
//   text     senderId, kind, text, extra, senderName   kind 2: private
//   record / focus / sip  set, userId, videoId
//   shape / unshape / page / docadd / docdel   as sent, from another user
//   bye                                       answer to leave
//   error    reason                           bad input; then the server closes
//
// A user record is the array [id, name, thirdId, role, type, properties].
namespace wire {

constexpr const char* kEnginePath = "/engine";

namespace op {
constexpr const char* Join = "join";
constexpr const char* Leave = "leave";
constexpr const char* Pub = "pub";
constexpr const char* Del = "del";
constexpr const char* Prop = "prop";
constexpr const char* Call = "call";
constexpr const char* Text = "text";
constexpr const char* Record = "record";
constexpr const char* Focus = "focus";
constexpr const char* Sip = "sip";
constexpr const char* Shape = "shape";
constexpr const char* Unshape = "unshape";
constexpr const char* Page = "page";
constexpr const char* DocAdd = "docadd";
constexpr const char* DocDel = "docdel";
constexpr const char* WbSync = "wbsync";
constexpr const char* Welcome = "welcome";
constexpr const char* Refuse = "refuse";
constexpr const char* UserIn = "userin";
constexpr const char* UserOut = "userout";
constexpr const char* Bye = "bye";
constexpr const char* Error = "error";
} // namespace op

// Results of a join besides success, as the client reads them.
constexpr const char* kResultSuccess = "NetConnection.Connect.Success";
constexpr const char* kResultFailed = "NetConnection.Connect.Failed";
constexpr const char* kResultException = "NetConnection.Connect.Exception";
constexpr const char* kResultRoomLocked = "NetConnection.Connect.RoomLocked";
constexpr const char* kRefuseNoMeeting = "4007";
constexpr const char* kRefuseWrongPassword = "4008";
constexpr const char* kRefuseRoomFull = "4103";
constexpr const char* kRefusePasswordNeeded = "4110";

} // namespace wire
