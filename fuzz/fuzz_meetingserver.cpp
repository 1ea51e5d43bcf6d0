// The stand-in meeting server's handling of engine frames, from the bytes of
// a WebSocket message to the room's rules and relays. The input is a
// conversation of two engines in one meeting. Its first byte sets the scene:
//   bits 0-1, 2-3  the role each engine asks for when it joins (0, 1, 2)
//   bit 4          the meeting has a chairman password (and an attendee one)
//   bit 5          engine 0 joins with the chairman password
//   bit 6          the web API approved a claim of the chair in that meeting
// Both engines are joined before the rest is read: a sequence of frames,
// each behind a two-byte big-endian header whose top bit picks the engine
// (the publisher: user 101 or 102) and whose other bits give the frame
// length. One server serves every input: each input's engines leave at its
// end, which closes the meeting, and the server then starts afresh, so user
// ids repeat and the fuzzer can name them. Its room store is small, so the
// cap is reached.
#include "EngineConnection.h"
#include "FuzzSupport.h"
#include "MeetingCatalog.h"
#include "MeetingRoom.h"
#include "MeetingServer.h"
#include "Protocol.h"
#include "WireFrame.h"

#include <QCoreApplication>
#include <QWebSocket>

#include <cstddef>
#include <cstdint>

namespace {

constexpr qint64 kStoreCap = 4096;

QCoreApplication* app = nullptr;
MeetingServer* server = nullptr;

MeetingCatalog catalog()
{
    MeetingCatalog c;
    QString error;
    FUZZ_CHECK(c.addFromOption(QStringLiteral("1001"), &error));
    FUZZ_CHECK(c.addFromOption(QStringLiteral("1002:pw:chair"), &error));
    return c;
}

struct Scene
{
    explicit Scene(uint8_t bits)
        : roles {bits & 3, (bits >> 2) & 3}, guarded(bits & 0x10), firstIsChairman(bits & 0x20),
          approved(bits & 0x40)
    {
    }
    const char* meeting() const { return guarded ? "1002" : "1001"; }
    const char* password(int engine) const
    {
        if (!guarded)
            return "";
        return engine == 0 && firstIsChairman ? "chair" : "pw";
    }
    // Nobody may ever hold the chair: the meeting guards it, neither engine
    // knows its password and no claim was approved.
    bool chairOutOfReach() const { return guarded && !firstIsChairman && !approved; }

    int roles[2];
    bool guarded;
    bool firstIsChairman;
    bool approved;
};

struct Engine
{
    explicit Engine(MeetingServer* server) : connection(new EngineConnection(socket, server)) {}
    QWebSocket* socket = new QWebSocket;
    EngineConnection* connection;

    // The socket's own signal, as a received message arrives.
    void receive(const QByteArray& frame) { emit socket->binaryMessageReceived(frame); }
};

void checkRoom(const MeetingServer& server, const Scene& scene)
{
    const MeetingRoom* room = server.room(QString::fromLatin1(scene.meeting()));
    if (!room)
        return;
    const RoomStore& store = room->store();
    int64_t bytes = 0;
    bool onlyModes = true;
    store.forEach([&](const RoomStore::Message& m) {
        bytes += RoomStore::costOf(m);
        onlyModes = onlyModes && RoomAuthority::isModeMessage(m.name);
    });
    FUZZ_CHECK(bytes == store.bytes());
    FUZZ_CHECK(store.bytes() <= store.cap() || onlyModes);
    if (scene.chairOutOfReach())
        FUZZ_CHECK(!room->authority().hasChairman());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    silenceQtMessages();
    app = new QCoreApplication(*argc, *argv);
    // Made once: building a server per input cost most of each run.
    server = new MeetingServer(catalog());
    server->setRoomStoreCap(kStoreCap);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 1 << 20)
        return 0;
    const Scene scene(data[0]);
    server->restart();
    if (scene.approved)
        server->chairApprovals().approve(QString::fromLatin1(scene.meeting()), QHostAddress());
    Engine engines[2] {Engine(server), Engine(server)};
    for (int i = 0; i < 2; ++i) {
        TLVariant options(TLVariantType_Object);
        engines[i].receive(wire::FrameWriter(wire::op::Join, 6)
                               .add(scene.meeting()).add(scene.password(i)).add(i ? "Bob" : "Ann").add(0)
                               .add(scene.roles[i]).add(options)
                               .bytes());
    }
    checkRoom(*server, scene);
    size_t at = 1;
    while (at + 2 <= size) {
        const unsigned header = (unsigned(data[at]) << 8) | data[at + 1];
        at += 2;
        const size_t length = std::min<size_t>(header & 0x7fff, size - at);
        engines[header >> 15].receive(QByteArray(reinterpret_cast<const char*>(data + at), static_cast<int>(length)));
        at += length;
        checkRoom(*server, scene);
    }
    // A connection that went away leaves its room; the last one out closes it.
    for (Engine& e : engines)
        delete e.connection;
    FUZZ_CHECK(!server->room(QString::fromLatin1(scene.meeting())));
    return 0;
}
