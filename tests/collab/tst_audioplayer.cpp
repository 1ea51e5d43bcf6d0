// The shared audio player: the played copy's address and where it is kept,
// downloads through the process-wide downloader from a loopback server, the
// same document twice, a failed download and the retry, the slider, the
// pause button and the time label.

#include <QFile>
#include <QSignalSpy>
#include <QSlider>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QLabel>

#include "CollabFixture.h"
#include "ServerConfig.h"
#include "network/FileDownLoader.h"
#include "collab/DocumentRules.h"
#include "collab/audioDialog.h"
#include "collab/audioplayer.h"
#include "gui/LngTexts.h"
#include "tlui/tlbutton.h"

namespace {

// Answers GET requests from a table of paths; everything else is a 404.
class LoopbackHttp : public QObject
{
public:
    // Port 0 lets the system pick a free port, so parallel runs do not collide; base() then
    // reports the one chosen. The server shares the test's thread and answers only while the event
    // loop runs.
    LoopbackHttp()
    {
        server.listen(QHostAddress::LocalHost, 0);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal can stand for several waiting sockets, so the loop takes
            // them until none is left. Using the socket as context ends the inner connection
            // together with it.
            while (QTcpSocket* socket = server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
        });
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()); }

    QTcpServer server;
    QHash<QString, QByteArray> files;
    // Paths asked for that get no answer: their downloads keep running.
    QStringList held;
    // Paths in order of arrival, including held ones and those answered with 404, so its size is
    // the number of requests that reached the server.
    QStringList asked;

private:
    void answer(QTcpSocket* socket)
    {
        const QByteArray head = socket->readAll();
        // The second word of the request line is the path: "GET /a/b/song-1.mp3 HTTP/1.1" gives
        // "/a/b/song-1.mp3".
        const QString path = QString::fromLatin1(head.split(' ').value(1));
        asked << path;
        if (held.contains(path))
            return;
        const bool found = files.contains(path);
        // A missing file still gets a body of two bytes, so a client that ignored the status would
        // take the 404 for a short download.
        const QByteArray body = files.value(path, "{}");
        socket->write((found ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n") + QByteArray("Content-Length: ")
                      + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        // Closes only after the pending bytes have been written, so the body is not cut off.
        socket->disconnectFromHost();
    }
};

} // namespace

class TestAudioPlayer : public QObject
{
    Q_OBJECT

private:
    CollabFixture f;
    std::unique_ptr<LoopbackHttp> http;

    // The dialog and its player are one instance for the whole process. What one test leaves
    // behind is visible to the next, which is why init() closes the dialog.
    audioplayer* player() const { return audioDialog::instance()->player(); }

private slots:
    // The order matters. The new server must be listening before its address is set, the dialog is
    // closed before the cache folder goes, and the engine's call record is cleared last so that
    // calls made by joining or closing are not counted.
    void init()
    {
        f.reset();
        f.join(1);
        http = std::make_unique<LoopbackHttp>();
        setDocConvertServerAddr(http->base());
        audioDialog::instance()->closeClicked();
        QDir(audioplayer::cacheFolder()).removeRecursively();
        f.engine->calls.clear();
    }

    // Only a path that starts with a single slash is accepted, and "-1" goes before the extension.
    // The result is empty for anything refused.
    void convertedAddress_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("played"); // empty: refused
        QTest::newRow("document path") << "http://h:8" << "/a/b/song.mp3" << "http://h:8/a/b/song-1.mp3";
        QTest::newRow("server with a slash") << "http://h:8/" << "/a/b/song.mp3" << "http://h:8/a/b/song-1.mp3";
        QTest::newRow("no dot") << "http://h:8" << "/a/b/song" << "";
        // The dot that lets the address through may be in a folder name. With no extension on the
        // file itself, "-1" goes at the very end.
        QTest::newRow("dot only in a folder") << "http://h:8" << "/a.b/song" << "http://h:8/a.b/song-1";
        QTest::newRow("another host") << "http://h:8" << "@other.host/a.mp3" << "";
        QTest::newRow("relative") << "http://h:8" << "a/b.mp3" << "";
        QTest::newRow("scheme-relative") << "http://h:8" << "//other.host/a.mp3" << "";
        QTest::newRow("another port") << "http://h:8" << ":9/a.mp3" << "";
        QTest::newRow("no server") << "" << "/a/b.mp3" << "";
    }

    void convertedAddress()
    {
        QFETCH(QString, server);
        QFETCH(QString, url);
        QFETCH(QString, played);
        QCOMPARE(DocumentRules::convertedAudioAddress(server, url), played);
    }

    void downloadsOnceAndPlaysFromTheCache()
    {
        http->files.insert("/a/b/song-1.mp3", "ID3 tune");
        audioDialog::instance()->show();
        audioDialog::instance()->play({"/a/b/song.mp3", "song.mp3"});
        // Can be checked without waiting: the answer needs the event loop, which first runs in the
        // QTRY below.
        QCOMPARE(player()->state(), int(audioplayer::Downloading));
        QCOMPARE(player()->currentUrl(), http->base() + "/a/b/song-1.mp3");
        QTRY_COMPARE(player()->state(), int(audioplayer::Playing));
        QCOMPARE(f.calls("PlayMedia").size(), 1);
        // The recorded call ends with the file path and a closing bracket. section() takes all
        // that follows the first comma, and chopped(1) removes the bracket.
        const QString local = f.calls("PlayMedia")[0].section(',', 1).chopped(1);
        QVERIFY(local.startsWith(audioplayer::cacheFolder() + '/'));
        QFile kept(local);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("ID3 tune"));
        QCOMPARE(f.calls("StopMediaShare").size(), 1);

        // Asked again while it plays: nothing happens.
        audioDialog::instance()->play({"/a/b/song.mp3", "song.mp3"});
        QCOMPARE(http->asked.size(), 1);
        QCOMPARE(f.calls("PlayMedia").size(), 1);

        // After closing, the same document plays again from the cache.
        audioDialog::instance()->closeClicked();
        QVERIFY(!audioDialog::instance()->isVisible());
        QVERIFY(player()->currentUrl().isEmpty());
        audioDialog::instance()->play({"/a/b/song.mp3", "song.mp3"});
        // No waiting here, because a cached file starts playing within play() itself.
        QCOMPARE(f.calls("PlayMedia").size(), 2);
        QCOMPARE(http->asked.size(), 1);
    }

    void sameNameDifferentDocuments()
    {
        http->files.insert("/d/1/song-1.mp3", "first");
        http->files.insert("/d/2/song-1.mp3", "second");
        player()->play({"/d/1/song.mp3", "song.mp3"});
        QTRY_COMPARE(player()->state(), int(audioplayer::Playing));
        player()->play({"/d/2/song.mp3", "song.mp3"});
        // Waits for the second PlayMedia call rather than the Playing state, which the first
        // document had already reached.
        QTRY_COMPARE(f.calls("PlayMedia").size(), 2);
        const QString first = f.calls("PlayMedia")[0].section(',', 1).chopped(1);
        const QString second = f.calls("PlayMedia")[1].section(',', 1).chopped(1);
        // Both documents are called song.mp3, so a cache keyed by name alone would play the first
        // tune for the second.
        QVERIFY(first != second);
        QFile file(second);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("second"));
    }

    void failedDownloadThenRetry()
    {
        QSignalSpy tips(f.window.data(), &IxoMeeting::sig_addSysTipMsg);
        // The server's table is empty, so this download gets a 404. The player must fall back to
        // Idle, drop its address and show one message.
        player()->play({"/a/lost.mp3", "lost.mp3"});
        QCOMPARE(player()->state(), int(audioplayer::Downloading));
        QTRY_COMPARE(player()->state(), int(audioplayer::Idle));
        QVERIFY(player()->currentUrl().isEmpty());
        QCOMPARE(tips.size(), 1);
        QCOMPARE(tips[0].at(0).toString(), LngTexts::lng_ixomeeting_loaddown_failed);
        // Nothing was left in the cache, and the document can be asked again.
        QCOMPARE(QDir(audioplayer::cacheFolder()).entryList(QDir::Files).size(), 0);
        http->files.insert("/a/lost-1.mp3", "found");
        player()->play({"/a/lost.mp3", "lost.mp3"});
        QTRY_COMPARE(player()->state(), int(audioplayer::Playing));
        // Two requests for the same path show that a failure is not remembered and that the retry
        // really goes to the server.
        QCOMPARE(http->asked, (QStringList{"/a/lost-1.mp3", "/a/lost-1.mp3"}));
    }

    void refusedRequestsAskNothing_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("name");
        QTest::newRow("no dot") << "/a/song" << "song";
        // The name is checked as well as the address: ".." would point outside the cache folder,
        // and on Windows a colon would name a stream inside another file.
        QTest::newRow("name is dot dot") << "/a/song.mp3" << "..";
        QTest::newRow("name with a stream") << "/a/song.mp3" << "song.mp3:evil";
        QTest::newRow("other host") << "@evil.host/a.mp3" << "a.mp3";
    }

    void refusedRequestsAskNothing()
    {
        QFETCH(QString, url);
        QFETCH(QString, name);
        const int state = player()->state();
        const int requests = player()->requestCounter();
        player()->play({url, name});
        QCOMPARE(player()->state(), state);
        QCOMPARE(player()->requestCounter(), requests);
        QVERIFY(player()->currentUrl().isEmpty());
        // Gives the event loop time to deliver a request. Without it the list of asked paths would
        // be empty even if one had been sent.
        QTest::qWait(100);
        QVERIFY(http->asked.isEmpty());
    }

    void sliderAndTimeLabel()
    {
        // 3725 seconds are 01:02:05. Half is 1862.5, shown as 00:31:02 with the fraction cut off,
        // and three quarters are 2793.75, shown as 00:46:33. The slider counts in thousandths,
        // hence 500 and 750.
        f.engine->mediaDuration = 3725;
        f.engine->mediaFraction = 0.5;
        QTRY_COMPARE(player()->timeLabel()->text(), QStringLiteral("00:31:02/01:02:05"));
        QCOMPARE(player()->slider()->value(), 500);
        // Held, the slider stays where the user has it; the time goes on.
        player()->onSliderPressed();
        player()->slider()->setValue(100);
        f.engine->mediaFraction = 0.75;
        QTRY_COMPARE(player()->timeLabel()->text(), QStringLiteral("00:46:33/01:02:05"));
        QCOMPARE(player()->slider()->value(), 100);
        player()->onSliderReleased();
        QTRY_COMPARE(player()->slider()->value(), 750);
    }

    void noSeekWhileDownloading()
    {
        // The server never answers this path, so the player stays in Downloading for the whole
        // test. Releasing the slider must then not reach the engine.
        http->held << "/slow-1.mp3";
        player()->play({"/slow.mp3", "slow.mp3"});
        QCOMPARE(player()->state(), int(audioplayer::Downloading));
        player()->onSliderPressed();
        player()->slider()->setValue(600);
        player()->onSliderReleased();
        QCOMPARE(f.calls("SeekMedia").size(), 0);
        // The request counter serves as the download's id. Cancelling stops the held download from
        // running on into later tests in the shared downloader.
        getFileDownLoader()->cancel(player()->requestCounter());
    }

    void seekWhilePlaying()
    {
        http->files.insert("/s-1.mp3", "x");
        player()->play({"/s.mp3", "s.mp3"});
        QTRY_COMPARE(player()->state(), int(audioplayer::Playing));
        player()->onSliderPressed();
        player()->slider()->setValue(250);
        player()->onSliderReleased();
        // Slider position 250 of 1000 is passed on as the fraction 0.25, not as seconds.
        QCOMPARE(f.calls("SeekMedia"), QStringList{"SeekMedia(0.25)"});
    }

    // The button names what the next press will do, so it reads "goon" while paused. Each press
    // sends the engine the new state, first true and then false.
    void pauseTwice()
    {
        TLButton* button = player()->pauseButton();
        QCOMPARE(button->text(), LngTexts::lng_dockdlg_btn_pause);
        player()->pause();
        QCOMPARE(button->text(), LngTexts::lng_dockdlg_btn_goon);
        player()->pause();
        QCOMPARE(button->text(), LngTexts::lng_dockdlg_btn_pause);
        QCOMPARE(f.calls("PauseMedia"), (QStringList{"PauseMedia(true)", "PauseMedia(false)"}));
    }
};

int main(int argc, char** argv)
{
    return runCollabTest<TestAudioPlayer>(argc, argv);
}

#include "tst_audioplayer.moc"
