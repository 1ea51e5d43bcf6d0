// The stand-in meeting server's handling of engine frames, from the bytes of
// a WebSocket message to the room's relays. The input is a conversation of
// two engines: a sequence of frames, each behind a two-byte big-endian
// header whose top bit picks the engine and whose other bits give the frame
// length. Both connections end with the input, so rooms do not outlive it.
#include "EngineConnection.h"
#include "FuzzSupport.h"
#include "MeetingCatalog.h"
#include "MeetingServer.h"

#include <QCoreApplication>
#include <QWebSocket>

#include <cstddef>
#include <cstdint>

namespace {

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

struct Engine
{
    QWebSocket* socket = new QWebSocket;
    EngineConnection* connection = new EngineConnection(socket, server);
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    silenceQtMessages();
    app = new QCoreApplication(*argc, *argv);
    server = new MeetingServer(catalog());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 20)
        return 0;
    Engine engines[2];
    size_t at = 0;
    while (at + 2 <= size) {
        const unsigned header = (unsigned(data[at]) << 8) | data[at + 1];
        at += 2;
        const size_t length = std::min<size_t>(header & 0x7fff, size - at);
        const QByteArray frame(reinterpret_cast<const char*>(data + at), static_cast<int>(length));
        at += length;
        // The socket's own signal, as a received message arrives.
        emit engines[header >> 15].socket->binaryMessageReceived(frame);
    }
    // A connection that went away leaves its room; the last one out closes it.
    for (Engine& e : engines)
        delete e.connection;
    return 0;
}
