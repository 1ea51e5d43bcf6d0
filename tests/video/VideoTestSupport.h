#pragma once

// What the tests of the video settings and captions share: a program folder
// of their own with the language texts, the engine stand-in's own device
// objects, and the engine calls a test looks for.

#include <QRegularExpression>
#include <QStringList>
#include <QTest>

#include "CallLog.h"
#include "MeetingFixture.h"
#include "MeetingTestMain.h"
#include "SyntheticAudioDevice.h"
#include "SyntheticVideoDevice.h"
#include "Utilities.h"
#include "video/BannerMgr.h"

// The stand-in engine's cameras (up to 1280 x 720, up to 1920 x 1080, only
// 640 x 480), microphones and speakers, recording into their own log.
struct StandInDevices
{
    CallLog log;
    SyntheticVideoDevice video{log};
    SyntheticAudioDevice audio{log};

    void attachTo(MeetingEngine& engine)
    {
        engine.videoDevice = &video;
        engine.audioDevice = &audio;
    }

    // Device calls whose text starts with the prefix, in order.
    QStringList calls(const QString& prefix) const
    {
        QStringList found;
        for (const QString& entry : log.entries())
            if (entry.startsWith(prefix))
                found << entry;
        return found;
    }
};

// Engine calls of one operation, in order.
inline QStringList callsOf(const MeetingEngine& engine, const QString& operation)
{
    QStringList found;
    for (const QString& call : engine.calls)
        if (call.startsWith(operation + QLatin1Char('(')) || call == operation)
            found << call;
    return found;
}

// The caption tests' meeting: the local user Guest (5, web id 0) and Bob
// (7, web id 123) as the engine knows them, and the caption manager.
class CaptionTestBase : public QObject
{
protected:
    MeetingFixture m_fixture;
    BannerMgr* m_mgr = BannerMgr::getInstance();

    MeetingEngine& engine() { return *m_fixture.engine; }

    void resetWithUsers(const char* bobName = "Bob")
    {
        m_fixture.reset();
        engine().myId = 5;
        engine().users.add(new MeetingUser(5, "Guest", 0));
        engine().users.add(new MeetingUser(7, bobName, 123));
    }

    // The local user (5) holds the chair: another user's caption is its to set.
    void takeTheChair()
    {
        engine().users.remove(5);
        engine().users.add(new MeetingUser(5, "Guest", 0, 1));
        engine().calls.clear();
    }
};

inline QVariant setting(const QString& group, const QString& key)
{
    return Utilities::GetConfigValue(group, key, QVariant());
}
