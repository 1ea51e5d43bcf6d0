#pragma once

#include <string>

#include "CUser.h"
#include "SharedRef.h"
#include "TLVariant.h"

// Names of the user properties the engine shares between the clients.
namespace UserProp {
constexpr const char* HasVideoControl = "m_HasVideoControl";
constexpr const char* AllowVideoControl = "m_AllowVideoControl";
constexpr const char* HideSelf = "m_HideSelf";
constexpr const char* AudioStatus = "m_AudioStatus";
constexpr const char* ControlStatus = "m_ControlStatus";
constexpr const char* MultiCameraEnable = "m_MutliCameraEnable";
constexpr const char* MultiCamera = "m_MutliCamera";
constexpr const char* WatchMap = "m_WatchMap";
constexpr const char* VideoStatus = "m_VideoStatus";
constexpr const char* TelNumber = "m_telNumber";
constexpr const char* NickName = "m_NickName";
constexpr const char* UserType = "m_UserType";
constexpr const char* HasAudio = "m_HasAudio";
constexpr const char* HasVideo = "m_HasVideo";
constexpr const char* HeadUrl = "m_headurl";

// Members of a camera record in the "m_MutliCamera" list.
constexpr const char* CameraIndex = "m_CameraIndex";
constexpr const char* DefaultCamera = "m_DefaultCamera";
constexpr const char* CameraEnable = "m_CameraEnable";
constexpr const char* CameraName = "m_CameraName";
} // namespace UserProp

// A user's role (CUser::GetRole). The launch's "usertype" carries the same
// codes for the local user.
namespace UserRole {
enum : int {
    Attendee = 0,
    Chairman = 1,
    Observer = 2,    // sees and hears; neither speaks nor shows video
    ExtraCamera = 3, // a further camera of an attendee, listed on its own
};
} // namespace UserRole

// The kinds of user (CUser::GetType) the client treats apart from attendees.
namespace UserKind {
enum : int {
    Telephone = 4,
    SipTelephone = 7,
    Invited = 20, // a placeholder for an invitee who has not joined yet
    Stream = 21,  // a stream that the platform offers as an attendee
};

constexpr bool isTelephone(int kind)
{
    return kind == Telephone || kind == SipTelephone;
}
} // namespace UserKind

// The speak status, "m_AudioStatus".
namespace SpeakStatus {
enum : int {
    None = 0,
    Speaking = 1,
    Waiting = 2, // asked to speak, not granted yet
};
} // namespace SpeakStatus

// The control status, "m_ControlStatus".
namespace ControlStatus {
enum : int {
    None = 0,
    InControl = 1,
    Waiting = 2, // asked for control, not granted yet
};
} // namespace ControlStatus

// Typed access to a user's properties. An empty handle reads as false, 0 or
// empty text and makes a writer do nothing; an absent property reads the same.
bool isChairman(SharedRef<CUser> u);
bool getHasVideoControl(SharedRef<CUser> u);
bool getAllowVideoControl(SharedRef<CUser> u);
void setAllowVideoControl(SharedRef<CUser> u, bool allow);
bool getHideSelf(SharedRef<CUser> u);
int getAudioStatus(SharedRef<CUser> u);
void setAudioStatus(SharedRef<CUser> u, int status);
int getControlStatus(SharedRef<CUser> u);
void setControlStatus(SharedRef<CUser> u, int status);
bool getMultiCameraEnable(SharedRef<CUser> u);

// The camera list: indexes at or beyond getCameraCount() have no camera.
// Another participant's client announces it, so only its first MaxCameras
// entries are read and a record under a higher index is not stored.
constexpr int MaxCameras = 16;
void clearCameraList(SharedRef<CUser> u);
// Replaces the list with the records of an announced one, each stored at
// its "m_CameraIndex" (updateCameraInfo).
void setCameraList(SharedRef<CUser> u, const TLVariant& cameras);
int getCameraCount(SharedRef<CUser> u);
// First camera marked as default; 0 when none is.
int getDefaultCameraIndex(SharedRef<CUser> u);
bool isCameraEnabled(SharedRef<CUser> u, unsigned index);
// True for a user without a camera list.
bool isDefaultCamera(SharedRef<CUser> u, unsigned index);
std::string getCameraName(SharedRef<CUser> u, unsigned index);

// Whether a camera's video is watched; for an index without a camera (and
// for a user without a camera list) the user's single video status.
bool isCameraWatched(SharedRef<CUser> u, int index);
void setCameraWatched(SharedRef<CUser> u, bool watched, int index);
// Stores a camera record at its "m_CameraIndex"; a watch of the user's
// single video moves to the camera when it is the default one.
void updateCameraInfo(SharedRef<CUser> u, const TLVariant& camera);

std::string getTelNumber(SharedRef<CUser> u);
