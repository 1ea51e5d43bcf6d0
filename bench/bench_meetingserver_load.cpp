// Load on the stand-in meeting server through loopback: many engines in one
// meeting, each publishing room messages at a steady rate, everyone
// receiving everything. Each run starts a server process of its own and
// reports what arrived, in which order and how late, how long after the last
// publish everything had arrived, and the server's memory.
//
//   bench_meetingserver_load [--clients 50] [--rate 100] [--seconds 30]
//                            [--threads 4] [--store-mib 64] [--rounds 1]
//
// Each round runs two loads on fresh servers, in alternating order: every
// message under a new id (each one stays stored) and every client
// re-publishing one id of its own (the store does not grow). The summary
// gives the medians of the per-round ratios of the two.

#include "InterleavedRounds.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <QWebSocket>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <vector>

#include "Protocol.h"
#include "WireFrame.h"

namespace {

// Puts a meeting server process under all-to-all load and condenses what the clients saw into a
// few figures. main turns the arguments into a Config and calls runLoad twice per round; runLoad
// starts the server, spreads LoadClient objects over worker threads and merges their counts into a
// Result for print and the ratios. The clients share one Run: a sender stamps its message there,
// and receivers find that stamp through the sender and sequence numbers carried in the message.
// The order matters: all clients must have joined before startNs is set, and publishing starts
// only after that.
struct Config
{
    int clients = 50;
    int rate = 100; // publishes per client and second
    int seconds = 30;
    int threads = 4;
    int storeMib = 64;
    int rounds = 1;
    int perClient() const { return rate * seconds; }
};

// A steady clock never jumps back, and all threads of this process share it, so a stamp taken in
// one client's thread can be subtracted from a reading in another's.
int64_t nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Latencies in steps of 0.1 ms up to 10 s; the last bucket holds the rest.
constexpr int kBuckets = 100001;

// What every client shares: when each message was sent, and the start.
struct Run
{
    Run(const Config& c, bool newIds) : config(c), newIds(newIds)
    {
        for (int i = 0; i < c.clients; ++i)
            sentAt.emplace_back(new std::atomic<int64_t>[static_cast<size_t>(c.perClient())]);
    }
    // Held by reference, so the Config must outlive the Run and every client using it.
    const Config& config;
    const bool newIds;
    // Must be set before the first LoadClient is built, because its constructor opens the
    // connection at once.
    quint16 port = 0;
    std::vector<std::unique_ptr<std::atomic<int64_t>[]>> sentAt;
    std::atomic<int> joined {0};
    std::atomic<int64_t> startNs {0};
};

// One engine speaking the wire protocol; lives in a worker thread.
class LoadClient : public QObject
{
public:
    // Has to run in the worker thread that will serve the client: the socket and timer members
    // belong to the thread that constructs them.
    LoadClient(Run* run, int index) : m_run(run), m_index(index), m_next(run->config.clients, 0), m_latency(kBuckets, 0)
    {
        connect(&m_socket, &QWebSocket::connected, this, [this] {
            TLVariant options(TLVariantType_Object);
            m_socket.sendBinaryMessage(wire::FrameWriter(wire::op::Join, 6)
                                           .add("load").add("").add("load").add(0).add(0).add(options)
                                           .bytes());
        });
        connect(&m_socket, &QWebSocket::binaryMessageReceived, this, &LoadClient::onFrame);
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, &LoadClient::publishDue);
        m_socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1%2").arg(run->port).arg(wire::kEnginePath)));
    }

    // Call it in the client's own thread, since a QTimer cannot be started from another one. The 5
    // ms tick only sets how often publishDue looks; the rate comes from the elapsed time.
    void start() { m_timer.start(5); }
    void leave()
    {
        m_timer.stop();
        m_socket.sendBinaryMessage(wire::FrameWriter(wire::op::Leave, 0).bytes());
        m_socket.flush();
    }

    std::atomic<int64_t> received {0}; // also read by the main thread while it waits
    int64_t outOfOrder = 0;
    int64_t lastReceiveNs = 0;
    int64_t lastSendNs = 0;
    const std::vector<uint32_t>& latency() const { return m_latency; }

private:
    // Works out how many messages should be out by now and sends the missing ones, so a late tick
    // is caught up and does not lower the rate. At 100 per second, 5 ms gives 0 + 1 = 1 message
    // due and 25 ms gives 2 + 1 = 3; the total is capped at perClient().
    void publishDue()
    {
        const Config& c = m_run->config;
        const int64_t elapsed = nowNs() - m_run->startNs.load();
        const int due = static_cast<int>(std::min<int64_t>(c.perClient(), elapsed * c.rate / 1000000000LL + 1));
        for (; m_sent < due; ++m_sent) {
            // Client 3's message 17 gets the id "m3-17" with new ids, and plain "m3" otherwise.
            const std::string id = m_run->newIds ? QStringLiteral("m%1-%2").arg(m_index).arg(m_sent).toStdString()
                                                 : QStringLiteral("m%1").arg(m_index).toStdString();
            // Stamped before sending, because a receiver in another thread may look the time up as
            // soon as the message arrives. Latency therefore includes any wait in the sender's own
            // socket.
            m_run->sentAt[static_cast<size_t>(m_index)][static_cast<size_t>(m_sent)].store(nowNs());
            // The sixth value packs sender and sequence into one int for onFrame to split: client
            // 3, message 17 becomes 3000017. The limits checked in main keep sequences below
            // 1000000, so tags stay unique, and the largest tag stays below 999000000, within an
            // int.
            m_socket.sendBinaryMessage(wire::FrameWriter(wire::op::Pub, 6)
                                           .add("LoadNote").add(0).add(m_ownId).add(id).add("")
                                           .add(TLVariant(m_index * 1000000 + m_sent))
                                           .bytes());
        }
        if (m_sent >= c.perClient()) {
            lastSendNs = nowNs();
            m_timer.stop();
        }
    }

    void onFrame(const QByteArray& bytes)
    {
        wire::FrameReader frame(bytes);
        if (frame.op() == wire::op::Welcome) {
            // The id given here goes into every later publish, which is one reason publishing
            // waits for the joins.
            m_ownId = frame.intArg(0);
            ++m_run->joined;
            return;
        }
        if (frame.op() != wire::op::Pub)
            return;
        const int tag = static_cast<int>(frame.variantArg(5));
        const int from = tag / 1000000;
        const int seq = tag % 1000000;
        // Both numbers index arrays below, so a tag outside this run's clients or message count is
        // dropped without being counted.
        if (from < 0 || from >= m_run->config.clients || seq >= m_run->config.perClient())
            return;
        const int64_t now = nowNs();
        // Expects each sender's sequence to rise by one and resumes from whatever arrived. A gap
        // as in 0, 1, 3, 4 counts once, while a swap as in 0, 2, 1, 3 counts three times.
        if (seq != m_next[static_cast<size_t>(from)])
            ++outOfOrder;
        m_next[static_cast<size_t>(from)] = seq + 1;
        const int64_t sent = m_run->sentAt[static_cast<size_t>(from)][static_cast<size_t>(seq)].load();
        // 100000 ns make one bucket: 12.34 ms lands in bucket 123, and anything of 10 s or more in
        // the last.
        m_latency[static_cast<size_t>(std::min<int64_t>(kBuckets - 1, (now - sent) / 100000))]++;
        // Relaxed order is enough, as the main thread uses this only as a progress count and reads
        // the other results inside the client's thread.
        received.fetch_add(1, std::memory_order_relaxed);
        lastReceiveNs = now;
    }

    Run* m_run;
    int m_index;
    int m_ownId = 0;
    int m_sent = 0;
    std::vector<int> m_next;
    std::vector<uint32_t> m_latency;
    QWebSocket m_socket;
    QTimer m_timer;
};

// The server's resident memory in KiB, now and at its peak.
QPair<qint64, qint64> serverMemory(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    qint64 rss = 0;
    qint64 peak = 0;
    if (status.open(QIODevice::ReadOnly)) {
        // Both labels are six characters long, so mid(6) leaves the padded number and its unit,
        // and the first word is the number. If the file cannot be opened, both values stay 0.
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmRSS:"))
                rss = line.mid(6).trimmed().split(' ').value(0).toLongLong();
            if (line.startsWith("VmHWM:"))
                peak = line.mid(6).trimmed().split(' ').value(0).toLongLong();
        }
    }
    return {rss, peak};
}

struct Result
{
    double delivered = 0;        // share of all expected deliveries
    double withinOneSecond = 0;  // share delivered no later than 1 s after the last publish
    double drainMs = 0;          // last delivery after the last publish
    int64_t outOfOrder = 0;
    double p50Ms = 0;
    double p99Ms = 0;
    qint64 baseKiB = 0;          // server after the joins
    qint64 endKiB = 0;           // server when everything was delivered
    // The high-water mark since the server started, read before the clients leave.
    qint64 peakKiB = 0;
    qint64 afterLeaveKiB = 0;    // server once everyone has left
};

// Blocks the calling thread without running its event loop, which works here because the clients
// live in other threads. The final call to done() catches a condition that came true during the
// last sleep.
bool waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs)
        QThread::msleep(5);
    return done();
}

Result runLoad(const Config& c, bool newIds)
{
    Result r;
    QProcess server;
    server.setProgram(QStringLiteral(TALVO_PROGRAM_DIR "/meetingserver"));
    // Port 0 leaves the choice of a free port to the system; the real number is read from the
    // server's output below.
    server.setArguments({QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--meeting"),
                         QStringLiteral("load"), QStringLiteral("--room-store-mib"), QString::number(c.storeMib)});
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.start();
    QByteArray out;
    static const QRegularExpression ready(QStringLiteral("listening on [0-9.]+:([0-9]+)"));
    while (server.waitForReadyRead(10000)) {
        out += server.readAllStandardOutput();
        if (ready.match(QString::fromUtf8(out)).hasMatch())
            break;
    }
    Run run(c, newIds);
    // Without a match the capture is empty and converts to 0, so port 0 also stands for a server
    // that never reported its address.
    run.port = static_cast<quint16>(ready.match(QString::fromUtf8(out)).captured(1).toUInt());
    if (run.port == 0) {
        std::fprintf(stderr, "meeting server did not start: %s\n", out.constData());
        std::exit(1);
    }

    std::vector<std::unique_ptr<QThread>> threads;
    std::vector<std::unique_ptr<QObject>> anchors; // one per thread, to run code there
    std::vector<LoadClient*> clients(static_cast<size_t>(c.clients), nullptr);
    for (int t = 0; t < c.threads; ++t) {
        threads.emplace_back(new QThread);
        anchors.emplace_back(new QObject);
        anchors.back()->moveToThread(threads.back().get());
        threads.back()->start();
    }
    // Clients are dealt out in turn: 50 on 4 threads makes 13, 13, 12 and 12. The blocking call
    // ensures the pointer is stored before the main thread goes on.
    for (int i = 0; i < c.clients; ++i) {
        QMetaObject::invokeMethod(
            anchors[static_cast<size_t>(i % c.threads)].get(), // made in the thread that serves it
            [&clients, &run, i] { clients[static_cast<size_t>(i)] = new LoadClient(&run, i); },
            Qt::BlockingQueuedConnection);
    }
    if (!waitUntil([&] { return run.joined.load() == c.clients; }, 30000)) {
        std::fprintf(stderr, "only %d of %d clients joined\n", run.joined.load(), c.clients);
        // std::exit does not run the destructors of locals, so the server has to be stopped by
        // hand.
        server.kill();
        std::exit(1);
    }
    QThread::msleep(500);
    r.baseKiB = serverMemory(server.processId()).first;

    // Must precede the start calls: with startNs still 0, the whole clock value would count as
    // elapsed time and the messages would fall due in one burst.
    run.startNs = nowNs();
    for (LoadClient* client : clients)
        QMetaObject::invokeMethod(client, [client] { client->start(); });
    // A sender's own messages count too: 50 clients with 3000 messages each expect 50 x 50 x 3000
    // = 7500000 deliveries.
    const int64_t expected = static_cast<int64_t>(c.clients) * c.clients * c.perClient();
    auto receivedAll = [&] {
        int64_t sum = 0;
        for (LoadClient* client : clients)
            sum += client->received.load(std::memory_order_relaxed);
        return sum;
    };
    // The return value is ignored on purpose: a run that falls short is still measured and shows
    // up as a delivered share below 100 %.
    waitUntil([&] { return receivedAll() >= expected; }, (c.seconds + 15) * 1000);
    QThread::msleep(200);
    const auto memory = serverMemory(server.processId());
    r.endKiB = memory.first;
    r.peakKiB = memory.second;

    for (LoadClient* client : clients)
        QMetaObject::invokeMethod(client, [client] { client->leave(); }, Qt::BlockingQueuedConnection);
    QThread::msleep(1000);
    r.afterLeaveKiB = serverMemory(server.processId()).first;

    int64_t lastSend = 0;
    int64_t lastReceive = 0;
    int64_t received = 0;
    std::vector<uint64_t> latency(kBuckets, 0);
    // The per-client results are plain fields, so they are read in the thread that writes them.
    // Blocking on one client at a time lets the lambda add to these locals without a lock, and the
    // client is deleted where its socket and timer live.
    for (LoadClient* client : clients) {
        QMetaObject::invokeMethod(
            client, [&] {
                lastSend = std::max(lastSend, client->lastSendNs);
                lastReceive = std::max(lastReceive, client->lastReceiveNs);
                received += client->received;
                r.outOfOrder += client->outOfOrder;
                for (int b = 0; b < kBuckets; ++b)
                    latency[static_cast<size_t>(b)] += client->latency()[static_cast<size_t>(b)];
                delete client;
            },
            Qt::BlockingQueuedConnection);
    }
    // The anchor goes first, while its thread still runs an event loop; after quit() the blocking
    // call would never return. wait() is needed because a QThread must not be destroyed while
    // running.
    for (size_t t = 0; t < threads.size(); ++t) {
        QObject* anchor = anchors[t].release();
        QMetaObject::invokeMethod(anchor, [anchor] { delete anchor; }, Qt::BlockingQueuedConnection);
        threads[t]->quit();
        threads[t]->wait();
    }
    server.terminate();
    server.waitForFinished(10000);

    r.delivered = double(received) / double(expected);
    r.drainMs = double(lastReceive - lastSend) / 1e6;
    uint64_t seen = 0;
    // Walks the merged histogram until the running count reaches the wanted share, in integers to
    // avoid rounding: of 200 deliveries, p99 is the bucket holding the 198th.
    for (int b = 0; b < kBuckets; ++b) {
        seen += latency[static_cast<size_t>(b)];
        if (r.p50Ms == 0 && seen * 2 >= uint64_t(received))
            r.p50Ms = b / 10.0;
        if (seen * 100 >= uint64_t(received) * 99) {
            r.p99Ms = b / 10.0;
            break;
        }
    }
    // All or nothing: a drain of 900 ms passes on the delivered share, one of 1001 ms gives 0.
    r.withinOneSecond = r.drainMs <= 1000 ? r.delivered : 0;
    return r;
}

void print(const char* name, const Result& r)
{
    std::printf("%-13s delivered %6.2f %%  within 1 s of the end %6.2f %%  drain %8.1f ms  out of order %lld  "
                "latency p50 %6.1f ms p99 %7.1f ms  server RSS %lld -> %lld KiB (peak %lld, after leaving %lld)\n",
                name, r.delivered * 100, r.withinOneSecond * 100, r.drainMs, static_cast<long long>(r.outOfOrder),
                r.p50Ms, r.p99Ms, static_cast<long long>(r.baseKiB), static_cast<long long>(r.endKiB),
                static_cast<long long>(r.peakKiB), static_cast<long long>(r.afterLeaveKiB));
    std::fflush(stdout);
}


} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Config c;
    const QStringList args = app.arguments();
    // Arguments are taken in pairs, so a last flag without a value is ignored, as is an unknown
    // flag with its value. Text that is no number becomes 0 and fails the check below.
    for (int i = 1; i + 1 < args.size(); i += 2) {
        const int value = args[i + 1].toInt();
        if (args[i] == QLatin1String("--clients")) c.clients = value;
        else if (args[i] == QLatin1String("--rate")) c.rate = value;
        else if (args[i] == QLatin1String("--seconds")) c.seconds = value;
        else if (args[i] == QLatin1String("--threads")) c.threads = value;
        else if (args[i] == QLatin1String("--store-mib")) c.storeMib = value;
        else if (args[i] == QLatin1String("--rounds")) c.rounds = value;
    }
    if (c.clients < 1 || c.rate < 1 || c.seconds < 1 || c.threads < 1 || c.rounds < 1 || c.storeMib < 1
        || c.clients > 999 || c.perClient() >= 1000000) {
        std::fprintf(stderr, "usage: %s [--clients N] [--rate N] [--seconds N] [--threads N] [--store-mib N] "
                             "[--rounds N]\n", argv[0]);
        return 2;
    }
    std::printf("%d clients x %d publishes/s for %d s, store cap %d MiB, %d round(s)\n", c.clients, c.rate,
                c.seconds, c.storeMib, c.rounds);
    std::vector<double> drainRatio, p99Ratio, memoryRatio;
    for (int round = 0; round < c.rounds; ++round) {
        // Alternate which load goes first, so a drift of the machine
        // weighs on both alike.
        Result fresh, same;
        if (round % 2 == 0) {
            fresh = runLoad(c, true);
            same = runLoad(c, false);
        } else {
            same = runLoad(c, false);
            fresh = runLoad(c, true);
        }
        print("new ids", fresh);
        print("same id", same);
        // The small amounts added, about one unit of measurement each, keep the ratio finite when
        // a figure is 0 and damp noise in tiny ones: drains of 39 and 9 ms give 40 / 10 = 4.
        drainRatio.push_back((fresh.drainMs + 1) / (same.drainMs + 1));
        p99Ratio.push_back((fresh.p99Ms + 0.1) / (same.p99Ms + 0.1));
        // Compares growth since the joins, not total size, so the server's base memory does not
        // pull the ratio towards 1.
        memoryRatio.push_back(double(fresh.endKiB - fresh.baseKiB + 1) / double(same.endKiB - same.baseKiB + 1));
    }
    std::printf("medians of per-round ratios, new ids / same id: drain %.2f, latency p99 %.2f, server growth %.2f\n",
                bench::median(drainRatio), bench::median(p99Ratio), bench::median(memoryRatio));
    return 0;
}
