#include <QFile>
#include <QTcpSocket>
#include <QTest>

#include "network/RemotePageServer.h"
#include "WebApiTestSupport.h"

namespace {

// The "wrong token" row repeats this value with only its last character changed, so keep the two
// in step. The word "token" and the "page" in kPage also serve as markers that must not turn up in
// a refusal's body.
const char kToken[] = "pairing-token_0123456789abcdef";
const QByteArray kPage = "<!DOCTYPE html><html><head><style>p{}</style></head><body><p>page</p>"
                         "<script>var x = 1;</script></body></html>";

struct Reply
{
    // Stays 0 when the connection fails or nothing that reads as a status line comes back, so 0
    // never equals an expected HTTP status.
    int status = 0;
    QByteArray head;
    QByteArray body;
    QByteArray header(const QByteArray& name) const
    {
        // Splitting at '\n' leaves a '\r' at the end of each line, which trimmed() removes:
        // "Cache-Control: no-store\r" has its colon at 13 and yields "no-store". The status line
        // has no colon and is skipped. The first match wins, and an absent header gives a null
        // array.
        for (const QByteArray& line : head.split('\n')) {
            const int colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower())
                return line.mid(colon + 1).trimmed();
        }
        return QByteArray();
    }
};

// One request, written byte for byte, and everything the server answers
// until it closes.
Reply exchange(const QString& address, quint16 port, const QByteArray& request)
{
    QTcpSocket socket;
    socket.connectToHost(address, port);
    if (!socket.waitForConnected(3000))
        return Reply();
    socket.write(request);
    QByteArray all;
    // Ends when the server closes or stays silent for 3 seconds. These blocking waits do not run
    // this thread's event loop, so the server has to answer without relying on it.
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(3000))
        all += socket.readAll();
    // Picks up bytes that arrived together with the close, when the loop ends before reading them.
    all += socket.readAll();
    Reply reply;
    const int end = all.indexOf("\r\n\r\n");
    reply.head = all.left(end);
    reply.body = end < 0 ? QByteArray() : all.mid(end + 4);
    // "HTTP/1.1 200 OK" split at spaces has "200" as item 1. value() returns an empty array when
    // there is no such item, and that converts to 0.
    reply.status = all.split(' ').value(1).toInt();
    return reply;
}

bool listenerPluginIsLoaded()
{
    // Linux lists the files mapped into the process here, so a shared library's path appears once
    // it has been loaded.
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/libtalvohttpd.so");
}

QByteArray request(const QByteArray& method, const QByteArray& target, const QByteArray& host)
{
    // A null host leaves the Host line out altogether, while an empty but non-null one still sends
    // it. "Connection: close" asks the server to hang up after its answer, which lets exchange()
    // finish without sitting out its timeout.
    QByteArray text = method + ' ' + target + " HTTP/1.1\r\n";
    if (!host.isNull())
        text += "Host: " + host + "\r\n";
    return text + "Connection: close\r\n\r\n";
}

} // namespace

// The control page's server: only our page, only with the token, only by
// the bound address, and only so often.
class TestRemotePageServer : public QObject
{
    Q_OBJECT

private:
    RemotePageServer* server = nullptr;
    quint16 port = 0;
    QByteArray host;

private slots:
    void initTestCase()
    {
        // A server that has served nothing yet has not loaded its listener.
        RemotePageServer idle;
        QVERIFY(!listenerPluginIsLoaded());
    }

    void init()
    {
        server = new RemotePageServer();
        QVERIFY(server->start(QHostAddress(QStringLiteral("127.0.0.1")), 0, kPage, QLatin1String(kToken), 4321));
        port = server->port(QHostAddress(QStringLiteral("127.0.0.1")));
        QVERIFY(port != 0);
        host = "127.0.0.1:" + QByteArray::number(port);
    }

    void cleanup()
    {
        delete server;
        server = nullptr;
    }

    void requests_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("hostHeader"); // "*" for the bound address
        QTest::addColumn<int>("status");

        // Most rows change one thing about this accepted request, so the expected status belongs
        // to that one change.
        const QByteArray good = QByteArray("/ctrl.html?ip=127.0.0.1&port=4321&token=") + kToken;
        QTest::newRow("the page") << QByteArray("GET") << good << QByteArray("*") << 200;
        QTest::newRow("head") << QByteArray("HEAD") << good << QByteArray("*") << 200;
        QTest::newRow("no token") << QByteArray("GET") << QByteArray("/ctrl.html?ip=127.0.0.1") << QByteArray("*") << 403;
        QTest::newRow("wrong token") << QByteArray("GET")
                                     << QByteArray("/ctrl.html?token=pairing-token_0123456789abcdeX") << QByteArray("*")
                                     << 403;
        // A valid token with another path gives 404, not 403: the token does not open anything but
        // the page.
        QTest::newRow("root") << QByteArray("GET") << QByteArray("/?token=") + kToken << QByteArray("*") << 404;
        QTest::newRow("dot dot after the page") << QByteArray("GET") << QByteArray("/ctrl.html/..?token=") + kToken
                                                << QByteArray("*") << 404;
        QTest::newRow("encoded dot dot") << QByteArray("GET") << QByteArray("/%2e%2e/settings.ini?token=") + kToken
                                         << QByteArray("*") << 404;
        // The same path, spelled with an escaped dot.
        QTest::newRow("encoded page name") << QByteArray("GET") << QByteArray("/ctrl%2ehtml?token=") + kToken
                                           << QByteArray("*") << 200;
        QTest::newRow("post") << QByteArray("POST") << good << QByteArray("*") << 405;
        QTest::newRow("put") << QByteArray("PUT") << good << QByteArray("*") << 405;
        // The connection still goes to the bound address and the token is right, so the Host
        // header alone causes the 403. Even "localhost" is refused, although it usually names the
        // same machine.
        QTest::newRow("foreign host") << QByteArray("GET") << good << QByteArray("evil.example:8116") << 403;
        QTest::newRow("localhost") << QByteArray("GET") << good << QByteArray("localhost:8116") << 403;
    }

    void requests()
    {
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, hostHeader);
        QFETCH(int, status);
        LogCapture log;
        const Reply reply = exchange(QStringLiteral("127.0.0.1"), port,
                                     request(method, target, hostHeader == "*" ? host : hostHeader));
        QCOMPARE(reply.status, status);
        // These three headers are compared before the branch on status, so refusals must carry
        // them as well.
        QCOMPARE(reply.header("Cache-Control"), QByteArray("no-store"));
        QCOMPARE(reply.header("Referrer-Policy"), QByteArray("no-referrer"));
        QCOMPARE(reply.header("X-Content-Type-Options"), QByteArray("nosniff"));
        if (status == 200) {
            // HEAD must answer with the headers of the page but no body.
            QCOMPARE(reply.body, method == "HEAD" ? QByteArray() : kPage);
            QVERIFY(reply.header("Content-Type").startsWith("text/html"));
            // The expected value comes from the same static function the test calls, so this only
            // shows that the header is sent; policyAllowsOnlyThePageAndItsSocket() checks its
            // content.
            QCOMPARE(reply.header("Content-Security-Policy"),
                     RemotePageServer::contentSecurityPolicy(kPage, QStringLiteral("ws://127.0.0.1:4321")));
            QVERIFY(log.lines().isEmpty());
        } else {
            // A refusal must not hint at which check failed, nor leak any of the page.
            QVERIFY(!reply.body.contains("page"));
            QVERIFY(!reply.body.toLower().contains("token"));
            QVERIFY(!reply.body.toLower().contains("host"));
            // The log line may arrive after the answer, hence the retry. It must name the client's
            // address but not the token, which most refused targets contain.
            QTRY_COMPARE(log.lines().size(), 1);
            QVERIFY(log.lines().first().contains(QLatin1String("127.0.0.1")));
            QVERIFY(!log.lines().first().contains(QLatin1String(kToken)));
        }
    }

    void policyAllowsOnlyThePageAndItsSocket()
    {
        const QByteArray csp = RemotePageServer::contentSecurityPolicy(kPage, QStringLiteral("ws://127.0.0.1:4321"));
        // 'none' as the default blocks whatever no other directive allows, so the socket, script
        // and style each need an entry of their own.
        QVERIFY(csp.startsWith("default-src 'none';"));
        QVERIFY(csp.contains("connect-src ws://127.0.0.1:4321;"));
        // The digests of exactly the page's own script and style.
        QVERIFY(csp.contains("'sha256-" + QCryptographicHash::hash("var x = 1;", QCryptographicHash::Sha256).toBase64()));
        QVERIFY(csp.contains("'sha256-" + QCryptographicHash::hash("p{}", QCryptographicHash::Sha256).toBase64()));
    }

    void eleventhRequestIsRefused()
    {
        const QByteArray good = request("GET", QByteArray("/ctrl.html?token=") + kToken, host);
        // Uses up the whole allowance, and the next request must get 429. All of them have to fall
        // within one window. The test's name fits a limit of 10, but the loop follows the
        // constant.
        for (int i = 0; i < RemotePageServer::kRequestsPerWindow; ++i)
            QCOMPARE(exchange(QStringLiteral("127.0.0.1"), port, good).status, 200);
        QCOMPARE(exchange(QStringLiteral("127.0.0.1"), port, good).status, 429);
    }

    void oversizedHeadIsRefused()
    {
        QByteArray big = request("GET", QByteArray("/ctrl.html?token=") + kToken, host);
        // Inserted before the Connection line so that the head stays well formed and only its
        // size, over 20480 bytes, is unusual. Any status but 200 passes, including 0 for a
        // connection dropped without an answer.
        big.insert(big.indexOf("Connection:"), "X-Filler: " + QByteArray(20 * 1024, 'a') + "\r\n");
        const Reply reply = exchange(QStringLiteral("127.0.0.1"), port, big);
        QVERIFY(reply.status != 200);
        QVERIFY(!reply.body.contains("page"));
    }

    void onlyTheBoundAddressListens()
    {
        // 127.0.0.2 is loopback too, but not the address served.
        QTcpSocket other;
        other.connectToHost(QStringLiteral("127.0.0.2"), port);
        // A server bound to all interfaces would accept this connection.
        QVERIFY(!other.waitForConnected(1000));
    }

    // init() has already started a server by now, which makes this the counterpart of the check in
    // initTestCase().
    void listenerComesFromItsPlugin() { QVERIFY(listenerPluginIsLoaded()); }

    void missingPluginFailsToStart()
    {
        LogCapture log;
        RemotePageServer orphan("talvo-no-such-listener");
        // Differs from the address of the server that init() started, so the log text below can
        // only come from this start.
        const QHostAddress address(QStringLiteral("127.0.0.2"));
        QVERIFY(!orphan.start(address, 0, kPage, QLatin1String(kToken), 4321));
        QVERIFY(!orphan.isRunning());
        QCOMPARE(orphan.port(address), quint16(0));
        QVERIFY(log.contains(QStringLiteral("cannot serve on 127.0.0.2:0 without its listener")));
        QVERIFY(log.contains(QStringLiteral("libtalvo-no-such-listener.so")));
    }

    void stoppingClosesTheListener()
    {
        // The connection attempt follows at once, so the listener must be closed by the time
        // stop() returns. The old number stays in port and is passed to start() again to demand
        // that very port instead of a free one.
        server->stop();
        QVERIFY(!server->isRunning());
        QTcpSocket socket;
        socket.connectToHost(QStringLiteral("127.0.0.1"), port);
        QVERIFY(!socket.waitForConnected(1000));
        // And the same port can be served again at once.
        QVERIFY(server->start(QHostAddress(QStringLiteral("127.0.0.1")), port, kPage, QLatin1String(kToken), 4321));
        QCOMPARE(server->port(QHostAddress(QStringLiteral("127.0.0.1"))), port);
    }

    void slowClientsDoNotHoldTheServer()
    {
        // Connections beyond what one address may hold are dropped at once.
        QList<QTcpSocket*> idle;
        for (int i = 0; i < RemotePageServer::kMaxConnectionsPerAddress + 2; ++i) {
            auto* socket = new QTcpSocket(this);
            socket->connectToHost(QStringLiteral("127.0.0.1"), port);
            socket->waitForConnected(1000);
            // Only the request line is sent, without the blank line that ends a head, so the
            // request stays incomplete and keeps its connection occupied.
            socket->write("GET /ctrl.html HTTP/1.1\r\n");
            idle << socket;
        }
        QTest::qWait(200);
        int refused = 0;
        for (QTcpSocket* socket : idle) {
            // The state is tested first because waiting only makes sense on a connected socket.
            // Each socket that is still held costs the full 200 ms.
            if (socket->state() != QAbstractSocket::ConnectedState || socket->waitForDisconnected(200))
                ++refused;
        }
        QVERIFY(refused >= 2);
        // The sockets are children of the test object and would otherwise stay open until it is
        // destroyed. That parent also frees them if the check above returns early.
        qDeleteAll(idle);
    }
};

QTEST_MAIN(TestRemotePageServer)
#include "tst_remotepageserver.moc"
