/*
 * Holds the engine's description of the meeting and reconciles it with the launch parameters.
 * setMeetingInfo stores the copy, settles title and type between the two records, then applies the
 * feature string that follows from them. The value getters read the stored copy, whereas the
 * meeting-type tests read the launch record, so a change of type has to reach both.
 */
#include "MeetingInfo.h"

#include "FeatureSwitches.h"
#include "LaunchParams.h"
#include "MeetingVocabulary.h"
#include "Utilities.h"

namespace {

const QString kEditionFeatures = QStringLiteral("111101100010001000000001");

bool versionType01 = false;

// Each string has 24 positions, so switches 30 to 32 stay as they were. DesktopBroadcast, for one,
// turns on 0, 4, 10 and 14. Any other type gives an empty string, which applyFeatureSwitches takes
// as the default set.
QString fixedProfileFeatures(int type)
{
    switch (type) {
    case MeetingType::AudioBroadcast: return QStringLiteral("101010000010001010000000");
    case MeetingType::VideoBroadcastWithData: return QStringLiteral("111010000010001010000000");
    case MeetingType::VideoBroadcast: return QStringLiteral("110010000010001000000000");
    case MeetingType::DesktopBroadcast: return QStringLiteral("100010000010001000000000");
    default: return QString();
    }
}

int memberInt(const char* key)
{
    return Utilities::VariantToInt(meetingInfo()[key]);
}

QString memberText(const char* key)
{
    return Utilities::VariantToQString(meetingInfo()[key]);
}

} // namespace

TLVariant& meetingInfo()
{
    static TLVariant info;
    return info;
}

void setMeetingInfo(const TLVariant& info)
{
    TLVariant& stored = meetingInfo();
    stored = info;
    LaunchParams& launch = launchParams();

    if (memberText("meetingtitle") != launch.meetingtitle)
        stored["meetingtitle"] = Utilities::QStringToTLString(launch.meetingtitle);

    const int current = memberInt("meetingtype");
    // A fixed type in the launch record wins: received 12 with launch 14 stores 14, while received
    // 12 with launch 0 makes both 12.
    if (MeetingType::isFixedProfile(current)) {
        if (!MeetingType::isFixedProfile(launch.meetingtype))
            launch.meetingtype = current;
        stored["meetingtype"] = static_cast<unsigned int>(launch.meetingtype);
    }
    // Tests the type as received, not the one just reconciled.
    launch.isinstmeeting = current == 2;

    // A fixed launch type counts even if the engine sent an ordinary one; applyMeetingType then
    // overwrites the stored type.
    if (MeetingType::isFixedProfile(launch.meetingtype))
        applyMeetingType(launch.meetingtype);
    else
        applyFeatureSwitches(memberText("chairmancontrol"));

    // Has to come last, to override the string applied above.
    if (versionType01)
        applyFeatureSwitches(kEditionFeatures);
}

void applyMeetingType(int type)
{
    LaunchParams& launch = launchParams();
    // The creator of the meeting acts as user type 1.
    if (memberInt("userid") == launch.thirdid) {
        launch.notCreator = false;
        launch.usertype = QStringLiteral("1");
    } else {
        launch.notCreator = true;
    }
    launch.meetingtype = type;
    meetingInfo()["meetingtype"] = static_cast<unsigned int>(type);
    applyFeatureSwitches(fixedProfileFeatures(type));
}

int getMeetingLayout() { return memberInt("meetinglayout") + 1; }
int getVideoType() { return memberInt("videotype"); }

int getMaxVideo()
{
    TLVariant& maxVideo = meetingInfo()["maxvideo"];
    // Only an absent value means 24; a stored 0 is returned as 0.
    return maxVideo == TLVariantType_Null ? 24 : Utilities::VariantToInt(maxVideo);
}

int getStartTime() { return memberInt("starttime"); }
int getEndTime() { return memberInt("endtime"); }
QString getConfUserPwd() { return memberText("confuserpwd"); }
QString getSidelineUserPwd() { return memberText("sidelineuserpwd"); }
QString getMeetingName() { return memberText("meetingname"); }
QString getNewStartTime() { return memberText("newstarttime"); }
QString getNewEndTime() { return memberText("newendtime"); }
QString getFirstName() { return memberText("firstname"); }

bool isFixedProfileMeetingType() { return MeetingType::isFixedProfile(getMeetingType()); }

bool isBroadcastMeetingType()
{
    const int type = getMeetingType();
    return type == MeetingType::VideoBroadcastWithData || type == MeetingType::VideoBroadcast;
}

bool isMeetingType11() { return getMeetingType() == MeetingType::AudioBroadcast; }
bool isMeetingType14() { return getMeetingType() == MeetingType::DesktopBroadcast; }
bool isNotMeetingCreator() { return launchParams().notCreator; }

// Sets the flag alone; the switches follow at the next setMeetingInfo.
void setVersionType01(bool on) { versionType01 = on; }
bool isVersionType01() { return versionType01; }
