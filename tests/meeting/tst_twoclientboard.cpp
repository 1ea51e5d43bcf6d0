// Whole clients on the stand-in server under a burst of whiteboard shapes
// from an engine of the test's own: a page past its bound of shapes keeps
// its newest ones, so drawing goes on and every client, present or late,
// shows the same board.

#include <QTest>
#include <QWebSocket>

#include "ClientMeeting.h"
#include "ShapeMessage.h"
#include "WireFrame.h"
#include "Protocol.h"

namespace {

const int kBound = 20000;

QString rogueKey(int i)
{
    return QStringLiteral("Rogue:%1").arg(i, 8, 16, QLatin1Char('0')).toUpper();
}

QByteArray shapeFrame(int i)
{
    const std::string key = rogueKey(i).toStdString();
    ShapeRecord r;
    r.page = 1;
    r.key = key;
    r.type = ShapeTypeLine;
    r.x1 = i % 100;
    r.y1 = (i / 100) % 100;
    r.x2 = r.x1 + 1;
    r.y2 = r.y1 + 1;
    const msgpack::sbuffer b = ShapeMessage::encode(r);
    return wire::FrameWriter(wire::op::Shape, 3).add(0).add(key).addBinary(b.data(), b.size()).bytes();
}

} // namespace

class TestTwoClientBoard : public QObject
{
    Q_OBJECT

private slots:
    void fullPageKeepsTheNewestShapes()
    {
        ServerProcess server;
        const QString base = startMeeting(server);
        QVERIFY(!base.isEmpty());
        ClientProcess ann;
        ClientProcess bob;
        QVERIFY(chairmanThenAttendee(base, ann, bob));

        // Another participant's engine sends a burst past the bound.
        QWebSocket rogue;
        bool welcomed = false;
        connect(&rogue, &QWebSocket::binaryMessageReceived, this, [&](const QByteArray& frame) {
            if (wire::FrameReader(frame).op() == wire::op::Welcome)
                welcomed = true;
        });
        connect(&rogue, &QWebSocket::connected, this, [&] {
            rogue.sendBinaryMessage(wire::FrameWriter(wire::op::Join, 6)
                                        .add("1001").add("").add("Rogue").add(0).add(0)
                                        .add(TLVariant(TLVariantType_Object)).bytes());
        });
        rogue.open(QUrl(QStringLiteral("ws://127.0.0.1:%1%2").arg(server.port()).arg(wire::kEnginePath)));
        QTRY_VERIFY_WITH_TIMEOUT(welcomed, ClientProcess::kPatienceMs);
        const int burst = kBound + 50;
        for (int i = 0; i < burst; ++i)
            rogue.sendBinaryMessage(shapeFrame(i));
        // All of it handed to the system before the test waits on the
        // clients, which runs no event loop that would write the rest.
        QTRY_COMPARE_WITH_TIMEOUT(rogue.bytesToWrite(), qint64(0), ClientProcess::kPatienceMs);
        for (ClientProcess* client : {&ann, &bob})
            QVERIFY2(client->waitFor(QStringLiteral("shape %1 shown").arg(rogueKey(burst - 1))),
                     qPrintable(client->lines().mid(client->lines().size() - 20).join('|')));

        // The chairman's own stroke is drawn and reaches the other client.
        ann.send("draw line 10 10 60 60\n");
        const QString own = ann.waitForPrefix(QStringLiteral("drawn "));
        QVERIFY2(own.startsWith(QLatin1String("Ann:")), qPrintable(ann.lines().mid(ann.lines().size() - 20).join('|')));
        for (ClientProcess* client : {&ann, &bob})
            QVERIFY2(client->waitFor(QStringLiteral("shape %1 shown").arg(own)), qPrintable(own));
        // Another user's later shape is shown by everybody.
        rogue.sendBinaryMessage(shapeFrame(burst));
        QTRY_COMPARE_WITH_TIMEOUT(rogue.bytesToWrite(), qint64(0), ClientProcess::kPatienceMs);
        for (ClientProcess* client : {&ann, &bob})
            QVERIFY(client->waitFor(QStringLiteral("shape %1 shown").arg(rogueKey(burst))));

        // A late joiner shows what those there all along show.
        ClientProcess cid(base + QStringLiteral("&nickname=Cid&usertype=0&thirdid=3"));
        QVERIFY(joined(cid));
        QVERIFY(cid.waitFor(QStringLiteral("shape %1 shown").arg(rogueKey(burst))));
        QVERIFY(cid.waitFor(QStringLiteral("shape %1 shown").arg(own)));
        const QString board = answerTo(ann, "boardshapes\n", QStringLiteral("boardshapes"));
        QVERIFY2(board.startsWith(QStringLiteral("%1 ").arg(kBound)), qPrintable(board));
        QCOMPARE(answerTo(bob, "boardshapes\n", QStringLiteral("boardshapes")), board);
        QCOMPARE(answerTo(cid, "boardshapes\n", QStringLiteral("boardshapes")), board);

        rogue.close();
        QVERIFY(leaveAll({&ann, &bob, &cid}));
        QCOMPARE(server.stop(), 0);
    }
};

QTEST_GUILESS_MAIN(TestTwoClientBoard)
#include "tst_twoclientboard.moc"
