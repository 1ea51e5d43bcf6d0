#pragma once

#include <QString>

// The data area's decisions that need no widget.
namespace DataAreaRules {

// The views of the data area as the room message RoomMsg::DataCurSel names them.
enum View { FileView = 0, DeskView = 1, WebView = 2, MediaView = 3, LinkView = 10 };

// Whether a tab click is published to the room: a user in control always,
// the chairman only while the room's video is synchronised automatically.
bool mayPublishView(bool hasSelf, int controlStatus, bool chairman, int syncVideoMode);

// Whether the data area's full screen is published to the room.
bool mayPublishFullScreen(bool hasSelf, bool chairman, bool hasLayoutMode, int syncVideoMode);

// The follower rule: while the chairman imposes a layout or synchronises
// video, everybody else may not leave the shared view on their own.
bool isFollower(bool chairman, bool hasLayoutMode, int syncVideoMode);

// The whiteboard's work mode: 1 when the local user may operate it.
int boardWorkMode(bool may, bool fixedProfileCreator, bool hasBroadcaster);

// "hh:mm:ss" of a number of seconds (negative counts as 0).
QString clockText(int seconds);

// A local media file is played without picture, on this client only, when
// its suffix is one of the audio suffixes; a file without suffix always is.
// The list holds whole suffixes or file patterns ("mp3 wav" or
// "*.wma *.wav;*.mpa"), separated by blanks or ";", compared without case.
bool isAudioOnly(const QString& path, const QString& audioSuffixes);

} // namespace DataAreaRules
