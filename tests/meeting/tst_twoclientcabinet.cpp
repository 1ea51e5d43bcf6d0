// Two whole clients share a file through the meeting file cabinet: the
// announcement of a finished upload reaches both, the second downloads the
// file from the slowed stand-in server with its row's bar moving and gets
// the same bytes, and the first deletes it on both.

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "ClientMeeting.h"
#include "ServedFile.h"

// Drives two client processes with text commands and judges them by the lines they print, each
// test having a server of its own. One test announces a file that the server already serves, which
// fixes the row's id beforehand and leaves the upload out; the other uploads a real file and has
// to learn the id from the server's naming of the row. Both then let the second client download
// and compare the received bytes with those written at the start. The clients leave before the
// server is stopped, and its exit code must be 0.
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
        // The sending is slowed so that the download lasts long enough to report values between 0
        // and 100.
        const QString base = startMeeting(server, QStringLiteral("1001"),
                                          {QStringLiteral("--update-package"), package, QStringLiteral("--slow-send"),
                                           QStringLiteral("60000")});
        QVERIFY(!base.isEmpty());
        ClientProcess ann, bob;
        QVERIFY(chairmanThenAttendee(base, ann, bob));

        const QString url = QStringLiteral("/updates/update.7z");
        // The announced address is the server's path for the package, not the name of the file on
        // disk, and the row gets the name report.bin.
        ann.send(QStringLiteral("title announce 500 report.bin %1 %2").arg(url).arg(bytes.size()));
        QVERIFY2(ann.askUntil(QStringLiteral("title rows"), QStringLiteral("rows 500")), qPrintable(ann.lines().join('|')));
        QVERIFY2(bob.askUntil(QStringLiteral("title rows"), QStringLiteral("rows 500")), qPrintable(bob.lines().join('|')));

        // Clears Bob's earlier output, so the progress lines collected below belong to this
        // download.
        bob.forget();
        bob.send(QStringLiteral("title download 500"));
        // The rest of the line after the prefix is the path of the downloaded copy, which is
        // opened below.
        const QString copy = bob.waitForPrefix(QStringLiteral("downloaded 500 "));
        QVERIFY2(!copy.isEmpty(), qPrintable(bob.lines().join('|')));
        QList<int> values;
        for (const QString& line : bob.lines())
            if (line.startsWith(QLatin1String("progress 500 ")))
                values << line.section(QLatin1Char(' '), 2).toInt();
        // Keeps the values before the first 100: 20, 55, 80, 100 gives 20, 55, 80. Without a 100,
        // indexOf returns -1 and mid then takes the whole list.
        const QList<int> moving = values.mid(0, values.indexOf(100));
        QVERIFY2(moving.size() >= 3, qPrintable(bob.lines().join('|')));
        // Equal neighbours are accepted, but a step back, a 0 or a value of 100 and above is not.
        for (int i = 0; i < moving.size(); ++i)
            QVERIFY2(moving[i] > 0 && moving[i] < 100 && (i == 0 || moving[i] >= moving[i - 1]),
                     qPrintable(bob.lines().join('|')));
        QFile received(copy);
        QVERIFY(received.open(QIODevice::ReadOnly));
        QCOMPARE(received.readAll(), bytes);

        ann.send(QStringLiteral("title delete 500"));
        // The deleted row was the only one, so the answer is the bare word with no id after it.
        QVERIFY2(ann.askUntil(QStringLiteral("title rows"), QStringLiteral("rows")), qPrintable(ann.lines().join('|')));
        QVERIFY2(bob.askUntil(QStringLiteral("title rows"), QStringLiteral("rows")), qPrintable(bob.lines().join('|')));

        QVERIFY(leaveAll({&ann, &bob}));
        QCOMPARE(server.stop(), 0);
    }

    // A file the first client uploads through its cabinet reaches the
    // second one's cabinet, which downloads the same bytes.
    void uploadedFileReachesTheOther()
    {
        QTemporaryDir folder;
        const QString path = folder.path() + QStringLiteral("/report.bin");
        const QByteArray bytes = writeServedFile(path, 24000);
        QVERIFY(!bytes.isEmpty());

        ServerProcess server;
        const QString base = startMeeting(server, QStringLiteral("1001"), {});
        QVERIFY(!base.isEmpty());
        ClientProcess ann, bob;
        QVERIFY(chairmanThenAttendee(base, ann, bob));

        ann.send(QStringLiteral("title upload ") + path);
        QString id;
        // Each round forgets the old output before asking, so an earlier answer cannot be taken
        // for the new one. An answer "rows 12" leaves "12" and ends the wait; "rows -1" or a bare
        // "rows", which converts to 0, leads to another round until 20 seconds have passed.
        QVERIFY2(QTest::qWaitFor([&] {
                     ann.forget();
                     ann.send(QStringLiteral("title rows"));
                     id = ann.waitForPrefix(QStringLiteral("rows")).trimmed().section(QLatin1Char(' '), 0, 0);
                     // A row in upload has a negative id until the server names it.
                     return id.toInt() > 0;
                 }, 20000),
                 qPrintable(ann.lines().join('|')));
        // Bob is asked for the very id Ann read, since the id given by the server is the same on
        // both clients.
        QVERIFY2(bob.askUntil(QStringLiteral("title rows"), QStringLiteral("rows ") + id),
                 qPrintable(id + QLatin1Char(' ') + bob.lines().join('|')));

        bob.forget();
        bob.send(QStringLiteral("title download ") + id);
        const QString copy = bob.waitForPrefix(QStringLiteral("downloaded %1 ").arg(id));
        QVERIFY2(!copy.isEmpty(), qPrintable(bob.lines().join('|')));
        QFile received(copy);
        QVERIFY2(received.open(QIODevice::ReadOnly), qPrintable(copy));
        // Compares with the bytes written before the upload, so this covers the way up to the
        // server as well as the way down.
        QCOMPARE(received.readAll(), bytes);

        QVERIFY(leaveAll({&ann, &bob}));
        QCOMPARE(server.stop(), 0);
    }
};

QTEST_GUILESS_MAIN(TestTwoClientCabinet)
#include "tst_twoclientcabinet.moc"
