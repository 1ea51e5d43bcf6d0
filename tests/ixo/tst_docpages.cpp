/*
 * Runs a board against a local document server and checks which page files it fetches, what it
 * then shows and what reaches the media player. init() gives each test a new server, board and
 * cache folder, and cleanup() takes the board away before the server. Documents either come from a
 * real upload or are announced with AddFile(), in which case the file need not exist. Results
 * arrive through events, so the tests wait with the QTRY macros. Tests of calls waiting for the
 * player use a bare QDrawFrame whose player is not ready yet.
 */
#include "BoardFixture.h"
#include "DocumentServer.h"
#include "FileDownLoad.h"
#include "FlashControl.h"
#include "FlashInvoke.h"

#include <QLabel>
#include <QLineEdit>
#include <QTcpSocket>
#include <QToolBar>
#include <QtTest>

// The board's documents and pages: page files fetched into the cache (the
// asked page and the next), failures, pages asked before their document,
// the page field, and media pages in the player layer.
class TestDocPages : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    // Must stay the first test: Qt Test runs the slots in the order declared here, and a library
    // loaded by an earlier test would still be mapped.
    void pluginsLoadWithTheirFirstPage();
    void pageFetchesItselfAndTheNext();
    void notFoundFourTimesReportsOnce();
    void pageAskedBeforeItsDocument();
    void pageField_data();
    void pageField();
    void unwritableCacheReportsAnError();
    void mediaPageGoesToThePlayer();
    void playerAddressIsServed();
    void leavingMediaPageStopsAndDropsCalls();
    void playerCallsArePacedInOrder();
    void invokeTexts_data();
    void invokeTexts();
    void swfIsNeverPlayed();

private:
    // Uploads a PDF of that many pages; its file id and document address.
    void uploadPdf(int pages, int* fileId, QString* address);
    // Uploads the file; its file id once the server took it, 0 when it did
    // not within 20 s.
    int upload(const QString& path);

    std::unique_ptr<DocumentServer> m_server;
    std::unique_ptr<BoardFixture> m_board;
    // Kept for the whole run, as Qt Test uses one test object. Each uploadPdf() writes its doc.pdf
    // over the previous one.
    QTemporaryDir m_files;
    std::unique_ptr<QTemporaryDir> m_cache;
};

void TestDocPages::init()
{
    m_server = std::make_unique<DocumentServer>();
    // When a check fails in init(), Qt Test skips the test function, so the tests can count on a
    // running server.
    QVERIFY2(m_server->start(), qPrintable(m_server->process.error()));
    m_board = std::make_unique<BoardFixture>();
    m_cache = std::make_unique<QTemporaryDir>();
    // Set before the board learns the server's address, so pages are fetched into this test's
    // empty folder. A page left from an earlier test would spoil the fetch counts.
    wbCachePath = m_cache->path() + QLatin1Char('/');
    m_board->board()->GetFile(m_server->base().toUtf8().constData(), 1001);
}

void TestDocPages::cleanup()
{
    // The board goes first, so it is not still using the server when that stops. The exit code 0
    // is part of each test's result.
    m_board.reset();
    QCOMPARE(m_server->process.stop(), 0);
    m_server.reset();
}

int TestDocPages::upload(const QString& path)
{
    const int req = m_board->board()->UploadFile(path.toUtf8().constData(), 1);
    int fileId = 0;
    const bool taken = QTest::qWaitFor(
        [&] {
            // The listener's log is never cleared here, so it may hold results of earlier uploads.
            // The request number picks out this one.
            for (const BoardCall& c : m_board->listener().callsOf(QStringLiteral("uploadResult")))
                if (c.req == req)
                    fileId = c.fileId;
            return fileId > 0;
        },
        20000);
    return taken ? fileId : 0;
}

// The results go through pointers because QVERIFY returns without a value and so works only in a
// void function.
void TestDocPages::uploadPdf(int pages, int* fileId, QString* address)
{
    *fileId = upload(makePdf(m_files.path(), "doc.pdf", pages));
    QVERIFY(*fileId > 0);
    *address = QString::fromUtf8(m_board->frame()->document(*fileId)->fileurl);
    // The upload shows page 1, which fetches pages 1 and 2.
    QTRY_VERIFY(!m_board->canvas()->GetPageFile(*fileId, 2).isEmpty());
}

namespace {

bool mapped(const char* library)
{
    // Linux lists the libraries loaded into the process in this file. If it cannot be opened the
    // answer is false, the same as for a library that is not loaded.
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

} // namespace

// Runs first: PDF and media support are loaded by the first page that needs
// them, not with the board.
void TestDocPages::pluginsLoadWithTheirFirstPage()
{
    // The leading slash ties the match to the start of a file name within the mapped path.
    QVERIFY(!mapped("/libtalvopdf.so"));
    QVERIFY(!mapped("/libtalvomedia.so"));
    QString url;
    int id = 0;
    uploadPdf(2, &id, &url);
    // The first PDF page has loaded the PDF library and nothing else; media still waits for its
    // own first page.
    QVERIFY(mapped("/libtalvopdf.so"));
    QVERIFY(!mapped("/libtalvomedia.so"));
    m_board->board()->AddFile(59, "clip.mp4", "/v/clip.mp4", 1, 10);
    // AddFile() takes effect through the event loop, so the page can be asked for only once the
    // document is known.
    QTRY_VERIFY(m_board->frame()->document(59));
    QVERIFY(m_board->frame()->DisplayPage(59, 1));
    QTRY_VERIFY(!m_board->frame()->flashPlayer()->playing().isEmpty());
    QVERIFY(mapped("/libtalvomedia.so"));
}

void TestDocPages::pageFetchesItselfAndTheNext()
{
    QString url;
    int id = 0;
    uploadPdf(6, &id, &url);
    // Page 3 is not in the cache yet, as the upload brought only pages 1 and 2. Asking for it also
    // fetches page 4.
    QVERIFY(m_board->frame()->DisplayPage(id, 3));
    QTRY_VERIFY(!m_board->canvas()->GetPageFile(id, 4).isEmpty());
    QCOMPARE(m_server->fetches(QStringLiteral("doc00003.pdf")), 1);
    QCOMPARE(m_server->fetches(QStringLiteral("doc00004.pdf")), 1);
    QVERIFY(m_board->frame()->DisplayPage(id, 4));
    // Gives an unwanted fetch time to reach the server's log before the counts below are read.
    QTest::qWait(300);
    // Page 4 came from the cache, so its count stays at 1. A page found there starts no look-ahead
    // either, hence no request for page 5.
    QCOMPARE(m_server->fetches(QStringLiteral("doc00004.pdf")), 1);
    QCOMPARE(m_server->fetches(QStringLiteral("doc00005.pdf")), 0);
    QCOMPARE(m_board->canvas()->CurrentPage(), 4);
    QVERIFY(!m_board->canvas()->noticeShown());
    // Pages lie in the cache under names of their own.
    QCOMPARE(m_board->canvas()->GetPageFile(id, 4), QDrawFrame::pageCachePath(url, 4));
    QVERIFY(QFile::exists(QDrawFrame::pageCachePath(url, 4)));
    // Past the end nothing is shown.
    QVERIFY(!m_board->frame()->DisplayPage(id, 7));
}

void TestDocPages::notFoundFourTimesReportsOnce()
{
    // The record is accepted without looking at the server, which has no such file, so the failure
    // appears when a page is fetched.
    m_board->board()->AddFile(900, "gone.pdf", "/documents/1001/none/gone.pdf", 2, 10);
    QTRY_COMPARE(m_board->frame()->document(900) != nullptr, true);
    QVERIFY(!m_board->frame()->downloader(900));
    m_board->frame()->DisplayPage(900, 1);
    // The downloader exists only from the first page request on, so the spy cannot be attached any
    // earlier.
    FileDownLoad* fetcher = m_board->frame()->downloader(900);
    QVERIFY(fetcher);
    QSignalSpy reported(fetcher, &FileDownLoad::sig_error);
    QTRY_COMPARE_WITH_TIMEOUT(reported.size(), 2, 15000); // page 1, then page 2
    // The signal's argument 1 is the page, 2 the error code and 3 the text shown to the user.
    QCOMPARE(reported[0].at(1).toInt(), 1);
    QCOMPARE(reported[0].at(2).toInt(), 203);
    QCOMPARE(reported[0].at(3).toString(), WbTexts::text(QStringLiteral("lng_file_NotFound")));
    // If the text were missing from the language file, both sides of the comparison above would be
    // empty and still equal.
    QVERIFY(!reported[0].at(3).toString().isEmpty());
    QCOMPARE(reported[1].at(1).toInt(), 2);
    // Four requests for each page but one report: eight fetches led to two signals.
    QCOMPARE(m_server->fetches(QStringLiteral("gone00001.pdf")), 4);
    QCOMPARE(m_server->fetches(QStringLiteral("gone00002.pdf")), 4);
    QVERIFY(m_board->canvas()->noticeShown());
    QCOMPARE(m_board->canvas()->noticeText(), WbTexts::text(QStringLiteral("lng_file_NotFound")));
}

void TestDocPages::pageAskedBeforeItsDocument()
{
    QString url;
    int id = 0;
    uploadPdf(3, &id, &url);
    // Another board gets the document later than the page it should show.
    BoardFixture other("Bo");
    other.board()->GetFile(m_server->base().toUtf8().constData(), 1001);
    QTRY_VERIFY(other.frame()->document(id)); // from the list
    // The server's list has already brought the document, so it is removed again to get a board
    // that does not know it.
    other.frame()->RemoveFile(id);
    // The call returns false and the page stays, but the request is remembered: the checks at the
    // end expect page 3 without a second call.
    QVERIFY(!other.frame()->DisplayPage(id, 3));
    QCOMPARE(other.canvas()->CurrentPage(), 1);
    const wb_file* record = m_board->frame()->document(id);
    other.board()->AddFile(id, record->filename, url.mid(m_server->base().size() + 1).toUtf8().constData(), 3,
                           record->size);
    QTRY_VERIFY(!other.canvas()->GetPageFile(id, 3).isEmpty());
    QCOMPARE(other.canvas()->CurrentDocument(), id);
    QCOMPARE(other.canvas()->CurrentPage(), 3);
}

void TestDocPages::pageField_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("field");
    // The document has 12 pages. A number outside 1 to 12 moves to the nearer end, and the field
    // is rewritten to match.
    QTest::newRow("zero") << "0" << 1 << "1";
    QTest::newRow("too far") << "999" << 12 << "12";
    QTest::newRow("in range") << "5" << 5 << "5";
}

void TestDocPages::pageField()
{
    QFETCH(QString, typed);
    QFETCH(int, shown);
    QFETCH(QString, field);
    m_board->board()->AddFile(77, "long.pdf", "/documents/1001/x/long.pdf", 12, 10);
    QTRY_VERIFY(m_board->frame()->document(77));
    QVERIFY(m_board->frame()->DisplayPage(77, 1));
    // Empties the log, so the comparison at the end sees only what the typed number caused.
    m_board->callbacks().taken();
    QLineEdit* pageField = m_board->frame()->pageBar()->findChild<QLineEdit*>();
    QVERIFY(pageField);
    pageField->setText(typed);
    // Calls the slot directly in place of pressing Return in the field.
    m_board->frame()->returnPressed();
    QCOMPARE(pageField->text(), field);
    QCOMPARE(m_board->canvas()->CurrentPage(), shown);
    // Page 1 is already showing, so "0" changes nothing and must report nothing. "999" reports
    // once, as "page 77 12".
    QCOMPARE(m_board->callbacks().taken(),
             shown == 1 ? QStringList() : QStringList{QStringLiteral("page 77 %1").arg(shown)});
}

void TestDocPages::unwritableCacheReportsAnError()
{
    QString url;
    int id = 0;
    uploadPdf(3, &id, &url);
    // The cache folder is a file now: nothing can be written into it.
    QFile blocker(m_cache->filePath(QStringLiteral("blocked")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    // A path below a regular file cannot be created whatever the user's rights, so this fails even
    // for an administrator, unlike a read-only folder.
    wbCachePath = blocker.fileName() + QLatin1Char('/');
    // Page 3 has to be used because the upload already fetched pages 1 and 2.
    m_board->frame()->DisplayPage(id, 3);
    QSignalSpy finished(m_board->frame()->downloader(id), &FileDownLoad::sig_finish);
    QSignalSpy failed(m_board->frame()->downloader(id), &FileDownLoad::sig_error);
    QTRY_COMPARE(failed.size(), 1); // page 3 is the last
    QCOMPARE(failed[0].at(1).toInt(), 3);
    // A failure to write is reported as -1, which tells it from the network code in the not-found
    // test.
    QCOMPARE(failed[0].at(2).toInt(), -1);
    QCOMPARE(finished.size(), 0);
    QVERIFY(m_board->canvas()->noticeShown());
}

void TestDocPages::mediaPageGoesToThePlayer()
{
    // The capital extension checks that media is recognised in either case, and the address below
    // must keep it as written.
    m_board->board()->AddFile(60, "clip.MP4", "/documents/1001/v/clip.MP4", 1, 10);
    QTRY_VERIFY(m_board->frame()->document(60));
    QVERIFY(m_board->frame()->DisplayPage(60, 1));
    FlashControl* player = m_board->frame()->flashPlayer();
    QVERIFY(player->isVisible());
    QVERIFY(m_board->frame()->isMediaPage());
    QVERIFY(!m_board->canvas()->isVisible());
    QVERIFY(!m_board->frame()->pageBar()->isVisible());
    QVERIFY(!m_board->frame()->GetBarWidget(QDrawFrame::PageBar));
    // The address is the base, a slash, and the document's path with "-1" for the page put before
    // the extension. The path has its own leading slash, hence the doubled one.
    QTRY_COMPARE(player->playing(), m_server->base() + QStringLiteral("//documents/1001/v/clip-1.MP4"));
    QVERIFY(m_board->frame()->pendingPlayerCalls().isEmpty());
}

// A player sends the page's address as it is, doubled slash and all.
void TestDocPages::playerAddressIsServed()
{
    QFile clip(m_files.filePath(QStringLiteral("talk.mp4")));
    // The content does not matter, since only the server's answer is checked. Closing the file
    // below flushes it before the upload reads it.
    QVERIFY(clip.open(QIODevice::WriteOnly) && clip.write("not really a video") > 0);
    clip.close();
    const int id = upload(clip.fileName());
    QVERIFY(id > 0);
    FlashControl* player = m_board->frame()->flashPlayer();
    QTRY_VERIFY(player->playing().endsWith(QStringLiteral("/talk-1.mp4")));
    const QUrl address(player->playing());
    // A plain socket sends the path exactly as given. A higher-level client might tidy up the
    // doubled slash that this test is about.
    QTcpSocket socket;
    socket.connectToHost(address.host(), quint16(address.port()));
    QVERIFY(socket.waitForConnected(5000));
    socket.write("GET " + address.path(QUrl::FullyEncoded).toUtf8() + " HTTP/1.1\r\nHost: "
                 + address.authority().toUtf8() + "\r\nConnection: close\r\n\r\n");
    QByteArray answer;
    // Reads until the blank line that ends the headers, or until nothing arrives for 5 seconds;
    // the body is not needed.
    while (!answer.contains("\r\n\r\n") && socket.waitForReadyRead(5000))
        answer += socket.readAll();
    QVERIFY2(answer.startsWith("HTTP/1.1 200"), answer.constData());
}

void TestDocPages::leavingMediaPageStopsAndDropsCalls()
{
    m_board->board()->AddFile(61, "clip.mp4", "/v/clip.mp4", 1, 10);
    QTRY_VERIFY(m_board->frame()->document(61));
    // An empty queue means the player is ready, so the calls below reach it at once and can be
    // checked without waiting.
    QTRY_VERIFY(m_board->frame()->pendingPlayerCalls().isEmpty());
    FlashControl* player = m_board->frame()->flashPlayer();
    QVERIFY(m_board->frame()->DisplayPage(61, 1));
    QVERIFY(!player->playing().isEmpty());
    // Document 0 is the board's own blank page, so this leaves the media page without opening
    // another file.
    QVERIFY(m_board->frame()->DisplayPage(0, 1));
    QVERIFY(player->playing().isEmpty()); // StopVideo arrived
    QVERIFY(!player->isVisible());
    QVERIFY(m_board->canvas()->isVisible());
    QVERIFY(m_board->frame()->pageBar()->isVisible());
    QVERIFY(!m_board->frame()->isMediaPage());

    // Calls still waiting for the player are dropped too: a board whose
    // player has not reported ready yet.
    QDrawFrame fresh(nullptr);
    fresh.AddFile(62, QStringLiteral("clip.mp4"), QStringLiteral("/v/clip.mp4"), 1, 10);
    fresh.DisplayPage(62, 1);
    fresh.DisplayPage(62, 1);
    // No event loop has run since the frame was made, so its player is not ready. Asking for the
    // same page twice queues two calls; they are not merged.
    QCOMPARE(fresh.pendingPlayerCalls().size(), 2);
    fresh.DisplayPage(0, 1);
    QVERIFY(fresh.pendingPlayerCalls().isEmpty());
    // Time for the player to become ready. A call that had survived the page change would play
    // now.
    QTest::qWait(300);
    QVERIFY(fresh.flashPlayer()->playing().isEmpty());
}

namespace {

// What the player plays, each with the moment the event that started it was
// dispatched: a change seen before an event happened in the one before, so
// the moments hold however late the test itself gets to look.
class PlayLog : public QObject
{
public:
    explicit PlayLog(FlashControl* player) : m_player(player)
    {
        m_clock.start();
        // A filter on the application sees the events of all objects in the GUI thread, each just
        // before it is delivered.
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~PlayLog() override { QCoreApplication::instance()->removeEventFilter(this); }

    QStringList played;
    QList<qint64> at;

protected:
    bool eventFilter(QObject*, QEvent*) override
    {
        const QString now = m_player->playing();
        // Empty text means that playing stopped and is not logged. It is still kept in m_last
        // below, so the same address started again counts as new.
        if (now != m_last && !now.isEmpty()) {
            played << now;
            // Uses the previous event's time, so it must come before the update below. If an event
            // at 200 ms starts a clip and the next one comes at 260 ms, 200 is logged.
            at << m_eventStarted;
        }
        m_last = now;
        m_eventStarted = m_clock.elapsed();
        // False passes the event on, so watching does not alter what happens.
        return false;
    }

private:
    FlashControl* m_player;
    QElapsedTimer m_clock;
    QString m_last;
    qint64 m_eventStarted = 0;
};

} // namespace

void TestDocPages::playerCallsArePacedInOrder()
{
    // Three media pages asked before the player is ready play in order,
    // 100 ms apart, without holding up the GUI thread.
    QDrawFrame fresh(nullptr);
    // Only supplies the base for the addresses; no server has to answer at it.
    fresh.GetFile("http://h:1", 1001);
    // Delivers the queued call from GetFile() to this frame alone. Running the whole event loop
    // could make the player ready and start emptying the queue too soon.
    QCoreApplication::sendPostedEvents(&fresh, QEvent::MetaCall);
    for (int id : {63, 64, 65}) {
        fresh.AddFile(id, QStringLiteral("m.flv"), QStringLiteral("/v/m%1.flv").arg(id), 1, 10);
        fresh.DisplayPage(id, 1);
    }
    QCOMPARE(fresh.pendingPlayerCalls().size(), 3);
    PlayLog log(fresh.flashPlayer());
    QTRY_COMPARE_WITH_TIMEOUT(log.played.size(), 3, 60000);
    QCOMPARE(log.played, (QStringList{"http://h:1//v/m63-1.flv", "http://h:1//v/m64-1.flv", "http://h:1//v/m65-1.flv"}));
    // 90 and not 100, because Qt's coarse timers may fire about 5 percent early and the times are
    // whole milliseconds.
    QVERIFY2(log.at[1] - log.at[0] >= 90, qPrintable(QString::number(log.at[1] - log.at[0])));
    QVERIFY2(log.at[2] - log.at[1] >= 90, qPrintable(QString::number(log.at[2] - log.at[1])));
}

void TestDocPages::invokeTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("arguments"); // a single "!" : refused
    // The quote, "&" and "<" mean something in XML, so the address comes back unchanged only if it
    // was escaped on writing and restored on reading.
    QTest::newRow("play") << FlashInvoke::playVideo(QStringLiteral("http://h/a-1.mp4?x=1&y=<2>\""))
                          << "PlayVideo" << QStringList{"http://h/a-1.mp4?x=1&y=<2>\""};
    QTest::newRow("stop") << FlashInvoke::stopVideo() << "StopVideo" << QStringList();
    QTest::newRow("ready") << "<invoke name=\"createComplete\" returntype=\"xml\"><arguments/></invoke>"
                           << "createComplete" << QStringList();
    // Two root elements are not one XML document, so the text is refused as a whole and the first
    // call is not used.
    QTest::newRow("two calls") << FlashInvoke::stopVideo() + FlashInvoke::stopVideo() << "" << QStringList{"!"};
    // An argument's string may hold text only; the element inside it is not flattened to "x".
    QTest::newRow("nested element") << "<invoke name=\"PlayVideo\"><arguments><string><b>x</b></string>"
                                       "</arguments></invoke>" << "" << QStringList{"!"};
    // Refused outright, so the entity is never expanded into an argument.
    QTest::newRow("entity") << "<!DOCTYPE x [<!ENTITY e \"boom\">]><invoke name=\"PlayVideo\"><arguments>"
                               "<string>&e;</string></arguments></invoke>" << "" << QStringList{"!"};
    QTest::newRow("other root") << "<call name=\"PlayVideo\"/>" << "" << QStringList{"!"};
    // Valid XML with the right root, but a call without a name cannot be carried out.
    QTest::newRow("unnamed") << "<invoke/>" << "" << QStringList{"!"};
    QTest::newRow("not XML") << "PlayVideo(http://h/a.mp4)" << "" << QStringList{"!"};
}

void TestDocPages::invokeTexts()
{
    QFETCH(QString, text);
    QFETCH(QString, name);
    QFETCH(QStringList, arguments);
    FlashInvoke call;
    const bool read = FlashInvoke::parse(text, &call);
    // The marker row value doubles as the expected outcome: "!" stands for refused, while an empty
    // list is a valid call without arguments.
    QCOMPARE(read, arguments != QStringList{"!"});
    if (read) {
        QCOMPARE(call.name, name);
        QCOMPARE(call.arguments, arguments);
    }
}

void TestDocPages::swfIsNeverPlayed()
{
    m_board->board()->AddFile(66, "intro.swf", "/v/intro.swf", 1, 10);
    QTRY_VERIFY(m_board->frame()->document(66));
    // Waits until the player is ready, so the notice below is there as soon as the page is asked
    // for.
    QTRY_VERIFY(m_board->frame()->pendingPlayerCalls().isEmpty());
    m_board->frame()->DisplayPage(66, 1);
    FlashControl* player = m_board->frame()->flashPlayer();
    QVERIFY(player->noticeShown());
    // The notice opens with the page's file name on a line of its own, with the page number added
    // as in the addresses.
    QVERIFY(player->noticeText().startsWith(QStringLiteral("intro-1.swf\n")));
    // A file no codec plays gets the same notice.
    m_board->board()->AddFile(67, "broken.mp4", "/documents/1001/none/broken.mp4", 1, 10);
    QTRY_VERIFY(m_board->frame()->document(67));
    m_board->frame()->DisplayPage(67, 1);
    // Unlike the swf, which is refused by its type at once, this failure shows only after the
    // player has tried to load the file, hence the long wait.
    QTRY_VERIFY_WITH_TIMEOUT(player->noticeShown() && player->noticeText().startsWith("broken-1.mp4"), 15000);
}

QTEST_MAIN(TestDocPages)
#include "tst_docpages.moc"
