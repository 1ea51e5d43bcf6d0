// The engine stand-in driven directly through CClient and IClientListener,
// against a real meeting server process: what each client sees, in which
// order, on which thread, and with which value types.

#include <QElapsedTimer>
#include <QTcpServer>
#include <QWidget>
#include <QtTest>
#include <memory>

#include "CClient.h"
#include "AudioDevice.h"
#include "CUserMgr.h"
#include "VideoDevice.h"
#include "IWhiteBroad.h"
#include "ProxyLibrary.h"
#include "RecordingListener.h"
#include "ServerProcess.h"

namespace {

// Matches a whole recorded line, not a part of it. An event recorded earlier satisfies the wait at
// once, so it can't tell a second occurrence from the first; count() after settle() does that. The
// last look after the loop still accepts an event that came during the final sleep.
bool waitFor(const RecordingListener& listener, const QString& event, int timeoutMs = ServerProcess::kPatienceMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!listener.events().contains(event) && clock.elapsed() < timeoutMs)
        QTest::qWait(5);
    return listener.events().contains(event);
}

// Lets queued callbacks that should not come have their chance to come.
void settle()
{
    // A check that something did not happen means little right after the call, so such checks, and
    // exact counts, come after this pause.
    QTest::qWait(200);
}

// Makes a string value, which recorded events print with type 17, as in 17:Robert. The length
// leaves out the closing zero.
TLVariant text(const char* s)
{
    return TLVariant(TLString(s, static_cast<int>(strlen(s))));
}

// One simulated participant. The engine belongs to ProxyLibrary and holds a plain pointer to the
// listener in here, so the engine has to be deleted before this object. The id stays 0 until
// join() has seen the answer to the connection.
struct Client
{
    CClient* engine = nullptr;
    RecordingListener listener;
    int id = 0;
};

// A board that records what the engine feeds it and offers the callbacks the
// engine registered, as the whiteboard module would.
class FakeBoard : public IWhiteBroad
{
public:
    void GetFile(const char* serverAddress, int serial) override
    {
        record(QStringLiteral("GetFile(%1,%2)").arg(QString::fromUtf8(serverAddress)).arg(serial));
    }
    void AddFile(int fileId, const char* fileName, const char* fileUrl, int pageCount, int fileSize) override
    {
        record(QStringLiteral("AddFile(%1,%2,%3,%4,%5)").arg(fileId).arg(QString::fromUtf8(fileName),
               QString::fromUtf8(fileUrl)).arg(pageCount).arg(fileSize));
    }
    void DelFile(int fileId) override { record(QStringLiteral("DelFile(%1)").arg(fileId)); }
    void AddShape(int fileId, const char* shapeId, const char* shapeData, int length) override
    {
        // Shape data is binary and may hold zero bytes, so it is logged as hex, which keeps every
        // byte and can be compared as text.
        record(QStringLiteral("AddShape(%1,%2,%3)").arg(fileId).arg(QString::fromUtf8(shapeId),
               QString::fromLatin1(QByteArray(shapeData, length).toHex())));
    }
    void DelShape(int fileId, const char* shapeId) override
    {
        record(QStringLiteral("DelShape(%1,%2)").arg(fileId).arg(QString::fromUtf8(shapeId)));
    }
    void ShowPage(int fileId, int page, bool local) override
    {
        record(QStringLiteral("ShowPage(%1,%2,%3)").arg(fileId).arg(page).arg(local));
    }
    void SetCallbacks(DocReadyCallback docReady, FileDeletedCallback fileDeleted, ShapeChangedCallback shapeChanged,
                      ShapeDeletedCallback shapeDeleted, PageChangedCallback pageChanged, void* context) override
    {
        // One lock covers all six assignments, so whoever sees one pointer under the lock sees the
        // whole set.
        QMutexLocker locker(&lock);
        this->docReady = docReady;
        this->fileDeleted = fileDeleted;
        this->shapeChanged = shapeChanged;
        this->shapeDeleted = shapeDeleted;
        this->pageChanged = pageChanged;
        this->context = context;
    }

    // Returns a copy taken under the lock, so a test can search it while the engine goes on
    // recording.
    QStringList calls() const
    {
        QMutexLocker locker(&lock);
        return log;
    }
    // One pointer stands for all, as SetCallbacks() stores them together. The tests read the
    // callback members without the lock, and do so only after this has returned true.
    bool hasCallbacks() const
    {
        QMutexLocker locker(&lock);
        return shapeChanged != nullptr;
    }

    DocReadyCallback docReady = nullptr;
    FileDeletedCallback fileDeleted = nullptr;
    ShapeChangedCallback shapeChanged = nullptr;
    ShapeDeletedCallback shapeDeleted = nullptr;
    PageChangedCallback pageChanged = nullptr;
    void* context = nullptr;

private:
    void record(const QString& call)
    {
        QMutexLocker locker(&lock);
        log << call;
    }
    mutable QMutex lock;
    QStringList log;
};

// A line shape message as the boards write it (document 0, page 1), with
// small integer coordinates.
QByteArray lineShape(const QByteArray& key)
{
    // The lengths are given because the pieces contain zero bytes, at which a plain C string would
    // end. The key is preceded by a byte made of 0xa0 plus its length: "k:1" has three characters
    // and gets 0xa3, for a message of 6 + 1 + 3 + 6 = 16 bytes.
    return QByteArray("\x95\x02\x02\x00\x01\x97", 6) + char(0xa0 + key.size()) + key
           + QByteArray("\x02\x00\x01\x02\x03\x80", 6);
}

} // namespace

class tst_ProxyEngine : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots in the order they are declared. initTestCase() and
    // cleanupTestCase() frame the whole run, cleanup() follows each test and each data row, and
    // refusals_data() supplies the rows for refusals().
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void joinReportsPresenceInOrder();
    void valueTypesSurviveTheServer();
    void deletionCarriesTheStoredBody();
    void clientFunctionsReachTheirTargets();
    void textMessagesGoToOthersOnly();
    void propertiesAndChairmanshipFollowTheRoom();
    void echoedOperations();
    void refusals_data();
    void refusals();
    void lockedRoomRefusesNewJoiner();
    void leavingTellsEveryoneOnce();
    void lostServerIsAnException();
    void videoPaintsIntoTheWindow();
    void whiteboardShapesReachOtherBoards();
    void storedShapesAreCappedNewestKept();
    void callLogRecordsOperations();
    void devicesOfferTheirOwnSizesAndFollowPlugging();
    void runWithoutCamerasJoinsWithoutVideo();
    void captionsAndVolumeAreRecorded();

private:
    Client* newClient();
    // Port 0 stands for the server shared by all tests; a test with a server of its own passes
    // that server's port.
    bool join(Client* c, const char* meeting, const char* password = "", const char* nick = "user", int role = 0,
              int port = 0);

    ServerProcess m_server;
    ProxyLibrary m_proxy;
    // Held by pointer so that the addresses newClient() gives out stay valid while the vector
    // grows. They end with cleanup(), or earlier where a test clears the list itself.
    std::vector<std::unique_ptr<Client>> m_clients;
};

void tst_ProxyEngine::initTestCase()
{
    // A failure here makes Qt Test skip the tests, so none of them has to check for the library or
    // the server again.
    QVERIFY2(m_proxy.load(), qPrintable(m_proxy.error()));
    QStringList meetings;
    // Gives m1 to m12, rooms without a password. The server keeps published messages for late
    // joiners, so a test that counts exact events needs a room no earlier test left something in.
    for (int i = 1; i <= 12; ++i)
        meetings << QStringLiteral("--meeting") << QStringLiteral("m%1").arg(i);
    // The parts are name, attendee password and chairman password: refusals() gets role 0 with
    // "secret" and role 1 with "boss".
    meetings << QStringLiteral("--meeting") << QStringLiteral("secure:secret:boss");
    QVERIFY2(m_server.start(meetings), qPrintable(m_server.error()));
}

void tst_ProxyEngine::cleanup()
{
    // Checked after every test, so no test has to look at the callback thread itself. It must come
    // before the clients are cleared, since the listeners hold the answer.
    for (const auto& c : m_clients)
        QVERIFY2(!c->listener.calledOnGuiThread(), "a callback came on the GUI thread");
    // Engines go first: each still points to a listener inside a Client, and could call it after
    // it was freed if the order were turned round.
    m_proxy.deleteClients();
    m_clients.clear();
}

void tst_ProxyEngine::cleanupTestCase()
{
    // Anything but 0 fails the run: -1 for a server that was killed or crashed, -2 for a sanitizer
    // report anywhere in its log.
    QCOMPARE(m_server.stop(), 0);
}

Client* tst_ProxyEngine::newClient()
{
    m_clients.push_back(std::make_unique<Client>());
    Client* c = m_clients.back().get();
    c->engine = m_proxy.newClient();
    // Set before the client can join, so that the listener misses no event, not even the first
    // OnConnect.
    c->engine->SetListener(&c->listener);
    return c;
}

// Joins and waits for the first OnConnect of any kind. Success gives true; a refusal gives false
// at once rather than after the long timeout. Since the first OnConnect decides, a client that
// joins again needs its listener cleared before.
bool tst_ProxyEngine::join(Client* c, const char* meeting, const char* password, const char* nick, int role, int port)
{
    TLVariant options;
    options["m_HideSelf"] = false;
    c->engine->JoinMeeting("127.0.0.1", port ? port : m_server.port(), nick, meeting, password, 0, role, options);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ServerProcess::kPatienceMs) {
        for (const QString& e : c->listener.events()) {
            if (e.startsWith(QLatin1String("OnConnect("))) {
                // The id is fetched first because the expected text contains it: with id 3 only
                // "OnConnect(NetConnection.Connect.Success,3)" counts, while a refusal such as
                // "OnConnect(4007,0)" compares unequal.
                c->id = c->engine->GetMyId();
                return e == QStringLiteral("OnConnect(NetConnection.Connect.Success,%1)").arg(c->id);
            }
        }
        QTest::qWait(5);
    }
    return false;
}

void tst_ProxyEngine::joinReportsPresenceInOrder()
{
    Client* a = newClient();
    QVERIFY(join(a, "m1", "", "Alice", 1)); // the chairman: only she sets the room layout
    QVERIFY(a->id > 0);
    QVERIFY(waitFor(a->listener, "OnPresentComplete()"));
    TLVariant info = a->engine->GetMeetingInfo();
    QCOMPARE(static_cast<int>(info["maxvideo"]), 24);
    QCOMPARE(QString::fromUtf8(static_cast<const char*>(info["meetingid"])), QStringLiteral("m1"));
    QVERIFY(info.HasKey("chairmanfunc") && info.HasKey("starttime") && info.HasKey("endtime"));
    // The answer tells what the room is but must not hand the chairman's password to a client.
    QVERIFY(!info.HasKey("chairmanpwd"));
    // The own user is known to the user manager but not reported as arriving.
    QVERIFY(a->engine->GetUserManager()->GetUser(a->id));
    QCOMPARE(a->listener.count(QStringLiteral("OnUserIn(%1)").arg(a->id)), 0);

    a->engine->PubMsg("LayoutMode", 0, 0, "LayoutMode", "ChairmanChange", TLVariant(3));
    // Values are recorded as type and content: 6:3 is the int 3, 3:1 the bool true, 1: with
    // nothing after it an empty variant, and 19:{...} a map. The expected strings of all tests use
    // this form.
    const QString layout = QStringLiteral("OnRemotePubMsg(LayoutMode,0,0,LayoutMode,ChairmanChange,6:3)");
    QVERIFY(waitFor(a->listener, layout)); // the sender gets its own message

    Client* b = newClient();
    QVERIFY(join(b, "m1", "", "Bob"));
    QVERIFY(b->id != a->id);
    QVERIFY(waitFor(b->listener, "OnPresentComplete()"));
    // Comparing the whole list fixes order and number at once: the own connection, the users
    // already there, the stored room messages, then completion. It also shows that Bob gets no
    // OnUserIn for himself.
    QCOMPARE(b->listener.events(),
             QStringList({QStringLiteral("OnConnect(NetConnection.Connect.Success,%1)").arg(b->id),
                          QStringLiteral("OnUserIn(%1)").arg(a->id), layout, QStringLiteral("OnPresentComplete()")}));
    QVERIFY(waitFor(a->listener, QStringLiteral("OnUserIn(%1)").arg(b->id)));
    SharedRef<CUser> alice = b->engine->GetUserManager()->GetUser(a->id);
    QVERIFY(alice);
    QCOMPARE(QString::fromUtf8(alice->GetName()), QStringLiteral("Alice"));
    // An unknown id gives an empty reference, which callers can test, as done here.
    QVERIFY(!b->engine->GetUserManager()->GetUser(99999));
}

void tst_ProxyEngine::valueTypesSurviveTheServer()
{
    Client* a = newClient();
    Client* b = newClient();
    QVERIFY(join(a, "m2"));
    QVERIFY(join(b, "m2"));
    TLVariant body;
    // Each entry has a C++ type of its own, and the values are chosen so that a change of width or
    // sign shows. 200 doesn't fit a signed char, 4000000000 lies above the largest int,
    // 2147483647, and 1 << 40 needs more than 32 bits.
    body["char"] = static_cast<char>(-5);
    body["short"] = static_cast<short>(-300);
    body["int"] = -70000;
    body["int64"] = static_cast<long long>(1) << 40;
    body["uchar"] = static_cast<unsigned char>(200);
    body["ushort"] = static_cast<unsigned short>(65000);
    body["uint"] = 4000000000u;
    body["uint64"] = 18000000000000000000ull;
    body["double"] = 0.1;
    body["bool"] = true;
    body["null"] = TLVariant();
    // A two-byte UTF-8 letter, a slash and a quote: characters that an encoding or escaping step
    // on the way could change.
    body["text"] = text("h\xc3\xa9/\"");
    // Starts with a zero byte and isn't valid UTF-8, so it survives only if it travels as bytes
    // with a length.
    body["bytes"] = TLVariant("\x00\x01\xff", 3);
    body["list"][0u] = 1;
    body["list"][1u]["nested"] = text("x");
    // Only index 5 is set, so the list has a gap that must look the same on the other side.
    body["sparse"][5u] = 2;
    const QString expected = RecordingListener::describe(body);
    // Makes sure the description really holds type number and full value; otherwise two equal but
    // vague texts could pass for a faithful transfer.
    QVERIFY(expected.contains(QLatin1String("uint64=11:18000000000000000000")));

    a->engine->PubMsg("Typed", 0, a->id, "", "", body);
    const QString event = QStringLiteral("OnRemotePubMsg(Typed,0,%1,,,%2)").arg(a->id).arg(expected);
    QVERIFY(waitFor(b->listener, event));
    QVERIFY(waitFor(a->listener, event));
}

void tst_ProxyEngine::deletionCarriesTheStoredBody()
{
    Client* a = newClient();
    QVERIFY(join(a, "m3", "", "user", 1)); // the synchronised watches are the chairman's
    TLVariant watch;
    watch["userID"] = a->id;
    watch["videoID"] = 1;
    // Only the publication carries a body. DelMsg() passes none, so the userID and videoID in the
    // deletion event below can only come from what was stored.
    a->engine->PubMsg("SyncWatchVideo", 0, a->id, "SyncWatchVideo11", "SyncVideoMode", watch);
    a->engine->DelMsg("SyncWatchVideo", 0, a->id, "SyncWatchVideo11", "SyncVideoMode");
    QVERIFY(waitFor(a->listener, QStringLiteral("OnRemoteDelMsg(SyncWatchVideo,0,%1,SyncWatchVideo11,SyncVideoMode,"
                                                "19:{userID=6:%1,videoID=6:1})").arg(a->id)));
    // Deleting what was never published is still announced, with an empty variant (1:) as there is
    // no stored body.
    a->engine->DelMsg("Unknown", -2, a->id, "Unknown7", "");
    QVERIFY(waitFor(a->listener, QStringLiteral("OnRemoteDelMsg(Unknown,-2,%1,Unknown7,,1:)").arg(a->id)));

    // A deleted message is gone for a late joiner; a re-published one
    // replaces the earlier one.
    a->engine->PubMsg("DataCurSel", 0, 0, "", "", TLVariant(1));
    a->engine->PubMsg("DataCurSel", 0, 0, "", "", TLVariant(2));
    // Seeing the second value come back proves that the server has handled both publications
    // before the late joiner connects.
    QVERIFY(waitFor(a->listener, "OnRemotePubMsg(DataCurSel,0,0,,,6:2)"));
    Client* b = newClient();
    QVERIFY(join(b, "m3"));
    QVERIFY(waitFor(b->listener, "OnPresentComplete()"));
    QStringList pubs = b->listener.events().filter(QStringLiteral("OnRemotePubMsg"));
    // Exactly one message is left: the deleted SyncWatchVideo is absent, and DataCurSel appears
    // once with its later value.
    QCOMPARE(pubs, QStringList {QStringLiteral("OnRemotePubMsg(DataCurSel,0,0,,,6:2)")});
}

void tst_ProxyEngine::clientFunctionsReachTheirTargets()
{
    Client* a = newClient();
    Client* b = newClient();
    Client* c = newClient();
    QVERIFY(join(a, "m4"));
    QVERIFY(join(b, "m4"));
    QVERIFY(join(c, "m4"));
    a->engine->CallClientFunction("ClientFunc_HandsUp", b->id, TLVariant(true));
    const QString toB = QStringLiteral("OnCallClientFunction(ClientFunc_HandsUp,%1,3:1)").arg(a->id);
    QVERIFY(waitFor(b->listener, toB));
    // Both -1 and 0 address everyone except the caller, so each of the others must receive the
    // call twice.
    for (int target : {-1, 0})
        a->engine->CallClientFunction("ClientFunc_StopHands", target, TLVariant());
    const QString toAll = QStringLiteral("OnCallClientFunction(ClientFunc_StopHands,%1,1:)").arg(a->id);
    QVERIFY(waitFor(b->listener, toAll));
    QVERIFY(waitFor(c->listener, toAll));
    a->engine->CallClientFunction("ClientFunc_Self", a->id, TLVariant(5));
    QVERIFY(waitFor(a->listener, QStringLiteral("OnCallClientFunction(ClientFunc_Self,%1,6:5)").arg(a->id)));
    // waitFor() returned at the first of the two equal calls; the pause gives the second one, and
    // any stray ones, time to arrive before counting.
    settle();
    QCOMPARE(b->listener.count(toAll), 2);
    QCOMPARE(a->listener.count(toAll), 0);
    QCOMPARE(c->listener.count(toB), 0);
}

void tst_ProxyEngine::textMessagesGoToOthersOnly()
{
    Client* a = newClient();
    Client* b = newClient();
    Client* c = newClient();
    QVERIFY(join(a, "m5", "", "Alice"));
    QVERIFY(join(b, "m5", "", "Bob"));
    QVERIFY(join(c, "m5", "", "Carol"));
    a->engine->SendTextMsg(0, "hello all", TLVariant(0), "");
    a->engine->SendTextMsg(b->id, "psst", TLVariant(0), "Bob");
    const QString all = QStringLiteral("OnRecTextMsg(%1,0,hello all,6:0,Alice)").arg(a->id);
    // The second argument tells the two kinds apart: 2 for a message to one user, 0 for one to
    // all. The sender's name comes from the join, not from the call.
    const QString private_ = QStringLiteral("OnRecTextMsg(%1,2,psst,6:0,Alice)").arg(a->id);
    QVERIFY(waitFor(b->listener, all));
    QVERIFY(waitFor(b->listener, private_));
    QVERIFY(waitFor(c->listener, all));
    settle();
    QCOMPARE(c->listener.count(private_), 0);
    QCOMPARE(a->listener.events().filter(QStringLiteral("OnRecTextMsg")).size(), 0);
}

void tst_ProxyEngine::propertiesAndChairmanshipFollowTheRoom()
{
    Client* a = newClient();
    Client* b = newClient();
    QVERIFY(join(a, "m6", "", "Alice"));
    QVERIFY(join(b, "m6", "", "Bob"));
    QVERIFY(b->engine->GetUserManager()->GetUser(a->id)->HasAudio());

    TLVariant change;
    // Only the changed property is sent. The others must stay as they were, which the check on
    // HasVideo() below confirms.
    change["m_HasAudio"] = false;
    a->engine->SetUserProperty(change, a->id);
    const QString event = QStringLiteral("OnUserPropertyChange(%1,19:{m_HasAudio=3:0})").arg(a->id);
    QVERIFY(waitFor(b->listener, event));
    QVERIFY(waitFor(a->listener, event));
    // No further wait is needed: once the event is recorded, the receiving engine's user manager
    // already holds the new value.
    QVERIFY(!b->engine->GetUserManager()->GetUser(a->id)->HasAudio());
    QVERIFY(b->engine->GetUserManager()->GetUser(a->id)->HasVideo());

    // Only a chairman renames another user.
    TLVariant rename;
    rename["m_NickName"] = text("Robert");
    a->engine->SetUserProperty(rename, b->id);
    settle();
    // At this point Alice has role 0, so the rename must leave Bob's name alone. The same call
    // works further down, once she is chairman.
    QCOMPARE(QString::fromUtf8(a->engine->GetUserManager()->GetUser(b->id)->GetName()), QStringLiteral("Bob"));

    // The user id in the message names the new chairman, here the sender herself.
    a->engine->PubMsg("ChairmanChange", -1, a->id, "", "", TLVariant());
    QVERIFY(waitFor(b->listener, QStringLiteral("OnRemotePubMsg(ChairmanChange,-1,%1,,,1:)").arg(a->id)));
    QCOMPARE(b->engine->GetUserManager()->GetUser(a->id)->GetRole(), 1);
    // Retried because the wait above was for Bob's listener, and Alice's own engine may get the
    // message a little later.
    QTRY_COMPARE(a->engine->GetUserManager()->GetUser(a->id)->GetRole(), 1);

    a->engine->SetUserProperty(rename, b->id);
    QVERIFY(waitFor(b->listener, QStringLiteral("OnUserPropertyChange(%1,19:{m_NickName=17:Robert})").arg(b->id)));
    QCOMPARE(QString::fromUtf8(b->engine->GetUserManager()->GetUser(b->id)->GetName()), QStringLiteral("Robert"));

    // The chairman hands the chair over.
    a->engine->PubMsg("ChairmanChange", -1, b->id, "", "", TLVariant());
    QVERIFY(waitFor(a->listener, QStringLiteral("OnRemotePubMsg(ChairmanChange,-1,%1,,,1:)").arg(b->id)));
    // Handing over swaps both roles: the old chairman falls back to 0 as the new one gets 1, so
    // the room has one chairman.
    QCOMPARE(a->engine->GetUserManager()->GetUser(a->id)->GetRole(), 0);
    QCOMPARE(a->engine->GetUserManager()->GetUser(b->id)->GetRole(), 1);
}

void tst_ProxyEngine::echoedOperations()
{
    Client* a = newClient();
    Client* b = newClient();
    QVERIFY(join(a, "m7"));
    QVERIFY(join(b, "m7"));
    a->engine->StartServerRecord(a->id, 1);
    a->engine->SetFocusVideo(a->id, 1, true);
    a->engine->SetVideoForSip(0, a->id, 1);
    // The sender is in the loop too: it learns of its own operations from events just like the
    // others.
    for (Client* c : {a, b}) {
        QVERIFY(waitFor(c->listener, QStringLiteral("OnServerRecordChange(true,%1,1)").arg(a->id)));
        QVERIFY(waitFor(c->listener, QStringLiteral("OnFocusUserChange(true,%1,1)").arg(a->id)));
        QVERIFY(waitFor(c->listener, QStringLiteral("OnVideoForSipChange(true,%1,1)").arg(a->id)));
    }
    // A late joiner learns that recording is on before the presence completes.
    Client* c = newClient();
    QVERIFY(join(c, "m7"));
    QVERIFY(waitFor(c->listener, "OnPresentComplete()"));
    QVERIFY(c->listener.events().indexOf(QStringLiteral("OnServerRecordChange(true,%1,1)").arg(a->id))
            < c->listener.events().indexOf(QStringLiteral("OnPresentComplete()")));

    // The call names nobody, yet the event does: user and video number are those the recording was
    // started with.
    a->engine->StopServerRecord();
    // User 0 switches the SIP video off, and the event then carries false and zeros instead of the
    // previous user.
    a->engine->SetVideoForSip(0, 0, 0);
    QVERIFY(waitFor(b->listener, QStringLiteral("OnServerRecordChange(false,%1,1)").arg(a->id)));
    QVERIFY(waitFor(b->listener, "OnVideoForSipChange(false,0,0)"));

    a->engine->OpenLocalAudio();
    // Reports start some time after the microphone is opened, hence the retry. They stay local:
    // the other client must not see any.
    QTRY_VERIFY(!a->listener.events().filter(QStringLiteral("OnMicVolumeReport")).isEmpty());
    a->engine->CloseLocalAudio();
    QVERIFY(b->listener.events().filter(QStringLiteral("OnMicVolumeReport")).isEmpty());

    a->engine->CallTel("5551234", "Dana", 0);
    a->engine->CallTel("5551234", "Dana", 1);
    // The calls with 0 and 1 as last argument bring the answers 0 and 2, to the caller alone.
    QVERIFY(waitFor(a->listener, "OnCallSipACK(5551234,0)"));
    QVERIFY(waitFor(a->listener, "OnCallSipACK(5551234,2)"));
    settle();
    QCOMPARE(b->listener.events().filter(QStringLiteral("OnCallSipACK")).size(), 0);
}

// Each row is a run of refusals() with clients of its own. A missing password and a wrong one have
// different codes, so a client can ask for a password or say that the one given was wrong.
void tst_ProxyEngine::refusals_data()
{
    QTest::addColumn<QString>("meeting");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("result");
    QTest::newRow("unknown meeting") << "nosuch" << "" << "4007";
    QTest::newRow("wrong password") << "secure" << "guess" << "4008";
    QTest::newRow("password missing") << "secure" << "" << "4110";
}

void tst_ProxyEngine::refusals()
{
    QFETCH(QString, meeting);
    QFETCH(QString, password);
    QFETCH(QString, result);
    Client* c = newClient();
    // The byte arrays made by toUtf8() live until the whole expression ends, so the pointers stay
    // valid while join() runs.
    QVERIFY(!join(c, meeting.toUtf8().constData(), password.toUtf8().constData()));
    QCOMPARE(c->listener.events(), QStringList {QStringLiteral("OnConnect(%1,0)").arg(result)});
    settle();
    QCOMPARE(c->listener.events().size(), 1); // no OnDisConnect after a refusal

    // The right passwords admit, the chairman's as chairman.
    Client* attendee = newClient();
    // Asks for role 1 but gives the attendee password: where a room has passwords, the password
    // decides the role, not the wish. The chairman below shows the reverse, asking for role 0 and
    // getting 1.
    QVERIFY(join(attendee, "secure", "secret", "attendee", 1));
    QCOMPARE(attendee->engine->GetUserManager()->GetUser(attendee->id)->GetRole(), 0);
    Client* chairman = newClient();
    QVERIFY(join(chairman, "secure", "boss"));
    QCOMPARE(chairman->engine->GetUserManager()->GetUser(chairman->id)->GetRole(), 1);
}

void tst_ProxyEngine::lockedRoomRefusesNewJoiner()
{
    Client* a = newClient();
    QVERIFY(join(a, "m8", "", "chair", 1));
    a->engine->PubMsg("LockRoom", 0, 0, "LockRoom", "ChairmanChange", TLVariant());
    QVERIFY(waitFor(a->listener, "OnRemotePubMsg(LockRoom,0,0,LockRoom,ChairmanChange,1:)"));
    Client* b = newClient();
    QVERIFY(!join(b, "m8"));
    QCOMPARE(b->listener.events(), QStringList {QStringLiteral("OnConnect(NetConnection.Connect.RoomLocked,0)")});

    a->engine->DelMsg("LockRoom", 0, 0, "LockRoom", "ChairmanChange");
    QVERIFY(waitFor(a->listener, "OnRemoteDelMsg(LockRoom,0,0,LockRoom,ChairmanChange,1:)"));
    // join() goes by the first OnConnect it finds. Without this, the old RoomLocked entry would
    // end the second attempt at once as a failure.
    b->listener.clear();
    QVERIFY(join(b, "m8"));

    // The chairman's lock goes with the chairman.
    a->engine->PubMsg("LockRoom", 0, 0, "LockRoom", "ChairmanChange", TLVariant());
    QVERIFY(waitFor(b->listener, "OnRemotePubMsg(LockRoom,0,0,LockRoom,ChairmanChange,1:)"));
    a->engine->LeaveMeeting();
    // Waits until the server has processed the departure, as the lock is released with it; joining
    // earlier could still meet the locked room.
    QVERIFY(waitFor(b->listener, QStringLiteral("OnUserOut(%1)").arg(a->id)));
    Client* e = newClient();
    QVERIFY(join(e, "m8"));
    QVERIFY(waitFor(e->listener, "OnPresentComplete()"));
    QVERIFY(e->listener.events().filter(QStringLiteral("LockRoom")).isEmpty());

    // Nothing answers on a closed port.
    QTcpServer closed;
    // The system picks a free port, and closing the socket again leaves a port number on which
    // nothing listens.
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const int port = closed.serverPort();
    closed.close();
    Client* c = newClient();
    QVERIFY(!join(c, "m8", "", "user", 0, port));
    QCOMPARE(c->listener.events(), QStringList {QStringLiteral("OnConnect(NetConnection.Connect.Failed,0)")});
}

void tst_ProxyEngine::leavingTellsEveryoneOnce()
{
    Client* a = newClient();
    Client* b = newClient();
    QVERIFY(join(a, "m9"));
    QVERIFY(join(b, "m9"));
    // Makes sure the watcher knows of the other user first, so that the later OnUserOut has an
    // arrival to match.
    QVERIFY(waitFor(a->listener, QStringLiteral("OnUserIn(%1)").arg(b->id)));
    b->engine->LeaveMeeting();
    QVERIFY(waitFor(a->listener, QStringLiteral("OnUserOut(%1)").arg(b->id)));
    QVERIFY(waitFor(b->listener, "OnDisConnect(0)"));
    settle();
    // Each side gets its own kind of news: the one who leaves hears OnDisConnect once and no
    // OnUserOut, and the one who stays hears the opposite.
    QCOMPARE(b->listener.count(QStringLiteral("OnDisConnect(0)")), 1);
    QCOMPARE(a->listener.events().filter(QStringLiteral("OnDisConnect")).size(), 0);
    QCOMPARE(b->listener.events().filter(QStringLiteral("OnUserOut")).size(), 0);
    QVERIFY(!a->engine->GetUserManager()->GetUser(b->id));

    // A user who drops without leaving is also gone for the others.
    Client* c = newClient();
    QVERIFY(join(c, "m9"));
    QVERIFY(waitFor(a->listener, QStringLiteral("OnUserIn(%1)").arg(c->id)));
    // Copied because the Client it comes from is freed two lines further down.
    const int gone = c->id;
    m_proxy.deleteClients(); // every engine of this test, the watcher's too
    // From here on a, b and c point to freed objects; only clients made afterwards may be used.
    m_clients.clear();
    Client* d = newClient();
    QVERIFY(join(d, "m9"));
    QVERIFY(waitFor(d->listener, "OnPresentComplete()"));
    QCOMPARE(d->listener.events().filter(QStringLiteral("OnUserIn(%1)").arg(gone)).size(), 0);
}

void tst_ProxyEngine::lostServerIsAnException()
{
    // A separate server, since this test stops it while the shared one has to serve the tests that
    // follow.
    ServerProcess server;
    QVERIFY2(server.start({QStringLiteral("--meeting"), QStringLiteral("x")}), qPrintable(server.error()));
    Client* a = newClient();
    QVERIFY(join(a, "x", "", "user", 0, server.port()));
    QCOMPARE(server.stop(), 0);
    // The loss arrives as a second OnConnect after the successful one, with Exception and id 0.
    // OnDisConnect is kept for leaving, and the check below holds the engine to that.
    QVERIFY(waitFor(a->listener, "OnConnect(NetConnection.Connect.Exception,0)"));
    settle();
    QCOMPARE(a->listener.events().filter(QStringLiteral("OnDisConnect")).size(), 0);
}

void tst_ProxyEngine::videoPaintsIntoTheWindow()
{
    Client* a = newClient();
    QVERIFY(join(a, "m10", "", "Alice"));
    // Created with new because the test destroys it halfway, while the engine is still showing
    // something in it.
    auto* window = new QWidget;
    window->resize(320, 240);
    window->show();
    const int handle = static_cast<int>(window->winId());
    a->engine->ShowUserVideo(handle, a->id, 0, 1);
    // The reported size is that of the picture, 640 by 480, and not that of the 320 by 240 window.
    QVERIFY(waitFor(a->listener, QStringLiteral("OnVideoSizeChanged(%1,0,640,480)").arg(a->id)));
    QCOMPARE(window->findChildren<QWidget*>().size(), 1);
    // The engine paints in a child widget of its own that fills the window given to it.
    QCOMPARE(window->findChildren<QWidget*>().first()->size(), QSize(320, 240));
    QTest::qWait(150); // a few frames of the moving picture
    // Shown videos report a steady bit rate, any other none.
    QCOMPARE(a->engine->GetLocalVideoBitrate(0), 512);
    QCOMPARE(a->engine->GetVideoBitrate(a->id, 0), 512);
    // The rate belongs to one user and one video number: number 1 isn't shown, and the next user
    // id has nothing on show, so both give 0.
    QCOMPARE(a->engine->GetLocalVideoBitrate(1), 0);
    QCOMPARE(a->engine->GetVideoBitrate(a->id + 1, 0), 0);
    a->engine->CloseUserVideo(a->id, 0);
    // Checked without waiting: the child widget has to be gone when CloseUserVideo() returns.
    QCOMPARE(window->findChildren<QWidget*>().size(), 0);
    QCOMPARE(a->engine->GetVideoBitrate(a->id, 0), 0);

    // The window may go while the engine still paints into it.
    a->engine->ShowAppShare(a->id, handle);
    // Takes the engine's child widget with it, as a QWidget deletes its children. The
    // CloseAppShare() that follows must cope with a widget that is already gone.
    delete window;
    a->engine->CloseAppShare(a->id);
    // A handle of no window paints nothing and reports nothing.
    a->engine->ShowVideo(a->id, 0x7ffffff0, 6000, 1);
    settle();
    // Two in all: one for the user video and one for the shared application. The handle without a
    // window must not add a third.
    QCOMPARE(a->listener.events().filter(QStringLiteral("OnVideoSizeChanged")).size(), 2);
}

void tst_ProxyEngine::whiteboardShapesReachOtherBoards()
{
    Client* a = newClient();
    Client* b = newClient();
    FakeBoard boardA;
    FakeBoard boardB;
    // Board A is set before joining and board B after it; both orders must end with callbacks
    // registered and the files requested.
    a->engine->SetWhiteBoard(&boardA);
    QVERIFY(join(a, "m11"));
    QVERIFY(join(b, "m11"));
    b->engine->SetWhiteBoard(&boardB);
    QTRY_VERIFY(boardA.hasCallbacks() && boardB.hasCallbacks());
    const QString getFile = QStringLiteral("GetFile(http://127.0.0.1:%1,0)").arg(m_server.port());
    QTRY_VERIFY(boardA.calls().contains(getFile));
    QTRY_VERIFY(boardB.calls().contains(getFile));

    const QByteArray shape = lineShape("k:1");
    // The test plays the board's part here: it calls what the engine registered and hands back the
    // context the engine gave along with it.
    boardA.shapeChanged(7, "alice:00000001", shape.constData(), shape.size(), boardA.context);
    boardA.pageChanged(7, 2, boardA.context);
    boardA.docReady(7, "deck.pdf", "files/deck", "", 3, 1024, boardA.context);
    const QString added = QStringLiteral("AddShape(7,alice:00000001,%1)").arg(QString::fromLatin1(shape.toHex()));
    QTRY_VERIFY(boardB.calls().contains(added));
    // The last 0 is the local flag: the page was turned by somebody else, so the board is told
    // that the change isn't its own.
    QTRY_VERIFY(boardB.calls().contains(QStringLiteral("ShowPage(7,2,0)")));
    QTRY_VERIFY(boardB.calls().contains(QStringLiteral("AddFile(7,deck.pdf,files/deck,3,1024)")));
    // The board that drew the shape already shows it, so the engine must not feed it back.
    QVERIFY(!boardA.calls().contains(added));

    // A late joiner's board gets the stored board.
    Client* c = newClient();
    FakeBoard boardC;
    c->engine->SetWhiteBoard(&boardC);
    QVERIFY(join(c, "m11"));
    QTRY_VERIFY(boardC.calls().contains(added));
    QTRY_VERIFY(boardC.calls().contains(QStringLiteral("ShowPage(7,2,0)")));

    boardA.shapeDeleted(7, "alice:00000001", boardA.context);
    boardA.fileDeleted(7, boardA.context);
    QTRY_VERIFY(boardB.calls().contains(QStringLiteral("DelShape(7,alice:00000001)")));
    QTRY_VERIFY(boardB.calls().contains(QStringLiteral("DelFile(7)")));
    // The boards are local variables and end with this function, before cleanup() runs. The
    // engines still point to them, so they have to be deleted here; cleanup() then finds nothing
    // left to do.
    m_proxy.deleteClients(); // before the boards go
    m_clients.clear();
}

void tst_ProxyEngine::storedShapesAreCappedNewestKept()
{
    // A server of its own with the smallest shape store.
    ServerProcess server;
    QVERIFY2(server.start({QStringLiteral("--meeting"), QStringLiteral("flood"), QStringLiteral("--shape-store-mib"),
                           QStringLiteral("1")}),
             qPrintable(server.error()));
    Client* a = newClient();
    FakeBoard boardA;
    a->engine->SetWhiteBoard(&boardA);
    QVERIFY(join(a, "flood", "", "user", 0, server.port()));
    QTRY_VERIFY(boardA.hasCallbacks());
    // What does not read as a shape is not kept for late joiners.
    const QByteArray noShape("\x95\x02\x02\x00\x01\x91\xa3k:0", 10);
    // Sent ahead of all real shapes under number 0, which the run of consecutive numbers checked
    // at the end has no place for.
    boardA.shapeChanged(0, "k:0", noShape.constData(), noShape.size(), boardA.context);
    // Each stored shape costs about 300 bytes: 5,000 overflow 1 MiB.
    const int sent = 5000;
    // Started before the first shape, so that the time covers the whole flood; the allowed number
    // of log lines is worked out from it.
    QElapsedTimer flood;
    flood.start();
    for (int i = 1; i <= sent; ++i) {
        const QByteArray key = "k:" + QByteArray::number(i);
        const QByteArray bytes = lineShape(key);
        boardA.shapeChanged(0, key.constData(), bytes.constData(), bytes.size(), boardA.context);
    }
    // The server's own message proves that the cap was reached before the late joiner comes;
    // without it the test could pass on a store that never filled up.
    QVERIFY(server.waitForLog(QStringLiteral("whiteboard shapes over their cap of 1048576 bytes")));

    Client* c = newClient();
    FakeBoard boardC;
    c->engine->SetWhiteBoard(&boardC);
    QVERIFY(join(c, "flood", "", "user", 0, server.port()));
    const QString last = QStringLiteral("AddShape(0,k:%1,%2)").arg(sent).arg(QString::fromLatin1(
                                                                            lineShape("k:" + QByteArray::number(sent)).toHex()));
    // The newest shape must not be lost. The wait is long because the default of QTRY_VERIFY, five
    // seconds, may be too short for thousands of shapes on a slow server.
    QTRY_VERIFY_WITH_TIMEOUT(boardC.calls().contains(last), ServerProcess::kPatienceMs);
    const QStringList shapes = boardC.calls().filter(QStringLiteral("AddShape("));
    // Fewer than were sent shows that old ones were dropped, and more than 1,000 that the store
    // wasn't simply emptied. At about 300 bytes each, roughly 3,500 fit into 1,048,576 bytes.
    QVERIFY2(shapes.size() > 1000 && shapes.size() < sent, qPrintable(QString::number(shapes.size())));
    // The newest, in the order they were drawn.
    const int first = sent - shapes.size() + 1;
    // The shapes must be the last ones without a gap: if 3,500 arrive, first is 5000 - 3500 + 1 =
    // 1501, and they have to run from k:1501 to k:5000. The comma in the pattern keeps k:150 from
    // matching k:1501.
    for (int i = 0; i < shapes.size(); ++i)
        QVERIFY2(shapes[i].startsWith(QStringLiteral("AddShape(0,k:%1,").arg(first + i)), qPrintable(shapes[i]));
    // One line for the flood, and one more per ten seconds it lasted.
    const int lines = server.log().count("whiteboard shapes over their cap");
    // Whole tens of seconds count: after 25 seconds 25000 / 10000 gives 2, so up to three lines
    // are allowed.
    QVERIFY2(lines >= 1 && lines <= 1 + flood.elapsed() / 10000, qPrintable(QString::number(lines)));
    m_proxy.deleteClients(); // before the boards go
    m_clients.clear();
    // Stopped by hand because the destructor drops the result, and with it a bad exit code or a
    // sanitizer report.
    QCOMPARE(server.stop(), 0);
}

void tst_ProxyEngine::callLogRecordsOperations()
{
    Client* a = newClient();
    // The room has no password and admits the client anyway; one is given only to see whether it
    // turns up in the log.
    QVERIFY(join(a, "m12", "secretish"));
    a->engine->OpenUserAudio(7);
    a->engine->SetProxy(5, "proxy.example", 8080, "me", "hunter2");
    a->engine->GetAudioDevice()->SelectMic(1);
    char name[256] = {};
    // A null buffer of size 0 says that the camera's id isn't wanted.
    a->engine->GetVideoDevice()->GetCameraName(0, name, sizeof name, nullptr, 0);
    QCOMPARE(QString::fromUtf8(name), QStringLiteral("Synthetic Camera 1"));
    const QStringList log = m_proxy.callLog(a->engine);
    QVERIFY(log.contains(QStringLiteral("OpenUserAudio(7)")));
    QVERIFY(log.contains(QStringLiteral("AudioDevice::SelectMic(1)")));
    // Calls on the devices carry the class name in front, calls on the client don't. The proxy
    // password keeps its place in the line but is shown as stars.
    QVERIFY(log.contains(QStringLiteral("SetProxy(5,\"proxy.example\",8080,\"me\",\"***\")")));
    // Passwords never reach the log.
    QVERIFY(!log.join(QLatin1Char('\n')).contains(QLatin1String("hunter2")));
    QVERIFY(!log.join(QLatin1Char('\n')).contains(QLatin1String("secretish")));
    m_proxy.clearCallLog(a->engine);
    QVERIFY(m_proxy.callLog(a->engine).isEmpty());
}

namespace {

QStringList sizesOf(VideoDevice* device, int camera)
{
    VideoFrameSize sizes[256];
    // If the call leaves the count alone, -1 keeps the loop from running, and the list is empty
    // instead of holding unset sizes.
    int count = -1;
    device->GetCameraSizes(camera, &count, sizes, 256);
    QStringList text;
    for (int i = 0; i < count; ++i)
        text << QStringLiteral("%1x%2").arg(sizes[i].width).arg(sizes[i].height);
    return text;
}

// The buffers start zeroed, so a call that writes nothing gives an empty name rather than random
// bytes.
QString cameraName(VideoDevice* device, int camera)
{
    char name[256] = {};
    char id[256] = {};
    device->GetCameraName(camera, name, sizeof name, id, sizeof id);
    return QString::fromUtf8(name);
}

} // namespace

void tst_ProxyEngine::devicesOfferTheirOwnSizesAndFollowPlugging()
{
    Client* a = newClient();
    VideoDevice* device = a->engine->GetVideoDevice();
    QCOMPARE(device->GetCameraCount(), 3);
    // The extra parentheses keep the macro from taking the commas inside the braces as separators
    // of its arguments.
    QCOMPARE(sizesOf(device, 0), (QStringList{"320x240", "640x480", "1280x720"}));
    QCOMPARE(sizesOf(device, 1), (QStringList{"320x240", "640x480", "1280x720", "1920x1080"}));
    QCOMPARE(sizesOf(device, 2), QStringList{"640x480"});
    QVERIFY(sizesOf(device, 3).isEmpty());

    // Plugged in at position 1: the cameras behind it move up.
    QCOMPARE(m_proxy.plugCamera(a->engine, 1, "USB Kamera é"), 1);
    // plugCamera() returns the position at once, while the event comes later on another thread,
    // hence the retry.
    QTRY_COMPARE(a->listener.count(QStringLiteral("OnVideoDeviceChange(1,true)")), 1);
    QVERIFY(!a->listener.calledOnGuiThread());
    QCOMPARE(device->GetCameraCount(), 4);
    QCOMPARE(cameraName(device, 1), QStringLiteral("USB Kamera é"));
    // This camera was at position 1 before; a program that remembers cameras by position has to
    // follow such moves.
    QCOMPARE(cameraName(device, 2), QStringLiteral("Synthetic Camera 2"));
    QCOMPARE(sizesOf(device, 1), QStringList{"640x480"});
    // Far beyond the end it lands at the end.
    QCOMPARE(m_proxy.plugCamera(a->engine, 99, "Last"), 4);
    // Four cameras fill positions 0 to 3, so the requested 99 becomes 4, and the event gives the
    // real position, not the requested one.
    QTRY_COMPARE(a->listener.count(QStringLiteral("OnVideoDeviceChange(4,true)")), 1);

    QCOMPARE(m_proxy.unplugCamera(a->engine, 0), 0);
    QTRY_COMPARE(a->listener.count(QStringLiteral("OnVideoDeviceChange(0,false)")), 1);
    QCOMPARE(cameraName(device, 0), QStringLiteral("USB Kamera é"));
    // Four cameras are left, so position 9 doesn't exist. Like the null engine below, this gives
    // -1 and changes nothing, as the final count confirms.
    QCOMPARE(m_proxy.unplugCamera(a->engine, 9), -1);
    QCOMPARE(m_proxy.unplugCamera(nullptr, 0), -1);
    QCOMPARE(device->GetCameraCount(), 4);
}

// A run may start the engine without cameras (as a machine with none):
// its user joins without video, and a camera can still be plugged in.
void tst_ProxyEngine::runWithoutCamerasJoinsWithoutVideo()
{
    // Set only while the engine is created, as it is read then. The second client at the end, made
    // without it, has the usual three cameras again.
    qputenv("TALVO_PROXY_CAMERAS", "0");
    Client* a = newClient();
    qunsetenv("TALVO_PROXY_CAMERAS");
    VideoDevice* device = a->engine->GetVideoDevice();
    QCOMPARE(device->GetCameraCount(), 0);
    QVERIFY(join(a, "m1", "", "Alice"));
    // Whether a user has video is taken from the cameras present when joining.
    QVERIFY(!a->engine->GetUserManager()->GetUser(a->id)->HasVideo());
    QCOMPARE(m_proxy.plugCamera(a->engine, 0, "Late"), 0);
    QCOMPARE(device->GetCameraCount(), 1);
    Client* b = newClient();
    QCOMPARE(b->engine->GetVideoDevice()->GetCameraCount(), 3);
}

void tst_ProxyEngine::captionsAndVolumeAreRecorded()
{
    Client* a = newClient();
    AudioDevice* audio = a->engine->GetAudioDevice();
    QCOMPARE(audio->SetSpeakerVolume(128), 0);
    QCOMPARE(audio->GetSpeakerVolume(), 128);
    // Volumes go from 0 to 255. Values just outside return -1 and keep the old setting instead of
    // being cut to the nearest limit.
    QCOMPARE(audio->SetSpeakerVolume(256), -1);
    QCOMPARE(audio->SetSpeakerVolume(-1), -1);
    QCOMPARE(audio->GetSpeakerVolume(), 128);

    // The arguments differ enough that two swapped ones would show in the logged line; these calls
    // are judged by the log alone.
    a->engine->SetUserBanner(1, 2, true, false, true, false, 55, 255, "Song", "Title", true, 16711680, 12, 99);
    a->engine->SetUserScroll(1, false, true, false, true, 19, 0, "Hei", "Scroll", 1, 1, false, 65280, 9, 9);
    a->engine->ClearUserBanner(3);
    a->engine->ClearUserScroll(4);
    a->engine->SetSubtitle(0, false, false, false, false, 36, 1, "Kai", "Room", true, 2, 12, 99);
    a->engine->SetScrollBanner(false, false, false, false, 28, 3, "Ya", "Sub", 1, 1, false, 4, 9, 9);
    a->engine->ClearSubtitle();
    a->engine->ClearScrollBanner();
    const QStringList log = m_proxy.callLog(a->engine);
    // The refused volume is in the log as well: it records what was called, not what took effect.
    QVERIFY(log.contains(QStringLiteral("AudioDevice::SetSpeakerVolume(256)")));
    QVERIFY(log.contains(
        QStringLiteral("SetUserBanner(1,2,true,false,true,false,55,255,\"Song\",\"Title\",true,16711680,12,99)")));
    QVERIFY(log.contains(
        QStringLiteral("SetUserScroll(1,false,true,false,true,19,0,\"Hei\",\"Scroll\",1,1,false,65280,9,9)")));
    QVERIFY(log.contains(QStringLiteral("ClearUserBanner(3)")));
    QVERIFY(log.contains(QStringLiteral("ClearUserScroll(4)")));
    QVERIFY(log.contains(
        QStringLiteral("SetSubtitle(0,false,false,false,false,36,1,\"Kai\",\"Room\",true,2,12,99)")));
    QVERIFY(log.contains(
        QStringLiteral("SetScrollBanner(false,false,false,false,28,3,\"Ya\",\"Sub\",1,1,false,4,9,9)")));
    QVERIFY(log.contains(QStringLiteral("ClearSubtitle()")));
    QVERIFY(log.contains(QStringLiteral("ClearScrollBanner()")));
}

// Supplies main() with an application object, which the QWidget in the video test needs. The moc
// output is included below because the Q_OBJECT class is declared in a source file and not in a
// header.
QTEST_MAIN(tst_ProxyEngine)
#include "tst_proxyengine.moc"
