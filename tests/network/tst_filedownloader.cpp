/*
 * Runs the downloader against a canned HTTP server and checks what it signals, writes to disk and
 * logs. Each test builds its own loader, so queue state does not pass between tests, while the
 * server and the temporary folder are shared. Requests are queued in one go, before the event loop
 * runs again, and the QTRY macros then turn that loop until the signal spies have seen the
 * outcome. A successful transfer ends in a record carried by a signal, a failed one in an id and a
 * reason.
 */
#include <QDir>
#include <QFile>
#include <QNetworkReply>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cstddef>

#include "WebApiTestSupport.h"
#include "network/FileDownLoader.h"

class FileDownLoaderTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void recordKeepsItsMemberOrder();
    void servesLowestIdFirst();
    void requeuingTheRunningIdReplacesItsRecord();
    void failuresGiveReasonOneAndNoFile_data();
    void failuresGiveReasonOneAndNoFile();
    void cancelRules();
    void errorsAreLoggedByTheirCode_data();
    void errorsAreLoggedByTheirCode();
    void progressCarriesTheRunningId();

private:
    QString path(const QString& name) const { return m_dir.path() + QLatin1Char('/') + name; }
    QString url(const QString& name) const { return m_server.base() + QLatin1Char('/') + name; }
    // A file that cannot be opened reads as empty, so comparing with non-empty text also proves
    // that the file exists.
    static QByteArray read(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The folder lives as long as the test object, so a file left by one test is still there for
    // the next. Give new targets names of their own, or the checks that a file is absent lose
    // their meaning.
    QTemporaryDir m_dir;
    CannedHttpServer m_server;
};

void FileDownLoaderTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_server.set("/a", {200, "alpha", false});
    m_server.set("/b", {200, "bravo", false});
    m_server.set("/c", {200, "charlie", false});
    m_server.set("/empty", {200, QByteArray(), false});
    m_server.set("/missing", {404, "gone", false});
    // The one entry with its last value true. The cancel tests use it as the transfer that is
    // still open when they cancel.
    m_server.set("/hold", {200, QByteArray(), true});
    // 256 * 1024 is 262144 bytes, the total that the progress test expects in its last report.
    m_server.set("/big", {200, QByteArray(256 * 1024, 'x'), false});
}

// The constructor takes id, address, path; the members run path, id,
// address, and requesters that fill the record member by member rely on that.
void FileDownLoaderTest::recordKeepsItsMemberOrder()
{
    // Checked while compiling, so a reordered member stops the build before a test can run.
    static_assert(offsetof(RemoteFile, localPath) < offsetof(RemoteFile, id)
                      && offsetof(RemoteFile, id) < offsetof(RemoteFile, url),
                  "RemoteFile's members are path, id, address");
    const RemoteFile made(7, QStringLiteral("http://u/a.mp3"), QStringLiteral("/p/a.mp3"));
    RemoteFile filled;
    filled.localPath = QStringLiteral("/p/a.mp3");
    filled.id = 7;
    filled.url = QStringLiteral("http://u/a.mp3");
    QCOMPARE(made.localPath, filled.localPath);
    QCOMPARE(made.id, filled.id);
    QCOMPARE(made.url, filled.url);
}

// Id 9 goes first because the loader is idle when it arrives. Ids 5 and 3 then wait together, and
// the lower one is taken first whatever the order of arrival, which gives 9, 3, 5.
void FileDownLoaderTest::servesLowestIdFirst()
{
    FileDownLoader loader;
    QSignalSpy ready(&loader, &FileDownLoader::downloadReady);
    loader.download(RemoteFile(9, url("a"), path("9")));
    loader.download(RemoteFile(5, url("b"), path("5")));
    loader.download(RemoteFile(3, url("c"), path("3")));
    QTRY_COMPARE(ready.size(), 3);
    QList<int> order;
    // A spy stores each emission as a list of variants; the record is the first argument.
    for (const auto& args : ready)
        order << args.first().value<RemoteFile>().id;
    QCOMPARE(order, (QList<int>{9, 3, 5}));
    QCOMPARE(read(path("3")), QByteArray("charlie"));
    QCOMPARE(read(path("5")), QByteArray("bravo"));
}

// A second request with the running id neither starts another transfer nor waits in the queue. It
// swaps the record, so the body of "a" is saved under the path given with "b".
void FileDownLoaderTest::requeuingTheRunningIdReplacesItsRecord()
{
    FileDownLoader loader;
    QSignalSpy ready(&loader, &FileDownLoader::downloadReady);
    loader.download(RemoteFile(4, url("a"), path("first")));
    loader.download(RemoteFile(4, url("b"), path("second")));
    QTRY_COMPARE(ready.size(), 1);
    const RemoteFile done = ready.first().first().value<RemoteFile>();
    QCOMPARE(done.localPath, path("second"));
    // The transfer that was running goes on; its body lands at the new path.
    QCOMPARE(read(path("second")), QByteArray("alpha"));
    QVERIFY(!QFile::exists(path("first")));
    // A second transfer would finish late, so the loop runs 50 ms more before the count is taken
    // again.
    QTest::qWait(50);
    QCOMPARE(ready.size(), 1);
}

void FileDownLoaderTest::failuresGiveReasonOneAndNoFile_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::newRow("empty body") << "empty" << "empty.out";
    QTest::newRow("http 404") << "missing" << "missing.out";
    // The server answers this one with a good body, so the failure comes from writing the file,
    // not from the network.
    QTest::newRow("folder does not exist") << "a" << "no/such/folder/a.out";
}

// Id 12 is queued behind the failing id 11 to show that a failure does not stall the queue.
// Waiting for 12 also means that the failure of 11 has been reported by then.
void FileDownLoaderTest::failuresGiveReasonOneAndNoFile()
{
    QFETCH(QString, source);
    QFETCH(QString, target);
    FileDownLoader loader;
    QSignalSpy ready(&loader, &FileDownLoader::downloadReady);
    QSignalSpy failed(&loader, &FileDownLoader::downloadFailed);
    loader.download(RemoteFile(11, url(source), path(target)));
    loader.download(RemoteFile(12, url("b"), path(source + ".next")));
    QTRY_COMPARE(ready.size(), 1);
    QCOMPARE(failed.size(), 1);
    // The arguments are the id and then the reason: 1 for a failed transfer, where cancelRules
    // expects 0 for a cancelled one.
    QCOMPARE(failed.first(), (QVariantList{11, 1}));
    QVERIFY(!QFile::exists(path(target)));
    QCOMPARE(ready.first().first().value<RemoteFile>().id, 12);
}

void FileDownLoaderTest::cancelRules()
{
    FileDownLoader loader;
    QSignalSpy ready(&loader, &FileDownLoader::downloadReady);
    QSignalSpy failed(&loader, &FileDownLoader::downloadFailed);
    loader.download(RemoteFile(1, url("hold"), path("held")));
    loader.download(RemoteFile(2, url("a"), path("two")));
    loader.download(RemoteFile(3, url("b"), path("three")));
    // The cancel has to hit a transfer that has reached the server, so wait until the request has
    // been seen there.
    QTRY_VERIFY(m_server.requestedPaths.contains("/hold"));

    loader.cancel(3);  // queued: silently gone
    loader.cancel(77); // unknown: nothing
    loader.cancel(1);  // running: one failure with reason 0, then the next
    QTRY_COMPARE(ready.size(), 1);
    QCOMPARE(ready.first().first().value<RemoteFile>().id, 2);
    // Leaves time for a stray signal from ids 1, 3 or 77 before the counts are checked.
    QTest::qWait(100);
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.first(), (QVariantList{1, 0}));
    QCOMPARE(ready.size(), 1);
    QVERIFY(!QFile::exists(path("three")));
    QVERIFY(!QFile::exists(path("held")));
}

// The log names a failed transfer by the network error's number, the
// running one and a cancelled one alike.
void FileDownLoaderTest::errorsAreLoggedByTheirCode_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<int>("code");
    QTest::newRow("http 404") << "missing" << false << int(QNetworkReply::ContentNotFoundError);
    QTest::newRow("cancelled") << "hold" << true << int(QNetworkReply::OperationCanceledError);
}

void FileDownLoaderTest::errorsAreLoggedByTheirCode()
{
    QFETCH(QString, source);
    QFETCH(bool, cancel);
    QFETCH(int, code);
    // The message handler is a plain function pointer, so its lambda cannot capture; a static list
    // can be reached without that. It outlives a data row and is therefore cleared first.
    static QStringList lines;
    lines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { lines << text; });
    // A failed check returns from the function early, and the guard puts the old handler back even
    // then. It is declared before the loader, so it runs after the loader is destroyed.
    const auto restore = qScopeGuard([previous] { qInstallMessageHandler(previous); });
    FileDownLoader loader;
    QSignalSpy failed(&loader, &FileDownLoader::downloadFailed);
    loader.download(RemoteFile(31, url(source), path(source + ".logged")));
    if (cancel) {
        QTRY_VERIFY(m_server.requestedPaths.contains("/" + source));
        loader.cancel(31);
    }
    // As the debug stream writes it: the quoted text, a blank, the number.
    const QString expected = QStringLiteral("\"download %1 error = \" %2").arg(url(source)).arg(code);
    QTRY_VERIFY2(lines.contains(expected), qPrintable(lines.join('|')));
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.first(), (QVariantList{31, cancel ? 0 : 1}));
}

void FileDownLoaderTest::progressCarriesTheRunningId()
{
    FileDownLoader loader;
    QSignalSpy ready(&loader, &FileDownLoader::downloadReady);
    // The signature is matched as text at run time. If the signal's argument types change, this
    // still compiles, but the spy stays empty.
    QSignalSpy progress(&loader, SIGNAL(downloadProgress(int,qlonglong,qlonglong)));
    loader.download(RemoteFile(21, url("big"), path("big")));
    QTRY_COMPARE(ready.size(), 1);
    // Without this check the loop below would pass on an empty spy.
    QVERIFY(!progress.isEmpty());
    for (const auto& args : progress)
        QCOMPARE(args.first().toInt(), 21);
    QCOMPARE(progress.last().at(1).toLongLong(), qlonglong(256 * 1024));
}

QTEST_MAIN(FileDownLoaderTest)
#include "tst_filedownloader.moc"
