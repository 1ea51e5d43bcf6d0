// Whole clients on the stand-in server with a camera list that names no
// default camera (stored default -3: the named camera on, the others off):
// the client that announces it joins, and the others keep listing it when
// the next person arrives.

#include <QTest>

#include "ClientMeeting.h"

namespace {

// Three cameras in the stand-in engine; only camera 1 is named.
QStringList withoutDefaultCamera()
{
    return {QStringLiteral("--multi-stream"), QStringLiteral("--setting"),
            QStringLiteral("multiStream/m_DefaultCamera=-3"), QStringLiteral("--setting"),
            QStringLiteral("multiStream/videoIndex1=Side")};
}

QString rows(std::initializer_list<QString> keys)
{
    return QStringLiteral("rows ") + QStringList(keys).join(QLatin1Char(' '));
}

QString key(ClientProcess& client, int camera)
{
    return QStringLiteral("%1:%2").arg(client.ownId()).arg(camera);
}

} // namespace

class TestCameraClients : public QObject
{
    Q_OBJECT

private slots:
    void joinsWithoutDefaultCamera()
    {
        ServerProcess server;
        const QString start = startMeeting(server);
        QVERIFY(!start.isEmpty());

        ClientProcess ann(start + "&nickname=Ann&usertype=1&thirdid=1", withoutDefaultCamera());
        QVERIFY(joined(ann));
        // Her own main row, and one for the named camera.
        QVERIFY2(ann.askUntil("rows", rows({key(ann, 0), key(ann, 1)})), qPrintable(ann.lines().join('|')));

        QVERIFY(leaveAll({&ann}));
        QCOMPARE(server.stop(), 0);
    }

    void othersKeepListingIt()
    {
        ServerProcess server;
        const QString start = startMeeting(server);
        QVERIFY(!start.isEmpty());

        ClientProcess bea(start + "&nickname=Bea&usertype=1&thirdid=1");
        QVERIFY(joined(bea));
        ClientProcess ann(start + "&nickname=Ann&usertype=0&thirdid=2", withoutDefaultCamera());
        QVERIFY(joined(ann));
        QVERIFY(bea.waitFor(QStringLiteral("in %1").arg(ann.ownId())));
        QVERIFY2(bea.askUntil("rows", rows({key(bea, 0), key(ann, 0), key(ann, 1)})),
                 qPrintable(bea.lines().join('|')));

        // The next arrival re-sorts the list.
        ClientProcess carl(start + "&nickname=Carl&usertype=0&thirdid=3");
        QVERIFY(joined(carl));
        QVERIFY(bea.waitFor(QStringLiteral("in %1").arg(carl.ownId())));
        QVERIFY2(bea.askUntil("rows", rows({key(bea, 0), key(ann, 0), key(ann, 1), key(carl, 0)})),
                 qPrintable(bea.lines().join('|')));
        QVERIFY2(carl.askUntil("rows", rows({key(carl, 0), key(bea, 0), key(ann, 0), key(ann, 1)})),
                 qPrintable(carl.lines().join('|')));

        QVERIFY(leaveAll({&carl, &ann, &bea}));
        QCOMPARE(server.stop(), 0);
    }
};

QTEST_GUILESS_MAIN(TestCameraClients)
#include "tst_cameraclients.moc"
