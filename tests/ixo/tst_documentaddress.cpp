/*
 * Checks by tables how DocumentAddress turns a document's address into that of one page or media
 * file, and how names for the cache folder come from such addresses. Building and naming are
 * separate steps: pageAddress() may give a full address whose last segment is still refused as a
 * file name, and a refusal is an empty string in both. The cache tests then show that a name stays
 * directly inside its folder and that equal names from different addresses do not collide.
 */
#include "DocumentAddress.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

// Page and media addresses and the cache names they get. Addresses and file
// names come from the document server and other clients: numbers only ever
// go into the last path segment, and a cache name is one plain file inside
// its folder, or nothing.
class TestDocumentAddress : public QObject
{
    Q_OBJECT

private slots:
    void pagesAndNames_data();
    void pagesAndNames();
    void mediaAddress_data();
    void mediaAddress();
    void cacheFilesStayInsideTheirFolder_data();
    void cacheFilesStayInsideTheirFolder();
    void sameNameDifferentDocuments();
};

void TestDocumentAddress::pagesAndNames_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("pageAddress");
    // Last segment of the page address; empty: refused, and a refused name
    // has no suffix (so it is no PDF either).
    QTest::addColumn<QString>("cacheName");

    // A PDF page gets its number with five digits right before the suffix, so page 3 of doc.pdf is
    // doc00003.pdf. Other files get a dash and the bare number, as in doc-3.jpg.
    QTest::newRow("pdf") << "http://h:1/d/7/doc.pdf" << 3 << "http://h:1/d/7/doc00003.pdf" << "doc00003.pdf";
    QTest::newRow("PDF in capitals") << "http://h/d/Doc.PDF" << 12 << "http://h/d/Doc00012.PDF" << "Doc00012.PDF";
    QTest::newRow("picture") << "http://h/d/doc.jpg" << 3 << "http://h/d/doc-3.jpg" << "doc-3.jpg";
    QTest::newRow("no dot: appended") << "http://doc.host/f/abc" << 3 << "http://doc.host/f/abc-3" << "abc-3";
    QTest::newRow("dotted host, bare") << "http://doc.host" << 2 << "http://doc.host/-2" << "-2";
    QTest::newRow("dot in a folder") << "http://h/v1.2/abc" << 4 << "http://h/v1.2/abc-4" << "abc-4";
    QTest::newRow("query kept apart") << "http://h/d/a.pdf?x=1.2" << 1 << "http://h/d/a00001.pdf?x=1.2"
                                      << "a00001.pdf";
    QTest::newRow("double slash") << "http://h//d/a.pdf" << 2 << "http://h//d/a00002.pdf" << "a00002.pdf";
    QTest::newRow("relative") << "/a/b/doc.pdf" << 1 << "/a/b/doc00001.pdf" << "doc00001.pdf";
    // The number goes in before the last dot: the name splits into one dot, -1 and the other dot,
    // so the result no longer means the parent folder.
    QTest::newRow("dot dot") << ".." << 1 << ".-1." << ".-1.";
    QTest::newRow("ends in dot dot") << "http://h/a/.." << 1 << "http://h/a/.-1." << ".-1.";
    QTest::newRow("backslashes") << "x\\..\\y" << 1 << "x%5C.-1.%5Cy" << "";
    QTest::newRow("encoded dots") << "http://h/%2e%2e" << 1 << "http://h/.-1." << ".-1.";
    // Decoded, the segment holds slashes and is refused as a name, so its .pdf does not count and
    // the number takes the dash form.
    QTest::newRow("encoded slash") << "http://h/a%2F..%2Fb.pdf" << 1 << "http://h/a%2F..%2Fb-1.pdf" << "";
    QTest::newRow("NUL") << "http://h/a%00.pdf" << 1 << "http://h/a%00-1.pdf" << "";
    QTest::newRow("colon") << "http://h/name:1" << 1 << "http://h/name:1-1" << "";
    // Without a host in front, the part before the colon reads as a scheme; in the row above the
    // colon stands in the path.
    QTest::newRow("scheme of its own") << "name:1" << 1 << "" << "";
    QTest::newRow("file scheme") << "file:///etc/passwd" << 1 << "" << "";
    QTest::newRow("empty") << "" << 1 << "" << "";
}

void TestDocumentAddress::pagesAndNames()
{
    QFETCH(QString, address);
    QFETCH(int, page);
    QFETCH(QString, pageAddress);
    QFETCH(QString, cacheName);
    const QString built = DocumentAddress::pageAddress(address, page);
    QCOMPARE(built, pageAddress);
    QCOMPARE(DocumentAddress::lastSegment(built), cacheName);
    // The host is never touched.
    QCOMPARE(QUrl(built).host(), QUrl(address).host());
}

void TestDocumentAddress::mediaAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("media");
    QTest::newRow("mp4") << "http://h/v/clip.MP4" << "http://h/v/clip-1.MP4";
    QTest::newRow("audio") << "/a/b/song.mp3" << "/a/b/song-1.mp3";
    QTest::newRow("no dot") << "http://doc.host/f/abc" << "http://doc.host/f/abc-1";
    // Only the last dot of the last segment counts; the one in the folder b.c is passed over.
    QTest::newRow("two dots") << "/a/b.c/d.tar.gz" << "/a/b.c/d.tar-1.gz";
}

void TestDocumentAddress::mediaAddress()
{
    QFETCH(QString, address);
    QFETCH(QString, media);
    QCOMPARE(DocumentAddress::mediaAddress(address), media);
}

void TestDocumentAddress::cacheFilesStayInsideTheirFolder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("kept");
    QTest::newRow("plain") << "song.mp3" << true;
    QTest::newRow("spaces and CJK") << QString::fromUtf8("会议 记录.pdf") << true;
    QTest::newRow("dot dot") << ".." << false;
    QTest::newRow("dot") << "." << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("folder part") << "a/.." << false;
    QTest::newRow("backslashes") << "x\\..\\y" << false;
    // On Windows a colon in a file name opens a named stream of the file before it.
    QTest::newRow("stream name") << "name:1" << false;
    QTest::newRow("line break") << "a\nb.pdf" << false;
    QTest::newRow("too long") << QString(201, QLatin1Char('a')) << false;
}

void TestDocumentAddress::cacheFilesStayInsideTheirFolder()
{
    QFETCH(QString, name);
    QFETCH(bool, kept);
    QTemporaryDir folder;
    const QString file = DocumentAddress::cacheFile(folder.path(), QStringLiteral("http://h/x"), name);
    QCOMPARE(!file.isEmpty(), kept);
    if (kept) {
        QCOMPARE(QFileInfo(file).absolutePath(), QDir(folder.path()).absolutePath());
        // The name follows a dash, behind a part that keeps equal names from different addresses
        // apart.
        QVERIFY(file.endsWith(QLatin1Char('-') + name));
    }
}

void TestDocumentAddress::sameNameDifferentDocuments()
{
    const QString a = DocumentAddress::cacheFileOf(QStringLiteral("/c"), QStringLiteral("http://h/d/1/doc00001.pdf"));
    const QString b = DocumentAddress::cacheFileOf(QStringLiteral("/c"), QStringLiteral("http://h/d/2/doc00001.pdf"));
    // Without this check, two refusals would pass the last comparison, as both would be empty.
    QVERIFY(!a.isEmpty());
    QVERIFY(a != b);
    // The same address has to give the same file again, or a cached page could not be found later.
    // A slash at the end of the folder makes no difference.
    QCOMPARE(a, DocumentAddress::cacheFileOf(QStringLiteral("/c/"), QStringLiteral("http://h/d/1/doc00001.pdf")));
}

QTEST_GUILESS_MAIN(TestDocumentAddress)
#include "tst_documentaddress.moc"
