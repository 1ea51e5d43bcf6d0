/*
 * Reads and writes a user's state as named properties; an empty handle reads as an absent value,
 * and writes to it are dropped. The camera functions share one list property, which they fetch,
 * change and store back, and readers look at no more than MaxCameras entries. A watch lives in one
 * of two places: in the watch map for a camera in the list, or in the single video status for any
 * other index. updateCameraInfo moves it from the second to the first when the default camera
 * becomes known.
 */
#include "UserProperties.h"

#include <algorithm>

namespace {

TLVariant property(SharedRef<CUser>& u, const char* name)
{
    return u ? u->GetProperty(name) : TLVariant();
}

bool boolProperty(SharedRef<CUser>& u, const char* name)
{
    TLVariant value = property(u, name);
    return static_cast<bool>(value);
}

int intProperty(SharedRef<CUser>& u, const char* name)
{
    TLVariant value = property(u, name);
    return static_cast<int>(value);
}

void setProperty(SharedRef<CUser>& u, const char* name, const TLVariant& value)
{
    if (u)
        u->SetProperty(name, value);
}

std::string textOf(TLVariant& value)
{
    // The copy lets the text outlive the local value the callers pass in.
    return std::string(static_cast<const char*>(value));
}

// The number of entries of a camera list; a value that holds no members
// (absent, or a scalar or text sent in its place) has no cameras.
unsigned cameraCountOf(TLVariant& list)
{
    if (list != TLVariantType_Array && list != TLVariantType_Object)
        return 0;
    // Callers test an index against this result before using it, which bounds them by both the
    // list and MaxCameras.
    return std::min(list.Size(), static_cast<unsigned>(MaxCameras));
}

std::string indexKey(int index)
{
    return std::to_string(index);
}

} // namespace

bool isChairman(SharedRef<CUser> u)
{
    return u && u->GetRole() == UserRole::Chairman;
}

bool getHasVideoControl(SharedRef<CUser> u)
{
    return boolProperty(u, UserProp::HasVideoControl);
}

bool getAllowVideoControl(SharedRef<CUser> u)
{
    return boolProperty(u, UserProp::AllowVideoControl);
}

void setAllowVideoControl(SharedRef<CUser> u, bool allow)
{
    setProperty(u, UserProp::AllowVideoControl, TLVariant(allow));
}

bool getHideSelf(SharedRef<CUser> u)
{
    return boolProperty(u, UserProp::HideSelf);
}

int getAudioStatus(SharedRef<CUser> u)
{
    return intProperty(u, UserProp::AudioStatus);
}

void setAudioStatus(SharedRef<CUser> u, int status)
{
    setProperty(u, UserProp::AudioStatus, TLVariant(status));
}

int getControlStatus(SharedRef<CUser> u)
{
    return intProperty(u, UserProp::ControlStatus);
}

void setControlStatus(SharedRef<CUser> u, int status)
{
    setProperty(u, UserProp::ControlStatus, TLVariant(status));
}

bool getMultiCameraEnable(SharedRef<CUser> u)
{
    return boolProperty(u, UserProp::MultiCameraEnable);
}

void clearCameraList(SharedRef<CUser> u)
{
    setProperty(u, UserProp::MultiCamera, TLVariant());
}

void setCameraList(SharedRef<CUser> u, const TLVariant& cameras)
{
    // Cleared first because the records are merged in one by one; cameras missing from the new
    // list would otherwise stay. A value that is no list therefore just clears.
    clearCameraList(u);
    TLVariant list(cameras);
    if (list != TLVariantType_Array && list != TLVariantType_Object)
        return;
    const unsigned count = list.Size();
    // A record goes to the slot its own camera index names, not to its position here: one at
    // position 0 with index 2 lands in slot 2.
    for (unsigned i = 0; i < count; ++i)
        updateCameraInfo(u, list[i]);
}

int getCameraCount(SharedRef<CUser> u)
{
    TLVariant list = property(u, UserProp::MultiCamera);
    return static_cast<int>(cameraCountOf(list));
}

int getDefaultCameraIndex(SharedRef<CUser> u)
{
    TLVariant list = property(u, UserProp::MultiCamera);
    const unsigned count = cameraCountOf(list);
    // The first flagged camera wins. The result 0 can also mean that no camera is flagged or that
    // there is no list, so it does not prove that camera 0 exists.
    for (unsigned i = 0; i < count; ++i) {
        if (static_cast<bool>(list[i][UserProp::DefaultCamera]))
            return static_cast<int>(i);
    }
    return 0;
}

bool isCameraEnabled(SharedRef<CUser> u, unsigned index)
{
    TLVariant list = property(u, UserProp::MultiCamera);
    // A camera outside the list reads as disabled, and the list is not indexed past its count.
    if (index >= cameraCountOf(list))
        return false;
    return static_cast<bool>(list[index][UserProp::CameraEnable]);
}

bool isDefaultCamera(SharedRef<CUser> u, unsigned index)
{
    if (!u)
        return false;
    TLVariant list = property(u, UserProp::MultiCamera);
    const unsigned count = cameraCountOf(list);
    // A count of 0 has two meanings. Without a list the user has a single video, which is the
    // default whatever the index; a list that is present but empty has no default camera.
    if (count == 0 && list != TLVariantType_Array && list != TLVariantType_Object)
        return true;
    if (index >= count)
        return false;
    return static_cast<bool>(list[index][UserProp::DefaultCamera]);
}

std::string getCameraName(SharedRef<CUser> u, unsigned index)
{
    TLVariant list = property(u, UserProp::MultiCamera);
    if (index >= cameraCountOf(list))
        return std::string();
    return textOf(list[index][UserProp::CameraName]);
}

bool isCameraWatched(SharedRef<CUser> u, int index)
{
    TLVariant list = property(u, UserProp::MultiCamera);
    const int count = static_cast<int>(cameraCountOf(list));
    // With 2 cameras, indexes 0 and 1 are looked up in the watch map under "0" and "1", while 2 or
    // -1 falls through to the single video status.
    if (index >= 0 && index < count) {
        TLVariant watchMap = property(u, UserProp::WatchMap);
        if (watchMap != TLVariantType_Object)
            return false;
        return static_cast<bool>(watchMap[indexKey(index).c_str()]);
    }
    return boolProperty(u, UserProp::VideoStatus);
}

void setCameraWatched(SharedRef<CUser> u, bool watched, int index)
{
    if (!u)
        return;
    TLVariant list = property(u, UserProp::MultiCamera);
    const int count = static_cast<int>(cameraCountOf(list));
    // The same choice as in isCameraWatched, so that a watch is read back from where it was
    // written as long as the list is unchanged.
    if (index >= 0 && index < count) {
        TLVariant watchMap = property(u, UserProp::WatchMap);
        watchMap[indexKey(index).c_str()] = watched;
        u->SetProperty(UserProp::WatchMap, watchMap);
        return;
    }
    u->SetProperty(UserProp::VideoStatus, TLVariant(watched));
}

void updateCameraInfo(SharedRef<CUser> u, const TLVariant& camera)
{
    if (!u)
        return;
    TLVariant probe(camera); // reading a member must not add one to the stored record
    const unsigned index = static_cast<unsigned>(probe[UserProp::CameraIndex]);
    // Readers stop at MaxCameras, so a record beyond it could never be seen.
    if (index >= static_cast<unsigned>(MaxCameras))
        return;

    TLVariant list = u->GetProperty(UserProp::MultiCamera);
    list[index] = camera;
    // Must be stored before the watch is moved: setCameraWatched fetches the list again, and if
    // the index were not in it, the watch would go to the video status and be cleared below.
    u->SetProperty(UserProp::MultiCamera, list);

    // The watch of the user's single video moves to the default camera.
    if (!boolProperty(u, UserProp::VideoStatus))
        return;
    // Tested on the updated list, since the record just stored may be what brings the index within
    // the count.
    const bool isDefault = index < cameraCountOf(list)
        && static_cast<bool>(list[index][UserProp::DefaultCamera]);
    if (!isDefault)
        return;
    setCameraWatched(u, true, static_cast<int>(index));
    // Cleared so that a later update of another default camera does not find the old watch and
    // mark that camera as watched too.
    u->SetProperty(UserProp::VideoStatus, TLVariant(false));
}

std::string getTelNumber(SharedRef<CUser> u)
{
    TLVariant value = property(u, UserProp::TelNumber);
    return textOf(value);
}
