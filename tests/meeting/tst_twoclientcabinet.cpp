// Two whole clients share a file through the meeting file cabinet: the
// announcement of a finished upload reaches both, the second downloads the
// file from the slowed stand-in server with its row's bar moving and gets
// the same bytes, and the first deletes it on both.

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "ClientProcess.h"
#include "ServedFile.h"
#include "ServerProcess.h"

class TestTwoClientCabinet : public QObject
{
    Q_OBJECT

private slots:
    void fileSharedDownloadedAndDeleted()
    {
        QTemporaryDir served;
        const QString package = served.path() + QStringLiteral("/served.bin");
        const QByteArray bytes = writeServedFile(package, 36000);
        QVERIFY(!bytes.isEmpty());

        ServerProcess server;
        QVERIFY2(server.start({QStringLiteral("--meeting"), QStringLiteral("1001"), QStringLiteral("--update-package"),
                               package, QStringLiteral("--slow-send"), QStringLiteral("60000")}),
                 qPrintable(server.error()));
        const QString base = QStringLiteral("talvo://start?ip=%1&port=%2&meetingid=1001").arg(server.host()).arg(server.port());
        ClientProcess ann(base + QStringLiteral("&nickname=Ann&usertype=1&thirdid=1"));
        QVERIFY2(ann.waitFor(QStringLiteral("present")), qPrintable(ann.lines().join('|')));
        ClientProcess bob(base + QStringLiteral("&nickname=Bob&usertype=0&thirdid=2"));
        QVERIFY2(bob.waitFor(QStringLiteral("present")), qPrintable(bob.lines().join('|')));
        QVERIFY2(bob.waitFor(QStringLiteral("chairman 0 %1").arg(ann.ownId())), qPrintable(bob.lines().join('|')));

        const QString url = QStringLiteral("/updates/update.7z");
        ann.send(QStringLiteral("title announce 500 report.bin %1 %2").arg(url).arg(bytes.size()));
        QVERIFY2(ann.askUntil(QStringLiteral("title rows"), QStringLiteral("rows 500")), qPrintable(ann.lines().join('|')));
        QVERIFY2(bob.askUntil(QStringLiteral("title rows"), QStringLiteral("rows 500")), qPrintable(bob.lines().join('|')));

        bob.forget();
        bob.send(QStringLiteral("title download 500"));
        const QString copy = bob.waitForPrefix(QStringLiteral("downloaded 500 "));
        QVERIFY2(!copy.isEmpty(), qPrintable(bob.lines().join('|')));
        QList<int> values;
        for (const QString& line : bob.lines())
            if (line.startsWith(QLatin1String("progress 500 ")))
                values << line.section(QLatin1Char(' '), 2).toInt();
        const QList<int> moving = values.mid(0, values.indexOf(100));
        QVERIFY2(moving.size() >= 3, qPrintable(bob.lines().join('|')));
        for (int i = 0; i < moving.size(); ++i)
            QVERIFY2(moving[i] > 0 && moving[i] < 100 && (i == 0 || moving[i] >= moving[i - 1]),
                     qPrintable(bob.lines().join('|')));
        QFile received(copy);
        QVERIFY(received.open(QIODevice::ReadOnly));
        QCOMPARE(received.readAll(), bytes);

        ann.send(QStringLiteral("title delete 500"));
        QVERIFY2(ann.askUntil(QStringLiteral("title rows"), QStringLiteral("rows")), qPrintable(ann.lines().join('|')));
        QVERIFY2(bob.askUntil(QStringLiteral("title rows"), QStringLiteral("rows")), qPrintable(bob.lines().join('|')));

        ann.send("leave\n");
        QVERIFY(ann.waitFor(QStringLiteral("end 0")));
        bob.send("leave\n");
        QVERIFY(bob.waitFor(QStringLiteral("end 0")));
        QCOMPARE(server.stop(), 0);
    }
};

QTEST_GUILESS_MAIN(TestTwoClientCabinet)
#include "tst_twoclientcabinet.moc"
