/*
 * Renders small generated PDFs through PdfRenderer and checks the raw pixels it leaves in the
 * caller's buffer. The set-up writes one landscape and one portrait A4 page, each filled with a
 * single blue, and the tests share these files. Most tests open their own renderer, fill a buffer
 * with a known value and then look at what was overwritten. The last test feeds it files that
 * can't be opened and checks the logged reason and the empty state that follows.
 */
#include "PdfRenderer.h"

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QtTest>

// PDF pages into pixel buffers: letterboxed on white, one page kept loaded,
// and the reasons a file does not open.
class TestPdfRenderer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void letterbox_data();
    void letterbox();
    void pageOutOfRangeDrawsNothing();
    void samePageLoadsOnce();
    void shortBufferIsNotOverrun();
    void failuresAreLogged_data();
    void failuresAreLogged();

private:
    QString makePdf(const QString& name, QPageLayout::Orientation orientation);
    QTemporaryDir m_dir;
    QString m_landscape;
    QString m_portrait;
};

namespace {

const QColor kPageColour(0, 0, 255);

// White must match exactly, as the bands are plain fill with no page content in them.
bool isWhite(const QImage& image, int x, int y)
{
    return image.pixel(x, y) == qRgb(255, 255, 255);
}

// Takes a range around the page colour, so a small shift in rendering passes. White fails on red
// and green, and an untouched black pixel fails on blue.
bool isPage(const QImage& image, int x, int y)
{
    const QColor c = image.pixelColor(x, y);
    return c.blue() > 200 && c.red() < 60 && c.green() < 60;
}

} // namespace

QString TestPdfRenderer::makePdf(const QString& name, QPageLayout::Orientation orientation)
{
    const QString path = m_dir.filePath(name);
    QPdfWriter writer(path);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF(0, 0, 0, 0)));
    QPainter painter(&writer);
    // The whole page in one colour, so the drawn part shows against white.
    painter.fillRect(QRect(QPoint(0, 0), QSize(writer.width(), writer.height())).adjusted(-20, -20, 20, 20),
                     kPageColour);
    // Ending the painter finishes the document, so the returned path names a complete file.
    painter.end();
    return path;
}

void TestPdfRenderer::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_landscape = makePdf(QStringLiteral("landscape.pdf"), QPageLayout::Landscape);
    m_portrait = makePdf(QStringLiteral("portrait.pdf"), QPageLayout::Portrait);
    PdfRenderer pdf(m_landscape.toLocal8Bit().constData());
    int w = 0, h = 0;
    pdf.GetPageSize(0, &w, &h);
    // A4 is 297 x 210 mm, which at 72 points to the inch is 841.89 x 595.28, so the sizes come
    // back rounded to whole points.
    QCOMPARE(QSize(w, h), QSize(842, 595));
    QCOMPARE(pdf.pageCount(), 1);
}

void TestPdfRenderer::letterbox_data()
{
    // The smaller of the two scales wins, and the other side is cut to a whole pixel, not rounded:
    // 595 * 400 / 842 = 282.66 gives 282, and 595 * 720 / 842 = 508.79 gives 508.
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<QSize>("buffer");
    QTest::addColumn<QRect>("drawn");
    // 842 x 595 into 400 x 400: 400 wide, 282 high at y = (400 - 282) / 2.
    QTest::newRow("landscape into a square") << true << QSize(400, 400) << QRect(0, 59, 400, 282);
    // 595 x 842 into 1280 x 720: 508 wide at x = (1280 - 508) / 2.
    QTest::newRow("portrait into a wide buffer") << false << QSize(1280, 720) << QRect(386, 0, 508, 720);
    QTest::newRow("landscape into its own shape") << true << QSize(842, 595) << QRect(0, 0, 842, 595);
}

void TestPdfRenderer::letterbox()
{
    QFETCH(bool, landscape);
    QFETCH(QSize, buffer);
    QFETCH(QRect, drawn);
    PdfRenderer pdf((landscape ? m_landscape : m_portrait).toLocal8Bit().constData());
    QImage image(buffer, QImage::Format_ARGB32);
    // Black is neither band nor page, so a pixel the renderer skips fails both checks.
    image.fill(Qt::black);
    pdf.RenderPage(0, buffer.width(), buffer.height(), image.bits(), int(image.sizeInBytes()));
    const QPoint c = drawn.center();
    QVERIFY(isPage(image, c.x(), c.y()));
    // Inside the drawn part, a pixel from each edge; outside, white bands.
    QVERIFY(isPage(image, drawn.left() + 1, c.y()));
    QVERIFY(isPage(image, drawn.right() - 1, c.y()));
    QVERIFY(isPage(image, c.x(), drawn.top() + 1));
    QVERIFY(isPage(image, c.x(), drawn.bottom() - 1));
    // QRect's bottom() is the last row inside: 59 + 282 - 1 = 340 in the square case, so row 341
    // is the first white one. The row with the page's own shape has no bands and skips both
    // blocks.
    if (drawn.top() > 0) {
        QVERIFY(isWhite(image, c.x(), drawn.top() - 1));
        QVERIFY(isWhite(image, c.x(), drawn.bottom() + 1));
        QVERIFY(isWhite(image, 0, 0));
        QVERIFY(isWhite(image, buffer.width() - 1, buffer.height() - 1));
    }
    if (drawn.left() > 0) {
        QVERIFY(isWhite(image, drawn.left() - 1, c.y()));
        QVERIFY(isWhite(image, drawn.right() + 1, c.y()));
        QVERIFY(isWhite(image, 0, buffer.height() - 1));
    }
}

void TestPdfRenderer::pageOutOfRangeDrawsNothing()
{
    // The file has one page, so 1 and -1 lie just outside the valid index 0. Sizes start at -1 to
    // prove that the call writes zeros.
    PdfRenderer pdf(m_landscape.toLocal8Bit().constData());
    int w = -1, h = -1;
    pdf.GetPageSize(1, &w, &h);
    QCOMPARE(QSize(w, h), QSize(0, 0));
    QByteArray buffer(100 * 100 * 4, '\x12');
    const QByteArray before = buffer;
    for (int page : {1, -1})
        pdf.RenderPage(page, 100, 100, buffer.data(), buffer.size());
    // A valid page with zero width, a null buffer or zero length must also leave the bytes alone.
    pdf.RenderPage(0, 0, 100, buffer.data(), buffer.size());
    pdf.RenderPage(0, 100, 100, nullptr, buffer.size());
    pdf.RenderPage(0, 100, 100, buffer.data(), 0);
    QCOMPARE(buffer, before);
}

void TestPdfRenderer::samePageLoadsOnce()
{
    PdfRenderer pdf(m_landscape.toLocal8Bit().constData());
    int w = 0, h = 0;
    pdf.GetPageSize(0, &w, &h);
    pdf.GetPageSize(0, &w, &h);
    QImage image(200, 200, QImage::Format_ARGB32);
    pdf.RenderPage(0, 200, 200, image.bits(), int(image.sizeInBytes()));
    // Two size queries and one render of page 0 share a single load.
    QCOMPARE(pdf.pageLoads(), 1);
}

void TestPdfRenderer::shortBufferIsNotOverrun()
{
    PdfRenderer pdf(m_landscape.toLocal8Bit().constData());
    // The extra 16 bytes lie behind the full image; everything from the given length on must keep
    // the fill value.
    QByteArray buffer(100 * 100 * 4 + 16, '\x12');
    const int length = 100 * 4 * 10 + 6;  // ten rows and a pixel and a half
    pdf.RenderPage(0, 100, 100, buffer.data(), length);
    QCOMPARE(buffer.mid(length), QByteArray(buffer.size() - length, '\x12'));
    // The last allowed byte is 4005, in the second pixel of row 10. The page is 70 rows high and
    // starts at row 15, so this byte is white band: even the cut pixel is filled up to the limit.
    QCOMPARE(buffer.at(length - 1), '\xff');
}

void TestPdfRenderer::failuresAreLogged_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason");
    // Empty content means that no file is created at all.
    QTest::newRow("missing") << QByteArray() << QStringLiteral("File not found or could not be opened");
    QTest::newRow("corrupt") << QByteArray("%PDF-1.4\nthis is not a document\n")
                             << QStringLiteral("File not in PDF format or corrupted");
    QTest::newRow("no PDF at all") << QByteArray("\x89PNG\r\n") << QStringLiteral("File not in PDF format or corrupted");
}

void TestPdfRenderer::failuresAreLogged()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    // The row's tag goes into the name, so the rows don't meet each other's files in the shared
    // folder.
    const QString path = m_dir.filePath(QStringLiteral("bad-%1.pdf").arg(QTest::currentDataTag()));
    if (!content.isEmpty()) {
        // The file object closes at the end of this block, which puts the content on disk before
        // the renderer reads it.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("Load pdf docs unsuccessful: ") + reason));
    PdfRenderer pdf(path.toLocal8Bit().constData());
    // After a failed open the path is null, and a size query still answers with zeros.
    QVERIFY(!pdf.path());
    int w = -1, h = -1;
    pdf.GetPageSize(0, &w, &h);
    QCOMPARE(QSize(w, h), QSize(0, 0));
}

QTEST_MAIN(TestPdfRenderer)
#include "tst_pdfrenderer.moc"
