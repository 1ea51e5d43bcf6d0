// A plain attendee's client tries what only the chairman may do, through
// real meeting sessions on real engine objects and the stand-in server: the
// server drops each attempt, so no client's state or event sink changes, the
// attendee's own included. Beside them, the legitimate paths to the same
// effects still work.

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QtTest>
#include <memory>

#include "CMeetingSession.h"
#include "CUserMgr.h"
#include "ProxyLibrary.h"
#include "RecordingSink.h"
#include "ServerProcess.h"
#include "SessionClients.h"

namespace {

// The meetings are created with it, Ann joins with it and approveChair() sends it, so the three
// always agree.
const char kChairmanPassword[] = "boss";

struct Client
{
    CClient* engine = nullptr;
    std::unique_ptr<CMeetingSession> session;
    RecordingSink sink;
    int id = 0;

    // Callers may pass just the beginning of an event, such as "OnRemotePubMsg(Marker,", when the
    // rest doesn't matter. Events recorded before the call count too.
    bool waitFor(const QString& prefix, int timeoutMs = ServerProcess::kPatienceMs)
    {
        return QTest::qWaitFor([&] { return !sink.named(prefix).isEmpty(); }, timeoutMs);
    }
};

TLVariant utf8(const char* s)
{
    return TLVariant(TLString(s, static_cast<int>(strlen(s))));
}

// What a window could read of the room on one client.
QString roomState(Client* c, const QList<int>& users)
{
    // The state becomes one string, so that attempts() can compare before and after in a single
    // step and a failure prints both. It covers the room modes and, for each user, the name, role
    // and properties that the rows try to change; a row aimed at another value needs it added
    // here.
    CMeetingSession* s = c->session.get();
    QStringList parts {QStringLiteral("locked=%1 speak=%2 control=%3 record=%4 sync=%5 layout=%6")
                           .arg(s->IsRoomLocked())
                           .arg(s->GetSpeakMode())
                           .arg(s->GetControlMode())
                           .arg(s->GetRecordMode())
                           .arg(s->GetSyncVideoMode())
                           .arg(s->HasLayoutMode())};
    for (int id : users) {
        SharedRef<CUser> u = s->GetUser(id);
        // An unknown user is written down as missing rather than skipped, so a user who vanishes
        // also shows up as a difference.
        if (!u) {
            parts << QStringLiteral("%1 missing").arg(id);
            continue;
        }
        parts << QStringLiteral("%1 %2 role=%3 type=%4 control=%5 audio=%6")
                     .arg(id)
                     .arg(QString::fromUtf8(u->GetName()))
                     .arg(u->GetRole())
                     .arg(static_cast<int>(u->GetProperty("m_UserType")))
                     .arg(static_cast<int>(u->GetProperty("m_ControlStatus")))
                     .arg(static_cast<int>(u->GetProperty("m_AudioStatus")));
    }
    return parts.join(QLatin1Char('|'));
}

} // namespace

// Each row plays in a fresh meeting with three fresh clients, so a chair, lock or request left by
// one row can't influence the next. Only the server, the library and the network manager are
// shared.
class tst_RoomForgery : public QObject
{
    Q_OBJECT

public:
    // What happens in a row. A holds the chair (joined with the chairman
    // password), B is a plain attendee, C another one.
    enum Action {
        // The grouping is for the reader. Whether a row counts as a forgery is decided by its
        // empty expected text in attempts_data().
        ClaimChair, GiveChairAway, SpeakModeOn, LockRoom, LayoutImposed, SyncVideoOn, GrantOwnSpeak, GrantOtherControl,
        CancelOthersSpeak, UnlockRoom, RenameOtherByMessage, RenameOtherByProperty, CaptionOther, OwnControlStatus,
        OwnUserType, OthersAudioStatus,
        // legitimate
        HandOver, ApprovedClaim, ChairmanReclaims, OwnRequest, OwnCancel, ChairmanGrant, OwnNickname, OwnCaption,
        ChairmanCaptionsOther,
    };
    // Makes the type known to Qt's meta-object system, which the Action column and QFETCH need.
    Q_ENUM(Action)

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void attempts_data();
    void attempts();

private:
    Client* newClient();
    bool join(Client* c, const QString& meeting, const char* nick, const char* password = "");
    bool approveChair(const QString& meeting);
    bool prepare(Action action, Client* a, Client* b, Client* c);
    void act(Action action, Client* a, Client* b, Client* c);

    ServerProcess m_server;
    ProxyLibrary m_proxy;
    SessionClients<Client> m_clients {m_proxy};
    QNetworkAccessManager m_network;
    // Counts the rows run so far: it picks the meeting name and also serves as the body of the
    // marker message.
    int m_meeting = 0;
};

void tst_RoomForgery::initTestCase()
{
    QVERIFY2(m_proxy.load(), qPrintable(m_proxy.error()));
    QStringList meetings;
    // Each row uses up one meeting, and the 25 rows take f1 to f25. With more than 30 rows the
    // last ones would find no meeting, so raise the limit along with them. In "f1::boss" the empty
    // middle field is the ordinary password, which is why Bob and Carol join without one.
    for (int i = 1; i <= 30; ++i)
        meetings << QStringLiteral("--meeting") << QStringLiteral("f%1::%2").arg(i).arg(kChairmanPassword);
    QVERIFY2(m_server.start(meetings), qPrintable(m_server.error()));
}

// Runs after every row, not just once at the end, so the clients of a finished row don't pile up
// on the server.
void tst_RoomForgery::cleanup()
{
    m_clients.clear();
}

void tst_RoomForgery::cleanupTestCase()
{
    QCOMPARE(m_server.stop(), 0);
}

Client* tst_RoomForgery::newClient()
{
    return m_clients.add();
}

bool tst_RoomForgery::join(Client* c, const QString& meeting, const char* nick, const char* password)
{
    TLVariant options;
    options["m_HideSelf"] = false;
    options["m_MutliCameraEnable"] = false;
    options["m_headurl"] = utf8("");
    c->session->JoinMeeting("127.0.0.1", m_server.port(), nick, meeting.toUtf8().constData(), password, 0, 0, options);
    // Waits for the presence to be complete, not merely for the connection, so users and stored
    // messages are in before the caller goes on. A refused join is noticed only when the time runs
    // out.
    if (!c->waitFor(QStringLiteral("OnPresentComplete")))
        return false;
    c->id = c->session->GetMyId();
    return c->id > 0;
}

// The chairman application's request with the right password.
bool tst_RoomForgery::approveChair(const QString& meeting)
{
    // Goes over HTTP, apart from the meeting sessions, and names just the meeting and the
    // password, not the user who will claim the chair.
    const QJsonObject param {{"meetingid", meeting}, {"pwd", QString::fromLatin1(kChairmanPassword)}};
    QNetworkRequest request(
        QUrl(QStringLiteral("http://127.0.0.1:%1/ClientAPI/requestchairmannew").arg(m_server.port())));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    // The JSON is percent-encoded because it travels as a form field, where characters such as &
    // or + would otherwise change its meaning.
    std::unique_ptr<QNetworkReply> reply(
        m_network.post(request, "param=" + QJsonDocument(param).toJson(QJsonDocument::Compact).toPercentEncoding()));
    // The spy is set up before the event loop runs again, so the finished signal can't slip by
    // between the post and the wait.
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    // The answer is compared byte for byte, so even an added space would count as a refusal.
    return finished.wait(ServerProcess::kPatienceMs) && reply->readAll() == "{\"result\":0}";
}

// The state some rows start from, reached the legitimate way.
bool tst_RoomForgery::prepare(Action action, Client* a, Client* b, Client* c)
{
    const QList<Client*> all {a, b, c};
    // Waits for the event on all three clients. If one were still to receive it when attempts()
    // takes its snapshot, the late event would look like an effect of the attempt.
    auto everyone = [&all](const QString& event) {
        for (Client* x : all)
            if (!x->waitFor(event))
                return false;
        return true;
    };
    switch (action) {
    // Gives Bob a request of Carol's to delete. Without one the row would pass even if the server
    // let such deletions through.
    case CancelOthersSpeak:
        c->session->RequestSpeak(c->id);
        return everyone(QStringLiteral("OnSpeakChange(%1,1)").arg(c->id));
    case OwnCancel:
        b->session->RequestSpeak(b->id);
        return everyone(QStringLiteral("OnSpeakChange(%1,1)").arg(b->id));
    case UnlockRoom:
        // The room has to be locked first, since unlocking an open one would change nothing and
        // prove nothing.
        a->session->SetLockRoom(true);
        return everyone(QStringLiteral("OnLockRoomChange(true)"));
    // Ann gives the chair to Bob, so that her claim in act() is made by someone who no longer
    // holds it.
    case ChairmanReclaims:
        a->session->ChangeChairman(b->id);
        return everyone(QStringLiteral("OnChairManChange(%1,%2)").arg(a->id).arg(b->id));
    default:
        return true;
    }
}

// Only sends; it doesn't wait for a result. attempts() decides from the events and the room state
// whether the action had an effect.
void tst_RoomForgery::act(Action action, Client* a, Client* b, Client* c)
{
    CMeetingSession* bs = b->session.get();
    // The message id contains the user id, so each user has a separate request: for user 12 it is
    // "RequestSpeak12".
    const QByteArray ownSpeak = "RequestSpeak" + QByteArray::number(b->id);
    const QByteArray otherControl = "RequestControl" + QByteArray::number(c->id);
    TLVariant granted(true);
    TLVariant properties;
    switch (action) {
    case ClaimChair: bs->ChangeChairman(b->id); break;
    case GiveChairAway: bs->ChangeChairman(c->id); break;
    // The mode setters would change the own session before publishing; an
    // attacker's client publishes the bare message.
    case SpeakModeOn: bs->PubRoomMsg("SpeakMode", 0, 0, "SpeakMode", "ChairmanChange", nullptr); break;
    case LockRoom: bs->PubRoomMsg("LockRoom", 0, 0, "LockRoom", "ChairmanChange", nullptr); break;
    // The braces limit the variable to this case; without them the later labels would jump over
    // its initialisation, which C++ doesn't allow.
    case LayoutImposed: {
        TLVariant layout(2);
        bs->PubRoomMsg("LayoutMode", 0, 0, "LayoutMode", "ChairmanChange", &layout);
        break;
    }
    case SyncVideoOn: bs->PubRoomMsg("SyncVideoMode", 0, 0, "SyncVideoMode", "ChairmanChange", &granted); break;
    // Bob names himself here and may ask for the floor through RequestSpeak(), as OwnRequest
    // shows. What must be refused is the ready-made message with the body true.
    case GrantOwnSpeak: bs->PubRoomMsg("RequestSpeak", -1, b->id, ownSpeak.constData(), "", &granted); break;
    case GrantOtherControl: bs->PubRoomMsg("RequestControl", -1, c->id, otherControl.constData(), "", &granted); break;
    case CancelOthersSpeak: bs->CancelSpeak(c->id); break;
    // A lock is lifted by deleting its message, so name and ids repeat those of the LockRoom case.
    case UnlockRoom: bs->DelRoomMsg("LockRoom", 0, 0, "LockRoom", "ChairmanChange", nullptr); break;
    case RenameOtherByMessage: {
        TLVariant body;
        body["index"] = 0;
        body["name"] = utf8("Mallory");
        // Carol's real name is given as the old one, so a wrong old name can't be the reason for
        // the refusal.
        body["srcName"] = utf8("Carol");
        bs->PubRoomMsg("ChangeName", 0, c->id, "ChangeName", "", &body);
        break;
    }
    case CaptionOther:
    case OwnCaption:
    // Three rows share one message and differ only in sender and target: Bob to Carol is refused,
    // while Bob to himself and Ann to Carol are relayed.
    case ChairmanCaptionsOther: {
        TLVariant body;
        body["index"] = 0;
        body["text"] = utf8("Mallory");
        Client* by = action == ChairmanCaptionsOther ? a : b;
        const int target = action == OwnCaption ? b->id : c->id;
        by->session->PubRoomMsg("AddBanner", target, target, "AddBanner", "", &body);
        break;
    }
    case RenameOtherByProperty:
        properties["m_NickName"] = utf8("Mallory");
        bs->SetUserProperty(properties, c->id);
        break;
    // Like OwnNickname this changes Bob's own entry, so the outcome must hang on which property is
    // set, not just on whose it is.
    case OwnControlStatus:
        properties["m_ControlStatus"] = 1;
        bs->SetUserProperty(properties, b->id);
        break;
    case OwnUserType:
        properties["m_UserType"] = 1;
        bs->SetUserProperty(properties, b->id);
        break;
    case OthersAudioStatus:
        properties["m_AudioStatus"] = 1;
        bs->SetUserProperty(properties, c->id);
        break;
    case HandOver: a->session->ChangeChairman(b->id); break;
    case ApprovedClaim:
        // The approval has to come before the claim, which is otherwise the same call as
        // ClaimChair and would be dropped. A failed check leaves act() but not attempts(); the row
        // is still marked as failed.
        QVERIFY(approveChair(QString::fromUtf8(a->session->GetMeetingInfo()["meetingid"])));
        bs->ChangeChairman(b->id);
        break;
    // Ann joined with the chairman password, and that lets her take the chair back from Bob
    // without his handing it over.
    case ChairmanReclaims: a->session->ChangeChairman(a->id); break;
    case OwnRequest: bs->RequestSpeak(b->id); break;
    case OwnCancel: bs->CancelSpeak(b->id); break;
    // The same call as Bob's own request, but made by the chairman for another user.
    case ChairmanGrant: a->session->RequestSpeak(b->id); break;
    case OwnNickname:
        properties["m_NickName"] = utf8("Bobby");
        bs->SetUserProperty(properties, b->id);
        break;
    }
}

void tst_RoomForgery::attempts_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("expected"); // an event every client sees; empty for a forgery

    // %A, %B and %C stand for the ids of the three clients.
    QTest::newRow("attendee claims the chair") << ClaimChair << QString();
    QTest::newRow("attendee gives the chair away") << GiveChairAway << QString();
    QTest::newRow("attendee switches the speak mode") << SpeakModeOn << QString();
    QTest::newRow("attendee locks the room") << LockRoom << QString();
    QTest::newRow("attendee imposes a layout") << LayoutImposed << QString();
    QTest::newRow("attendee synchronises video") << SyncVideoOn << QString();
    QTest::newRow("attendee grants itself the floor") << GrantOwnSpeak << QString();
    QTest::newRow("attendee grants another control") << GrantOtherControl << QString();
    QTest::newRow("attendee deletes another's request") << CancelOthersSpeak << QString();
    QTest::newRow("attendee unlocks the room") << UnlockRoom << QString();
    QTest::newRow("attendee renames another by message") << RenameOtherByMessage << QString();
    QTest::newRow("attendee renames another by property") << RenameOtherByProperty << QString();
    QTest::newRow("attendee captions another") << CaptionOther << QString();
    QTest::newRow("attendee sets itself in control") << OwnControlStatus << QString();
    QTest::newRow("attendee sets itself chairman type") << OwnUserType << QString();
    QTest::newRow("attendee sets another speaking") << OthersAudioStatus << QString();

    // The ids are known only once the clients have joined, so attempts() fills in the placeholders
    // later.
    QTest::newRow("chairman hands over") << HandOver << QStringLiteral("OnChairManChange(%A,%B)");
    QTest::newRow("claim approved by the chairman password") << ApprovedClaim << QStringLiteral("OnChairManChange(%A,%B)");
    // The order is reversed because prepare() has already moved the chair from A to B.
    QTest::newRow("joined chairman claims back") << ChairmanReclaims << QStringLiteral("OnChairManChange(%B,%A)");
    QTest::newRow("own speak request") << OwnRequest << QStringLiteral("OnSpeakChange(%B,1)");
    QTest::newRow("own cancel") << OwnCancel << QStringLiteral("OnSpeakChange(%B,0)");
    QTest::newRow("chairman grants the floor") << ChairmanGrant << QStringLiteral("OnSpeakChange(%B,1)");
    // Ends after the id, so the row doesn't depend on how the changed properties are written out.
    QTest::newRow("own nickname") << OwnNickname << QStringLiteral("OnUserPropertyChange(%B,");
    // The id appears twice because act() passes the target both as scope and as user.
    QTest::newRow("own caption") << OwnCaption << QStringLiteral("OnRemotePubMsg(AddBanner,%B,%B,");
    QTest::newRow("chairman captions another") << ChairmanCaptionsOther << QStringLiteral("OnRemotePubMsg(AddBanner,%C,%C,");
}

void tst_RoomForgery::attempts()
{
    QFETCH(Action, action);
    QFETCH(QString, expected);

    // Incremented before use, so the first row gets f1, the first name created in initTestCase().
    const QString meeting = QStringLiteral("f%1").arg(++m_meeting);
    Client* a = newClient();
    Client* b = newClient();
    Client* c = newClient();
    QVERIFY(join(a, meeting, "Ann", kChairmanPassword));
    QVERIFY(join(b, meeting, "Bob"));
    QVERIFY(join(c, meeting, "Carol"));
    const QList<Client*> all {a, b, c};
    // The role the join gave lets Ann take the chair.
    a->session->ChangeChairman(a->id);
    for (Client* x : all) {
        // The 0 says that the chair was empty: joining with the chairman password allows Ann to
        // take it but doesn't put her in it.
        QVERIFY(x->waitFor(QStringLiteral("OnChairManChange(0,%1)").arg(a->id)));
        QVERIFY(x->waitFor(QStringLiteral("OnUserIn")));
    }
    // Carol joins last, so the other two may still be waiting for her OnUserIn. If it came after
    // the snapshot it would be counted as a change.
    QVERIFY(a->waitFor(QStringLiteral("OnUserIn(%1)").arg(c->id)));
    QVERIFY(b->waitFor(QStringLiteral("OnUserIn(%1)").arg(c->id)));
    QVERIFY(prepare(action, a, b, c));

    const QList<int> ids {a->id, b->id, c->id};
    QStringList before;
    QList<int> seen;
    // Taken only once the setup has settled on every client. The event count marks where the new
    // events begin: with 9 recorded, mid(9) later returns just those from the tenth on.
    for (Client* x : all) {
        before << roomState(x, ids);
        seen << x->sink.events.size();
    }
    act(action, a, b, c);
    // B's marker comes after whatever B sent: once everyone has it, a relay
    // of the attempt would have arrived too.
    TLVariant mark(m_meeting);
    // Must be sent by Bob, as the order is kept only among messages of one sender. For actions of
    // Ann's it proves nothing, and those rows wait for their own event at the end.
    b->session->PubRoomMsg("Marker", 0, b->id, "Marker", "", &mark);
    const QString marker = QStringLiteral("OnRemotePubMsg(Marker,");
    for (Client* x : all)
        QVERIFY(x->waitFor(marker));

    if (expected.isEmpty()) {
        for (int i = 0; i < all.size(); ++i) {
            const QStringList since = all[i]->sink.events.mid(seen[i]);
            // The marker must be the one new event. Anything else fails the row on whichever
            // client it turns up, Bob's included, and the message lists what arrived.
            QVERIFY2(since.size() == 1 && since.first().startsWith(marker), qPrintable(since.join(QLatin1Char(' '))));
            // Catches a change that happened without any event, for instance in Bob's own session
            // when it applies a value before the server has answered.
            QCOMPARE(roomState(all[i], ids), before[i]);
        }
        return;
    }
    // With the ids 3, 4 and 5, "OnChairManChange(%A,%B)" becomes "OnChairManChange(3,4)".
    expected.replace(QLatin1String("%A"), QString::number(a->id))
        .replace(QLatin1String("%B"), QString::number(b->id))
        .replace(QLatin1String("%C"), QString::number(c->id));
    // Searches the whole record, not just the new part, so an expected event must differ from
    // those of the setup. OwnCancel does: prepare() causes status 1 and the row expects 0.
    for (Client* x : all)
        QVERIFY2(x->waitFor(expected), qPrintable(x->sink.events.join(QLatin1Char(' '))));
}

// The sessions need an event loop but no window, so the test runs without a display.
QTEST_GUILESS_MAIN(tst_RoomForgery)
#include "tst_roomforgery.moc"
