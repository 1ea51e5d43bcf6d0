#pragma once

#include <QPixmap>
#include <QString>

// The theme pictures of an attendee row by state, and the row's pictures
// scaled once per size: a list of many rows asks for the same few.
namespace AttendeeIcons {

// Identity picture for the role shown (3 for an extra camera row), the user
// type and the control status; a state no rule names keeps the previous one.
QString identity(int role, int type, int controlStatus, const QString& previous);

// Camera picture: multiMain for the default camera's row of a user with
// further enabled cameras; focus when the row's video is the focus or the
// telephone-call video.
QString camera(bool multiMain, bool focus, bool watched);
QString manualSyncCamera();

// Microphone picture and the action its button offers, by audio status.
QString microphone(int audioStatus);
QString microphoneTip(int audioStatus);

// Level 0 to 4 of a microphone value 0 to 32767 (32767 and above read 0).
int micLevel(int value);
QString micLevelPicture(int level);

// Mark picture: marked students show the second one, except on the own row
// while the launch asks to hide the local user.
QString mark(bool marked, bool ownRowHidden);

// The theme picture scaled smoothly to that width or height; null when the
// theme lacks it.
QPixmap toWidth(const QString& name, int width);
QPixmap toHeight(const QString& name, int height);

} // namespace AttendeeIcons
