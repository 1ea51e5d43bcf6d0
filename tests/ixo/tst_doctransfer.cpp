/*
 * Runs the board's uploads, listings and deletes against a server process that is started anew for
 * each test function and each data row. UploadFile() returns a request number at once and the
 * outcome arrives later through the listener, so the tests poll with resultOf() or the QTRY macros
 * before they look at the frame, the canvas or the server's own list. The tests of DocumentAnswer
 * and FileUpload call those helpers directly and compare what they return. The two temporary
 * folders are shared by all tests, while server and board are not.
 */
#include "BoardFixture.h"
#include "DocumentAnswer.h"
#include "DocumentServer.h"
#include "FileUpload.h"
#include "PageKey.h"

#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QtTest>

// The board's document transfer against the stand-in document server: the
// meeting's document list, deleting, the upload queue (newest first, cancel,
// the exact form) and the downscaled copies of large pictures.
class TestDocTransfer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void listFillsTheTable();
    void answers_data();
    void answers();
    void deleteAnswers_data();
    void deleteAnswers();
    void uploadsNewestFirst();
    void uploadFormReachesTheServer();
    void cancelRunningAndWaiting();
    void missingFileFailsWithMinusFive();
    void fileDisposition_data();
    void fileDisposition();
    void downscale_data();
    void downscale();
    void downscaledCopyIsSent();

private:
    // Waits for the result of one upload; its call, or an empty one.
    BoardCall resultOf(int req, int timeoutMs = 20000);
    QList<int> resultOrder() const;
    // The server's document list of meeting 1001.
    QJsonArray listed() const;

    // The board keeps using this server after GetFile(), so cleanup() takes the two down in the
    // opposite order of init().
    std::unique_ptr<DocumentServer> m_server;
    std::unique_ptr<BoardFixture> m_board;
    // Source files for the uploads. Both folders live as long as the test object, so a file
    // written for one data row is still there for the next unless it is overwritten.
    QTemporaryDir m_files;
    QTemporaryDir m_cache;
};

void TestDocTransfer::init()
{
    m_server = std::make_unique<DocumentServer>();
    QVERIFY2(m_server->start(), qPrintable(m_server->process.error()));
    m_board = std::make_unique<BoardFixture>();
    // Downscaled copies go below this path, so it is set before any upload. QTemporaryDir::path()
    // ends without a slash, hence the one added here.
    wbCachePath = m_cache.path() + QLatin1Char('/');
    // This also tells the board which server and meeting later uploads and deletes go to, as
    // UploadFile() and DeleteFile() take neither.
    m_board->board()->GetFile(m_server->base().toUtf8().constData(), 1001);
}

void TestDocTransfer::cleanup()
{
    m_board.reset();
    QCOMPARE(m_server->process.stop(), 0);
    m_server.reset();
}

// Looks through the recorded results every 20 ms and lets the event loop run in between, without
// which no network answer could arrive. The list is searched at least once, so a result already
// there is returned without waiting. After timeoutMs the caller gets a default BoardCall, so a
// test that expects a failure has to compare req as well.
BoardCall TestDocTransfer::resultOf(int req, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    do {
        for (const BoardCall& c : m_board->listener().callsOf(QStringLiteral("uploadResult")))
            if (c.req == req)
                return c;
        QTest::qWait(20);
    } while (clock.elapsed() < timeoutMs);
    return BoardCall();
}

QList<int> TestDocTransfer::resultOrder() const
{
    QList<int> order;
    for (const BoardCall& c : m_board->listener().callsOf(QStringLiteral("uploadResult")))
        order << c.req;
    return order;
}

// Asks the server directly, past the board, so that a test sees what was really stored. A timeout
// or an answer without a list ends as an empty array; at(0).toObject() on that gives an empty
// object, so the caller's comparisons fail instead of crashing.
QJsonArray TestDocTransfer::listed() const
{
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(m_server->base() + QStringLiteral("/ClientAPI/getmeetingfile")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    std::unique_ptr<QNetworkReply> reply(network.post(request, QByteArray("serial=1001")));
    QSignalSpy done(reply.get(), &QNetworkReply::finished);
    done.wait(10000);
    return QJsonDocument::fromJson(reply->readAll()).object().value(QLatin1String("meetingfile")).toArray();
}

void TestDocTransfer::listFillsTheTable()
{
    // A meeting whose record names two documents, one of them converted.
    QTemporaryDir folder;
    QFile meetings(folder.filePath(QStringLiteral("m.json")));
    QVERIFY(meetings.open(QIODevice::WriteOnly));
    const QJsonArray files{
        QJsonObject{{"isconvert", true}, {"fileid", 50}, {"filename", "plan.pdf"}, {"pdfpath", "/x/plan.pdf"},
                    {"swfpath", "/x/plan.swf"}, {"pagenum", 12}, {"size", 99}},
        QJsonObject{{"isconvert", false}, {"fileid", 51}, {"filename", "memo.docx"},
                    {"downloadpath", "/x/memo.docx"}, {"uploadusername", "Bo"}, {"size", 10}}};
    meetings.write(QJsonDocument(QJsonObject{{"meetings", QJsonArray{QJsonObject{{"meetingid", "2002"},
                                                                                 {"files", files}}}}})
                       .toJson());
    // Closing writes the buffered text out; the server started next opens the file by name and
    // could otherwise find it empty.
    meetings.close();
    DocumentServer server;
    QVERIFY(server.start({QStringLiteral("--meetings"), meetings.fileName()}));
    m_board->listener().clear();
    m_board->board()->GetFile(server.base().toUtf8().constData(), 2002);

    QTRY_COMPARE(m_board->listener().callsOf(QStringLiteral("fileAdded")).size(), 2);
    const QList<BoardCall> added = m_board->listener().callsOf(QStringLiteral("fileAdded"));
    QCOMPARE(added[0].fileId, 50);
    QCOMPARE(added[0].page, 12);
    // The key is the file name and a path joined by a bar: pdfpath for the converted document,
    // downloadpath for the other.
    QCOMPARE(added[0].key, QStringLiteral("plan.pdf|/x/plan.pdf"));
    QCOMPARE(added[1].fileId, 51);
    QCOMPARE(added[1].page, 0);
    QCOMPARE(added[1].key, QStringLiteral("memo.docx|/x/memo.docx"));
    QCOMPARE(added[1].senderId, 0);
    QVERIFY(m_board->frame()->document(50));
    QCOMPARE(QString::fromUtf8(m_board->frame()->document(50)->fileurl), server.base() + QStringLiteral("//x/plan.pdf"));
    // A document that is not converted is announced to the listener but gets no place in the
    // frame.
    QVERIFY(!m_board->frame()->document(51));
    QCOMPARE(server.process.stop(), 0);
}

void TestDocTransfer::answers_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("entries");
    const QByteArray deep = QByteArray(1000, '[') + QByteArray(1000, ']');
    // The number 5 is no object and is skipped, while the empty object counts, which makes 2
    // entries out of 3.
    QTest::newRow("list") << QByteArray(R"({"result":0,"meetingfile":[{"fileid":7,"pagenum":"3"},5,{}]})") << 0 << 2;
    QTest::newRow("result as text") << QByteArray(R"({"result":" 0 ","meetingfile":[{}]})") << 0 << 1;
    QTest::newRow("refused") << QByteArray(R"({"result":2,"meetingfile":[{}]})") << 2 << 0;
    QTest::newRow("no result") << QByteArray(R"({"meetingfile":[{}]})") << -1 << 0;
    QTest::newRow("array") << QByteArray("[0]") << -1 << 0;
    QTest::newRow("html error page") << QByteArray("<html>502</html>") << -1 << 0;
    QTest::newRow("empty") << QByteArray() << -1 << 0;
    // 1e300 is a valid JSON number but fits no int, so it has to end as -1.
    QTest::newRow("huge result") << QByteArray(R"({"result":1e300,"meetingfile":[{}]})") << -1 << 0;
    QTest::newRow("fractional result") << QByteArray(R"({"result":0.5,"meetingfile":[{}]})") << -1 << 0;
    QTest::newRow("text result") << QByteArray(R"({"result":"ok","meetingfile":[{}]})") << -1 << 0;
    QTest::newRow("nested far too deep")
        << QByteArray(R"({"result":0,"meetingfile":[{}],"x":)") + deep + "}" << -1 << 0;
    // Brackets within a string are text and do not count as depth. The name ends in an escaped
    // backslash, so the quote after it closes the string; a scan that took that quote as escaped
    // would lose track of where the text ends.
    QTest::newRow("brackets in a name")
        << QByteArray(R"({"result":0,"meetingfile":[{"filename":")") + QByteArray(100, '[') + R"(\\"}]})" << 0 << 1;
}

// The server's answers are outside input: only an object whose "result" is
// 0 counts as success, and a body nested deeper than any answer is refused
// before Qt's reader, which recurses once per level, gets to it.
void TestDocTransfer::answers()
{
    QFETCH(QByteArray, body);
    QFETCH(int, result);
    QFETCH(int, entries);
    QList<DocumentEntry> list;
    QCOMPARE(DocumentAnswer::readList(body, &list), result);
    QCOMPARE(list.size(), entries);
    ReadyFile file;
    QCOMPARE(DocumentAnswer::readUpload(body, &file), result);
    if (result != 0)
        QCOMPARE(file.fileid, 0);
}

void TestDocTransfer::deleteAnswers_data()
{
    QTest::addColumn<QString>("which"); // "stored", "unknown", "no server"
    QTest::addColumn<int>("result");
    QTest::newRow("deleted") << "stored" << 0;
    QTest::newRow("server refuses") << "unknown" << 1;
    QTest::newRow("no answer") << "no server" << -1;
}

// Deletes the uploaded document, an id the server does not know, or the document with no server to
// ask. Only the answer 0 removes it from frame and canvas and raises the callback; after 1 or -1
// the uploaded document stays.
void TestDocTransfer::deleteAnswers()
{
    QFETCH(QString, which);
    QFETCH(int, result);
    const int req = m_board->board()->UploadFile(makePdf(m_files.path(), "d.pdf", 2).toUtf8().constData(), 1);
    const BoardCall uploaded = resultOf(req);
    QCOMPARE(uploaded.result, 0);
    int id = uploaded.fileId;
    // Waits until page 1 has its file; otherwise the last check could find an empty page after a
    // delete that removed nothing.
    QTRY_VERIFY(m_board->canvas()->GetPageFile(id, 1).size() > 0);
    // Takes out the callbacks of the upload, so that the comparison below sees those of the delete
    // alone.
    m_board->callbacks().taken();
    if (which == QLatin1String("unknown"))
        id += 1000;
    if (which == QLatin1String("no server"))
        m_board->board()->GetFile("http://127.0.0.1:1", 1001);
    m_board->board()->DeleteFile(id);
    QTRY_COMPARE(m_board->listener().callsOf(QStringLiteral("fileDeleted")).size(), 1);
    QCOMPARE(m_board->listener().callsOf(QStringLiteral("fileDeleted"))[0].result, result);
    QCOMPARE(m_board->listener().callsOf(QStringLiteral("fileDeleted"))[0].fileId, id);
    QCOMPARE(m_board->frame()->document(uploaded.fileId) == nullptr, result == 0);
    QCOMPARE(m_board->callbacks().taken(),
             result == 0 ? QStringList{QStringLiteral("fileDeleted %1").arg(id)} : QStringList());
    // The canvas forgets the pages of a removed document.
    QCOMPARE(m_board->canvas()->GetPageFile(uploaded.fileId, 1).isEmpty(), result == 0);
}

// The first upload starts at once and the three others wait behind it. Each time one ends, the
// newest waiting one is taken: with request numbers -10001 to -10004 for a.png to d.png, the
// results come as -10001, -10004, -10003, -10002.
void TestDocTransfer::uploadsNewestFirst()
{
    QList<int> ids;
    for (const char* name : {"a.png", "b.png", "c.png", "d.png"})
        ids << m_board->board()->UploadFile(
            makePicture(m_files.path(), QLatin1String(name), QSize(40, 30)).toUtf8().constData(), 1);
    QCOMPARE(ids[1], ids[0] - 1);
    QCOMPARE(ids[3], ids[0] - 3);
    QVERIFY(ids[0] <= -10001);
    QTRY_COMPARE_WITH_TIMEOUT(resultOrder().size(), 4, 20000);
    QCOMPARE(resultOrder(), (QList<int>{ids[0], ids[3], ids[2], ids[1]}));
    // The server numbered them in the order they arrived.
    QList<int> fileIds;
    for (const BoardCall& c : m_board->listener().callsOf(QStringLiteral("uploadResult")))
        fileIds << c.fileId;
    // Rising file ids show that the files also reached the server in this order, not just that
    // their results were reported so.
    QVERIFY(std::is_sorted(fileIds.begin(), fileIds.end()));
    QCOMPARE(m_board->listener().callsOf(QStringLiteral("uploadResult"))[1].key.section('|', 0, 0),
             QStringLiteral("d.png"));
}

void TestDocTransfer::uploadFormReachesTheServer()
{
    m_board->board()->SetUserName("Ann Lee");
    const QString path = makePdf(m_files.path(), "Q3 \"plan\".pdf", 3);
    const int req = m_board->board()->UploadFile(path.toUtf8().constData(), 1);
    const BoardCall result = resultOf(req);
    QCOMPARE(result.result, 0);
    QCOMPARE(result.page, 3);
    // Listed by the server as the board sent it.
    const QJsonObject entry = listed().at(0).toObject();
    QCOMPARE(entry.value(QLatin1String("filename")).toString(), QStringLiteral("Q3 \"plan\".pdf"));
    QCOMPARE(entry.value(QLatin1String("uploadusername")).toString(), QStringLiteral("Ann Lee"));
    QCOMPARE(entry.value(QLatin1String("uploaduserid")).toInt(), 42);
    QCOMPARE(entry.value(QLatin1String("size")).toInt(), int(QFileInfo(path).size()));
    QCOMPARE(entry.value(QLatin1String("fileid")).toInt(), result.fileId);
    // A converted upload enters the table, is announced and shows page 1.
    QVERIFY(m_board->frame()->document(result.fileId));
    QCOMPARE(m_board->callbacks().taken().filter(QStringLiteral("docReady")).size(), 1);
    QCOMPARE(m_board->canvas()->CurrentDocument(), result.fileId);
    QCOMPARE(m_board->canvas()->CurrentPage(), 1);
}

void TestDocTransfer::cancelRunningAndWaiting()
{
    const QString a = makePicture(m_files.path(), "a.png", QSize(40, 30));
    const QString b = makePicture(m_files.path(), "b.png", QSize(40, 30));
    const QString c = makePicture(m_files.path(), "c.png", QSize(40, 30));
    const int first = m_board->board()->UploadFile(a.toUtf8().constData(), 1);
    const int second = m_board->board()->UploadFile(b.toUtf8().constData(), 1);
    const int third = m_board->board()->UploadFile(c.toUtf8().constData(), 1);
    // An upload is cancelled by its request number. The test does not run the event loop between
    // these calls, so the first is still running and the second still waiting.
    m_board->board()->DeleteFile(first);  // running
    m_board->board()->DeleteFile(second); // waiting
    QCOMPARE(resultOf(third).result, 0);
    // Leaves time for a late result of a cancelled upload, which would then show up as an extra
    // entry.
    QTest::qWait(200);
    QCOMPARE(resultOrder(), QList<int>{third});
    QCOMPARE(m_board->frame()->documentIds().size(), 2); // the blank board and c.png
}

void TestDocTransfer::missingFileFailsWithMinusFive()
{
    const int req = m_board->board()->UploadFile("/nonexistent/folder/x.png", 1);
    const BoardCall result = resultOf(req);
    // Tells a real result from the empty call that resultOf() returns on a timeout.
    QCOMPARE(result.req, req);
    QCOMPARE(result.result, -5);
    QCOMPARE(result.fileId, 0);
}

void TestDocTransfer::fileDisposition_data()
{
    // The folders are dropped and the file name is quoted: a quote or a backslash gets a backslash
    // in front. A carriage return or line feed is left out, as it would end the header line and
    // turn the rest of the name into a header of its own.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("disposition");
    QTest::newRow("plain") << "/home/ann/docs/plan.pdf" << QByteArray("form-data;name=\"filedata\"; filename=\"plan.pdf\"");
    QTest::newRow("quote") << "/tmp/a\"b.pdf" << QByteArray("form-data;name=\"filedata\"; filename=\"a\\\"b.pdf\"");
    QTest::newRow("line breaks") << "/tmp/a\r\nX-Evil: 1.pdf"
                                 << QByteArray("form-data;name=\"filedata\"; filename=\"aX-Evil: 1.pdf\"");
    QTest::newRow("backslash") << "/tmp/a\\b.pdf" << QByteArray("form-data;name=\"filedata\"; filename=\"a\\\\b.pdf\"");
}

void TestDocTransfer::fileDisposition()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, disposition);
    QCOMPARE(FileUpload::fileDisposition(path), disposition);
}

void TestDocTransfer::downscale_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("conversion");
    QTest::addColumn<QSize>("sent"); // invalid: the file itself is sent
    // The longer side sets the scale: 1920 / 3000 is 0.64, and 2000 times 0.64 is 1280, so the
    // height may end above 1080.
    QTest::newRow("wide") << QSize(3000, 2000) << 1 << QSize(1920, 1280);
    // Here the height is longer: 1080 / 1500 is 0.72, which makes the width 720.
    QTest::newRow("tall") << QSize(1000, 1500) << 1 << QSize(720, 1080);
    QTest::newRow("full HD") << QSize(1920, 1080) << 1 << QSize();
    QTest::newRow("not converted") << QSize(3000, 2000) << 0 << QSize();
}

void TestDocTransfer::downscale()
{
    QFETCH(QSize, size);
    QFETCH(int, conversion);
    QFETCH(QSize, sent);
    ReadyFile file;
    file.path = makePicture(m_files.path(), "pic.png", size);
    file.conversion = conversion;
    const QString chosen = FileUpload::fileToSend(file, m_cache.path());
    if (!sent.isValid()) {
        QCOMPARE(chosen, file.path);
        return;
    }
    // The copy is named after the picture alone, so the rows "wide" and "tall" write the same
    // file. The size check would fail on a copy left over from the row before.
    QCOMPARE(chosen, QDir(m_cache.path()).filePath(QStringLiteral("temppic.png")));
    QCOMPARE(QImageReader(chosen).size(), sent);
}

void TestDocTransfer::downscaledCopyIsSent()
{
    const QString path = makePicture(m_files.path(), "wide.png", QSize(3000, 2000));
    const BoardCall result = resultOf(m_board->board()->UploadFile(path.toUtf8().constData(), 1));
    QCOMPARE(result.result, 0);
    const QFileInfo copy(QDir(m_cache.path()).filePath(QStringLiteral("tempwide.png")));
    QVERIFY(copy.exists());
    // The two files must differ in size, or the comparison with the server's entry could not tell
    // which one was sent.
    QVERIFY(copy.size() != QFileInfo(path).size());
    QCOMPARE(listed().at(0).toObject().value(QLatin1String("size")).toInt(), int(copy.size()));
}

QTEST_MAIN(TestDocTransfer)
#include "tst_doctransfer.moc"
