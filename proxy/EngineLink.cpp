/*
 * Runs the web socket between the engine and the meeting server and turns incoming frames into
 * listener and board calls. m_state steers it: join moves to Connecting, a welcome to Joined,
 * leave to Leaving, and a refusal, bye, timeout or closed socket back to Idle. The welcome fills
 * the user list and replays the room's stored messages and states, the states through the handler
 * that also serves live frames. One single-shot timer bounds both joining and leaving. When a
 * connection ends, the socket is dropped and the state set before the listener is told.
 */
#include "EngineLink.h"

#include <QTimer>
#include <QUrl>
#include <QWebSocket>

#include "IClientListener.h"
#include "IWhiteBroad.h"
#include "MeetingVocabulary.h"
#include "Protocol.h"
#include "ProxyEngine.h"

using wire::FrameReader;

namespace {

constexpr int kConnectTimeoutMs = 10000;
constexpr int kLeaveTimeoutMs = 5000;
// The server's frames may carry a whole room; the engine accepts more than a
// single client frame may hold.
constexpr int kMaxIncomingBytes = 16 * wire::kMaxFrameBytes;

// msgpack gives negative and non-negative integers different types, so each is checked against its
// own bound: 2147483647 passes, 2147483648 throws.
int intOf(const msgpack::object& o)
{
    if (o.type == msgpack::type::POSITIVE_INTEGER && o.via.u64 <= INT_MAX)
        return static_cast<int>(o.via.u64);
    if (o.type == msgpack::type::NEGATIVE_INTEGER && o.via.i64 >= INT_MIN)
        return static_cast<int>(o.via.i64);
    throw wire::WireError("expected an int");
}

std::string textOf(const msgpack::object& o)
{
    if (o.type != msgpack::type::STR)
        throw wire::WireError("expected a string");
    // The length is passed because msgpack strings have no terminating zero.
    return std::string(o.via.str.ptr, o.via.str.size);
}

// minSize protects callers that index fixed positions. Longer arrays pass, so extra fields at the
// end do no harm.
const msgpack::object_array& arrayOf(const msgpack::object& o, uint32_t minSize)
{
    if (o.type != msgpack::type::ARRAY || o.via.array.size < minSize)
        throw wire::WireError("expected an array");
    return o.via.array;
}

} // namespace

EngineLink::EngineLink(ProxyEngine* engine) : m_engine(engine) {}

void EngineLink::join(const QString& host, int port, const QByteArray& joinFrame)
{
    // A join during a running meeting starts over: the old socket goes without any report to the
    // listener.
    dropSocket();
    m_engine->users().clear();
    m_joinFrame = joinFrame;
    m_state = State::Connecting;
    // A bad address is reported through OnConnect while this call still runs, so the listener has
    // to be ready before join.
    if (host.isEmpty() || port <= 0 || port > 65535)
        return connectFailed(wire::kResultFailed);

    QUrl url;
    url.setScheme(QStringLiteral("ws"));
    url.setHost(host);
    url.setPort(port);
    url.setPath(QLatin1String(wire::kEnginePath));
    // The same host and port over http; syncBoard hands this to the board as the base for its
    // files.
    m_webBase = "http://" + url.authority().toUtf8();

    m_socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    // Both limits have to be raised, since a message may come in one frame or be split over
    // several.
    m_socket->setMaxAllowedIncomingMessageSize(kMaxIncomingBytes);
    m_socket->setMaxAllowedIncomingFrameSize(kMaxIncomingBytes);
    connect(m_socket, &QWebSocket::connected, this, &EngineLink::onConnected);
    connect(m_socket, &QWebSocket::disconnected, this, &EngineLink::onDisconnected);
    connect(m_socket, &QWebSocket::binaryMessageReceived, this, &EngineLink::onFrame);
    // The timer outlives the socket and is used again by later joins and by leave, so its signal
    // is connected once only.
    if (!m_timer) {
        m_timer = new QTimer(this);
        m_timer->setSingleShot(true);
        connect(m_timer, &QTimer::timeout, this, &EngineLink::onTimeout);
    }
    m_timer->start(kConnectTimeoutMs);
    m_socket->open(url);
}

// A joined client tells the server and waits. finishLeave then runs on the server's bye, on the
// closing of the socket or after five seconds, whichever comes first.
void EngineLink::leave()
{
    if (m_state == State::Joined) {
        m_state = State::Leaving;
        m_socket->sendBinaryMessage(wire::FrameWriter(wire::op::Leave, 0).bytes());
        m_timer->start(kLeaveTimeoutMs);
        return;
    }
    // A second call during the wait does nothing, so the listener gets one OnDisConnect.
    if (m_state == State::Leaving)
        return;
    // Leaving while joining or after a failure: the client still learns that
    // its connection is over.
    finishLeave();
}

// Frames sent outside a meeting are dropped, not queued. In Joined m_socket is set, because
// whatever drops it also leaves that state.
void EngineLink::send(const QByteArray& frame)
{
    if (m_state == State::Joined)
        m_socket->sendBinaryMessage(frame);
}

void EngineLink::boardChanged()
{
    IWhiteBroad* board = m_engine->board();
    if (!board)
        return;
    // A board set before the welcome is synced at the end of handleWelcome instead.
    if (m_state == State::Joined)
        syncBoard();
}

// Ends quietly, without a call to the listener. The timer may still fire afterwards, but onTimeout
// does nothing in Idle.
void EngineLink::shutdown()
{
    dropSocket();
    m_state = State::Idle;
    m_engine->users().clear();
}

void EngineLink::reportVideoSize(int userId, int videoId, int width, int height)
{
    if (IClientListener* l = m_engine->listener())
        l->OnVideoSizeChanged(userId, videoId, width, height);
}

void EngineLink::reportVideoDevice(int index, bool added)
{
    if (IClientListener* l = m_engine->listener())
        l->OnVideoDeviceChange(index, added);
}

void EngineLink::reportTelStatus(const QByteArray& number, int status)
{
    if (IClientListener* l = m_engine->listener())
        l->OnCallSipACK(number.constData(), status);
}

void EngineLink::setMicrophoneOpen(bool open)
{
    if (!m_micTimer) {
        m_micTimer = new QTimer(this);
        // Single-shot, because each sample names the wait until the next one and reportMicLevel
        // starts the timer anew.
        m_micTimer->setSingleShot(true);
        connect(m_micTimer, &QTimer::timeout, this, &EngineLink::reportMicLevel);
    }
    m_microphone.restart();
    if (open)
        m_micTimer->start(SyntheticMicrophone::kSampleMs);
    else
        m_micTimer->stop();
}

void EngineLink::reportMicLevel()
{
    // Outside a meeting no level is reported, but the timer keeps going, so levels start by
    // themselves once the client has joined.
    if (m_state != State::Joined) {
        m_microphone.restart();
        m_micTimer->start(SyntheticMicrophone::kSampleMs);
        return;
    }
    const SyntheticMicrophone::Sample sample = m_microphone.next();
    // Restarted before the listener is called: if the listener closes the microphone in answer,
    // its stop() comes last and holds.
    m_micTimer->start(sample.nextMs);
    if (IClientListener* l = m_engine->listener())
        l->OnMicVolumeReport(sample.level);
}

void EngineLink::onConnected()
{
    m_socket->sendBinaryMessage(m_joinFrame);
}

// What a closed socket means depends on the state: a failed join, a finished leave or a lost
// meeting. The lost meeting is reported through OnConnect with kResultException, not through
// OnDisConnect.
void EngineLink::onDisconnected()
{
    switch (m_state) {
    case State::Connecting:
        connectFailed(wire::kResultFailed);
        break;
    case State::Leaving:
        finishLeave();
        break;
    case State::Joined: {
        dropSocket();
        m_state = State::Idle;
        m_engine->users().clear();
        if (IClientListener* l = m_engine->listener())
            l->OnConnect(wire::kResultException, 0);
        break;
    }
    case State::Idle:
        dropSocket();
        break;
    }
}

void EngineLink::onTimeout()
{
    if (m_state == State::Connecting)
        connectFailed(wire::kResultFailed);
    else if (m_state == State::Leaving)
        finishLeave();
}

// The order of the checks is the protocol: errors are logged in any state, only a welcome or a
// refusal counts while connecting, and live frames are handled in Joined alone, so those that
// arrive during a leave are dropped.
void EngineLink::onFrame(const QByteArray& bytes)
{
    try {
        FrameReader frame(bytes);
        const std::string& op = frame.op();
        if (op == wire::op::Error) {
            if (IClientListener* l = m_engine->listener())
                l->OnLog(("meeting server refused input: " + frame.textArg(0)).c_str());
            return;
        }
        if (m_state == State::Connecting) {
            if (op == wire::op::Welcome)
                handleWelcome(frame);
            else if (op == wire::op::Refuse)
                connectFailed(frame.textArg(0).c_str());
            return;
        }
        // A bye may also come unasked while Joined; it then ends the meeting just as an answered
        // leave does.
        if (op == wire::op::Bye) {
            finishLeave();
            return;
        }
        if (m_state == State::Joined)
            handleLive(frame);
    } catch (const std::exception& e) {
        // A frame the engine cannot read is dropped; the meeting goes on.
        if (IClientListener* l = m_engine->listener())
            l->OnLog((std::string("unreadable frame from the meeting server: ") + e.what()).c_str());
    }
}

void EngineLink::handleWelcome(const FrameReader& frame)
{
    const int ownId = frame.intArg(0);
    const TLVariant info = frame.variantArg(1);
    const msgpack::object_array& users = arrayOf(frame.arg(2), 0);
    const msgpack::object_array& messages = arrayOf(frame.arg(3), 0);
    const msgpack::object_array& states = arrayOf(frame.arg(4), 0);
    // Read everything before anything is reported, so a bad welcome reports
    // nothing but the failure.
    std::vector<int> others;
    for (uint32_t i = 0; i < users.size; ++i) {
        addUser(users.ptr[i]);
        // addUser has already thrown if the record is not an array of at least six fields, so its
        // first one can be read directly.
        int id = intOf(users.ptr[i].via.array.ptr[0]);
        if (id != ownId)
            others.push_back(id);
    }
    // The replay below indexes m[0] to m[5] without a check, so the size is checked here. A throw
    // up to this point leaves the state at Connecting with the timer running; the timeout then
    // reports the failure and clears the users added above.
    for (uint32_t i = 0; i < messages.size; ++i)
        arrayOf(messages.ptr[i], 6);
    m_timer->stop();
    m_state = State::Joined;
    m_engine->setMeeting(ownId, info);
    // Stays 0 when the room's info has no serial; syncBoard passes it to GetFile.
    m_serial = 0;
    TLVariant infoCopy(info);
    if (infoCopy.HasKey("serial"))
        m_serial = static_cast<int>(infoCopy["serial"]);

    IClientListener* l = m_engine->listener();
    if (!l)
        return;
    l->OnConnect(wire::kResultSuccess, ownId);
    for (int id : others)
        l->OnUserIn(id);
    for (uint32_t i = 0; i < messages.size; ++i) {
        const msgpack::object* m = messages.ptr[i].via.array.ptr;
        TLVariant body = wire::variantFromObject(m[5]);
        l->OnRemotePubMsg(textOf(m[0]).c_str(), intOf(m[1]), intOf(m[2]), textOf(m[3]).c_str(),
                          textOf(m[4]).c_str(), body);
    }
    for (uint32_t i = 0; i < states.size; ++i) {
        if (states.ptr[i].type != msgpack::type::BIN)
            continue;
        // Each state is a complete frame packed as binary, so it is read and handled as if it had
        // just arrived.
        handleLive(FrameReader(QByteArray(states.ptr[i].via.bin.ptr, static_cast<int>(states.ptr[i].via.bin.size))));
    }
    // Sent after the replay, so the client can tell the room's stored state from what happens
    // later.
    l->OnPresentComplete();
    if (m_engine->board())
        syncBoard();
}

// The fields are converted before add() is called, so a record with a wrong type adds no user.
void EngineLink::addUser(const msgpack::object& record)
{
    const msgpack::object_array& r = arrayOf(record, 6);
    m_engine->users().add(new EngineUser(intOf(r.ptr[0]), textOf(r.ptr[1]), intOf(r.ptr[2]), intOf(r.ptr[3]),
                                         intOf(r.ptr[4]), wire::variantFromObject(r.ptr[5])));
}

// The engine's own records are kept up to date even without a listener. New users, a new chairman
// and changed properties are stored first, so the listener already finds them when it is called; a
// leaving user is the exception.
void EngineLink::handleLive(const FrameReader& frame)
{
    IClientListener* l = m_engine->listener();
    const std::string& op = frame.op();
    if (op == wire::op::UserIn) {
        addUser(frame.arg(0));
        if (l)
            l->OnUserIn(intOf(frame.arg(0).via.array.ptr[0]));
    } else if (op == wire::op::UserOut) {
        const int id = frame.intArg(0);
        // The client looks the user up while this call runs; it is
        // forgotten only afterwards.
        if (l)
            l->OnUserOut(id);
        m_engine->users().remove(id);
    } else if (op == wire::op::Pub || op == wire::op::Del) {
        const std::string name = frame.textArg(0);
        const int userId = frame.intArg(2);
        TLVariant body = frame.variantArg(5);
        // Only publishing this message moves the chairman; deleting it leaves the users as they
        // are.
        if (op == wire::op::Pub && name == RoomMsg::ChairmanChange)
            m_engine->users().changeChairman(userId);
        if (!l)
            return;
        if (op == wire::op::Pub)
            l->OnRemotePubMsg(name.c_str(), frame.intArg(1), userId, frame.textArg(3).c_str(),
                              frame.textArg(4).c_str(), body);
        else
            l->OnRemoteDelMsg(name.c_str(), frame.intArg(1), userId, frame.textArg(3).c_str(),
                              frame.textArg(4).c_str(), body);
    } else if (op == wire::op::Prop) {
        const int id = frame.intArg(0);
        TLVariant changes = frame.variantArg(1);
        // A change for an unknown user alters nothing here but is still passed on to the listener.
        if (EngineUser* user = m_engine->users().find(id))
            user->applyProperties(changes);
        if (l)
            l->OnUserPropertyChange(id, changes);
    } else if (op == wire::op::Call) {
        TLVariant parameter = frame.variantArg(2);
        if (l)
            l->OnCallClientFunction(frame.textArg(0).c_str(), frame.intArg(1), parameter);
    } else if (op == wire::op::Text) {
        TLVariant extra = frame.variantArg(3);
        if (l)
            l->OnRecTextMsg(frame.intArg(0), frame.intArg(1), frame.textArg(2).c_str(), extra,
                            frame.textArg(4).c_str());
    } else if (op == wire::op::Record) {
        if (l)
            l->OnServerRecordChange(frame.boolArg(0), frame.intArg(1), frame.intArg(2));
    } else if (op == wire::op::Focus) {
        if (l)
            l->OnFocusUserChange(frame.boolArg(0), frame.intArg(1), frame.intArg(2));
    } else if (op == wire::op::Sip) {
        if (l)
            l->OnVideoForSipChange(frame.boolArg(0), frame.intArg(1), frame.intArg(2));
    } else {
        handleBoard(frame);
    }
}

// Also receives the operations handleLive does not know; those that match nothing below are
// ignored. Without a board the frame is dropped, and boardChanged asks for a sync once there is
// one.
void EngineLink::handleBoard(const FrameReader& frame)
{
    IWhiteBroad* board = m_engine->board();
    const std::string& op = frame.op();
    const int fileId = frame.intArg(0);
    if (!board)
        return;
    if (op == wire::op::Shape) {
        // The local string keeps the bytes alive during the call, and the size goes along because
        // binary data may contain zeros.
        const std::string data = frame.binaryArg(2);
        board->AddShape(fileId, frame.textArg(1).c_str(), data.data(), static_cast<int>(data.size()));
    } else if (op == wire::op::Unshape) {
        board->DelShape(fileId, frame.textArg(1).c_str());
    } else if (op == wire::op::Page) {
        board->ShowPage(fileId, frame.intArg(1), false);
    } else if (op == wire::op::DocAdd) {
        board->AddFile(fileId, frame.textArg(1).c_str(), frame.textArg(2).c_str(), frame.intArg(3), frame.intArg(4));
    } else if (op == wire::op::DocDel) {
        board->DelFile(fileId);
    }
}

// Callers must make sure that there is a board and that the state is Joined. GetFile goes first,
// so the board knows the server's address before an answer to the sync frame can arrive.
void EngineLink::syncBoard()
{
    m_engine->board()->GetFile(m_webBase.constData(), m_serial);
    m_socket->sendBinaryMessage(wire::FrameWriter(wire::op::WbSync, 0).bytes());
}

void EngineLink::finishLeave()
{
    // There is no timer yet when leave is called before the first join.
    if (m_timer)
        m_timer->stop();
    dropSocket();
    m_state = State::Idle;
    m_engine->users().clear();
    m_engine->clearMeeting();
    if (IClientListener* l = m_engine->listener())
        l->OnDisConnect(0);
}

// result is used only during this call, so a caller may pass the characters of a temporary string,
// as onFrame does for a refusal.
void EngineLink::connectFailed(const char* result)
{
    if (m_timer)
        m_timer->stop();
    dropSocket();
    m_state = State::Idle;
    m_engine->users().clear();
    if (IClientListener* l = m_engine->listener())
        l->OnConnect(result, 0);
}

void EngineLink::dropSocket()
{
    if (!m_socket)
        return;
    // Cutting the signals first keeps abort() from calling onDisconnected, which would handle the
    // same ending twice.
    m_socket->disconnect(this);
    m_socket->abort();
    // Deletion waits for the event loop, because this may run inside one of the socket's own
    // signals, such as the frame that carried a bye.
    m_socket->deleteLater();
    m_socket = nullptr;
}
