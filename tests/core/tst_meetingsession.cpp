/*
 * Drives a meeting session between a scripted engine and a recording sink. Engine callbacks enter
 * through fire, wait until deliver runs them in the GUI thread, and then show up as text entries
 * in the sink; calls in the other direction are recorded as text by the engine. Checks made
 * between fire and deliver see the state before the session has handled an event, so the order of
 * these two calls matters throughout. Most tests create their own SessionFixture, which keeps room
 * state and records apart.
 */
#include <QtTest>

#include "SessionFixture.h"

namespace {
// Works on a copy, because the argument is const and SerializeToJSON is called on a modifiable
// variant.
QString json(const TLVariant& v)
{
    TLVariant copy(v);
    TLString text;
    copy.SerializeToJSON(text);
    return QString::fromUtf8(text.c_str(), int(text.length()));
}
} // namespace

class TestMeetingSession : public QObject
{
    Q_OBJECT

private slots:
    void constructionRegistersThenInitialises();
    void callbacksArriveInGuiThreadInEngineOrder();
    void nullStringsArriveAsEmptyTexts();
    void eventsBeforeTheSinkAreDropped();
    void forwardsToEngine_data();
    void forwardsToEngine();
    void sessionAnsweredRowsStayHere();
    void leavingUserResolvesUntilHandled();
    void departureOfUnknownUserReachesNoOne();
    void propertyChanges();
    void textMessageSecondTextIsUtf8();
    void telCalls();
    void resetOnBrokenConnectionAndDisconnect();
};

void TestMeetingSession::constructionRegistersThenInitialises()
{
    // Built by hand instead of through the fixture, so that the two calls made by the constructor
    // are the only ones recorded.
    ScriptedEngine engine;
    CMeetingSession session(&engine);
    QCOMPARE(engine.calls.size(), 2);
    QVERIFY(engine.calls.at(0).startsWith(QLatin1String("SetListener(<ptr>)")));
    // The cast matters: a base class part can have another address than the whole object, and the
    // engine holds the interface pointer.
    QVERIFY(engine.listener() == static_cast<IClientListener*>(&session));
    QVERIFY(engine.calls.at(1).startsWith(QLatin1String("Init(")));
    QVERIFY2(engine.calls.at(1).endsWith(QLatin1String(",{\"sdk_mode\":1})")), qPrintable(engine.calls.at(1)));
    // Qt can carry a type through a queued signal only if it is registered with the meta-type
    // system.
    QVERIFY(QMetaType::type("TLVariant") != QMetaType::UnknownType);
}

// Mixes three kinds of callback, so a separate queue for each kind would break the order even if
// each queue kept its own.
void TestMeetingSession::callbacksArriveInGuiThreadInEngineOrder()
{
    SessionFixture f;
    const int count = 2000;
    f.engine.fire([&](IClientListener* l) {
        for (int i = 0; i < count; ++i) {
            // This buffer dies at the end of each pass, long before deliver runs, so the session
            // has to copy the text during the callback.
            const QByteArray n = QByteArray::number(i);
            if (i % 3 == 0)
                l->OnLog(n.constData());
            else if (i % 3 == 1)
                l->OnMicVolumeReport(i);
            else
                l->OnRemotePubMsg("Numbered", 0, i, n.constData(), "", TLVariant(i));
        }
    });
    // Nothing is handled on the engine thread itself.
    QVERIFY(f.sink.events.isEmpty());
    SessionFixture::deliver();
    QCOMPARE(f.sink.events.size(), count);
    for (int i = 0; i < count; ++i) {
        // For example, entry 2 is OnRemotePubMsg(Numbered,0,2,2,,2): a single arg call fills each
        // %1.
        QString expected;
        if (i % 3 == 0)
            expected = QStringLiteral("onLog(%1)").arg(i);
        else if (i % 3 == 1)
            expected = QStringLiteral("OnMicVolumeReport(%1)").arg(i);
        else
            expected = QStringLiteral("OnRemotePubMsg(Numbered,0,%1,%1,,%1)").arg(i);
        QCOMPARE(f.sink.events.at(i), expected);
    }
    QVERIFY(!f.sink.offGuiThread);
}

// Engine callbacks may pass null for any of these texts. The sink sees an empty text, while an
// empty variant prints as null.
void TestMeetingSession::nullStringsArriveAsEmptyTexts()
{
    SessionFixture f;
    f.engine.fire([](IClientListener* l) {
        l->OnConnect(nullptr, 3);
        l->OnLog(nullptr);
        l->OnCallSipACK(nullptr, 2);
        l->OnRecTextMsg(1, 2, nullptr, TLVariant(), nullptr);
        l->OnRemotePubMsg(nullptr, 0, 4, nullptr, nullptr, TLVariant());
        l->OnRemoteDelMsg(nullptr, 0, 4, nullptr, nullptr, TLVariant());
        l->OnCallClientFunction(nullptr, 4, TLVariant());
    });
    SessionFixture::deliver();
    // Comparing the whole list also fixes the order and the sink's own names: OnCallSipACK arrives
    // as OnTelStatus and OnRecTextMsg as OnReceiveTextMsg.
    QCOMPARE(f.sink.events, QStringList({
                                QStringLiteral("OnConnect(,3)"),
                                QStringLiteral("onLog()"),
                                QStringLiteral("OnTelStatus(,2)"),
                                QStringLiteral("OnReceiveTextMsg(1,2,,null,)"),
                                QStringLiteral("OnRemotePubMsg(,0,4,,,null)"),
                                QStringLiteral("OnRemoteDelMsg(,0,4,,,null)"),
                                QStringLiteral("OnCallClientFunction(,4,null)"),
                            }));
}

void TestMeetingSession::eventsBeforeTheSinkAreDropped()
{
    // With false the fixture leaves the session without a sink, which the test sets later.
    SessionFixture f(false);
    f.engine.fire([](IClientListener* l) {
        l->OnLog("early");
        l->OnMicVolumeReport(5);
        l->OnRemotePubMsg("LockRoom", 0, 0, "LockRoom", "ChairmanChange", TLVariant());
    });
    // Must run before the sink is set; otherwise the early events would still be waiting and would
    // be handled with a sink in place.
    SessionFixture::deliver();
    // The room state still follows; only the telling waits for a sink.
    QVERIFY(f.session->IsRoomLocked());
    f.session->SetEventSink(&f.sink);
    f.engine.fire([](IClientListener* l) { l->OnLog("late"); });
    SessionFixture::deliver();
    // Only the later message is listed, so dropped events aren't kept and replayed.
    QCOMPARE(f.sink.events, QStringList({QStringLiteral("onLog(late)")}));
}

// The row number picks the case in forwardsToEngine, so a new row needs a case with the same
// number there.
void TestMeetingSession::forwardsToEngine_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("expected");
    QTest::newRow("JoinMeeting") << 4 << "JoinMeeting(host,80,nick,m1,pw,100,1,{\"m_HideSelf\":false})";
    QTest::newRow("CallClientFunction to everyone") << 25 << "CallClientFunction(ClientFunc_FileChange,-1,7)";
    QTest::newRow("PubMsg") << 26 << "PubMsg(broadcasttype,0,1,broadcasttype,,3)";
    QTest::newRow("DelMsg") << 27 << "DelMsg(HideSidebar,0,1,HideSidebar,)";
    QTest::newRow("MoveCamera video first") << 46 << "MoveCamera(2,5)";
    QTest::newRow("SetFocusVideo") << 65 << "SetFocusVideo(3,1,true)";
    QTest::newRow("CallTel") << 66 << "CallTel(555,Bob,1)";
    QTest::newRow("TakeSnapshot") << 73 << "TakeSnapshot(3,1,temp.jpg)";
    QTest::newRow("StopAppShare") << 29 << "StopAppShare";
}

void TestMeetingSession::forwardsToEngine()
{
    QFETCH(int, row);
    QFETCH(QString, expected);
    SessionFixture f;
    // Calls go through the CClient interface, so the forwarding is tested the way a user of that
    // interface meets it.
    CClient* client = f.session.get();
    TLVariant options;
    options["m_HideSelf"] = false;
    switch (row) {
    case 4: client->JoinMeeting("host", 80, "nick", "m1", "pw", 100, 1, options); break;
    case 25: client->CallClientFunction("ClientFunc_FileChange", -1, TLVariant(7)); break;
    case 26: client->PubMsg("broadcasttype", 0, 1, "broadcasttype", "", TLVariant(3)); break;
    case 27: client->DelMsg("HideSidebar", 0, 1, "HideSidebar", ""); break;
    case 46: client->MoveCamera(2, 5); break;
    case 65: client->SetFocusVideo(3, 1, true); break;
    case 66: client->CallTel("555", "Bob", 1); break;
    case 73: QVERIFY(client->TakeSnapshot(3, 1, "temp.jpg") != 0); break;
    case 29: client->StopAppShare(); break;
    }
    // Stops the test when no case matched or nothing was forwarded; first() must not be called on
    // an empty list.
    QVERIFY(!f.engine.calls.isEmpty());
    QCOMPARE(f.engine.calls.first(), expected);
}

// These calls are answered by the session itself, and the engine's record must stay empty after
// all of them.
void TestMeetingSession::sessionAnsweredRowsStayHere()
{
    SessionFixture f;
    CClient* client = f.session.get();
    client->Reserved61(1);
    client->Reserved62(2);
    client->ShowUserVideo(11, 3, 1, 1);
    client->CloseUserVideo(3, 1);
    client->Reserved71(4);
    QCOMPARE(client->Reserved72(5, 6), 0);
    QCOMPARE(f.engine.calls, QStringList());

    // Changed after the session was built, so the value returned below has to come from the engine
    // at the time of the call.
    f.engine.meetingInfo["maxvideo"] = 16;
    TLVariant info = client->GetMeetingInfo();
    QCOMPARE(json(info), QStringLiteral("{\"maxvideo\":16}"));
}

// A departed user must stay reachable by id until the sink has been told, and must be released
// right after that.
void TestMeetingSession::leavingUserResolvesUntilHandled()
{
    // A baseline for the live count, so the checks below count only users created in this test.
    const int liveBefore = ScriptedUser::liveCount();
    {
        SessionFixture f;
        f.join();
        f.userIn(7);
        bool resolvedInsideSink = false;
        // The reference taken in here ends with the callback, so it can't keep the user alive in
        // the later count.
        f.sink.onUserOut = [&](int id) {
            SharedRef<CUser> user = f.session->GetUser(id);
            resolvedInsideSink = !user.isNull() && user->GetUserId() == 7;
        };
        // The engine forgets the user as soon as its callback returns.
        f.engine.userOut(7);
        // Between the engine's callback and deliver only the session still knows the user; the
        // next check relies on deliver not having run.
        QVERIFY(f.engine.users.GetUser(7).isNull());
        QVERIFY(!f.session->GetUser(7).isNull());
        SessionFixture::deliver();
        QVERIFY(resolvedInsideSink);
        QVERIFY(f.sink.events.contains(QStringLiteral("OnUserOut(7)")));
        QVERIFY(f.session->GetUser(7).isNull());
        // Only the own user is still alive: nothing kept the leaver.
        QCOMPARE(ScriptedUser::liveCount(), liveBefore + 1);
    }
    // The inner scope has destroyed the fixture by now, so the own user must be gone as well.
    QCOMPARE(ScriptedUser::liveCount(), liveBefore);
}

void TestMeetingSession::departureOfUnknownUserReachesNoOne()
{
    SessionFixture f;
    f.join();
    // Clears what join recorded, so any entry found below comes from the departure of user 42, who
    // never entered.
    f.clearRecords();
    f.userOut(42);
    QCOMPARE(f.sink.events, QStringList());
    QVERIFY(f.session->GetUser(42).isNull());
}

void TestMeetingSession::propertyChanges()
{
    SessionFixture f;
    f.join();
    f.userIn(7);
    f.clearRecords();

    TLVariant props;
    props["m_AllowVideoControl"] = true;
    TLVariant camera;
    camera["m_CameraIndex"] = 0;
    camera["m_DefaultCamera"] = true;
    camera["m_CameraName"] = TLString("cam", 3);
    // Written 0u because a plain 0 also converts to a null pointer, which can be ambiguous next to
    // a text key. The key's spelling has to match what the camera getters look up.
    props["m_MutliCamera"][0u] = camera;
    f.engine.fire([&](IClientListener* l) {
        l->OnUserPropertyChange(7, props);
        // Nobody with id 99 entered, so this change must reach no one: the sink gets one event for
        // two callbacks.
        l->OnUserPropertyChange(99, props);
    });
    SessionFixture::deliver();

    SharedRef<CUser> user = f.session->GetUser(7);
    QVERIFY(getAllowVideoControl(user));
    QCOMPARE(getCameraCount(user), 1);
    QCOMPARE(getCameraName(user, 0), std::string("cam"));
    QCOMPARE(f.sink.named(QStringLiteral("OnUserPropertyChange")).size(), 1);
    QVERIFY(f.sink.events.first().startsWith(QLatin1String("OnUserPropertyChange(7,")));
}

void TestMeetingSession::textMessageSecondTextIsUtf8()
{
    SessionFixture f;
    TLVariant extra(5);
    // The bytes are written as escapes, so the test doesn't depend on the encoding of the source
    // file.
    f.session->SendTextMsg(3, "hello", &extra, QString::fromUtf8("gr\xc3\xbc\xc3\x9f"));
    QCOMPARE(f.engine.calls, QStringList({QString::fromUtf8("SendTextMsg(3,hello,5,gr\xc3\xbc\xc3\x9f)")}));
}

void TestMeetingSession::telCalls()
{
    SessionFixture f;
    QVERIFY(!f.session->HasTelCalls());
    f.session->AddTelCall(QStringLiteral("555"));
    // The number is held once however often it is added: the single removal below is enough to end
    // the call.
    f.session->AddTelCall(QStringLiteral("555"));
    f.session->AddTelCall(QStringLiteral("666"));
    // Removing a number that was never added changes nothing.
    f.session->RemoveTelCall(QStringLiteral("777"));
    QVERIFY(f.session->IsTelCalling(QStringLiteral("555")));
    f.session->RemoveTelCall(QStringLiteral("555"));
    QVERIFY(!f.session->IsTelCalling(QStringLiteral("555")));
    // 666 is still in the list, so removing 555 hasn't emptied it.
    QVERIFY(f.session->HasTelCalls());
    f.session->RemoveTelCall(QStringLiteral("666"));
    QVERIFY(!f.session->HasTelCalls());
}

// Both ways of losing the room clear its state. A broken connection arrives through OnConnect with
// an exception text, a disconnect through its own callback.
void TestMeetingSession::resetOnBrokenConnectionAndDisconnect()
{
    SessionFixture f;
    f.join(1, 100, 0, "00011");
    f.publish("LockRoom", 0, 0, "LockRoom", "ChairmanChange");
    f.session->AddTelCall(QStringLiteral("555"));
    QCOMPARE(f.session->GetSpeakMode(), 1);
    // Neither 0 nor 1, so a probe that was never called can't pass for either speak mode.
    int speakModeSeenBySink = -1;
    f.sink.onUserOut = nullptr;

    // Comes after join, publish and AddTelCall, so the lists below hold only what the broken
    // connection causes.
    f.clearRecords();
    f.engine.fire([](IClientListener* l) { l->OnConnect("NetConnection.Connect.Exception", 0); });
    SessionFixture::deliver();
    QCOMPARE(f.sink.events, QStringList({QStringLiteral("OnConnect(NetConnection.Connect.Exception,0)")}));
    QCOMPARE(f.session->GetSpeakMode(), 0);
    QCOMPARE(f.session->GetSyncVideoMode(), 0);
    QVERIFY(!f.session->HasLayoutMode());
    QVERIFY(!f.session->IsRoomLocked());
    QVERIFY(!f.session->HasTelCalls());
    // Nothing reconnects on its own.
    QCOMPARE(f.engine.calls, QStringList());

    // A disconnect tells the sink while the room is still as it was.
    f.join(1, 100, 0, "00011");
    // Reads the speak mode from inside the callback, the only moment that shows whether the reset
    // comes before or after the sink is told.
    struct Probe : RecordingSink
    {
        CMeetingSession* session = nullptr;
        int* seen = nullptr;
        void OnDisConnect(int code) override
        {
            *seen = session->GetSpeakMode();
            RecordingSink::OnDisConnect(code);
        }
    } probe;
    // Both pointers must be set before the probe becomes the sink, as OnDisConnect uses them
    // unchecked.
    probe.session = f.session.get();
    probe.seen = &speakModeSeenBySink;
    f.session->SetEventSink(&probe);
    f.engine.fire([](IClientListener* l) { l->OnDisConnect(4); });
    SessionFixture::deliver();
    // The sink still saw mode 1, and the next check finds 0, so the session resets only after the
    // sink's callback.
    QCOMPARE(speakModeSeenBySink, 1);
    QCOMPARE(f.session->GetSpeakMode(), 0);
    // The probe was declared after the fixture and is destroyed first, so the session must stop
    // pointing to it before the test ends.
    f.session->SetEventSink(&f.sink);
}

QTEST_GUILESS_MAIN(TestMeetingSession)
#include "tst_meetingsession.moc"
