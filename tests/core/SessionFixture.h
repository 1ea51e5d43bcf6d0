/*
 * Builds a meeting session over a scripted engine and a recording sink, and drives it one step at
 * a time. The helpers for joining, users, messages and calls first make the engine act, then run
 * deliver, so the session's slots have handled the queued events by the time a helper returns. A
 * test then reads the engine's calls, the sink's events or the session's users.
 */
#pragma once

#include <cstring>
#include <memory>

#include <QCoreApplication>
#include <QEvent>

#include "CMeetingSession.h"
#include "RecordingSink.h"
#include "ScriptedEngine.h"
#include "UserProperties.h"

// A session around the scripted engine, with a recording sink set.
struct SessionFixture
{
    ScriptedEngine engine;
    RecordingSink sink;
    std::unique_ptr<CMeetingSession> session;

    explicit SessionFixture(bool withSink = true)
    {
        session = std::make_unique<CMeetingSession>(&engine);
        if (withSink)
            session->SetEventSink(&sink);
        // Calls made while the session was built and given its sink are dropped, so a test counts
        // only its own.
        engine.calls.clear();
    }

    // The session goes first because it was given pointers to the engine and the sink.
    ~SessionFixture() { session.reset(); }

    // Hands everything the engine thread queued to the session's slots.
    static void deliver() { QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall); }

    // Joins as user `own` with the given meeting options and the engine's
    // usual reports: the own user, the connect result, the presence.
    void join(int own = 1, int ownThirdId = 100, int ownRole = 0, const char* chairmanFunc = nullptr,
              int meetingLayout = 2)
    {
        // The id, meeting info and own user are in place before OnConnect fires, so a lookup made
        // while connecting already finds them.
        engine.myId = own;
        TLVariant info;
        // A null chairmanFunc leaves the key out of the info.
        if (chairmanFunc)
            info["chairmanfunc"] = TLString(chairmanFunc, int(std::strlen(chairmanFunc)));
        info["meetinglayout"] = meetingLayout;
        engine.meetingInfo = info;
        engine.users.add(new ScriptedUser(own, ownThirdId, ownRole));
        engine.fire([&](IClientListener* l) { l->OnConnect("NetConnection.Connect.Success", own); });
        deliver();
    }

    void completePresence()
    {
        engine.fire([](IClientListener* l) { l->OnPresentComplete(); });
        deliver();
    }

    void userIn(int id, int thirdId = 0, int role = 0, int type = 1)
    {
        engine.userIn(new ScriptedUser(id, thirdId, role, type));
        deliver();
    }

    void userOut(int id)
    {
        engine.userOut(id);
        deliver();
    }

    void publish(const char* name, int scope, int user, const char* msgId, const char* assocId,
                 const TLVariant& body = TLVariant())
    {
        engine.publish(name, scope, user, msgId, assocId, body);
        deliver();
    }

    void unpublish(const char* name, int scope, int user, const char* msgId, const char* assocId,
                   const TLVariant& body = TLVariant())
    {
        engine.unpublish(name, scope, user, msgId, assocId, body);
        deliver();
    }

    void callFunction(const char* name, int caller, const TLVariant& parameter)
    {
        engine.callFunction(name, caller, parameter);
        deliver();
    }

    int speakStatus(int id) { return getAudioStatus(session->GetUser(id)); }
    int controlStatus(int id) { return getControlStatus(session->GetUser(id)); }

    void clearRecords()
    {
        engine.calls.clear();
        sink.events.clear();
    }
};
