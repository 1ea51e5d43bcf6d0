#pragma once

#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include "FakeWebApi.h"
#include "ScriptedEngine.h"
#include "VideoDevice.h"

class CMeetingSession;
class IxoMeeting;

// A user with a name, a camera flag and properties, as the engine hands it out.
class MeetingUser : public ScriptedUser
{
public:
    MeetingUser(int id, const char* name, int thirdId = 0, int role = 0, int type = 1, bool video = true)
        : ScriptedUser(id, thirdId, role, type), m_name(name), m_video(video)
    {
    }
    const char* GetName() override { return m_name.c_str(); }
    bool HasVideo() override { return m_video; }

private:
    std::string m_name;
    bool m_video;
};

class FakeVideoDevice : public VideoDevice
{
public:
    int cameras = 0;
    QStringList calls;
    int GetCameraCount() override { return cameras; }
    void EnableMultiCamera(int enable) override { calls << QStringLiteral("EnableMultiCamera(%1)").arg(enable); }
    void GetCameraName(int, char* name, int, char* id, int) override { *name = 0; *id = 0; }
    void GetCameraSizes(int, int* count, VideoFrameSize*, int) override { *count = 0; }
    void SetCaptureFormat(int, int, int, int) override {}
    void SetProfileSize(int, int) override {}
};

class MeetingEngine : public ScriptedEngine
{
public:
    FakeVideoDevice video;
    bool withVideoDevice = false;
    VideoDevice* GetVideoDevice() override { return withVideoDevice ? &video : nullptr; }
    // The sound devices a test hands out; none unless set.
    AudioDevice* audio = nullptr;
    AudioDevice* GetAudioDevice() override
    {
        ScriptedEngine::GetAudioDevice();
        return audio;
    }
    QList<int> qualityModes;
    void SetScreenShareQuality(ScreenShareQuality* quality) override
    {
        qualityModes << quality->mode;
        ScriptedEngine::SetScreenShareQuality(quality);
    }
};

// Companion-window messages as the window sent them.
struct CompanionRecord
{
    QString title;
    unsigned message;
    long wParam;
    long lParam;
};

// One meeting window on a fresh session around the scripted engine, with the
// program folder, the launch parameters and the process-wide state reset.
class MeetingFixture
{
public:
    MeetingFixture();
    ~MeetingFixture();

    // Fresh engine, session, web API and process-wide state; the launch
    // parameters are those of an ordinary attendee of meeting 123456.
    void reset();
    // Creates and shows the window, which joins at once.
    IxoMeeting* open();
    // Joins as user `own`; the meeting information carries the features and
    // the other members given.
    void connect(int own = 1, int role = 0, const QString& features = QString(), int meetingType = 0,
                 qint64 endTime = 0);
    void completePresence();
    void userIn(MeetingUser* user);
    void userOut(int id);
    void publish(const char* name, int user, const TLVariant& body = TLVariant(), const char* msgId = "");
    void unpublish(const char* name, int user, const char* msgId = "");
    void callFunction(const char* name, int caller, const TLVariant& parameter = TLVariant());
    void result(const char* text);
    static void deliver();
    CMeetingSession* session() const;
    // Answers the modal question box that the next step opens: true picks
    // the first button.
    static void answerNextQuestion(bool accept);

    QTemporaryDir folder;
    std::unique_ptr<MeetingEngine> engine;
    std::unique_ptr<FakeWebApi> webApi;
    QPointer<IxoMeeting> window;
    QList<CompanionRecord> companion;
    QList<int> exitCodes;
    qint64 now = 1700000000;
    bool ownVideo = true;
};
