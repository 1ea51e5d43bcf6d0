// The chat at length: one real client (meetingclient: the application,
// session and meeting window on the real engine library, offscreen) in a
// meeting on the stand-in server, and senders speaking the engine protocol
// that deliver messages to it at a steady rate. Reports, per round:
// - how long after its sending the client laid out each thousandth message
//   in its chat history (flat, not growing, when a message costs the same
//   whatever the history holds);
// - the client's resident memory per message;
// - how long after the last message the client handles one more room
//   message (a chat line), and when it has laid out the last one.
//
//   bench_chat [--senders 10] [--rate 100] [--seconds 30] [--rounds 1]
//              [--lost-server-senders 50]
//   bench_chat --long-lines N [--long-bytes 1047552] [--rounds 1]
//
// With --long-lines, one sender speaks N lines of that many bytes instead,
// then one short line; against as many 32-byte lines, taking turns at going
// first, it reports how much the client's and the server's memory grew and
// how long after the last long line the short one was handled and laid out.
//
// Each round runs the load twice on fresh servers, in alternating order: with
// the chat in front of the side panel (every message laid out) and, as the
// baseline, with the chat behind the attendee list (messages only counted
// and kept). The summary gives min / median / max over the rounds. Each round
// then kills the server 10 s into a flood from more senders (50 by default,
// chat in front) and takes the time until the client reports the lost
// connection.

#include "InterleavedRounds.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWebSocket>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "Protocol.h"
#include "ServerProcess.h"
#include "WireFrame.h"

namespace {

struct Config
{
    int senders = 10;
    int rate = 100; // messages per sender and second
    int seconds = 30;
    int rounds = 1;
    int total() const { return senders * rate * seconds; }
};

struct Result
{
    std::vector<double> showMs; // per thousandth message: laid out after sending
    double rssBaseMiB = 0;
    double rssEndMiB = 0;
    double bytesPerMessage = 0;
    double lostMs = -1;    // the server killed mid-flood: until the client reports it
    double answerMs = 0;   // a room message sent right after the last one, handled
    double caughtUpMs = 0; // every message laid out, after the last was sent
    int received = 0;
};

double rssMiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:"))
                return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return 0;
}

// The client in its own process, its report read line by line.
class Client
{
public:
    explicit Client(const QString& address)
    {
        m_process.setProgram(QStringLiteral(TALVO_TESTS_BIN "/meetingclient"));
        m_process.setArguments({address, QStringLiteral("--chat-progress"), QStringLiteral("1000")});
        // Its diagnostics would drown the figures.
        m_process.setStandardErrorFile(QProcess::nullDevice());
        m_process.start();
    }
    ~Client()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    // Reads what is there; calls seen(line) for each line.
    template <typename Seen>
    void read(Seen&& seen)
    {
        while (m_process.canReadLine())
            seen(QString::fromUtf8(m_process.readLine()).trimmed());
    }
    bool waitForLine(const QString& prefix, QString* rest, int timeoutMs)
    {
        QElapsedTimer clock;
        clock.start();
        bool found = false;
        while (!found && clock.elapsed() < timeoutMs) {
            m_process.waitForReadyRead(20);
            read([&](const QString& line) {
                if (!found && line.startsWith(prefix)) {
                    found = true;
                    if (rest)
                        *rest = line.mid(prefix.size());
                }
            });
        }
        return found;
    }
    void send(const QByteArray& command)
    {
        m_process.write(command + '\n');
        m_process.waitForBytesWritten(5000);
    }
    QProcess& process() { return m_process; }

private:
    QProcess m_process;
};

// A sender speaking the engine protocol.
class Sender
{
public:
    Sender(quint16 port, int index)
    {
        QObject::connect(&m_socket, &QWebSocket::connected, [this, index] {
            m_socket.sendBinaryMessage(wire::FrameWriter(wire::op::Join, 6)
                                           .add("1001").add("").add(QStringLiteral("sender%1").arg(index).toStdString())
                                           .add(1000 + index).add(0).add(TLVariant(TLVariantType_Object))
                                           .bytes());
        });
        QObject::connect(&m_socket, &QWebSocket::binaryMessageReceived, [this](const QByteArray& bytes) {
            if (wire::FrameReader(bytes).op() == wire::op::Welcome)
                m_joined = true;
        });
        m_socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1%2").arg(port).arg(wire::kEnginePath)));
    }
    bool joined() const { return m_joined; }
    void say(const std::string& text)
    {
        m_socket.sendBinaryMessage(wire::FrameWriter(wire::op::Text, 3).add(0).add(text).add(TLVariant(0)).bytes());
    }
    void flush() { m_socket.flush(); }

private:
    QWebSocket m_socket;
    bool m_joined = false;
};

void spinUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// With killAfterMs >= 0 the server is killed that long into the flood and the
// run ends once the client reports the lost connection.
Result runLoad(const Config& c, bool chatInFront, const QString& meetings, int killAfterMs = -1)
{
    Result r;
    ServerProcess server;
    if (!server.start({QStringLiteral("--meetings"), meetings})) {
        std::fprintf(stderr, "meeting server did not start: %s\n", qPrintable(server.error()));
        std::exit(1);
    }
    const QString address = QStringLiteral("talvo://start?ip=%1&port=%2&meetingid=1001&nickname=Reader&usertype=0"
                                           "&thirdid=1")
                                .arg(server.host())
                                .arg(server.port());
    Client client(address);
    if (!client.waitForLine(QStringLiteral("present"), nullptr, 30000)) {
        std::fprintf(stderr, "the client did not join\n");
        std::exit(1);
    }
    if (chatInFront)
        client.send("chatpanel");
    client.send("history");
    QString answer;
    client.waitForLine(QStringLiteral("history "), &answer, 10000);
    const int baseRows = answer.section(QLatin1Char(' '), 0, 0).toInt();

    std::vector<std::unique_ptr<Sender>> senders;
    for (int i = 0; i < c.senders; ++i)
        senders.emplace_back(new Sender(server.port(), i));
    spinUntil([&] { return std::all_of(senders.begin(), senders.end(), [](auto& s) { return s->joined(); }); },
              30000);
    spinUntil([] { return false; }, 1000);
    client.read([](const QString&) {});
    r.rssBaseMiB = rssMiB(client.process().processId());

    const int total = c.total();
    const double perMs = double(c.senders * c.rate) / 1000;
    std::vector<qint64> sentAt(static_cast<size_t>(total) + 1, 0);
    std::vector<qint64> shownAt(static_cast<size_t>(total) + 1, 0);
    QElapsedTimer clock;
    clock.start();
    int sent = 0;
    bool pingSeen = false;
    QString historyAnswer;
    auto readClient = [&] {
        client.read([&](const QString& line) {
            if (line.startsWith(QLatin1String("text "))) {
                ++r.received;
                pingSeen = pingSeen || line.endsWith(QLatin1String(" ping"));
            } else if (line.startsWith(QLatin1String("lastrow "))) {
                historyAnswer = line.mid(8);
            } else if (line.startsWith(QLatin1String("chatshown "))) {
                // The ping may come in the same slice as the last message.
                const int rows = std::min(total, line.mid(10).toInt() - baseRows);
                if (rows > 0 && !shownAt[static_cast<size_t>(rows)])
                    shownAt[static_cast<size_t>(rows)] = clock.elapsed();
            }
        });
    };
    bool lost = false;
    qint64 killedAt = 0;
    auto seeLoss = [&](const QString& line) {
        if (line.startsWith(QLatin1String("connect ")) && !line.endsWith(QLatin1String("Success")))
            lost = true;
    };
    while (sent < total) {
        if (killAfterMs >= 0 && clock.elapsed() >= killAfterMs) {
            server.process().kill();
            killedAt = clock.elapsed();
            spinUntil([&] {
                client.read(seeLoss);
                return lost;
            }, 60000);
            r.lostMs = lost ? double(clock.elapsed() - killedAt) : -1;
            client.send("leave");
            return r;
        }
        const int due = std::min(total, int(clock.elapsed() * perMs) + 1);
        for (; sent < due; ++sent) {
            senders[static_cast<size_t>(sent % c.senders)]->say(
                QStringLiteral("line %1 of the flood, a few words long").arg(sent + 1).toStdString());
            sentAt[static_cast<size_t>(sent + 1)] = clock.elapsed();
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        readClient();
        QThread::usleep(500);
    }
    // The room message right after the last one: its chat line handled.
    senders.front()->say("ping");
    for (auto& s : senders)
        s->flush();
    const qint64 lastSent = clock.elapsed();
    spinUntil([&] {
        readClient();
        return pingSeen;
    }, 120000);
    r.answerMs = clock.elapsed() - lastSent;
    if (chatInFront) {
        // Rows held and rows the history let go, against every message sent.
        spinUntil([&] {
            historyAnswer.clear();
            client.send("lastrow");
            spinUntil([&] {
                readClient();
                return !historyAnswer.isEmpty();
            }, 2000);
            return historyAnswer.section(QLatin1Char(' '), 0, 0).toInt()
                       + historyAnswer.section(QLatin1Char(' '), 1, 1).toInt() - baseRows
                   >= total + 1;
        }, 120000);
        r.caughtUpMs = clock.elapsed() - lastSent;
        for (int k = 1000; k <= total; k += 1000) {
            // The report comes when a row count crosses the thousand; take
            // the first report at or after it.
            qint64 at = 0;
            for (int n = k; n <= total && !at; ++n)
                at = shownAt[static_cast<size_t>(n)];
            r.showMs.push_back(at ? double(at - sentAt[static_cast<size_t>(k)]) : -1);
        }
    }
    r.rssEndMiB = rssMiB(client.process().processId());
    r.bytesPerMessage = (r.rssEndMiB - r.rssBaseMiB) * 1024 * 1024 / total;
    client.send("leave");
    client.waitForLine(QStringLiteral("end "), nullptr, 10000);
    return r;
}

struct LongResult
{
    double clientBaseMiB = 0, clientEndMiB = 0, serverBaseMiB = 0, serverEndMiB = 0;
    double answerMs = 0;   // a short line after the long ones, handled
    double laidOutMs = 0;  // that line laid out in the history
};

// One sender speaks `lines` lines of `bytes` bytes each to the client with
// its chat in front, then one short line.
LongResult runLongLines(int lines, int bytes, const QString& meetings)
{
    LongResult r;
    ServerProcess server;
    if (!server.start({QStringLiteral("--meetings"), meetings})) {
        std::fprintf(stderr, "meeting server did not start: %s\n", qPrintable(server.error()));
        std::exit(1);
    }
    Client client(QStringLiteral("talvo://start?ip=%1&port=%2&meetingid=1001&nickname=Reader&usertype=0&thirdid=1")
                      .arg(server.host())
                      .arg(server.port()));
    if (!client.waitForLine(QStringLiteral("present"), nullptr, 30000)) {
        std::fprintf(stderr, "the client did not join\n");
        std::exit(1);
    }
    client.send("chatpanel");
    Sender sender(server.port(), 0);
    spinUntil([&] { return sender.joined(); }, 30000);
    spinUntil([] { return false; }, 1000);
    client.read([](const QString&) {});
    r.clientBaseMiB = rssMiB(client.process().processId());
    r.serverBaseMiB = rssMiB(server.process().processId());
    const std::string text(static_cast<size_t>(bytes), 'x');
    for (int i = 0; i < lines; ++i) {
        sender.say(text);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        client.read([](const QString&) {});
    }
    sender.say("ping");
    sender.flush();
    QElapsedTimer clock;
    clock.start();
    bool pingSeen = false;
    QString lastRow;
    auto readClient = [&] {
        client.read([&](const QString& line) {
            if (line.startsWith(QLatin1String("text ")))
                pingSeen = pingSeen || line.endsWith(QLatin1String(" ping"));
            else if (line.startsWith(QLatin1String("lastrow ")))
                lastRow = line;
        });
    };
    spinUntil([&] {
        readClient();
        return pingSeen;
    }, 600000);
    r.answerMs = double(clock.elapsed());
    spinUntil([&] {
        lastRow.clear();
        client.send("lastrow");
        spinUntil([&] {
            readClient();
            return !lastRow.isEmpty();
        }, 60000);
        return lastRow.endsWith(QLatin1String(" ping"));
    }, 600000);
    r.laidOutMs = double(clock.elapsed());
    r.clientEndMiB = rssMiB(client.process().processId());
    r.serverEndMiB = rssMiB(server.process().processId());
    client.send("leave");
    client.waitForLine(QStringLiteral("end "), nullptr, 10000);
    return r;
}

struct Spread
{
    double min = 0, median = 0, max = 0;
};

Spread spread(const std::vector<double>& values)
{
    if (values.empty())
        return {};
    return {*std::min_element(values.begin(), values.end()), bench::median(values),
            *std::max_element(values.begin(), values.end())};
}

void printSpread(const char* what, const std::vector<double>& values, const char* unit)
{
    const Spread s = spread(values);
    std::printf("%-58s min %9.2f  median %9.2f  max %9.2f %s\n", what, s.min, s.median, s.max, unit);
}

int intOption(const QStringList& args, const QString& name, int fallback)
{
    const int at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1).toInt() : fallback;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    Config c;
    c.senders = intOption(args, QStringLiteral("--senders"), c.senders);
    c.rate = intOption(args, QStringLiteral("--rate"), c.rate);
    c.seconds = intOption(args, QStringLiteral("--seconds"), c.seconds);
    c.rounds = intOption(args, QStringLiteral("--rounds"), c.rounds);
    const int longLines = intOption(args, QStringLiteral("--long-lines"), 0);
    // About the most one engine frame carries.
    const int longBytes = intOption(args, QStringLiteral("--long-bytes"), (1 << 20) - 1024);
    Config flood = c;
    flood.senders = intOption(args, QStringLiteral("--lost-server-senders"), 50);
    flood.seconds = 15;
    qputenv("QT_QPA_PLATFORM", "offscreen");

    QTemporaryDir work;
    const QString meetings = work.filePath(QStringLiteral("meetings.json"));
    {
        // The demo meeting's switches: the side panel has its chat tab.
        QFile file(meetings);
        if (!file.open(QIODevice::WriteOnly)
            || file.write(R"({"meetings": [{"meetingid": "1001", "chairmancontrol": "111111101101111111000001"}]})")
                   < 0)
            return 1;
    }
    if (longLines > 0) {
        // Long lines against as many short ones, taking turns at going first.
        std::printf("%d lines of %d bytes from one sender, against %d lines of 32 bytes, %d round(s)\n", longLines,
                    longBytes, longLines, c.rounds);
        std::vector<double> clientGrowth, serverGrowth, answer, laidOut, baseAnswer, answerRatio;
        for (int round = 0; round < c.rounds; ++round) {
            LongResult big, small;
            if (round % 2) {
                small = runLongLines(longLines, 32, meetings);
                big = runLongLines(longLines, longBytes, meetings);
            } else {
                big = runLongLines(longLines, longBytes, meetings);
                small = runLongLines(longLines, 32, meetings);
            }
            std::printf("round %d: long: client RSS %.1f -> %.1f MiB, server RSS %.1f -> %.1f MiB, next line handled "
                        "%.0f ms, laid out %.0f ms; short: next line handled %.0f ms\n",
                        round + 1, big.clientBaseMiB, big.clientEndMiB, big.serverBaseMiB, big.serverEndMiB,
                        big.answerMs, big.laidOutMs, small.answerMs);
            clientGrowth.push_back(big.clientEndMiB - big.clientBaseMiB);
            serverGrowth.push_back(big.serverEndMiB - big.serverBaseMiB);
            answer.push_back(big.answerMs);
            laidOut.push_back(big.laidOutMs);
            baseAnswer.push_back(small.answerMs);
            answerRatio.push_back(big.laidOutMs / std::max(1.0, small.laidOutMs));
        }
        std::printf("\nsummary over %d round(s)\n", c.rounds);
        printSpread("client memory grown by the long lines", clientGrowth, "MiB");
        printSpread("server memory grown by the long lines", serverGrowth, "MiB");
        printSpread("line after the long ones handled", answer, "ms");
        printSpread("line after the long ones laid out", laidOut, "ms");
        printSpread("line after the short ones handled (baseline)", baseAnswer, "ms");
        printSpread("laid out after long / after short", answerRatio, "");
        return 0;
    }
    std::printf("%d senders x %d messages/s x %d s = %d messages to one client, %d round(s)\n", c.senders, c.rate,
                c.seconds, c.total(), c.rounds);

    std::vector<double> firstShow, middleShow, lastShow, showRatio, perMessage, basePerMessage, answer, baseAnswer,
        caughtUp, endRss, grown, answerRatio, lostServer;
    for (int round = 0; round < c.rounds; ++round) {
        Result shown, hidden;
        if (round % 2) {
            hidden = runLoad(c, false, meetings);
            shown = runLoad(c, true, meetings);
        } else {
            shown = runLoad(c, true, meetings);
            hidden = runLoad(c, false, meetings);
        }
        std::printf("round %d: laid out after sending, each thousandth message (ms):", round + 1);
        for (double ms : shown.showMs)
            std::printf(" %.0f", ms);
        std::printf("\n");
        std::printf("round %d: chat in front: RSS %.1f -> %.1f MiB, %.0f B/message, answer %.0f ms, all laid out "
                    "%.0f ms after the last was sent\n",
                    round + 1, shown.rssBaseMiB, shown.rssEndMiB, shown.bytesPerMessage, shown.answerMs,
                    shown.caughtUpMs);
        std::printf("round %d: chat behind (baseline): RSS %.1f -> %.1f MiB, %.0f B/message, answer %.0f ms\n",
                    round + 1, hidden.rssBaseMiB, hidden.rssEndMiB, hidden.bytesPerMessage, hidden.answerMs);
        if (shown.showMs.size() >= 2) {
            const size_t n = shown.showMs.size();
            // Later thousands against the first ones: medians of each third.
            std::vector<double> head(shown.showMs.begin(), shown.showMs.begin() + long(n / 3));
            std::vector<double> middle(shown.showMs.begin() + long(n / 3), shown.showMs.end() - long(n / 3));
            std::vector<double> tail(shown.showMs.end() - long(n / 3), shown.showMs.end());
            firstShow.push_back(bench::median(head));
            middleShow.push_back(bench::median(middle));
            lastShow.push_back(bench::median(tail));
            showRatio.push_back(bench::median(tail) / std::max(1.0, bench::median(head)));
        }
        perMessage.push_back(shown.bytesPerMessage);
        basePerMessage.push_back(hidden.bytesPerMessage);
        answer.push_back(shown.answerMs);
        baseAnswer.push_back(hidden.answerMs);
        answerRatio.push_back(shown.answerMs / std::max(1.0, hidden.answerMs));
        caughtUp.push_back(shown.caughtUpMs);
        endRss.push_back(shown.rssEndMiB);
        grown.push_back(shown.rssEndMiB - shown.rssBaseMiB);
        const Result lost = runLoad(flood, true, meetings, 10000);
        std::printf("round %d: server killed 10 s into %d messages/s: the client reported it after %.0f ms\n",
                    round + 1, flood.senders * flood.rate, lost.lostMs);
        lostServer.push_back(lost.lostMs);
    }
    std::printf("\nsummary over %d round(s)\n", c.rounds);
    printSpread("laid out after sending, first third of the thousandths", firstShow, "ms");
    printSpread("laid out after sending, middle third of the thousandths", middleShow, "ms");
    printSpread("laid out after sending, last third of the thousandths", lastShow, "ms");
    printSpread("last third / first third", showRatio, "");
    printSpread("resident memory per message, chat in front", perMessage, "B");
    printSpread("resident memory per message, chat behind (baseline)", basePerMessage, "B");
    printSpread("resident memory at the end, chat in front", endRss, "MiB");
    printSpread("resident memory grown by the messages, chat in front", grown, "MiB");
    printSpread("room message after the last one handled, chat in front", answer, "ms");
    printSpread("room message after the last one handled, chat behind", baseAnswer, "ms");
    printSpread("in front / behind", answerRatio, "");
    printSpread("every message laid out, after the last was sent", caughtUp, "ms");
    printSpread("server killed mid-flood, until the client reports it", lostServer, "ms");
    return 0;
}
