// The meeting server on its own: bad input of every kind gets a clean
// refusal and the other connections keep being served; the meeting file;
// stopping on signals.

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QWebSocket>
#include <QtTest>
#include <csignal>
#include <memory>

#include "Protocol.h"
#include "ServerProcess.h"
#include "WireFrame.h"

namespace {

// A raw engine connection speaking the wire protocol by hand.
class RawEngine
{
public:
    explicit RawEngine(quint16 port, const QString& path = QLatin1String(wire::kEnginePath))
    {
        // The handler is in place before the socket opens, so no early frame is missed. It
        // captures this, so the object must stay where it was built.
        QObject::connect(&socket, &QWebSocket::binaryMessageReceived,
                         [this](const QByteArray& frame) { frames.append(frame); });
        socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1%2").arg(port).arg(path)));
    }

    // The state is looked at before and after the wait: a signal that came earlier would never
    // reach the spy, and a timeout must give false.
    bool waitConnected()
    {
        if (socket.state() != QAbstractSocket::ConnectedState) {
            QSignalSpy spy(&socket, &QWebSocket::connected);
            spy.wait(ServerProcess::kPatienceMs);
        }
        return socket.state() == QAbstractSocket::ConnectedState;
    }

    // A socket that never got through also counts as closed, so a test that needs a real
    // connection calls waitConnected first.
    bool waitClosed()
    {
        if (socket.state() != QAbstractSocket::UnconnectedState) {
            QSignalSpy spy(&socket, &QWebSocket::disconnected);
            spy.wait(ServerProcess::kPatienceMs);
        }
        return socket.state() == QAbstractSocket::UnconnectedState;
    }

    // The operation of every frame received so far.
    QStringList ops() const
    {
        QStringList out;
        for (const QByteArray& f : frames)
            out << QString::fromStdString(wire::FrameReader(f).op());
        return out;
    }

    // Looks through everything received so far, so a frame from an earlier step also counts. A
    // test that needs a new one clears frames beforehand.
    bool waitFor(const char* op)
    {
        QElapsedTimer clock;
        clock.start();
        // qWait runs the event loop, without which no frame would be appended while this loop
        // turns.
        while (!ops().contains(QLatin1String(op)) && clock.elapsed() < ServerProcess::kPatienceMs)
            QTest::qWait(5);
        return ops().contains(QLatin1String(op));
    }

    // Searches from the newest frame backwards and gives an empty array when there is none, so
    // callers wait for the operation first or check for empty.
    QByteArray last(const char* op) const
    {
        for (int i = frames.size() - 1; i >= 0; --i)
            if (wire::FrameReader(frames[i]).op() == op)
                return frames[i];
        return QByteArray();
    }

    // Only sends the request; the answer, Welcome or Refuse, has to be awaited by the caller.
    void join(const char* meeting, const char* password = "")
    {
        TLVariant options(TLVariantType_Object);
        socket.sendBinaryMessage(wire::FrameWriter(wire::op::Join, 6)
                                     .add(meeting).add(password).add("raw").add(0).add(0).add(options)
                                     .bytes());
    }

    QWebSocket socket;
    QList<QByteArray> frames;
};

} // namespace

// Two engines, m_a and m_b, join "room" in initTestCase and stay there for the whole run. The
// tests of bad input open a further connection, provoke the server on it and then use stillServing
// to see that the pair is unharmed. Tests that need other start options, or that stop the server,
// run a ServerProcess of their own.
class tst_MeetingServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void badFramesEndOnlyThatConnection_data();
    void badFramesEndOnlyThatConnection();
    void oversizedMessageIsRefused();
    void nonWebSocketTrafficGetsHttpAnswers_data();
    void nonWebSocketTrafficGetsHttpAnswers();
    void unknownPathIsClosed();
    void unknownMeetingIsRefused();
    void meetingFileGivesTheMeetingInformation();
    void badMeetingFileStopsTheStart();
    void stopsCleanlyOnSignals_data();
    void stopsCleanlyOnSignals();
    void updatePackageIsOfferedOnTheTlsPort();

private:
    // Two joined engines; the check that the server still serves them.
    bool stillServing();

    ServerProcess m_server;
    std::unique_ptr<RawEngine> m_a;
    std::unique_ptr<RawEngine> m_b;
    // Raised for each ping, so that every one has a name not used before.
    int m_round = 0;
};

void tst_MeetingServer::initTestCase()
{
    QVERIFY2(m_server.start({QStringLiteral("--meeting"), QStringLiteral("room")}), qPrintable(m_server.error()));
    QCOMPARE(m_server.host(), QStringLiteral("127.0.0.1")); // loopback unless told otherwise
    m_a = std::make_unique<RawEngine>(m_server.port());
    m_b = std::make_unique<RawEngine>(m_server.port());
    QVERIFY(m_a->waitConnected() && m_b->waitConnected());
    // Each engine waits for its Welcome, so both are in the room before the first test publishes.
    m_a->join("room");
    QVERIFY(m_a->waitFor(wire::op::Welcome));
    m_b->join("room");
    QVERIFY(m_b->waitFor(wire::op::Welcome));
}

void tst_MeetingServer::cleanupTestCase()
{
    m_a.reset();
    m_b.reset();
    // A clean end gives 0; a start turned down because of its meeting file gives 2 instead.
    QCOMPARE(m_server.stop(), 0);
}

// Sends a message from m_a and waits for it at m_b, which shows that the server still reads,
// accepts and relays.
bool tst_MeetingServer::stillServing()
{
    // The names run Ping1, Ping2 and so on. With a fixed name, the message of an earlier check,
    // still in m_b's frames, would pass for the new one.
    const std::string name = "Ping" + std::to_string(++m_round);
    m_a->socket.sendBinaryMessage(wire::FrameWriter(wire::op::Pub, 6)
                                      .add(name).add(0).add(0).add("").add("").add(TLVariant(m_round))
                                      .bytes());
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ServerProcess::kPatienceMs) {
        QByteArray pub = m_b->last(wire::op::Pub);
        // Only the newest message is compared; until the relayed one arrives, that is an older
        // ping or nothing at all.
        if (!pub.isEmpty() && wire::FrameReader(pub).textArg(0) == name)
            return true;
        QTest::qWait(5);
    }
    return false;
}

void tst_MeetingServer::badFramesEndOnlyThatConnection_data()
{
    QTest::addColumn<QByteArray>("frame");
    // Rows with true are sent after a successful join, so that the fault itself is met and not the
    // rule that joining comes first.
    QTest::addColumn<bool>("joinFirst");
    // A complete join of the existing room. The rows below cut it in half, add two bytes or send
    // it on a connection that has already joined.
    const QByteArray join = wire::FrameWriter(wire::op::Join, 6)
                                .add("room").add("").add("x").add(0).add(0).add(TLVariant())
                                .bytes();
    // 0xc1 is the one lead byte MessagePack never uses. The length of 16 takes in the literal's
    // terminating zero.
    QTest::newRow("garbage") << QByteArray("\xc1\xc1\xc1 not msgpack", 16) << false;
    QTest::newRow("truncated") << join.left(join.size() / 2) << false;
    QTest::newRow("trailing bytes") << join + "xx" << false;
    // Without its first byte, the array header, the frame starts with the bare operation name.
    QTest::newRow("not an operation array") << wire::FrameWriter("x", 0).bytes().mid(1) << false;
    // The meeting is given as the number 1 where text is expected.
    QTest::newRow("wrong argument type") << wire::FrameWriter(wire::op::Join, 6)
                                                .add(1).add("").add("x").add(0).add(0).add(TLVariant())
                                                .bytes()
                                         << false;
    // The header announces one argument and one follows, so the encoding is sound and only the
    // count is wrong for a join.
    QTest::newRow("missing arguments") << wire::FrameWriter(wire::op::Join, 1).add("room").bytes() << false;
    QTest::newRow("before joining") << wire::FrameWriter(wire::op::Pub, 0).bytes() << false;
    QTest::newRow("unknown operation") << wire::FrameWriter("explode", 0).bytes() << true;
    QTest::newRow("joining twice") << join << true;
    // Six arguments are announced but five added; the raw bytes appended next stand in the place
    // of the sixth.
    QByteArray badExt = wire::FrameWriter(wire::op::Pub, 6).add("n").add(0).add(0).add("").add("").bytes();
    badExt += QByteArray("\xd4\x7f\x00", 3); // fixext 1 of a type no value has
    QTest::newRow("unknown value type") << badExt << true;
    QByteArray huge = wire::FrameWriter(wire::op::Pub, 6).add("n").add(0).add(0).add("").add("").bytes();
    // Array header 0xdd with the length 4294967295 and no element behind it. Reserving memory by
    // the claimed length would fail here long before the missing data is noticed.
    huge += QByteArray("\xdd\xff\xff\xff\xff", 5); // claims four billion elements
    QTest::newRow("huge array claim") << huge << true;
}

void tst_MeetingServer::badFramesEndOnlyThatConnection()
{
    QFETCH(QByteArray, frame);
    QFETCH(bool, joinFirst);
    RawEngine bad(m_server.port());
    QVERIFY(bad.waitConnected());
    if (joinFirst) {
        bad.join("room");
        QVERIFY(bad.waitFor(wire::op::Welcome));
        QVERIFY(m_a->waitFor(wire::op::UserIn));
    }
    // Cleared before the frame is sent, so that the UserOut awaited below cannot be one left from
    // an earlier row.
    m_a->frames.clear();
    bad.socket.sendBinaryMessage(frame);
    // The refusal has to arrive as an Error frame with a reason in its first argument, and only
    // then may the connection close.
    QVERIFY(bad.waitFor(wire::op::Error));
    QVERIFY(!wire::FrameReader(bad.last(wire::op::Error)).textArg(0).empty());
    QVERIFY(bad.waitClosed());
    // The others are told of a departure only where the user had been in the room.
    if (joinFirst)
        QVERIFY(m_a->waitFor(wire::op::UserOut));
    QVERIFY(stillServing());
}

void tst_MeetingServer::oversizedMessageIsRefused()
{
    RawEngine bad(m_server.port());
    QVERIFY(bad.waitConnected());
    // One byte above the limit, so the size alone must lead to the refusal. It shows as the
    // WebSocket close code for too much data, not as an Error frame.
    bad.socket.sendBinaryMessage(QByteArray(wire::kMaxFrameBytes + 1, '\x90'));
    QVERIFY(bad.waitClosed());
    QCOMPARE(bad.socket.closeCode(), QWebSocketProtocol::CloseCodeTooMuchData);
    QVERIFY(stillServing());
}

void tst_MeetingServer::nonWebSocketTrafficGetsHttpAnswers_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("status");
    // The explicit length of 14 keeps the leading zero byte, which would otherwise end the string
    // before it began.
    QTest::newRow("garbage bytes") << QByteArray("\x00\x01\x02garbage\r\n\r\n", 14) << QByteArray("400");
    // HTTP method names are case-sensitive, so "get" is malformed and not merely unknown.
    QTest::newRow("lower-case method") << QByteArray("get / HTTP/1.1\r\n\r\n") << QByteArray("400");
    // A well-formed request for a method the server does not have: 404, not 400.
    QTest::newRow("plain request") << QByteArray("POST /ClientAPI/nosuchmethod HTTP/1.1\r\nHost: x\r\n\r\n")
                                   << QByteArray("404");
    // 20005 bytes without a line end. The server has to give up at a limit of its own, since the
    // end of the head never comes.
    QTest::newRow("endless head") << QByteArray("GET /" + QByteArray(20000, 'a')) << QByteArray("431");
}

void tst_MeetingServer::nonWebSocketTrafficGetsHttpAnswers()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, status);
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, m_server.port());
    QVERIFY(socket.waitForConnected(ServerProcess::kPatienceMs));
    socket.write(request);
    QByteArray answer;
    // The answer may come in pieces. The loop ends when the server closes the connection, or after
    // the full patience if it stays open.
    while (socket.waitForReadyRead(ServerProcess::kPatienceMs))
        answer += socket.readAll();
    answer += socket.readAll();
    QVERIFY2(answer.startsWith("HTTP/1.1 " + status), answer.constData());
    // Refusals carry the JSON result as well as the HTTP status.
    QVERIFY(answer.contains("\"result\":-1"));
    QVERIFY(stillServing());
}

void tst_MeetingServer::unknownPathIsClosed()
{
    RawEngine other(m_server.port(), QStringLiteral("/elsewhere"));
    // There is no wait for the connection here, as the server may end it at once. The policy code
    // shows that it closed by the WebSocket protocol and did not just drop the socket.
    QVERIFY(other.waitClosed());
    QCOMPARE(other.socket.closeCode(), QWebSocketProtocol::CloseCodePolicyViolated);
    QVERIFY(stillServing());
}

void tst_MeetingServer::unknownMeetingIsRefused()
{
    RawEngine late(m_server.port());
    QVERIFY(late.waitConnected());
    late.join("no such meeting");
    // The reason comes in a Refuse frame before the close, so a client can tell a wrong meeting
    // from a lost connection.
    QVERIFY(late.waitFor(wire::op::Refuse));
    QCOMPARE(wire::FrameReader(late.last(wire::op::Refuse)).textArg(0), std::string(wire::kRefuseNoMeeting));
    QVERIFY(late.waitClosed());
    QVERIFY(stillServing());
}

void tst_MeetingServer::meetingFileGivesTheMeetingInformation()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("meetings.json"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The id is a number in the file, while engines join with the text "4711"; both must mean the
    // same meeting.
    file.write(R"({"meetings": [{"meetingid": 4711, "meetingtitle": "Weekly", "chairmanfunc": "00011",
                   "endtime": 1893456000, "maxusers": 1, "chairmanpwd": "boss", "custom": [1, "two"]}]})");
    file.close();
    ServerProcess server;
    QVERIFY2(server.start({QStringLiteral("--meetings"), path}), qPrintable(server.error()));
    RawEngine first(server.port());
    QVERIFY(first.waitConnected());
    first.join("4711");
    QVERIFY(first.waitFor(wire::op::Welcome));
    // The second argument of Welcome carries the meeting information.
    TLVariant info = wire::FrameReader(first.last(wire::op::Welcome)).variantArg(1);
    QCOMPARE(QByteArray(static_cast<const char*>(info["meetingtitle"])), QByteArray("Weekly"));
    QCOMPARE(QByteArray(static_cast<const char*>(info["chairmanfunc"])), QByteArray("00011"));
    QCOMPARE(static_cast<long long>(info["endtime"]), 1893456000LL);
    // Not in the file, so the value is one the server fills in.
    QCOMPARE(static_cast<int>(info["maxvideo"]), 24);
    // A key the server has no use for is passed on with its structure: [1, "two"] arrives as an
    // array of two.
    QCOMPARE(info["custom"].Size(), 2u);
    // The file's chairman password must not reach the engines.
    QVERIFY(!info.HasKey("chairmanpwd"));
    // These two are not in the file either; the server adds them.
    QVERIFY(info["newendtime"].Size() > 0 && info["newstarttime"].Size() > 0);

    // The meeting allows one user and first is still connected, so this join finds the room full.
    // Letting first go earlier would free the place.
    RawEngine second(server.port());
    QVERIFY(second.waitConnected());
    second.join("4711");
    QVERIFY(second.waitFor(wire::op::Refuse));
    QCOMPARE(wire::FrameReader(second.last(wire::op::Refuse)).textArg(0), std::string(wire::kRefuseRoomFull));
    QCOMPARE(server.stop(), 0);
}

void tst_MeetingServer::badMeetingFileStopsTheStart()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("broken.json"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(R"({"meetings": [{"meetingtitle": "no id"}]})");
    file.close();
    ServerProcess server;
    QVERIFY(!server.start({QStringLiteral("--meetings"), path}));
    // The message has to name the missing key, so that whoever wrote the file can find the fault.
    QVERIFY2(server.error().contains(QLatin1String("meetingid")), qPrintable(server.error()));
    QCOMPARE(server.stop(), 2);
}

void tst_MeetingServer::stopsCleanlyOnSignals_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGTERM") << SIGTERM;
}

void tst_MeetingServer::stopsCleanlyOnSignals()
{
    QFETCH(int, signalNumber);
    ServerProcess server;
    QVERIFY2(server.start({QStringLiteral("--meeting"), QStringLiteral("r")}), qPrintable(server.error()));
    RawEngine client(server.port());
    QVERIFY(client.waitConnected());
    // A user is in the room when the signal comes, so the stop is tested with a live connection to
    // close.
    client.join("r");
    QVERIFY(client.waitFor(wire::op::Welcome));
    ::kill(static_cast<pid_t>(server.process().processId()), signalNumber);
    QVERIFY(server.process().waitForFinished(ServerProcess::kPatienceMs));
    // A process killed by an unhandled signal would be reported as a crash; a normal exit shows
    // that the server caught it and shut down itself.
    QCOMPARE(server.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(server.process().exitCode(), 0);
    QVERIFY(client.waitClosed());
}

// With --tls-port the version check points at the package on a TLS port,
// whose certificate, made on first start, is the only one a client needs to
// trust.
void tst_MeetingServer::updatePackageIsOfferedOnTheTlsPort()
{
    QTemporaryDir dir;
    const QString package = dir.filePath("update.7z");
    {
        // The inner block ends the file's life, which writes its bytes out before the server is
        // started on the package.
        QFile file(package);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("package bytes");
    }
    ServerProcess server;
    // Port 0 leaves the choice of a free port to the system, so the real one is known only from
    // the address in the version answer.
    QVERIFY2(server.start({"--meeting", "1001", "--update-version", "2099010100", "--update-package", package,
                           "--tls-port", "0", "--tls-cert", dir.filePath("tls.crt"), "--tls-key", dir.filePath("tls.key")}),
             qPrintable(server.error()));
    // Owner access alone, mode 0600. Qt reports the rights of the current user besides those of
    // the owner, so both pairs of flags appear.
    QVERIFY(QFile::permissions(dir.filePath("tls.key")) == (QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                            | QFileDevice::ReadUser | QFileDevice::WriteUser));

    QNetworkAccessManager network;
    QNetworkRequest check(QUrl(QStringLiteral("http://127.0.0.1:%1/ClientAPI/getversion").arg(server.port())));
    check.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    // The client's version, 2019080100, is lower than the offered 2099010100, so the answer
    // carries an update address.
    std::unique_ptr<QNetworkReply> answer(network.post(check, QByteArray("version=2019080100&type=1")));
    QSignalSpy answered(answer.get(), &QNetworkReply::finished);
    QVERIFY(answered.wait(ServerProcess::kPatienceMs));
    const QUrl url(QJsonDocument::fromJson(answer->readAll()).object().value("update").toString());
    QCOMPARE(url.scheme(), QStringLiteral("https"));
    QVERIFY(url.port() > 0 && url.port() != server.port());

    QFile certificate(dir.filePath("tls.crt"));
    QVERIFY(certificate.open(QIODevice::ReadOnly));
    QSslConfiguration trusted = QSslConfiguration::defaultConfiguration();
    // Replaces the whole list of authorities, so the download can succeed only through the
    // certificate the server made.
    trusted.setCaCertificates(QSslCertificate::fromData(certificate.readAll()));
    QNetworkRequest fetch(url);
    fetch.setSslConfiguration(trusted);
    std::unique_ptr<QNetworkReply> body(network.get(fetch));
    QSignalSpy fetched(body.get(), &QNetworkReply::finished);
    QVERIFY(fetched.wait(ServerProcess::kPatienceMs));
    QCOMPARE(body->error(), QNetworkReply::NoError);
    QCOMPARE(body->readAll(), QByteArray("package bytes"));

    // Without that trust (and a connection of its own) the same address is refused.
    QNetworkAccessManager stranger;
    std::unique_ptr<QNetworkReply> untrusted(stranger.get(QNetworkRequest(url)));
    QSignalSpy refused(untrusted.get(), &QNetworkReply::finished);
    QVERIFY(refused.wait(ServerProcess::kPatienceMs));
    QCOMPARE(untrusted->error(), QNetworkReply::SslHandshakeFailedError);
    QCOMPARE(server.stop(), 0);
}

// The sockets and spies work through an event loop, so the tests need an application object.
QTEST_MAIN(tst_MeetingServer)
#include "tst_meetingserver.moc"
