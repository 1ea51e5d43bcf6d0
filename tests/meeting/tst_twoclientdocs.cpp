// Documents between two whole clients on the stand-in meeting server, which
// is also their document server: a PDF dropped on one client's document list
// is converted into pages, appears in the other's list and on its board,
// a page turn follows, and a delete removes it on both.

#include <QTemporaryDir>
#include <QTest>

#include "ClientProcess.h"
#include "DocumentServer.h"
#include "ServerProcess.h"

class TestTwoClientDocs : public QObject
{
    Q_OBJECT

private slots:
    void uploadPageTurnAndDelete()
    {
        QTemporaryDir files;
        ServerProcess server;
        QVERIFY2(server.start({QStringLiteral("--meeting"), QStringLiteral("1001"), QStringLiteral("--documents"),
                               files.filePath(QStringLiteral("server"))}),
                 qPrintable(server.error()));
        const QString base =
            QStringLiteral("talvo://start?ip=%1&port=%2&meetingid=1001").arg(server.host()).arg(server.port());

        ClientProcess ann(base + QStringLiteral("&nickname=Ann&usertype=1&thirdid=1"));
        QVERIFY2(ann.waitFor(QStringLiteral("present")), qPrintable(ann.lines().join('|')));
        ClientProcess bob(base + QStringLiteral("&nickname=Bob&usertype=0&thirdid=2"));
        QVERIFY2(bob.waitFor(QStringLiteral("present")), qPrintable(bob.lines().join('|')));
        QVERIFY(ann.waitFor(QStringLiteral("in %1").arg(bob.ownId())));

        const QString pdf = makePdf(files.path(), QStringLiteral("Quarterly plan.pdf"), 3);
        ann.send(QStringLiteral("upload %1").arg(pdf));
        const QString added = ann.waitForPrefix(QStringLiteral("doc "));
        QVERIFY2(added.endsWith(QLatin1String(" 3 Quarterly plan.pdf")), qPrintable(ann.lines().join('|')));
        const int fileId = added.section(QLatin1Char(' '), 0, 0).toInt();
        QVERIFY(fileId > 0);
        // The uploader shows page 1 and the other client follows.
        QVERIFY2(ann.waitFor(QStringLiteral("boardpage %1 1").arg(fileId)), qPrintable(ann.lines().join('|')));
        QVERIFY2(bob.waitFor(QStringLiteral("doc %1 3 Quarterly plan.pdf").arg(fileId)),
                 qPrintable(bob.lines().join('|')));
        QVERIFY2(bob.waitFor(QStringLiteral("boardpage %1 1").arg(fileId)), qPrintable(bob.lines().join('|')));

        ann.send(QStringLiteral("page %1 2").arg(fileId));
        QVERIFY2(ann.waitFor(QStringLiteral("boardpage %1 2").arg(fileId)), qPrintable(ann.lines().join('|')));
        QVERIFY2(bob.waitFor(QStringLiteral("page %1 2").arg(fileId)), qPrintable(bob.lines().join('|')));
        QVERIFY2(bob.waitFor(QStringLiteral("boardpage %1 2").arg(fileId)), qPrintable(bob.lines().join('|')));

        ann.send(QStringLiteral("delete %1").arg(fileId));
        QVERIFY2(ann.waitFor(QStringLiteral("docgone %1").arg(fileId)), qPrintable(ann.lines().join('|')));
        QVERIFY2(bob.waitFor(QStringLiteral("docgone %1").arg(fileId)), qPrintable(bob.lines().join('|')));

        ann.send(QStringLiteral("leave"));
        bob.send(QStringLiteral("leave"));
        QVERIFY(ann.waitFor(QStringLiteral("end 0")));
        QVERIFY(bob.waitFor(QStringLiteral("end 0")));
        QCOMPARE(server.stop(), 0);
    }
};

QTEST_GUILESS_MAIN(TestTwoClientDocs)
#include "tst_twoclientdocs.moc"
