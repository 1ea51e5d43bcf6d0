// A rogue engine floods a real client's whiteboard: a stand-in server
// process, a real client (the tests' meetingclient: application, session,
// meeting window and board on the engine stand-in) joined to it, and an
// engine of our own speaking the wire protocol that publishes shapes under
// fresh keys as fast as it is told, then one chat line. Reports the client's
// and the server's resident memory before and after, and how long until the
// client reports the chat line.
//
//   bench_shapeflood [--shapes 100000] [--seconds 1] [--rounds 1]
//
// Each round starts a fresh server and client; with more rounds the summary
// gives the median, min and max of each figure.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <QWebSocket>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "Protocol.h"
#include "ShapeMessage.h"
#include "WireFrame.h"

namespace {

struct Config
{
    int shapes = 100000;
    double seconds = 1;
    int rounds = 1;
};

struct Figures
{
    double clientBeforeMiB = 0;
    double clientAfterMiB = 0;
    double clientPeakMiB = 0;
    double serverBeforeMiB = 0;
    double serverAfterMiB = 0;
    double floodMs = 0;       // the rogue's publishing
    double chatAfterMs = 0;   // chat line sent -> reported by the client
};

// Resident memory of a process in MiB, now or at its peak.
double memoryMiB(qint64 pid, const char* field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// Runs the event loop until done() or the time is up.
bool waitFor(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs) {
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done();
}

// The processes of the round under way, ended by fail() as well: exit()
// unwinds no stack, so their destructors would never stop them.
std::vector<QProcess*> g_started;

void endProcess(QProcess& p)
{
    if (p.state() == QProcess::NotRunning)
        return;
    p.terminate();
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(5000);
    }
}

// Ends every started process when the round leaves, on every path.
struct StartedProcesses
{
    explicit StartedProcesses(std::initializer_list<QProcess*> list) { g_started = list; }
    ~StartedProcesses()
    {
        for (QProcess* p : g_started)
            endProcess(*p);
        g_started.clear();
    }
};

void fail(const char* what)
{
    std::fprintf(stderr, "bench_shapeflood: %s\n", what);
    for (QProcess* p : g_started)
        endProcess(*p);
    std::exit(1);
}

quint16 startServer(QProcess& server)
{
    server.setProgram(QStringLiteral(TALVO_PROGRAM_DIR "/meetingserver"));
    server.setArguments({QStringLiteral("--meeting"), QStringLiteral("flood")});
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.start();
    static const QRegularExpression ready(QStringLiteral("listening on [0-9.]+:([0-9]+)"));
    QByteArray out;
    while (server.waitForReadyRead(10000)) {
        out += server.readAllStandardOutput();
        const QRegularExpressionMatch m = ready.match(QString::fromUtf8(out));
        if (m.hasMatch())
            return quint16(m.captured(1).toUInt());
    }
    fail("the meeting server did not start");
    return 0;
}

QByteArray shapeBytes(int i, std::string* key)
{
    char name[32];
    std::snprintf(name, sizeof name, "Rogue:%08X", unsigned(i));
    *key = name;
    ShapeRecord r;
    r.page = 1;
    r.key = *key;
    r.type = ShapeTypeLine;
    r.x1 = i % 100;
    r.y1 = (i / 100) % 100;
    r.x2 = r.x1 + 1;
    r.y2 = r.y1 + 1;
    const msgpack::sbuffer b = ShapeMessage::encode(r);
    return QByteArray(b.data(), int(b.size()));
}

Figures runRound(const Config& c)
{
    Figures f;
    QProcess server;
    QProcess victim;
    const StartedProcesses started{&victim, &server};
    const quint16 port = startServer(server);

    QStringList lines;
    victim.setProgram(QStringLiteral(TALVO_TESTS_BIN "/meetingclient"));
    victim.setArguments({QStringLiteral("talvo://start?ip=127.0.0.1&port=%1&meetingid=flood&nickname=Victim"
                                        "&usertype=0&thirdid=1")
                             .arg(port)});
    victim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The client is a widget program; it draws offscreen unless told otherwise.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    victim.setProcessEnvironment(environment);
    QObject::connect(&victim, &QProcess::readyReadStandardOutput, [&] {
        while (victim.canReadLine())
            lines << QString::fromUtf8(victim.readLine()).trimmed();
    });
    victim.start();
    if (!waitFor([&] { return lines.contains(QStringLiteral("present")) || victim.state() == QProcess::NotRunning; },
                 30000)
        || !lines.contains(QStringLiteral("present")))
        fail("the client did not join");

    QWebSocket rogue;
    bool welcomed = false;
    QObject::connect(&rogue, &QWebSocket::binaryMessageReceived, [&](const QByteArray& frame) {
        if (wire::FrameReader(frame).op() == wire::op::Welcome)
            welcomed = true;
    });
    QObject::connect(&rogue, &QWebSocket::connected, [&] {
        rogue.sendBinaryMessage(wire::FrameWriter(wire::op::Join, 6)
                                    .add("flood").add("").add("Rogue").add(0).add(0).add(TLVariant(TLVariantType_Object))
                                    .bytes());
    });
    rogue.open(QUrl(QStringLiteral("ws://127.0.0.1:%1%2").arg(port).arg(wire::kEnginePath)));
    if (!waitFor([&] { return welcomed; }, 10000))
        fail("the rogue engine was not let in");
    // Let the client settle after the rogue's arrival.
    waitFor([] { return false; }, 2000);
    f.clientBeforeMiB = memoryMiB(victim.processId(), "VmRSS:");
    f.serverBeforeMiB = memoryMiB(server.processId(), "VmRSS:");

    // The flood, paced in steps of 10 ms over the given time.
    QElapsedTimer flood;
    flood.start();
    const int steps = std::max(1, int(c.seconds * 100));
    int sent = 0;
    for (int step = 1; step <= steps; ++step) {
        const int due = int(qint64(c.shapes) * step / steps);
        for (; sent < due; ++sent) {
            std::string key;
            const QByteArray bytes = shapeBytes(sent, &key);
            rogue.sendBinaryMessage(wire::FrameWriter(wire::op::Shape, 3)
                                        .add(0).add(key).addBinary(bytes.constData(), size_t(bytes.size()))
                                        .bytes());
        }
        const qint64 next = qint64(step) * 10;
        waitFor([&] { return flood.elapsed() >= next; }, 1000);
    }
    rogue.flush();
    f.floodMs = flood.elapsed();

    QElapsedTimer chat;
    chat.start();
    rogue.sendBinaryMessage(wire::FrameWriter(wire::op::Text, 3).add(0).add("ping").add(TLVariant()).bytes());
    rogue.flush();
    const auto answered = [&] {
        for (const QString& line : qAsConst(lines))
            if (line.startsWith(QLatin1String("text ")) && line.endsWith(QLatin1String(" ping")))
                return true;
        return false;
    };
    if (!waitFor(answered, 600000))
        fail("the client did not report the chat line within 10 minutes");
    f.chatAfterMs = chat.elapsed();
    f.clientAfterMiB = memoryMiB(victim.processId(), "VmRSS:");
    f.clientPeakMiB = memoryMiB(victim.processId(), "VmHWM:");
    f.serverAfterMiB = memoryMiB(server.processId(), "VmRSS:");

    victim.kill();
    victim.waitForFinished(5000);
    return f;
}

struct Spread
{
    double median, min, max;
};

Spread spreadOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {median, values.front(), values.back()};
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    Config c;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--shapes"))
            c.shapes = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--seconds"))
            c.seconds = args[i + 1].toDouble();
        else if (args[i] == QLatin1String("--rounds"))
            c.rounds = args[i + 1].toInt();
    }
    if (c.shapes < 1 || c.seconds <= 0 || c.rounds < 1)
        fail("usage: bench_shapeflood [--shapes N] [--seconds S] [--rounds N]");

    std::vector<Figures> rounds;
    for (int i = 0; i < c.rounds; ++i) {
        const Figures f = runRound(c);
        std::printf("round %d: %d shapes in %.0f ms; client %.1f -> %.1f MiB (peak %.1f), server %.1f -> %.1f MiB; "
                    "chat line reported %.0f ms after it was sent\n",
                    i + 1, c.shapes, f.floodMs, f.clientBeforeMiB, f.clientAfterMiB, f.clientPeakMiB,
                    f.serverBeforeMiB, f.serverAfterMiB, f.chatAfterMs);
        std::fflush(stdout);
        rounds.push_back(f);
    }
    const auto report = [&](const char* name, double Figures::*field) {
        std::vector<double> values;
        for (const Figures& f : rounds)
            values.push_back(f.*field);
        const Spread s = spreadOf(values);
        std::printf("%-22s median %8.1f  min %8.1f  max %8.1f\n", name, s.median, s.min, s.max);
    };
    std::printf("over %d round(s):\n", c.rounds);
    report("client before MiB", &Figures::clientBeforeMiB);
    report("client after MiB", &Figures::clientAfterMiB);
    report("client peak MiB", &Figures::clientPeakMiB);
    report("server before MiB", &Figures::serverBeforeMiB);
    report("server after MiB", &Figures::serverAfterMiB);
    report("flood ms", &Figures::floodMs);
    report("chat reported after ms", &Figures::chatAfterMs);
    return 0;
}
