#pragma once

#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <initializer_list>
#include <memory>

#include "AudioDevice.h"
#include "FakeWebApi.h"
#include "ScriptedEngine.h"
#include "VideoDevice.h"

class CMeetingSession;
class IxoMeeting;

// How long a test of the window waits on another process: the X server, a
// window manager, a program the window starts or a web engine's first page.
// A wait ends as soon as what it waits for is there, so only a wait that
// fails takes this long; it leaves room for a busy machine.
constexpr int kPatienceMs = 120000;

// Feature string with the given positions switched on.
inline QString features(std::initializer_list<int> on)
{
    QString text(32, QLatin1Char('0'));
    for (int position : on)
        text[position] = QLatin1Char('1');
    return text;
}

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

// A speaker whose volume the engine keeps; -1 from the setter on failure.
class FakeAudioDevice : public AudioDevice
{
public:
    int volume = 100;
    int sets = 0;
    bool failSetting = false;
    int GetMicCount() override { return 0; }
    void GetMicName(int, char* name) override { *name = 0; }
    void SelectMic(int) override {}
    int GetSpeakerCount() override { return 1; }
    void GetSpeakerName(int, char* name) override { *name = 0; }
    void SelectSpeaker(int) override {}
    int SetSpeakerVolume(int value) override
    {
        ++sets;
        if (failSetting)
            return -1;
        volume = value;
        return 0;
    }
    int GetSpeakerVolume() override { return volume; }
    void PlayTestSound(const char*, int) override {}
};

class MeetingEngine : public ScriptedEngine
{
public:
    FakeVideoDevice video;
    bool withVideoDevice = false;
    // What GetMediaPosition answers.
    int mediaDuration = 0;
    double mediaFraction = 0;
    void GetMediaPosition(int* durationSeconds, double* playedFraction) override
    {
        ScriptedEngine::GetMediaPosition(durationSeconds, playedFraction);
        *durationSeconds = mediaDuration;
        *playedFraction = mediaFraction;
    }
    // Devices a test puts in place of the fake camera and the missing audio.
    VideoDevice* videoDevice = nullptr;
    AudioDevice* audioDevice = nullptr;
    VideoDevice* GetVideoDevice() override
    {
        return videoDevice ? videoDevice : withVideoDevice ? &video : nullptr;
    }
    AudioDevice* GetAudioDevice() override { return audioDevice; }
    // Every video's bit rate.
    int bitrate = 0;
    int GetLocalVideoBitrate(int videoId) override
    {
        ScriptedEngine::GetLocalVideoBitrate(videoId);
        return bitrate;
    }
    int GetVideoBitrate(int userId, int videoId) override
    {
        ScriptedEngine::GetVideoBitrate(userId, videoId);
        return bitrate;
    }
    // A snapshot succeeds (nonzero) by writing the next picture bytes.
    int snapshotResult = 1;
    int snapshots = 0;
    int TakeSnapshot(int userId, int videoId, const char* fileName) override;
    QList<int> qualityModes;
    void SetScreenShareQuality(ScreenShareQuality* quality) override
    {
        qualityModes << quality->mode;
        ScriptedEngine::SetScreenShareQuality(quality);
    }
    // The bytes of the last local recording's path, as the engine got them.
    QByteArray localRecordPath;
    void StartLocalRecord(const char* filePath) override
    {
        ScriptedEngine::StartLocalRecord(filePath);
        localRecordPath = QByteArray(filePath);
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
    // What connect tells the engine, without the connect result.
    void describeMeeting(int own = 1, int role = 0, const QString& features = QString(), int meetingType = 0,
                         qint64 endTime = 0);
    void completePresence();
    // open, connect and complete the presence, then show the window; the
    // engine's calls start empty.
    void join(int role = 0, const QString& features = QString(), int meetingType = 0);
    // The engine's calls that begin with prefix.
    QStringList calls(const QString& prefix = QString()) const;
    void userIn(MeetingUser* user);
    void userOut(int id);
    void publish(const char* name, int user, const TLVariant& body = TLVariant(), const char* msgId = "");
    void unpublish(const char* name, int user, const char* msgId = "");
    void callFunction(const char* name, int caller, const TLVariant& parameter = TLVariant());
    void result(const char* text);
    static void deliver();
    CMeetingSession* session() const;
    // Answers the modal question box that the next step opens: true picks
    // the first button. The box's text goes to shown when given.
    static void answerNextQuestion(bool accept, QString* shown = nullptr);

    QTemporaryDir folder;
    std::unique_ptr<MeetingEngine> engine;
    std::unique_ptr<FakeWebApi> webApi;
    QPointer<IxoMeeting> window;
    QList<CompanionRecord> companion;
    QList<int> exitCodes;
    qint64 now = 1700000000;
    bool ownVideo = true;
};
