/*
 * Builds upload bodies byte by byte, reads them with MultipartForm::parse and hands the parts to a
 * DocumentStore, then checks the JSON answer, the listing and the bytes behind the returned paths.
 * The helpers form a chain: upload() makes the seven parts, body() joins them, parsed() reads them
 * back, and served() opens the file that a path leads to. An answer's "result" is 0 for a stored
 * upload and 1, 2 or 3 for the refusals tried here. The paths and ids in an answer are the input
 * of the later steps, so a test uploads first and then serves, lists or removes.
 */
#include "DocumentStore.h"
#include "MultipartForm.h"

#include <QImage>
#include <QJsonArray>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QtTest>

// The stand-in document server: strict reading of an upload's multipart
// body, conversion into page files with the platform's names, listing,
// deleting and serving by exact path only.
class TestDocumentStore : public QObject
{
    Q_OBJECT

private slots:
    void multipartReading_data();
    void multipartReading();
    void uploadFields_data();
    void uploadFields();
    void convertsPdfIntoPages();
    void pictureBecomesOnePagePdf();
    void mediaServedWithPlayedCopy();
    void unconvertedUploadIsKeptAsIs();
    void servesOnlyStoredPaths_data();
    void servesOnlyStoredPaths();
    void deletesAndKeepsAcrossRuns();
};

namespace {

const QByteArray kBoundary = "boundary_.oOo._MTIzNDU2";
// Built from kBoundary, which must stay above it: globals in one file are initialised from top to
// bottom.
const QByteArray kType = "multipart/form-data; boundary=" + kBoundary;

// One form field before it is written out; for a file part, value holds the contents of the file.
struct Part
{
    QByteArray name;
    QByteArray value;
    QByteArray fileName = {}; // a file part when set, else null
};

// The body as Qt's multipart writer lays it out.
QByteArray body(const QList<Part>& parts, const QByteArray& boundary = kBoundary)
{
    QByteArray out;
    for (const Part& p : parts) {
        out += "--" + boundary + "\r\n";
        // The test is for null, not for empty: an empty but non-null file name still writes a file
        // part with filename="".
        if (p.fileName.isNull()) {
            out += "Content-Disposition: form-data; name=\"" + p.name + "\"\r\n\r\n";
        } else {
            out += "Content-Type: image/jpeg\r\n";
            out += "Content-Disposition: form-data;name=\"" + p.name + "\"; filename=\"" + p.fileName + "\"\r\n\r\n";
        }
        // This line end belongs to the boundary that follows, not to the value, so the reader must
        // strip it: "%PDF" has to come back as four bytes.
        out += p.value + "\r\n";
    }
    // The two extra dashes mark the last boundary. The "no closing CR LF" row cuts off just the
    // final two bytes.
    return out + "--" + boundary + "--\r\n";
}

QList<Part> upload(const QByteArray& name, const QByteArray& data, const QByteArray& conversion = "1")
{
    // The order matters, as the store refuses the same parts when two are swapped. uploadFields()
    // picks them by index, from 0 for "userid" to 6 for "filedata". The name goes in twice, as a
    // field and as the file name of the data.
    return {{"userid", "7"}, {"sender", "Ann"}, {"fileoldname", name}, {"serial", "1001"},
            {"conversion", conversion}, {"alluser", "1"}, {"filedata", data, name}};
}

QList<MultipartPart> parsed(const QList<Part>& parts)
{
    QList<MultipartPart> out;
    QString error;
    // A failed read only prints its reason and returns whatever the list holds, so it is left to
    // the caller's comparisons to notice.
    if (!MultipartForm::parse(kType, body(parts), &out, &error))
        qWarning() << error;
    return out;
}

// Makes a real PDF through a temporary file and returns its bytes; the file is gone again when the
// function returns.
QByteArray pdfWithPages(int pages)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.pdf"));
    {
        // The block ends painter and writer, in that order, before the file is read; read earlier,
        // the PDF would be unfinished.
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QPageSize::A4));
        QPainter painter(&writer);
        for (int i = 1; i <= pages; ++i) {
            // The writer starts out on a first page, so three pages take only two calls of
            // newPage().
            if (i > 1)
                writer.newPage();
            // Each page gets its own red, 40, 80, 120 and so on, which stays a valid colour up to
            // six pages (240). Text in place of the rectangle would need fonts, and with them a
            // QGuiApplication, which this test does not start.
            painter.fillRect(QRect(0, 0, 500, 500), QColor(i * 40, 0, 0));
        }
    }
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

QByteArray png(int w, int h)
{
    QImage picture(w, h, QImage::Format_RGB32);
    // A new QImage holds undefined pixels until it is filled.
    picture.fill(Qt::darkCyan);
    QByteArray out;
    // Lets the image be written straight into out, without a file.
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return out;
}

// Returns an empty array for a refused path, for an unreadable file and for an empty one alike, so
// callers compare with contents that are not empty.
QByteArray served(const DocumentStore& store, const QString& path)
{
    const QString file = store.fileFor(path);
    QFile data(file);
    return !file.isEmpty() && data.open(QIODevice::ReadOnly) ? data.readAll() : QByteArray();
}

} // namespace

void TestDocumentStore::multipartReading_data()
{
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    // The number of parts read, or -1 where the body must be refused.
    QTest::addColumn<int>("parts");

    const QByteArray good = body(upload("a.pdf", "%PDF"));
    QTest::newRow("as Qt writes it") << kType << good << 7;
    QTest::newRow("quoted boundary") << QByteArray("multipart/form-data; boundary=\"" + kBoundary + "\"") << good << 7;
    QTest::newRow("no closing CR LF") << kType << good.left(good.size() - 2) << 7;
    QTest::newRow("other type") << QByteArray("multipart/mixed; boundary=" + kBoundary) << good << -1;
    QTest::newRow("no boundary") << QByteArray("multipart/form-data") << good << -1;
    QTest::newRow("two boundaries") << QByteArray(kType + "; boundary=x") << good << -1;
    // A boundary may have at most 70 characters. The body uses the same 71, so the length is the
    // only thing wrong.
    QTest::newRow("boundary too long") << QByteArray("multipart/form-data; boundary=" + QByteArray(71, 'b'))
                                       << body(upload("a.pdf", "x"), QByteArray(71, 'b')) << -1;
    QTest::newRow("preamble") << kType << QByteArray("hello\r\n" + good) << -1;
    QTest::newRow("data after the end") << kType << QByteArray(good + "more") << -1;
    // Cuts the body just before its closing boundary, so the data of the last part has no end.
    QTest::newRow("not closed") << kType << good.left(good.lastIndexOf("--" + kBoundary + "--")) << -1;
    // replace() changes the array it is called on, so this row and those below work on a copy of
    // good.
    QTest::newRow("unquoted name") << kType << QByteArray(good).replace("name=\"userid\"", "name=userid") << -1;
    QTest::newRow("name twice") << kType
                                << QByteArray(good).replace("name=\"userid\"", "name=\"userid\"; name=\"x\"") << -1;
    QTest::newRow("header with bare LF") << kType
                                         << QByteArray(good).replace("Content-Type: image/jpeg\r\n",
                                                                     "Content-Type: image/jpeg\n") << -1;
    QTest::newRow("extra header") << kType
                                  << QByteArray(good).replace("Content-Type: image/jpeg\r\n",
                                                              "Content-Type: image/jpeg\r\nX-Other: 1\r\n") << -1;
    // The pattern has a blank after "form-data;", as body() writes for plain fields; file parts
    // are written without it.
    QTest::newRow("not form-data") << kType << QByteArray(good).replace("form-data; name=\"sender\"",
                                                                        "attachment; name=\"sender\"") << -1;
    QTest::newRow("empty") << kType << QByteArray() << -1;
}

void TestDocumentStore::multipartReading()
{
    QFETCH(QByteArray, contentType);
    // Hides the helper body() inside this function.
    QFETCH(QByteArray, body);
    QFETCH(int, parts);
    QList<MultipartPart> read;
    QString error;
    const bool ok = MultipartForm::parse(contentType, body, &read, &error);
    // Folds success and count into one number, so that a refusal compares equal to -1.
    QCOMPARE(ok ? read.size() : -1, parts);
    // The accepted rows all carry the same upload, so one set of checks fits them; the last part
    // is the file.
    if (ok) {
        QCOMPARE(read.last().name, QStringLiteral("filedata"));
        QCOMPARE(read.last().fileName, QStringLiteral("a.pdf"));
        QCOMPARE(read.last().body, QByteArray("%PDF"));
    }
}

void TestDocumentStore::uploadFields_data()
{
    QTest::addColumn<QList<int>>("order");   // indexes into the seven parts
    QTest::addColumn<QByteArray>("conversion");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("result");

    const QList<int> all{0, 1, 2, 3, 4, 5, 6};
    QTest::newRow("in order") << all << QByteArray("1") << QByteArray("a.pdf") << 0;
    // Puts "sender" before "userid"; nothing else differs from the accepted row.
    QTest::newRow("swapped") << QList<int>{1, 0, 2, 3, 4, 5, 6} << QByteArray("1") << QByteArray("a.pdf") << 1;
    QTest::newRow("six parts") << QList<int>{0, 1, 2, 3, 4, 6} << QByteArray("1") << QByteArray("a.pdf") << 1;
    // Sends "alluser" twice, which makes eight parts with the file still last.
    QTest::newRow("eight parts") << QList<int>{0, 1, 2, 3, 4, 5, 5, 6} << QByteArray("1") << QByteArray("a.pdf")
                                 << 1;
    QTest::newRow("conversion 2") << all << QByteArray("2") << QByteArray("a.pdf") << 1;
    // The null name leaves "fileoldname" empty and makes body() write "filedata" as a plain field
    // without a file name.
    QTest::newRow("no name") << all << QByteArray("1") << QByteArray() << 1;
    QTest::newRow("office file") << all << QByteArray("1") << QByteArray("a.docx") << 3;
    // The name promises a PDF but the data is not one. The same bytes sent as "a.docx" get 3
    // instead of 2.
    QTest::newRow("not a pdf") << all << QByteArray("1") << QByteArray("b.pdf") << 2;
}

void TestDocumentStore::uploadFields()
{
    QFETCH(QList<int>, order);
    QFETCH(QByteArray, conversion);
    QFETCH(QByteArray, name);
    QFETCH(int, result);
    // Only the name "a.pdf" brings a real PDF; the other names carry plain text.
    const QByteArray data = name == "a.pdf" ? pdfWithPages(1) : QByteArray("no pdf here");
    const QList<Part> parts = upload(name, data, conversion);
    QList<Part> sent;
    for (int i : order)
        sent << parts.at(i);
    DocumentStore store;
    const QJsonObject answer = store.upload(QStringLiteral("1001"), parsed(sent));
    QCOMPARE(answer.value(QLatin1String("result")).toInt(), result);
    // A refused upload must not show up in the listing either.
    QCOMPARE(store.list(QStringLiteral("1001")).size(), result == 0 ? 1 : 0);
    // Nothing of a refused upload is left behind.
    if (result != 0)
        QCOMPARE(QDir(store.root()).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort).size()
                     + QDir(store.root() + "/1001").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(),
                 0);
}

void TestDocumentStore::convertsPdfIntoPages()
{
    DocumentStore store;
    const QByteArray pdf = pdfWithPages(3);
    // The blank in the name is there on purpose: the path below has "_" in its place, while the
    // listing keeps the name as sent.
    const QJsonObject answer = store.upload(QStringLiteral("1001"), parsed(upload("Plan Q3.pdf", pdf)));
    QCOMPARE(answer.value(QLatin1String("result")).toInt(), 0);
    QCOMPARE(answer.value(QLatin1String("pagenum")).toInt(), 3);
    QCOMPARE(answer.value(QLatin1String("size")).toInt(), pdf.size());
    const QString document = answer.value(QLatin1String("pdfpath")).toString();
    QVERIFY(document.startsWith(QLatin1String("/documents/1001/")));
    QVERIFY(document.endsWith(QLatin1String("/Plan_Q3.pdf")));
    QCOMPARE(answer.value(QLatin1String("swfpath")).toString(), document);
    // Takes off ".pdf". The page files add a five-digit number to this stem, so page 1 of
    // ".../Plan_Q3.pdf" is ".../Plan_Q300001.pdf".
    const QString stem = document.left(document.size() - 4);
    for (int page = 1; page <= 3; ++page)
        QVERIFY(served(store, stem + QStringLiteral("%1.pdf").arg(page, 5, 10, QLatin1Char('0'))).startsWith("%PDF"));
    // Three pages were stored, so a fourth must not be found.
    QVERIFY(served(store, stem + "00004.pdf").isEmpty());

    const QJsonObject listed = store.list(QStringLiteral("1001")).at(0).toObject();
    QCOMPARE(listed.value(QLatin1String("filename")).toString(), QStringLiteral("Plan Q3.pdf"));
    QCOMPARE(listed.value(QLatin1String("isconvert")).toBool(), true);
    QCOMPARE(listed.value(QLatin1String("uploadusername")).toString(), QStringLiteral("Ann"));
    QCOMPARE(listed.value(QLatin1String("uploaduserid")).toInt(), 7);
    // The download path gives back the uploaded bytes unchanged, next to the page files made from
    // them.
    QCOMPARE(served(store, listed.value(QLatin1String("downloadpath")).toString()), pdf);
}

void TestDocumentStore::pictureBecomesOnePagePdf()
{
    DocumentStore store;
    const QJsonObject answer = store.upload(QStringLiteral("1001"), parsed(upload("shot.png", png(64, 48))));
    QCOMPARE(answer.value(QLatin1String("result")).toInt(), 0);
    QCOMPARE(answer.value(QLatin1String("pagenum")).toInt(), 1);
    const QString document = answer.value(QLatin1String("pdfpath")).toString();
    QVERIFY(document.endsWith(QLatin1String("/shot.pdf")));
    // The picture's single page follows the same naming as a PDF's: ".../shot.pdf" leads to
    // ".../shot00001.pdf".
    QVERIFY(served(store, document.left(document.size() - 4) + "00001.pdf").startsWith("%PDF"));
}

void TestDocumentStore::mediaServedWithPlayedCopy()
{
    DocumentStore store;
    const QJsonObject answer = store.upload(QStringLiteral("1001"), parsed(upload("song.mp3", "ID3 tune")));
    QCOMPARE(answer.value(QLatin1String("result")).toInt(), 0);
    const QString address = answer.value(QLatin1String("swfpath")).toString();
    QVERIFY(address.endsWith(QLatin1String("/song.mp3")));
    // Media has no pages, so only "swfpath" is filled in.
    QVERIFY(answer.value(QLatin1String("pdfpath")).toString().isEmpty());
    QCOMPARE(served(store, address), QByteArray("ID3 tune"));
    // The played copy has "-1" before the extension, "/song-1.mp3" for "/song.mp3", and the same
    // bytes.
    QCOMPARE(served(store, address.left(address.size() - 4) + "-1.mp3"), QByteArray("ID3 tune"));
}

// With conversion "0" a .docx is accepted, though uploadFields() sees one refused with 3 when
// conversion is asked for. It has no pages and no "swfpath", just the download.
void TestDocumentStore::unconvertedUploadIsKeptAsIs()
{
    DocumentStore store;
    const QJsonObject answer =
        store.upload(QStringLiteral("1001"), parsed(upload("notes.docx", "PK word", "0")));
    QCOMPARE(answer.value(QLatin1String("result")).toInt(), 0);
    QCOMPARE(answer.value(QLatin1String("pagenum")).toInt(), 0);
    QVERIFY(answer.value(QLatin1String("swfpath")).toString().isEmpty());
    QCOMPARE(served(store, answer.value(QLatin1String("downloadpath")).toString()), QByteArray("PK word"));
    QCOMPARE(store.list(QStringLiteral("1001")).at(0).toObject().value(QLatin1String("isconvert")).toBool(), false);
}

void TestDocumentStore::servesOnlyStoredPaths_data()
{
    QTest::addColumn<QString>("variant"); // %1: the stored path, %P: it without "/documents"
    QTest::addColumn<bool>("served");
    QTest::newRow("exact") << QStringLiteral("%1") << true;
    QTest::newRow("doubled slashes") << QStringLiteral("/%1") << true;
    // %64 is the letter "d", so after decoding this is the stored path again and must be served.
    QTest::newRow("percent-encoded") << QStringLiteral("/%64ocuments%P") << true;
    QTest::newRow("dot dot") << QStringLiteral("%1/../x.pdf") << false;
    // Decodes to the "dot dot" row above: the encoded dots must be refused just like the plain
    // ones.
    QTest::newRow("encoded dot dot") << QStringLiteral("%1/%2e%2e/x.pdf") << false;
    QTest::newRow("the folder") << QStringLiteral("%1/..") << false;
    QTest::newRow("backslash") << QStringLiteral("%1\\") << false;
    // Only %1 is replaced in the test, so the path ends in a percent-encoded NUL.
    QTest::newRow("NUL") << QStringLiteral("%1%00") << false;
    QTest::newRow("root") << QStringLiteral("/documents/") << false;
    QTest::newRow("index") << QStringLiteral("/documents/1001/index.json") << false;
}

void TestDocumentStore::servesOnlyStoredPaths()
{
    QFETCH(QString, variant);
    // Hides the helper served() in this function, which asks fileFor() directly instead.
    QFETCH(bool, served);
    QTemporaryDir folder;
    // The folder is declared first and so outlives the store that works in it.
    DocumentStore store(folder.path());
    const QString path =
        store.upload(QStringLiteral("1001"), parsed(upload("a.mp4", "video"))).value(QLatin1String("swfpath")).toString();
    QString asked = variant;
    asked.replace(QLatin1String("%1"), path);
    // Cuts the leading kPathRoot off the stored path, leaving the part that begins with "/1001/".
    asked.replace(QLatin1String("%P"), path.mid(int(qstrlen(DocumentStore::kPathRoot))));
    QCOMPARE(!store.fileFor(asked).isEmpty(), served);
}

void TestDocumentStore::deletesAndKeepsAcrossRuns()
{
    QTemporaryDir folder;
    // Id and path are kept outside the block, since they must outlast the first store.
    int kept = 0;
    QString keptPath;
    {
        // The first run: the block destroys this store before another opens the same folder.
        DocumentStore store(folder.path());
        const int gone = store.upload(QStringLiteral("1001"), parsed(upload("a.mp4", "video")))
                             .value(QLatin1String("fileid")).toInt();
        const QJsonObject second = store.upload(QStringLiteral("1001"), parsed(upload("b.png", png(8, 8))));
        kept = second.value(QLatin1String("fileid")).toInt();
        keptPath = second.value(QLatin1String("pdfpath")).toString();
        QCOMPARE(store.remove(QStringLiteral("1001"), gone), 0);
        // Removing the same id again answers 1, as there is nothing left to remove.
        QCOMPARE(store.remove(QStringLiteral("1001"), gone), 1);
        // An id counts only within its own meeting: asked for through 1002, the document of 1001
        // stays, as the listing below shows.
        QCOMPARE(store.remove(QStringLiteral("1002"), kept), 1);
        QCOMPARE(store.list(QStringLiteral("1001")).size(), 1);
    }
    // A new store on the same folder knows the document only from what the first one left on disk.
    DocumentStore again(folder.path());
    const QJsonArray listed = again.list(QStringLiteral("1001"));
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed.at(0).toObject().value(QLatin1String("fileid")).toInt(), kept);
    // The path handed out in the first run must still lead to the file.
    QVERIFY(served(again, keptPath).startsWith("%PDF"));
    // New ids follow the kept ones.
    QCOMPARE(again.upload(QStringLiteral("1001"), parsed(upload("c.mp3", "x"))).value(QLatin1String("fileid")).toInt(),
             kept + 1);
}

QTEST_GUILESS_MAIN(TestDocumentStore)
#include "tst_documentstore.moc"
