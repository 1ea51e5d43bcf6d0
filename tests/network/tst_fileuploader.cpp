// The uploader as a loopback server receives its posts: the parts in order,
// the file named without its folder, pictures scaled to fit 1920 x 1080, the
// answers read into the record, cancelling, and the order of the requests.

#include <QImage>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "HttpRecorder.h"
#include "ServerConfig.h"
#include "network/FileUploader.h"

namespace {

// The parts' Content-Disposition lines and bodies, in order.
QList<QPair<QByteArray, QByteArray>> parts(const HttpRecorder::Request& request)
{
    // The boundary is taken from the request's own header, since the client picks it. The 9 skips
    // "boundary=", trimming drops the carriage return that splitting at the newline leaves, and
    // quotes around the value are removed.
    QByteArray boundary;
    for (const QByteArray& line : request.head.split('\n'))
        if (line.toLower().startsWith("content-type:"))
            boundary = line.mid(line.indexOf("boundary=") + 9).trimmed().replace("\"", "");
    QList<QPair<QByteArray, QByteArray>> found;
    QList<QByteArray> chunks;
    const QByteArray marker = "--" + boundary;
    // Cuts the body into the stretches between markers. After the last marker there is no next
    // one, so the length -1 takes the rest and at becomes -1, which ends the loop.
    for (int at = request.body.indexOf(marker); at >= 0;) {
        const int next = request.body.indexOf(marker, at + marker.size());
        chunks << request.body.mid(at + marker.size(), next < 0 ? -1 : next - at - marker.size());
        at = next;
    }
    for (const QByteArray& chunk : chunks) {
        // A blank line separates a part's headers from its body. The tail after the closing
        // marker, "--" and a line end, has none and is skipped here.
        const int end = chunk.indexOf("\r\n\r\n");
        if (end < 0)
            continue;
        QByteArray disposition;
        for (const QByteArray& line : chunk.left(end).split('\n'))
            if (line.toLower().startsWith("content-disposition:"))
                disposition = line.mid(20).trimmed();
        // The 4 skips the blank line, and the last two bytes are the line end that belongs to the
        // following marker, not to the content. Without the cut, values such as "Alice" would not
        // compare equal.
        found << qMakePair(disposition, chunk.mid(end + 4).chopped(2));
    }
    return found;
}

} // namespace

// The folder and the recorder are shared by the tests, while each test makes its own uploader, so
// no queue carries over from one to the next.
class TestFileUploader : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir folder;
    HttpRecorder server;

    ReadyLocalMedia record(const QString& path)
    {
        ReadyLocalMedia r;
        r.localPath = path;
        r.meetingId = QStringLiteral("123456");
        r.sender = QStringLiteral("Alice");
        // Differs on purpose from the names of the files on disk, so the file part shows which of
        // the two names is sent.
        r.fileName = QStringLiteral("shown name.png");
        return r;
    }

    // The suffix of the name decides the format in which the image is saved, so it must be one
    // that Qt can write.
    QString picture(const char* name, int width, int height)
    {
        const QString path = folder.path() + QLatin1Char('/') + QLatin1String(name);
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        image.save(path);
        return path;
    }

private slots:
    void initTestCase()
    {
        // Standard locations now lead to test folders instead of the user's own; keep this ahead
        // of the address setting.
        QStandardPaths::setTestModeEnabled(true);
        setDocConvertServerAddr(QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()));
    }

    // Runs before every test function and every data row. Clearing the requests makes first() mean
    // the current row's post, and dropping the handler keeps one test's answer out of the next.
    void init() { server.requests.clear(); server.answer = nullptr; }

    void partsInOrderWithTheNameOnly()
    {
        FileUploader uploader;
        QSignalSpy ready(&uploader, &FileUploader::documentReady);
        server.answer = [](const HttpRecorder::Request&) {
            return QByteArray(R"({"result":0,"fileid":77,"pagenum":0,"swfpath":"/s","downloadpath":"/d/x"})");
        };
        // A quote and a newline would both break the header line that carries the file name. The
        // quote is expected back with a backslash before it and the newline left out.
        const QString path = picture("we\"ird\nname.png", 40, 30);
        emit uploader.uploadDocument(5, record(path));
        QTRY_COMPARE(ready.size(), 1);
        const auto got = parts(server.requests.first());
        // Six form fields, then the file itself, which is why the other tests find the picture at
        // index 6.
        QCOMPARE(got.size(), 7);
        const QList<QByteArray> names{"userid", "sender", "fileoldname", "serial", "conversion", "alluser"};
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(got.at(i).first, "form-data; name=\"" + names.at(i) + '"');
        QCOMPARE(got.at(1).second, QByteArray("Alice"));
        // The record's meeting id travels in the field called serial.
        QCOMPARE(got.at(3).second, QByteArray("123456"));
        QCOMPARE(got.at(5).second, QByteArray("1"));
        // Compared to the letter: this header has no blank after "form-data;", unlike those of the
        // six fields before it.
        QCOMPARE(got.at(6).first, QByteArray("form-data;name=\"filedata\"; filename=\"we\\\"irdname.png\""));
        QVERIFY(!got.at(6).first.contains(folder.path().toUtf8()));
        const ReadyLocalMedia done = ready.first().at(1).value<ReadyLocalMedia>();
        QCOMPARE(ready.first().at(0).toInt(), 5);
        QCOMPARE(done.fileId, 77);
        QCOMPARE(done.downloadPath, QStringLiteral("/d/x"));
    }

    // The smaller of the two ratios to 1920 x 1080 decides. For 2400 x 1000 they are 0.8 and 1.08,
    // giving 1920 x 800; for 1600 x 1200 they are 1.2 and 0.9, giving 1440 x 1080. A picture that
    // fits exactly keeps its size.
    void picturesAreScaledToFit_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QSize>("sent");
        QTest::newRow("2400 x 1000") << 2400 << 1000 << QSize(1920, 800);
        QTest::newRow("1600 x 1200") << 1600 << 1200 << QSize(1440, 1080);
        QTest::newRow("1920 x 1080") << 1920 << 1080 << QSize(1920, 1080);
    }

    void picturesAreScaledToFit()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QSize, sent);
        FileUploader uploader;
        QSignalSpy ready(&uploader, &FileUploader::documentReady);
        emit uploader.uploadDocument(1, record(picture("p.png", width, height)));
        QTRY_COMPARE(ready.size(), 1);
        QImage image;
        QVERIFY(image.loadFromData(parts(server.requests.first()).at(6).second));
        QCOMPARE(image.size(), sent);
    }

    // Success needs a complete JSON object whose result, if there is one, does not refuse. The
    // truncated and array rows hold the same fileid as the good one, so finding that text in the
    // answer is not enough.
    void answersAndFailures_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("ok");
        QTest::newRow("no result counts as success") << QByteArray("{\"fileid\":3}") << true;
        QTest::newRow("refused") << QByteArray("{\"result\":2}") << false;
        QTest::newRow("empty body") << QByteArray() << false;
        QTest::newRow("a proxy's error page") << QByteArray("<html><body>502 Bad Gateway</body></html>") << false;
        QTest::newRow("truncated object") << QByteArray("{\"fileid\":3") << false;
        QTest::newRow("array") << QByteArray("[{\"fileid\":3}]") << false;
        QTest::newRow("bare number") << QByteArray("0") << false;
    }

    void answersAndFailures()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, ok);
        FileUploader uploader;
        QSignalSpy ready(&uploader, &FileUploader::documentReady);
        QSignalSpy failed(&uploader, &FileUploader::documentFailed);
        // Captured by value because the server keeps the handler after this function returns,
        // until init() drops it.
        server.answer = [answer](const HttpRecorder::Request&) { return answer; };
        emit uploader.uploadDocument(9, record(picture("a.png", 10, 10)));
        // Waits for either outcome, so a wrong one shows at once in the next check instead of as a
        // timeout.
        QTRY_COMPARE(ready.size() + failed.size(), 1);
        QCOMPARE(ready.size(), ok ? 1 : 0);
    }

    void missingFileFailsAndTheNextGoes()
    {
        FileUploader uploader;
        QSignalSpy ready(&uploader, &FileUploader::documentReady);
        QSignalSpy failed(&uploader, &FileUploader::documentFailed);
        // This file was never created, so the upload fails, and id 3 behind it must still be sent.
        emit uploader.uploadDocument(2, record(folder.path() + QStringLiteral("/none.png")));
        emit uploader.uploadDocument(3, record(picture("b.png", 10, 10)));
        QTRY_COMPARE(ready.size(), 1);
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.first().at(0).toInt(), 2);
    }

    // Id 30 is running while 20 and 25 wait. Cancelling 25 removes it without a signal, cancelling
    // 30 reports one failure, and 20 is left to finish.
    void lowestIdFirstAndCancel()
    {
        FileUploader uploader;
        QSignalSpy ready(&uploader, &FileUploader::documentReady);
        QSignalSpy failed(&uploader, &FileUploader::documentFailed);
        // Held until all are queued: the first post waits for the queue.
        emit uploader.uploadDocument(30, record(picture("c.png", 10, 10)));
        emit uploader.uploadDocument(20, record(picture("d.png", 10, 10)));
        emit uploader.uploadDocument(25, record(picture("e.png", 10, 10)));
        emit uploader.cancel(25); // queued: silent
        emit uploader.cancel(30); // running: one failure
        QTRY_COMPARE(ready.size(), 1);
        QCOMPARE(ready.first().at(0).toInt(), 20);
        // Exactly one failure, and the next line shows it is 30, so the cancelled 25 gave none.
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.first().at(0).toInt(), 30);
    }
};

// The application object made here supplies the event loop that the network traffic and the QTRY
// waits depend on.
QTEST_MAIN(TestFileUploader)
#include "tst_fileuploader.moc"
