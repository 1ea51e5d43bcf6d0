#pragma once

#include <QString>

#include "TLVariant.h"

// The meeting's description as the engine delivers it after connecting,
// kept process-wide (GUI thread only) and reconciled with the launch
// parameters; it also decides the feature switches.

// The stored copy (Null until the first connect). Reading a member that is
// absent adds it as Null, as the getters below do.
TLVariant& meetingInfo();

// Stores a copy of the engine's description; the launch title wins, the
// meeting type is reconciled with the launch parameters and the feature
// switches are applied. Called on every successful connect.
void setMeetingInfo(const TLVariant& info);

// Switches to one of the fixed-profile meeting types (11 to 14) and its
// feature set; decides whether the local user created the meeting.
void applyMeetingType(int type);

int getMeetingLayout();
int getVideoType();
int getMaxVideo();
int getStartTime();
int getEndTime();
QString getConfUserPwd();
QString getSidelineUserPwd();
QString getMeetingName();
QString getNewStartTime();
QString getNewEndTime();
QString getFirstName();

bool isFixedProfileMeetingType();
bool isBroadcastMeetingType();
bool isMeetingType11();
bool isMeetingType14();
bool isNotMeetingCreator();

// The "01" edition (settings.ini "versionOption"/"VersionType"), set at start.
void setVersionType01(bool on);
bool isVersionType01();
