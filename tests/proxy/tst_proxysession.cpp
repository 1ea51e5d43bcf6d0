// Several real meeting sessions (the client's CMeetingSession, one engine
// object each) in one meeting on the stand-in server: what each client's
// event sink sees and how the room state follows.

#include <QElapsedTimer>
#include <QtTest>
#include <memory>

#include "CMeetingEvent.h"
#include "CMeetingSession.h"
#include "CUserMgr.h"
#include "ProxyLibrary.h"
#include "RecordingListener.h"
#include "ServerProcess.h"
#include "SessionClients.h"

namespace {

// The main window's part, reduced to a record of what the session told it.
class RecordingSink : public CMeetingEvent
{
public:
    // Holds every recorded callback in arrival order as text such as "OnUserIn(7)". Tests compare
    // whole strings and positions in it, so nothing may reorder or merge entries.
    QStringList events;

    // Polls the record until the exact text is there. An event recorded before the call counts
    // too, so this can't tell a second identical event from the first.
    bool waitFor(const QString& event, int timeoutMs = ServerProcess::kPatienceMs)
    {
        QElapsedTimer clock;
        clock.start();
        // qWait() runs the event loop between looks; a plain sleep would keep queued callbacks
        // from being delivered to the sink.
        while (!events.contains(event) && clock.elapsed() < timeoutMs)
            QTest::qWait(5);
        // Looks once more after the loop, so an event that came in during the last wait still
        // counts although the time is up.
        return events.contains(event);
    }

    void OnConnect(QString result, int id) override { add("OnConnect", result, id); }
    void OnDisConnect(int code) override { add("OnDisConnect", code); }
    void OnUserIn(int userId) override { add("OnUserIn", userId); }
    void OnUserOut(int userId) override { add("OnUserOut", userId); }
    void OnPresentComplete() override { add("OnPresentComplete"); }
    // The variant is flattened to text, which lets a test compare a whole property tree at once: a
    // new nickname reads "19:{m_NickName=17:Bobby}".
    void OnUserPropertyChange(int userId, const TLVariant& properties) override
    {
        add("OnUserPropertyChange", userId, RecordingListener::describe(properties));
    }
    void OnSpeakChange(int userId, int status) override { add("OnSpeakChange", userId, status); }
    void OnSpeakModeChange(int mode) override { add("OnSpeakModeChange", mode); }
    void OnControlModeChange(int mode) override { add("OnControlModeChange", mode); }
    void OnRecordModeChange(int mode) override { add("OnRecordModeChange", mode); }
    void OnSyncVideoModeChange(bool on, bool automatic) override { add("OnSyncVideoModeChange", on, automatic); }
    void OnSyncWatchVideo(int userId, int videoId, bool watch) override { add("OnSyncWatchVideo", userId, videoId, watch); }
    void OnChairManChange(int previous, int now) override { add("OnChairManChange", previous, now); }
    void OnLayoutChange(int layout) override { add("OnLayoutChange", layout); }
    void OnLockRoomChange(bool locked) override { add("OnLockRoomChange", locked); }
    void OnMainVideo(int userId, int videoId, bool on) override { add("OnMainVideo", userId, videoId, on); }
    void OnHostChange(int userId, int status) override { add("OnHostChange", userId, status); }
    // In the chat steps below, first is the sender's id, second the kind of message and secondText
    // the sender's name.
    void OnReceiveTextMsg(int first, int second, QString text, const TLVariant& extra, QString secondText) override
    {
        add("OnReceiveTextMsg", first, second, text, RecordingListener::describe(extra), secondText);
    }
    void OnKickOut(int reason) override { add("OnKickOut", reason); }
    void OnAppShareMsg(int userId, bool started) override { add("OnAppShareMsg", userId, started); }
    void OnTelStatus(QString text, int status) override { add("OnTelStatus", text, status); }
    void OnCallClientFunction(QString name, int caller, const TLVariant& parameter) override
    {
        add("OnCallClientFunction", name, caller, RecordingListener::describe(parameter));
    }
    void OnServerRecordChange(bool started, int userId, int videoId) override
    {
        add("OnServerRecordChange", started, userId, videoId);
    }
    void OnMediaShareMsg(int userId, bool started) override { add("OnMediaShareMsg", userId, started); }
    void OnRemotePubMsg(QString name, int scope, int userId, QString msgId, QString assocMsgId,
                        const TLVariant& body) override
    {
        add("OnRemotePubMsg", name, scope, userId, msgId, assocMsgId, RecordingListener::describe(body));
    }
    void OnRemoteDelMsg(QString name, int scope, int userId, QString msgId, QString assocMsgId,
                        const TLVariant& body) override
    {
        add("OnRemoteDelMsg", name, scope, userId, msgId, assocMsgId, RecordingListener::describe(body));
    }
    void OnMicVolumeReport(int volume) override { add("OnMicVolumeReport", volume); }
    void OnReleaseWidget(int userId, int videoId) override { add("OnReleaseWidget", userId, videoId); }
    void OnVideoSizeChanged(int userId, int videoId, int width, int height) override
    {
        add("OnVideoSizeChanged", userId, videoId, width, height);
    }
    void OnVideoDeviceChanged(int index, bool added) override { add("OnVideoDeviceChanged", index, added); }
    // Left out of the record on purpose of the exact list comparisons: a log line among the events
    // would make them fail.
    void onLog(QString) override {}
    void OnFocusUserChange(bool set, int userId, int videoId) override { add("OnFocusUserChange", set, userId, videoId); }
    void OnVideoForSipChange(bool set, int userId, int videoId) override
    {
        add("OnVideoForSipChange", set, userId, videoId);
    }

    // Used by add() and by the tests alike, so recorded and expected text can't drift apart in
    // format. event("OnChairManChange", 0, 7) gives "OnChairManChange(0,7)", and a call without
    // arguments gives "OnPresentComplete()".
    template <typename... Args>
    static QString event(const char* name, const Args&... args)
    {
        QStringList parts {text(args)...};
        return QLatin1String(name) + QLatin1Char('(') + parts.join(QLatin1Char(',')) + QLatin1Char(')');
    }

private:
    template <typename... Args>
    void add(const char* name, const Args&... args)
    {
        events << event(name, args...);
    }
    static QString text(int v) { return QString::number(v); }
    // Without this overload a bool would be promoted to int and be recorded as 1 or 0 instead of
    // true or false.
    static QString text(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
    static QString text(const QString& v) { return v; }
    // Needed for string literals: a pointer converts to bool more readily than to QString, so
    // without this overload "hello" would be recorded as "true".
    static QString text(const char* v) { return QString::fromUtf8(v); }
};

struct Client
{
    CClient* engine = nullptr;
    std::unique_ptr<CMeetingSession> session;
    RecordingSink sink;
    // Stays 0 until join() sees an OnConnect event and copies the session's own id, which it does
    // for a refusal as well.
    int id = 0;
};

// The length is counted in bytes, not characters, and s must be a terminated string.
// RecordingListener::describe() shows such a value with the prefix 17, as in "17:Bobby".
TLVariant utf8(const char* s)
{
    return TLVariant(TLString(s, static_cast<int>(strlen(s))));
}

} // namespace

// Both tests share one server process and one loaded library but use different meetings, "team"
// and "secure", so the room state of one can't leak into the other.
class tst_ProxySession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void oneMeetingSharedBySessions();
    void refusalsReachTheWindow();

private:
    Client* newClient();
    bool join(Client* c, const char* meeting, const char* nick, const char* password = "");
    const QString& presence(Client* c) const;

    ServerProcess m_server;
    ProxyLibrary m_proxy;
    // Must stay below m_proxy: members are built in order of declaration and destroyed in reverse,
    // so the clients are gone before the library they were made from.
    SessionClients<Client> m_clients {m_proxy};
};

void tst_ProxySession::initTestCase()
{
    // A failure in initTestCase() makes Qt Test skip the test functions, so they can rely on a
    // loaded library and a started server.
    QVERIFY2(m_proxy.load(), qPrintable(m_proxy.error()));
    // The meetings are fixed when the server starts. "team" has no password; in "secure:secret"
    // the part after the colon is the one the second test has to give.
    QVERIFY2(m_server.start({QStringLiteral("--meeting"), QStringLiteral("team"), QStringLiteral("--meeting"),
                             QStringLiteral("secure:secret")}),
             qPrintable(m_server.error()));
}

// Qt Test calls this after each test function, a failed one included, so no session stays in a
// meeting because a check returned early.
void tst_ProxySession::cleanup()
{
    m_clients.clear();
}

void tst_ProxySession::cleanupTestCase()
{
    QCOMPARE(m_server.stop(), 0);
}

// The client belongs to m_clients. The returned pointer is good until cleanup() clears the list,
// so don't keep it beyond one test.
Client* tst_ProxySession::newClient()
{
    return m_clients.add();
}

// Returns true on a successful connection, and false on a refusal or when the time runs out. It
// doesn't wait for the room's state: callers that need it wait for OnPresentComplete themselves.
bool tst_ProxySession::join(Client* c, const char* meeting, const char* nick, const char* password)
{
    TLVariant options;
    options["m_HideSelf"] = false;
    options["m_MutliCameraEnable"] = false;
    options["m_headurl"] = utf8("");
    c->session->JoinMeeting("127.0.0.1", m_server.port(), nick, meeting, password, 0, 0, options);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ServerProcess::kPatienceMs) {
        // The first OnConnect in the list decides. An old one would be found again at once, so a
        // client that joins a second time needs its events cleared first.
        for (const QString& e : c->sink.events) {
            if (e.startsWith(QLatin1String("OnConnect("))) {
                c->id = c->session->GetMyId();
                // Success needs both the result text and the session's own id to match.
                // "OnConnect(4008,0)" therefore ends the wait at once with false, not after the
                // full timeout.
                return e == RecordingSink::event("OnConnect", "NetConnection.Connect.Success", c->id);
            }
        }
        QTest::qWait(5);
    }
    return false;
}

// One long scenario in which the steps build on each other: the layout set early is checked on the
// late joiner, the new nickname in the chat, and the lock again after the chairman has left.
// Moving a step changes what later ones find.
void tst_ProxySession::oneMeetingSharedBySessions()
{
    Client* a = newClient();
    Client* b = newClient();
    QVERIFY(join(a, "team", "Alice"));
    QVERIFY(a->sink.waitFor(RecordingSink::event("OnPresentComplete")));
    QVERIFY(join(b, "team", "Bob"));
    QVERIFY(a->id > 0 && b->id > 0 && a->id != b->id);

    // Users in, both ways.
    QVERIFY(a->sink.waitFor(RecordingSink::event("OnUserIn", b->id)));
    QVERIFY(b->sink.waitFor(RecordingSink::event("OnUserIn", a->id)));
    QVERIFY(b->sink.waitFor(RecordingSink::event("OnPresentComplete")));

    // The chairmanship, on every client.
    a->session->ChangeChairman(a->id);
    // The previous chairman is 0 because nobody has held the chair in this meeting yet.
    const QString chairman = RecordingSink::event("OnChairManChange", 0, a->id);
    QVERIFY(a->sink.waitFor(chairman));
    QVERIFY(b->sink.waitFor(chairman));
    // The event alone isn't enough: each session keeps its own user list, so the role is read from
    // both, and Bob's own must still be 0.
    QCOMPARE(a->session->GetUser(a->id)->GetRole(), 1);
    QCOMPARE(b->session->GetUser(a->id)->GetRole(), 1);
    QCOMPARE(b->session->GetUser(b->id)->GetRole(), 0);

    // A published message reaches everyone, the sender included.
    TLVariant view(2);
    a->session->PubRoomMsg("DataCurSel", 0, 0, "", "", &view);
    const QString dataCurSel = RecordingSink::event("OnRemotePubMsg", "DataCurSel", 0, 0, "", "", "6:2");
    QVERIFY(a->sink.waitFor(dataCurSel));
    QVERIFY(b->sink.waitFor(dataCurSel));
    // Also prepares the HasLayoutMode() check on Carol, who joins after this message was sent.
    a->session->SetLayoutMode(3);
    QVERIFY(b->sink.waitFor(RecordingSink::event("OnLayoutChange", 3)));

    // ... and a late joiner before its presence is complete.
    Client* c = newClient();
    QVERIFY(join(c, "team", "Carol"));
    QVERIFY(c->sink.waitFor(RecordingSink::event("OnPresentComplete")));
    const QStringList& late = c->sink.events;
    // indexOf() gives -1 for an event that isn't there, which would pass the "comes before"
    // comparison below, so its presence is checked first.
    QVERIFY(late.contains(dataCurSel));
    QVERIFY(late.indexOf(dataCurSel) < late.indexOf(RecordingSink::event("OnPresentComplete")));
    // The full order on a late joiner is users, then stored messages, then OnPresentComplete.
    QVERIFY(late.indexOf(RecordingSink::event("OnUserIn", a->id)) < late.indexOf(dataCurSel));
    QCOMPARE(c->session->GetUser(a->id)->GetRole(), 1);
    QVERIFY(c->session->HasLayoutMode());

    // A deletion carries the stored body.
    a->session->DelRoomMsg("DataCurSel", 0, 0, "", "", nullptr);
    // The deletion was sent with a null body, yet the event shows "6:2", the value published
    // earlier.
    QVERIFY(c->sink.waitFor(RecordingSink::event("OnRemoteDelMsg", "DataCurSel", 0, 0, "", "", "6:2")));

    // A client function to one user and to all.
    a->session->CallClientFunction("ClientFunc_HandsUp", b->id, TLVariant());
    QVERIFY(b->sink.waitFor(RecordingSink::event("OnCallClientFunction", "ClientFunc_HandsUp", a->id, "1:")));
    // The target -1 addresses everyone, where the call before named a single user.
    a->session->CallClientFunction("ClientFunc_StopHands", -1, TLVariant());
    const QString stop = RecordingSink::event("OnCallClientFunction", "ClientFunc_StopHands", a->id, "1:");
    QVERIFY(b->sink.waitFor(stop));
    QVERIFY(c->sink.waitFor(stop));
    // This can be checked without a wait because Carol already has the later StopHands call: a
    // HandsUp meant for her would have come before it.
    QVERIFY(!c->sink.events.contains(RecordingSink::event("OnCallClientFunction", "ClientFunc_HandsUp", a->id, "1:")));

    // A property change reaches every client with only the changed member.
    TLVariant rename;
    rename["m_NickName"] = utf8("Bobby");
    b->session->SetUserProperty(rename, b->id);
    const QString renamed = RecordingSink::event("OnUserPropertyChange", b->id, "19:{m_NickName=17:Bobby}");
    QVERIFY(a->sink.waitFor(renamed));
    QVERIFY(c->sink.waitFor(renamed));
    // The event and the stored user must agree, so the name is also read back from Alice's
    // session.
    QCOMPARE(QString::fromUtf8(a->session->GetUser(b->id)->GetName()), QStringLiteral("Bobby"));

    // Chat: sender's id and current name, kind 2 only when private.
    TLVariant extra(0);
    a->session->SendTextMsg(0, "hello", &extra, QString());
    QVERIFY(b->sink.waitFor(RecordingSink::event("OnReceiveTextMsg", a->id, 0, "hello", "6:0", "Alice")));
    // Sent after the rename, so the expected sender name is "Bobby", not the "Bob" he joined with.
    // Naming a receiver instead of 0 turns the kind from 0 into 2.
    b->session->SendTextMsg(a->id, "hi boss", &extra, QStringLiteral("Alice"));
    QVERIFY(a->sink.waitFor(RecordingSink::event("OnReceiveTextMsg", b->id, 2, "hi boss", "6:0", "Bobby")));

    // The locked room turns a new joiner away.
    a->session->SetLockRoom(true);
    // Bob's event shows that the server has handled the lock. Dave uses a connection of his own,
    // so without this wait his join could get there first.
    QVERIFY(b->sink.waitFor(RecordingSink::event("OnLockRoomChange", true)));
    QVERIFY(b->session->IsRoomLocked());
    Client* d = newClient();
    QVERIFY(!join(d, "team", "Dave"));
    // Compares the whole list: a refused client must see the refusal and no user, message or
    // presence event besides.
    QCOMPARE(d->sink.events, QStringList {RecordingSink::event("OnConnect", "NetConnection.Connect.RoomLocked", 0)});

    // Leaving: the others see the user go, the leaver is disconnected.
    c->session->LeaveMeeting();
    QVERIFY(a->sink.waitFor(RecordingSink::event("OnUserOut", c->id)));
    QVERIFY(b->sink.waitFor(RecordingSink::event("OnUserOut", c->id)));
    QVERIFY(c->sink.waitFor(RecordingSink::event("OnDisConnect", 0)));
    QVERIFY(!b->session->GetUser(c->id));

    // When the chairman leaves, the room he locked opens again.
    a->session->LeaveMeeting();
    QVERIFY(b->sink.waitFor(RecordingSink::event("OnUserOut", a->id)));
    QVERIFY(a->sink.waitFor(RecordingSink::event("OnDisConnect", 0)));
    // Read without another wait, so the lock must be gone by the time Bob has seen Alice go out.
    QVERIFY(!b->session->IsRoomLocked());
    // Drops the RoomLocked refusal, which join() would otherwise find first and take for the
    // answer to the new attempt.
    d->sink.events.clear();
    QVERIFY(join(d, "team", "Dave"));
    QVERIFY(d->sink.waitFor(RecordingSink::event("OnPresentComplete")));
    // The filter matches part of the text, so it catches both OnLockRoomChange and a published
    // message named LockRoom.
    QVERIFY(d->sink.events.filter(QStringLiteral("LockRoom")).isEmpty());
    QCOMPARE(d->session->GetUser(b->id)->GetRole(), 0);

    // Alice and Carol left, so each has exactly one disconnect; Bob and Dave are still in the
    // meeting and must have none.
    for (auto& client : m_clients.all())
        QCOMPARE(client->sink.events.count(RecordingSink::event("OnDisConnect", 0)),
                 client.get() == a || client.get() == c ? 1 : 0);
}

void tst_ProxySession::refusalsReachTheWindow()
{
    Client* wrong = newClient();
    // The refusal code arrives as the result text, with 0 in place of a user id.
    QVERIFY(!join(wrong, "secure", "Eve", "guess"));
    QCOMPARE(wrong->sink.events, QStringList {RecordingSink::event("OnConnect", "4008", 0)});
    Client* right = newClient();
    // The same meeting accepts the right password, which shows that the refusal above was due to
    // the password and not to the meeting.
    QVERIFY(join(right, "secure", "Frank", "secret"));
}

QTEST_MAIN(tst_ProxySession)
#include "tst_proxysession.moc"
