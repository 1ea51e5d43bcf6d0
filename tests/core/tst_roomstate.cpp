/*
 * Drives a session through a scripted engine and checks how it keeps the room's state: who speaks
 * and controls, which modes hold, what is watched and who may send whom away. A test joins, plays
 * in messages, arrivals and function calls through SessionFixture, then reads the outcome in three
 * places: the session's own state, the calls recorded by f.engine and the notifications recorded
 * by f.sink. clearRecords separates the set-up from the step under test, because many comparisons
 * cover the whole record, order included. Each test function builds its own fixture, so nothing
 * carries over between rows.
 */
#include <QtTest>

#include "SessionFixture.h"

namespace {

// The local user's id. Expected strings below spell it out, as in RequestSpeak1 or
// OnSyncWatchVideo(1,3,true), so a new value here means editing them too.
const int Own = 1;

// Body of a SyncWatchVideo message: whose video, and which one of that user. The message id
// repeats both numbers, so user 1 and video 3 give SyncWatchVideo13.
TLVariant watch(int user, int video)
{
    TLVariant body;
    body["userID"] = user;
    body["videoID"] = video;
    return body;
}

// Builds the per-user message id, for example RequestSpeak and 30 into RequestSpeak30. A request
// and its grant share this id.
QByteArray id(const char* prefix, int user)
{
    return QByteArray(prefix) + QByteArray::number(user);
}

// Plays in a speak message for a user. With granted false it is a plain request, which is accepted
// or left waiting; true is a grant, which takes effect even while the chairman decides or the
// ordinary limit is reached.
void requestSpeak(SessionFixture& f, int user, bool granted)
{
    // The temporary returned by id lives until this full expression ends, so the constData pointer
    // stays valid during publish.
    f.publish("RequestSpeak", -1, user, id("RequestSpeak", user).constData(), "", TLVariant(granted));
}

void requestControl(SessionFixture& f, int user, bool granted)
{
    f.publish("RequestControl", -1, user, id("RequestControl", user).constData(), "", TLVariant(granted));
}

// Switches a room mode on. The name is also the message id, and deleteMode has to use the same
// pair to take the mode back. A null body is enough for a mode that is simply on; LayoutMode and
// SyncVideoMode carry a value.
void publishMode(SessionFixture& f, const char* name, const TLVariant& body = TLVariant())
{
    f.publish(name, 0, 0, name, "ChairmanChange", body);
}

void deleteMode(SessionFixture& f, const char* name)
{
    f.unpublish(name, 0, 0, name, "ChairmanChange");
}

// Reads the role from the session's user object; chairmanChange expects 1 for the chairman and 0
// for the one replaced. The user must already be in the room, because the reference is used
// without a check.
int userType(SessionFixture& f, int user)
{
    SharedRef<CUser> u = f.session->GetUser(user);
    TLVariant type = u->GetProperty("m_UserType");
    return static_cast<int>(type);
}

} // namespace

class TestRoomState : public QObject
{
    Q_OBJECT

private slots:
    void speakRequests_data();
    void speakRequests();
    void waitingSpeakerMovesUp();
    void controlRequests_data();
    void controlRequests();
    void controlModeChanges();
    void chairmanChange();
    void changeChairmanGrantsPendingRequests();
    void modesAtConnect_data();
    void modesAtConnect();
    void chairmanLeaves_data();
    void chairmanLeaves();
    void synchronisedWatching();
    void chairmanWatchesUnderAutomaticSync();
    void kickOut_data();
    void kickOut();
    void duplicateLogin();
    void telephoneUser();
    void sharesAndMainVideo();
};

// An ordinary request is accepted while fewer than nine speak. A grant may fill a tenth place, and
// beyond that the earliest speaker gives way. So 9 and a request stay 9, 9 and a grant become 10,
// and 10 and a grant stay 10. Status 1 is speaking and 2 waiting; evicted is 0 when nobody loses
// the floor.
void TestRoomState::speakRequests_data()
{
    QTest::addColumn<int>("speakMode");
    QTest::addColumn<int>("speakersBefore");
    QTest::addColumn<bool>("ownIsEarliest");
    QTest::addColumn<bool>("granted");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("speakersAfter");
    QTest::addColumn<int>("evicted");

    QTest::newRow("free request") << 0 << 3 << false << false << 1 << 4 << 0;
    QTest::newRow("request at the limit waits") << 0 << 9 << false << false << 2 << 9 << 0;
    QTest::newRow("request needs the chairman") << 1 << 0 << false << false << 2 << 0 << 0;
    QTest::newRow("grant at the limit makes ten") << 0 << 9 << false << true << 1 << 10 << 0;
    QTest::newRow("grant above the limit evicts earliest") << 0 << 10 << false << true << 1 << 10 << 11;
    QTest::newRow("grant evicts the own user") << 0 << 10 << true << true << 1 << 10 << Own;
    QTest::newRow("grant while the chairman decides") << 1 << 2 << false << true << 1 << 3 << 0;
}

void TestRoomState::speakRequests()
{
    QFETCH(int, speakMode);
    QFETCH(int, speakersBefore);
    QFETCH(bool, ownIsEarliest);
    QFETCH(bool, granted);
    QFETCH(int, status);
    QFETCH(int, speakersAfter);
    QFETCH(int, evicted);

    SessionFixture f;
    f.join(Own);
    for (int i = 0; i < speakersBefore; ++i) {
        // Speakers are numbered from 11 in order of entry, so ten of them are 11 to 20 and 11 is
        // the earliest. With ownIsEarliest the local user takes that first place and the others
        // are 12 to 20.
        const int user = (i == 0 && ownIsEarliest) ? Own : 11 + i;
        if (user != Own)
            f.userIn(user);
        // Granted rather than requested, because a plain request could not fill the tenth place.
        requestSpeak(f, user, true);
    }
    // The mode follows once the speakers are in place, and they keep the floor: the last row has 2
    // before and 3 after.
    if (speakMode == 1)
        publishMode(f, "SpeakMode");
    f.userIn(30);
    f.clearRecords();

    requestSpeak(f, 30, granted);
    QCOMPARE(f.speakStatus(30), status);
    QCOMPARE(int(f.session->roomState().speakers.size()), speakersAfter);
    QVERIFY(f.sink.events.contains(QStringLiteral("OnSpeakChange(30,%1)").arg(status)));
    // Audio is opened for a speaker only; a user left waiting must cause no such call.
    QCOMPARE(f.engine.calls.contains(QStringLiteral("OpenUserAudio(30)")), status == 1);
    if (evicted == 0) {
        QVERIFY(f.sink.named(QStringLiteral("OnSpeakChange")).size() == 1);
    } else {
        QCOMPARE(f.speakStatus(evicted), 0);
        QVERIFY(!RoomState::contains(f.session->roomState().speakers, evicted));
        if (evicted == Own) {
            // When the own user loses the floor, the session closes the local audio and also
            // deletes its own request from the room.
            QVERIFY(f.engine.calls.contains(QStringLiteral("CloseLocalAudio")));
            QVERIFY(f.engine.calls.contains(QStringLiteral("DelMsg(RequestSpeak,-2,1,RequestSpeak1,)")));
        } else {
            // For another user only the audio is closed; no message is deleted on that user's
            // behalf.
            QVERIFY(f.engine.calls.contains(QStringLiteral("CloseUserAudio(%1)").arg(evicted)));
            QVERIFY(f.engine.calls.filter(QStringLiteral("DelMsg")).isEmpty());
        }
    }
}

// A freed place must go to the waiting user without a new message. Users 11 to 19 take nine
// places, so 20 waits; deleting the message of 13 leaves eight speakers and lets 20 in.
void TestRoomState::waitingSpeakerMovesUp()
{
    SessionFixture f;
    f.join(Own);
    for (int user = 11; user <= 20; ++user) {
        f.userIn(user);
        requestSpeak(f, user, false);
    }
    QCOMPARE(f.speakStatus(20), 2);
    QCOMPARE(f.session->roomState().speakRequests, std::vector<int>({20}));

    // A repeated request of a waiting user changes nothing.
    f.clearRecords();
    requestSpeak(f, 20, false);
    QCOMPARE(f.engine.calls, QStringList());
    QCOMPARE(f.sink.events, QStringList());

    f.unpublish("RequestSpeak", -1, 13, "RequestSpeak13", "");
    QCOMPARE(f.speakStatus(13), 0);
    QCOMPARE(f.speakStatus(20), 1);
    // The order counts: the leaver's audio closes before the successor's opens.
    QCOMPARE(f.engine.calls, QStringList({QStringLiteral("CloseUserAudio(13)"), QStringLiteral("OpenUserAudio(20)")}));
    QVERIFY(f.session->roomState().speakRequests.empty());
}

void TestRoomState::controlRequests_data()
{
    QTest::addColumn<bool>("chairmanDecides");
    QTest::addColumn<bool>("granted");
    QTest::addColumn<int>("status");

    QTest::newRow("granted at once") << false << false << 1;
    QTest::newRow("waits for the chairman") << true << false << 2;
    QTest::newRow("chairman grants") << true << true << 1;
}

void TestRoomState::controlRequests()
{
    QFETCH(bool, chairmanDecides);
    QFETCH(bool, granted);
    QFETCH(int, status);

    SessionFixture f;
    f.join(Own);
    // The mode has to be on before the request arrives, or the request would be granted at once.
    if (chairmanDecides)
        publishMode(f, "ControlMode");
    f.userIn(5);
    f.clearRecords();
    requestControl(f, 5, granted);
    QCOMPARE(f.controlStatus(5), status);
    // A waiting request is announced just like a granted one, but only a granted user counts among
    // the controllers.
    QCOMPARE(f.sink.events, QStringList({QStringLiteral("OnHostChange(5,%1)").arg(status)}));
    QCOMPARE(RoomState::contains(f.session->roomState().controllers, 5), status == 1);

    f.clearRecords();
    // Deleting the request ends both cases, so neither the controllers nor the waiting list may
    // still hold the user.
    f.unpublish("RequestControl", -1, 5, "RequestControl5", "");
    QCOMPARE(f.controlStatus(5), 0);
    QVERIFY(f.session->roomState().controllers.empty());
    QVERIFY(f.session->roomState().controlRequests.empty());
}

void TestRoomState::controlModeChanges()
{
    SessionFixture f;
    f.join(Own);
    f.userIn(5);
    f.userIn(6);
    requestControl(f, Own, false);
    QCOMPARE(f.controlStatus(Own), 1);

    // Once the chairman decides, an attendee gives its control back.
    f.clearRecords();
    publishMode(f, "ControlMode");
    QCOMPARE(f.controlStatus(Own), 0);
    // Control is not merely dropped locally: the own request is deleted from the room as well.
    QCOMPARE(f.engine.calls, QStringList({QStringLiteral("DelMsg(RequestControl,0,1,RequestControl1,)")}));
    QCOMPARE(f.sink.events.last(), QStringLiteral("OnControlModeChange(1)"));

    requestControl(f, 5, false);
    requestControl(f, 6, false);
    QCOMPARE(f.controlStatus(5), 2);
    f.clearRecords();
    deleteMode(f, "ControlMode");
    // Lifting the mode grants every waiting request, in the order they came, and the mode change
    // is announced after the grants.
    QCOMPARE(f.controlStatus(5), 1);
    QCOMPARE(f.controlStatus(6), 1);
    QCOMPARE(f.sink.events, QStringList({QStringLiteral("OnHostChange(5,1)"), QStringLiteral("OnHostChange(6,1)"),
                                         QStringLiteral("OnControlModeChange(0)")}));
}

void TestRoomState::chairmanChange()
{
    SessionFixture f;
    // The own user enters with role 1, and 00011 imposes all five modes, read as in
    // modesAtConnect.
    f.join(Own, 100, 1, "00011", 2);
    f.userIn(5);

    // The first chairman, the own user, publishes the modes read at connect.
    f.clearRecords();
    f.publish("ChairmanChange", -1, Own, "", "");
    QCOMPARE(f.engine.calls,
             QStringList({QStringLiteral("PubMsg(SpeakMode,0,0,SpeakMode,ChairmanChange,null)"),
                          QStringLiteral("PubMsg(ControlMode,0,0,ControlMode,ChairmanChange,null)"),
                          QStringLiteral("PubMsg(AllowRecord,0,0,AllowRecord,ChairmanChange,null)"),
                          QStringLiteral("PubMsg(SyncVideoMode,0,0,SyncVideoMode,ChairmanChange,true)"),
                          QStringLiteral("PubMsg(LayoutMode,0,0,LayoutMode,ChairmanChange,3)")}));
    // The first number is the previous chairman, 0 when there was none, and the second the new
    // one.
    QCOMPARE(f.sink.events.last(), QStringLiteral("OnChairManChange(0,1)"));
    QCOMPARE(userType(f, Own), 1);

    // The same chairman again does nothing at all.
    f.clearRecords();
    f.publish("ChairmanChange", -1, Own, "", "");
    QCOMPARE(f.engine.calls, QStringList());
    QCOMPARE(f.sink.events, QStringList());

    // A later chairman publishes nothing; the roles move.
    f.publish("ChairmanChange", -1, 5, "", "");
    // The records were just shown to be empty, so they need no clearing before this message.
    QCOMPARE(f.engine.calls, QStringList());
    QCOMPARE(f.sink.events, QStringList({QStringLiteral("OnChairManChange(1,5)")}));
    QCOMPARE(userType(f, Own), 0);
    QCOMPARE(userType(f, 5), 1);

    // A deleted chairman message is only passed on.
    f.clearRecords();
    f.unpublish("ChairmanChange", -1, 5, "", "");
    QCOMPARE(f.sink.events, QStringList({QStringLiteral("OnRemoteDelMsg(ChairmanChange,-1,5,,,null)")}));
}

void TestRoomState::changeChairmanGrantsPendingRequests()
{
    SessionFixture f;
    f.join(Own, 100, 1);
    // Both modes must be on before the requests, otherwise these would be granted on arrival and
    // nothing would be pending.
    publishMode(f, "SpeakMode");
    publishMode(f, "ControlMode");
    f.userIn(5);
    requestSpeak(f, 5, false);
    requestControl(f, 5, false);
    f.clearRecords();
    f.session->ChangeChairman(5);
    // The new chairman is announced first. Its waiting requests are then granted by publishing
    // them again under the same ids with a true body, control before speaking.
    QCOMPARE(f.engine.calls, QStringList({QStringLiteral("PubMsg(ChairmanChange,-1,5,,,null)"),
                                          QStringLiteral("PubMsg(RequestControl,-1,5,RequestControl5,,true)"),
                                          QStringLiteral("PubMsg(RequestSpeak,-1,5,RequestSpeak5,,true)")}));
}

void TestRoomState::modesAtConnect_data()
{
    QTest::addColumn<QString>("chairmanFunc");
    QTest::addColumn<int>("speak");
    QTest::addColumn<int>("control");
    QTest::addColumn<int>("record");
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("sync");

    // The text is read by position. The first three characters stand for speaking, control and
    // recording, and anything but 1 imposes the mode. The fourth imposes the layout and the fifth
    // synchronised video, and these do need a 1. In "x1 !1" the x and the space impose speaking
    // and recording, the ! leaves the layout at -1 and the last 1 turns synchronising on. A
    // missing character leaves the default.
    QTest::newRow("absent") << QString() << 0 << 0 << 0 << -1 << 0;
    QTest::newRow("empty") << QString("") << 0 << 0 << 0 << -1 << 0;
    QTest::newRow("everything imposed") << QString("00011") << 1 << 1 << 1 << 3 << 1;
    QTest::newRow("short text keeps defaults") << QString("0") << 1 << 0 << 0 << -1 << 0;
    QTest::newRow("layout only") << QString("11110") << 0 << 0 << 0 << 3 << 0;
    QTest::newRow("only an exact 1 counts") << QString("x1 !1") << 1 << 0 << 1 << -1 << 1;
}

void TestRoomState::modesAtConnect()
{
    QFETCH(QString, chairmanFunc);
    QFETCH(int, speak);
    QFETCH(int, control);
    QFETCH(int, record);
    QFETCH(int, layout);
    QFETCH(int, sync);

    SessionFixture f;
    const QByteArray c = chairmanFunc.toUtf8();
    // A null QString is passed as a null pointer and an empty one as an empty text, so the first
    // two rows really differ. The byte array is a named variable to keep the pointer valid.
    f.join(Own, 100, 0, chairmanFunc.isNull() ? nullptr : c.constData(), 2);
    QCOMPARE(f.session->GetSpeakMode(), speak);
    QCOMPARE(f.session->GetControlMode(), control);
    QCOMPARE(f.session->GetRecordMode(), record);
    QCOMPARE(f.session->HasLayoutMode(), layout != -1);
    QCOMPARE(f.session->roomState().layoutMode, layout);
    QCOMPARE(f.session->GetSyncVideoMode(), sync);
    // Read locally: nothing is published at connect.
    QCOMPARE(f.engine.calls.filter(QStringLiteral("Msg(")), QStringList());
    // The connection is announced last, so a listener hears of an imposed layout before it.
    QCOMPARE(f.sink.events.last(), QStringLiteral("OnConnect(NetConnection.Connect.Success,1)"));
    QCOMPARE(f.sink.events.contains(QStringLiteral("OnLayoutChange(3)")), layout == 3);
}

void TestRoomState::chairmanLeaves_data()
{
    QTest::addColumn<QString>("chairmanFunc");
    QTest::addColumn<bool>("imposeFirst");
    QTest::addColumn<int>("leaverRole");
    QTest::addColumn<int>("speak");
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("sync");
    QTest::addColumn<bool>("locked");

    // The first and third rows differ only in the role with which user 5 enters, so that role
    // decides whether the departure resets anything. In the second row speaking, control and
    // recording return to 1, while the layout ends at 0 and synchronising at 2, not at the 3 and 1
    // read at connect.
    QTest::newRow("free meeting lifts what was imposed") << "" << true << 1 << 0 << -1 << 0 << false;
    QTest::newRow("meeting modes come back") << "00011" << false << 1 << 1 << 0 << 2 << false;
    QTest::newRow("an attendee leaving changes nothing") << "" << true << 0 << 1 << 4 << 1 << true;
}

void TestRoomState::chairmanLeaves()
{
    QFETCH(QString, chairmanFunc);
    QFETCH(bool, imposeFirst);
    QFETCH(int, leaverRole);
    QFETCH(int, speak);
    QFETCH(int, layout);
    QFETCH(int, sync);
    QFETCH(bool, locked);

    SessionFixture f;
    const QByteArray c = chairmanFunc.toUtf8();
    f.join(Own, 100, 0, c.constData(), 2);
    f.userIn(5, 500, leaverRole);
    f.publish("ChairmanChange", -1, 5, "", "");
    const char* modes[] = {"SpeakMode", "ControlMode", "AllowRecord", "LayoutMode", "SyncVideoMode"};
    for (const char* name : modes) {
        if (!imposeFirst) {
            // Deleting the messages lifts what the meeting imposed at connect, so that the
            // departure has something to bring back.
            deleteMode(f, name);
            continue;
        }
        // Neither connecting nor the departure yields layout 4 in these rows, so a 4 at the end is
        // this one, left untouched.
        if (QByteArray(name) == "LayoutMode")
            publishMode(f, name, TLVariant(4));
        else if (QByteArray(name) == "SyncVideoMode")
            publishMode(f, name, TLVariant(true));
        else
            publishMode(f, name);
    }
    if (imposeFirst)
        publishMode(f, "LockRoom");

    f.userOut(5);
    // The speak column also serves control and recording, as the three are imposed and lifted
    // together here.
    QCOMPARE(f.session->GetSpeakMode(), speak);
    QCOMPARE(f.session->GetControlMode(), speak);
    QCOMPARE(f.session->GetRecordMode(), speak);
    QCOMPARE(f.session->roomState().layoutMode, layout);
    QCOMPARE(f.session->GetSyncVideoMode(), sync);
    QCOMPARE(f.session->IsRoomLocked(), locked);
    // The fallback is local: the leaving chairman's messages are the server's.
    QCOMPARE(f.engine.calls.filter(QStringLiteral("Msg(")), QStringList());
    // Mode changes caused by the departure must be reported before the departure itself.
    QCOMPARE(f.sink.events.last(), QStringLiteral("OnUserOut(5)"));
}

void TestRoomState::synchronisedWatching()
{
    SessionFixture f;
    f.join(Own);
    f.userIn(5);
    f.clearRecords();

    // Remote watchers of an own video open it once.
    f.callFunction("ClientFunc_WatchBuddyVideo", 5, TLVariant(2));
    // User 6 has not entered the room, yet its call is passed on like that of 5. Video 2 is
    // already open, so the engine is not called again.
    f.callFunction("ClientFunc_WatchBuddyVideo", 6, TLVariant(2));
    QCOMPARE(f.engine.calls, QStringList({QStringLiteral("OpenLocalVideo(2)")}));
    QCOMPARE(f.sink.named(QStringLiteral("OnCallClientFunction(ClientFunc_WatchBuddyVideo")).size(), 2);

    // While synchronised video is off a watch is only remembered.
    f.clearRecords();
    f.publish("SyncWatchVideo", 0, Own, "SyncWatchVideo13", "SyncVideoMode", watch(Own, 3));
    // Deleting a watch that was not published is silent too. The one entry counted below is user 1
    // with video 3.
    f.unpublish("SyncWatchVideo", 0, 5, "SyncWatchVideo50", "SyncVideoMode", watch(5, 0));
    QCOMPARE(f.engine.calls, QStringList());
    QCOMPARE(f.sink.events, QStringList());
    QCOMPARE(int(f.session->roomState().watchedVideos.size()), 1);

    // A false body is not the same as off: it sets mode 2, in which watches are acted on, and it
    // forgets those remembered so far.
    publishMode(f, "SyncVideoMode", TLVariant(false));
    QCOMPARE(f.session->GetSyncVideoMode(), 2);
    QVERIFY(f.session->roomState().watchedVideos.empty());
    f.clearRecords();
    f.publish("SyncWatchVideo", 0, Own, "SyncWatchVideo13", "SyncVideoMode", watch(Own, 3));
    // The message that was silent earlier now opens the own video and is announced.
    QCOMPARE(f.engine.calls, QStringList({QStringLiteral("OpenLocalVideo(3)")}));
    QCOMPARE(f.sink.events, QStringList({QStringLiteral("OnSyncWatchVideo(1,3,true)")}));
    f.unpublish("SyncWatchVideo", 0, Own, "SyncWatchVideo13", "SyncVideoMode", watch(Own, 3));
    QCOMPARE(f.sink.events.last(), QStringLiteral("OnSyncWatchVideo(1,3,false)"));
    QVERIFY(f.session->roomState().watchedVideos.empty());
}

void TestRoomState::chairmanWatchesUnderAutomaticSync()
{
    SessionFixture f;
    f.join(Own, 100, 1);
    f.userIn(5);
    // In mode 1 the chairman's own viewing is what gets synchronised: showing or closing a video
    // also publishes or deletes the matching watch message.
    f.session->SetSyncVideoMode(1);
    QVERIFY(f.session->IsAutoSyncVideo());
    f.clearRecords();

    f.session->ShowWatchVideo(5, 0, 77, 1);
    // The repeated call must add neither a second message nor a second ShowUserVideo.
    f.session->ShowWatchVideo(5, 0, 77, 1);
    QCOMPARE(f.engine.calls,
             QStringList({QStringLiteral("PubMsg(SyncWatchVideo,0,5,SyncWatchVideo50,SyncVideoMode,"
                                         "{\"userID\":5,\"videoID\":0})"),
                          QStringLiteral("ShowUserVideo(77,5,0,1)")}));
    f.clearRecords();
    f.session->ShowWatchVideo(Own, 1, 78, 1);
    // An own video is opened through OpenLocalVideo. Only that call is looked for, so other calls
    // beside it do not matter.
    QVERIFY(f.engine.calls.contains(QStringLiteral("OpenLocalVideo(1)")));
    f.clearRecords();
    f.session->CloseWatchVideo(5, 0);
    f.session->CloseWatchVideo(5, 0);
    // Closing mirrors showing: the message is deleted, then the video is closed, and the second
    // call finds nothing left to do.
    QCOMPARE(f.engine.calls, QStringList({QStringLiteral("DelMsg(SyncWatchVideo,0,5,SyncWatchVideo50,SyncVideoMode)"),
                                          QStringLiteral("CloseUserVideo(5,0)")}));
}

void TestRoomState::kickOut_data()
{
    QTest::addColumn<int>("ownThirdId");
    QTest::addColumn<int>("callerThirdId");
    QTest::addColumn<int>("callerRole");
    QTest::addColumn<bool>("callerIsRoomChairman");
    QTest::addColumn<int>("reason");
    QTest::addColumn<bool>("obeyed");

    // Reason 0 is obeyed only from the user named by ChairmanChange; the role alone is not enough.
    // Reason 1 is obeyed only from the same non-zero third id, so 0 against 0 is refused, and so
    // is a chairman with another account. Reason 2 is refused even when both conditions hold.
    QTest::newRow("room chairman sends away") << 100 << 0 << 0 << true << 0 << true;
    QTest::newRow("chairman role without the room's chair may not") << 100 << 0 << 1 << false << 0 << false;
    QTest::newRow("attendee may not send away") << 100 << 0 << 0 << false << 0 << false;
    QTest::newRow("same account replaces") << 100 << 100 << 0 << false << 1 << true;
    QTest::newRow("other account may not replace") << 100 << 200 << 0 << false << 1 << false;
    QTest::newRow("no web id may not replace") << 0 << 0 << 0 << false << 1 << false;
    QTest::newRow("chairman may not claim the account") << 100 << 200 << 1 << true << 1 << false;
    QTest::newRow("unknown reason") << 100 << 100 << 1 << true << 2 << false;
}

void TestRoomState::kickOut()
{
    QFETCH(int, ownThirdId);
    QFETCH(int, callerThirdId);
    QFETCH(int, callerRole);
    QFETCH(bool, callerIsRoomChairman);
    QFETCH(int, reason);
    QFETCH(bool, obeyed);

    SessionFixture f;
    f.join(Own, ownThirdId);
    // Must come before user 5 enters. Until then an arrival with the own third id is taken for an
    // earlier login and not reported, as duplicateLogin shows, which would spoil the rows with
    // equal ids.
    f.completePresence();
    f.userIn(5, callerThirdId, callerRole);
    if (callerIsRoomChairman)
        f.publish("ChairmanChange", -1, 5, "", "");
    f.clearRecords();

    // A refusal has to log a warning. The expectation is set before the call, and QtTest fails the
    // row if the message does not come.
    if (!obeyed)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("ClientFunc_ChairmanKickOut")));
    f.callFunction("ClientFunc_ChairmanKickOut", 5, TLVariant(reason));
    if (obeyed) {
        // An obeyed call is announced twice, first as a kick and then as a plain function call. A
        // refused one is not passed on in either form.
        QCOMPARE(f.sink.events,
                 QStringList({QStringLiteral("OnKickOut(%1)").arg(reason),
                              QStringLiteral("OnCallClientFunction(ClientFunc_ChairmanKickOut,5,%1)").arg(reason)}));
    } else {
        QCOMPARE(f.sink.events, QStringList());
    }
}

void TestRoomState::duplicateLogin()
{
    SessionFixture f;
    f.join(Own, 100);
    f.clearRecords();

    // The own user reported early is not taken for an earlier login.
    f.userIn(Own, 100);
    f.userIn(9, 100);
    f.userIn(10, 200);
    // User 9 shares third id 100 and is sent reason 1, the one kickOut accepts from the same
    // account. It is also left out of the arrivals below, while 10, with another account, is
    // reported normally.
    QCOMPARE(f.engine.calls, QStringList({QStringLiteral("CallClientFunction(ClientFunc_ChairmanKickOut,9,1)")}));
    QCOMPARE(f.sink.events, QStringList({QStringLiteral("OnUserIn(1)"), QStringLiteral("OnUserIn(10)")}));

    f.completePresence();
    f.clearRecords();
    // Once presence is complete, the same account arriving is a later login: it is reported and
    // not sent away.
    f.userIn(11, 100);
    QCOMPARE(f.engine.calls, QStringList());
    QCOMPARE(f.sink.events, QStringList({QStringLiteral("OnUserIn(11)")}));
}

void TestRoomState::telephoneUser()
{
    SessionFixture f;
    f.join(Own);
    f.clearRecords();
    // Built by hand instead of through f.userIn, because the telephone number has to be set before
    // the user enters.
    auto* phone = new ScriptedUser(40, 0, 0, 4);
    phone->SetProperty("m_telNumber", TLVariant("555", 3));
    f.engine.userIn(phone);
    SessionFixture::deliver();
    QCOMPARE(f.sink.events, QStringList({QStringLiteral("OnUserIn(40)")}));
    // A telephone user speaks on arrival without any RequestSpeak message: it is marked as having
    // audio, then its audio is opened. No OnSpeakChange is reported for it.
    QCOMPARE(f.engine.calls, QStringList({QStringLiteral("SetUserProperty({\"m_HasAudio\":true},0)"),
                                          QStringLiteral("OpenUserAudio(40)")}));
    QCOMPARE(f.speakStatus(40), 1);
    QVERIFY(f.session->IsTelCalling(QStringLiteral("555")));

    f.clearRecords();
    // Leaving has to undo all of it: the call is forgotten, the audio closed and the speaker's
    // place freed.
    f.userOut(40);
    QVERIFY(!f.session->HasTelCalls());
    QCOMPARE(f.engine.calls, QStringList({QStringLiteral("CloseUserAudio(40)")}));
    QVERIFY(f.session->roomState().speakers.empty());
}

void TestRoomState::sharesAndMainVideo()
{
    SessionFixture f;
    f.join(Own);
    f.userIn(5);
    f.clearRecords();
    f.publish("StartAppShare", 0, 5, "StartAppShare5", "");
    f.publish("StartMediaShare", 0, 5, "StartMediaShare5", "");
    f.unpublish("StartMediaShare", 0, 5, "StartMediaShare5", "");
    f.publish("MainVideoId", 0, 5, "MainVideoId", "SyncVideoMode", TLVariant(3));
    f.unpublish("MainVideoId", 0, 5, "MainVideoId", "SyncVideoMode");
    f.userOut(5);
    // A started media share is passed on as a plain remote message, while its end has a
    // notification of its own. The application share is still running when user 5 leaves, so the
    // departure ends it, before OnUserOut. The media share was already over and is not reported
    // again.
    QCOMPARE(f.sink.events, QStringList({QStringLiteral("OnAppShareMsg(5,true)"),
                                         QStringLiteral("OnRemotePubMsg(StartMediaShare,0,5,StartMediaShare5,,null)"),
                                         QStringLiteral("OnMediaShareMsg(5,false)"),
                                         QStringLiteral("OnMainVideo(5,3,true)"),
                                         QStringLiteral("OnMainVideo(5,3,false)"),
                                         QStringLiteral("OnAppShareMsg(5,false)"),
                                         QStringLiteral("OnUserOut(5)")}));

    f.clearRecords();
    f.session->StopMediaShare();
    f.session->StopAppShare();
    // Stopping works without a share having been started here: the engine is stopped first, then
    // the own message is deleted under an id ending in the own user number.
    QCOMPARE(f.engine.calls, QStringList({QStringLiteral("StopMediaShare"),
                                          QStringLiteral("DelMsg(StartMediaShare,0,1,StartMediaShare1,)"),
                                          QStringLiteral("StopAppShare"),
                                          QStringLiteral("DelMsg(StartAppShare,0,1,StartAppShare1,)")}));
}

// Runs with a core application object but without any GUI.
QTEST_GUILESS_MAIN(TestRoomState)
#include "tst_roomstate.moc"
