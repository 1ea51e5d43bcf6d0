// The geometry of every layout mode of the video area against worked
// numbers, and the reading of the stored tile ratio.

#include <QTest>

#include "video/VideoAreaLayout.h"

// Checks the static layout arithmetic of VideoAreaLayout without creating a widget. Data tables
// pair an input with the tile rectangles expected from compute(), and stored strings with the
// ratio expected from parseRatio(). The helper input() fills in size, count and mode; rows that
// need another field change it on the returned copy, so everything else keeps its default. The
// ratio test also feeds its parsed result back into compute(), which ties the two halves together.
Q_DECLARE_METATYPE(VideoAreaLayout::Mode)
Q_DECLARE_METATYPE(VideoAreaLayout::Input)

namespace {

using Rects = QVector<QRect>;

VideoAreaLayout::Input input(int width, int height, int count, VideoAreaLayout::Mode mode)
{
    VideoAreaLayout::Input in;
    in.width = width;
    in.height = height;
    in.count = count;
    in.mode = mode;
    return in;
}

} // namespace

class TestVideoAreaLayout : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with its table by name: modes_data() fills the rows and modes() then
    // runs once for each, so both must be renamed together.
    void modes_data();
    void modes();
    void oneTileIsAGridInEveryMode_data();
    void oneTileIsAGridInEveryMode();
    void ratio_data();
    void ratio();
    void popOutHeight();
};

void TestVideoAreaLayout::modes_data()
{
    // Mode and Input need the metatype declarations above to be used as column types; Rects does
    // not, since Qt handles a QVector of a known type itself.
    QTest::addColumn<VideoAreaLayout::Input>("in");
    QTest::addColumn<Rects>("expected");
    QTest::addColumn<bool>("mainPlaced");

    using L = VideoAreaLayout;
    // Two columns give tiles 500 wide and 500 * 9 / 16 = 281 high; the two rows take 562 of 600,
    // and half of the remaining 38 is the top margin of 19.
    QTest::newRow("equal grid, 4 tiles")
        << input(1000, 600, 4, L::EqualGrid)
        << Rects{{0, 19, 500, 281}, {500, 19, 500, 281}, {0, 300, 500, 281}, {500, 300, 500, 281}} << false;
    // The main tile is 4 : 3 here (533 x 400), while the small ones stay 16 : 9 (284 x 160).
    QTest::newRow("main video, 3 tiles")
        << input(1000, 600, 3, L::MainVideo)
        << Rects{{233, 0, 533, 400}, {216, 420, 284, 160}, {500, 420, 284, 160}} << true;
    // The small column takes a quarter of the width, 250, which makes each tile 140 high after
    // 140.625 is cut.
    QTest::newRow("small videos right")
        << input(1000, 600, 3, L::MainRight)
        << Rects{{0, 0, 750, 600}, {750, 0, 250, 140}, {750, 140, 250, 140}} << true;
    QTest::newRow("small videos left")
        << input(1000, 600, 3, L::MainLeft)
        << Rects{{250, 0, 750, 600}, {0, 0, 250, 140}, {0, 140, 250, 140}} << true;
    QTest::newRow("video in video, column")
        << input(1000, 600, 3, L::VideoInVideo)
        << Rects{{0, 0, 1000, 600}, {750, 0, 250, 140}, {750, 140, 250, 140}} << true;
    // Laid out as a row, the small tiles take a quarter of the height instead: 150 high, 266 wide,
    // starting at 600 - 150 = 450.
    L::Input row = input(1000, 600, 3, L::VideoInVideo);
    row.vertical = false;
    QTest::newRow("video in video, row")
        << row << Rects{{0, 0, 1000, 600}, {0, 450, 266, 150}, {266, 450, 266, 150}} << true;

    // Beside the data area the grid hangs from the top, below the room kept
    // for the buttons, whatever the mode.
    L::Input shared = input(1000, 600, 4, L::MainVideo);
    // Two rows share 600 - 45 = 555, so height is the limit: 277 high, 493 wide, and (1000 - 986)
    // / 2 = 7 at the side.
    shared.top = 45;
    shared.sharesWindow = true;
    QTest::newRow("sharing the window")
        << shared << Rects{{7, 45, 493, 277}, {500, 45, 493, 277}, {7, 322, 493, 277}, {500, 322, 493, 277}}
        << false;
    L::Input popped = input(1000, 600, 4, L::MainLeft);
    popped.popped = true;
    popped.ratio = L::parseRatio(QStringLiteral("4 : 3"));
    QTest::newRow("popped out, 4 : 3")
        << popped << Rects{{100, 0, 400, 300}, {500, 0, 400, 300}, {100, 300, 400, 300}, {500, 300, 400, 300}}
        << false;
    // The extra 45 of height equals the reserved top, so the first case's grid reappears moved
    // down by 45.
    L::Input top = input(1000, 645, 4, L::EqualGrid);
    top.top = 45;
    QTest::newRow("grid below the full-screen button")
        << top << Rects{{0, 64, 500, 281}, {500, 64, 500, 281}, {0, 345, 500, 281}, {500, 345, 500, 281}}
        << false;

    // The third tile starts at 281, not 280: the fraction of 140.625 is carried along and cut per
    // position. The column begins at 0 despite top, and runs past the height of 375.
    L::Input edition = input(250, 375, 3, L::MainVideo);
    edition.edition01 = true;
    edition.top = 45;
    QTest::newRow("01 edition: one centred column")
        << edition << Rects{{0, 0, 250, 140}, {0, 140, 250, 140}, {0, 281, 250, 140}} << false;
    QTest::newRow("no tiles") << input(1000, 600, 0, L::MainVideo) << Rects{} << false;
}

void TestVideoAreaLayout::modes()
{
    QFETCH(VideoAreaLayout::Input, in);
    QFETCH(Rects, expected);
    QFETCH(bool, mainPlaced);
    const VideoAreaLayout::Result result = VideoAreaLayout::compute(in);
    QCOMPARE(result.tiles, expected);
    QCOMPARE(result.mainPlaced, mainPlaced);
}

void TestVideoAreaLayout::oneTileIsAGridInEveryMode_data()
{
    QTest::addColumn<VideoAreaLayout::Mode>("mode");
    QTest::newRow("equal") << VideoAreaLayout::EqualGrid;
    QTest::newRow("main") << VideoAreaLayout::MainVideo;
    QTest::newRow("right") << VideoAreaLayout::MainRight;
    QTest::newRow("left") << VideoAreaLayout::MainLeft;
    QTest::newRow("video in video") << VideoAreaLayout::VideoInVideo;
}

void TestVideoAreaLayout::oneTileIsAGridInEveryMode()
{
    QFETCH(VideoAreaLayout::Mode, mode);
    // A single tile has no main place even in the main-video modes: 1000 * 9 / 16 gives 562,
    // centred with 19 above.
    const VideoAreaLayout::Result result = VideoAreaLayout::compute(input(1000, 600, 1, mode));
    QCOMPARE(result.tiles, Rects{QRect(0, 19, 1000, 562)});
    QVERIFY(!result.mainPlaced);
}

void TestVideoAreaLayout::ratio_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("kept");
    QTest::newRow("16 : 9") << "16 : 9" << 16 << 9 << "16 : 9";
    QTest::newRow("4 : 3") << "4 : 3" << 4 << 3 << "4 : 3";
    // The blanks around the colon are part of the format. Anything rejected falls back to 16 : 9
    // as a whole, text included, so no half-read value survives.
    QTest::newRow("no blanks") << "4:3" << 16 << 9 << "16 : 9";
    QTest::newRow("zero height") << "16 : 0" << 16 << 9 << "16 : 9";
    QTest::newRow("letters") << "a : b" << 16 << 9 << "16 : 9";
    QTest::newRow("empty") << "" << 16 << 9 << "16 : 9";
    QTest::newRow("negative") << "-4 : 3" << 16 << 9 << "16 : 9";
    QTest::newRow("three parts") << "4 : 3 : 2" << 16 << 9 << "16 : 9";
}

void TestVideoAreaLayout::ratio()
{
    QFETCH(QString, stored);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QString, kept);
    const VideoAreaLayout::Ratio ratio = VideoAreaLayout::parseRatio(stored);
    QCOMPARE(ratio.width, width);
    QCOMPARE(ratio.height, height);
    QCOMPARE(ratio.text, kept);
    // Whatever was stored, a grid gets tiles of a size.
    const VideoAreaLayout::Input in = [&] {
        VideoAreaLayout::Input i = input(1000, 600, 2, VideoAreaLayout::EqualGrid);
        i.ratio = ratio;
        return i;
    }();
    QVERIFY(!VideoAreaLayout::compute(in).tiles[1].isEmpty());
}

void TestVideoAreaLayout::popOutHeight()
{
    const VideoAreaLayout::Ratio ratio;
    // No tiles means no height at all, not even the extra 5.
    QCOMPARE(VideoAreaLayout::popOutHeight(300, 0, ratio), 0);
    // Two 16 : 9 tiles in a column of 300: 2 x 168.75 + 5.
    QCOMPARE(VideoAreaLayout::popOutHeight(300, 2, ratio), 342);
}

QTEST_GUILESS_MAIN(TestVideoAreaLayout)
#include "tst_videoarealayout.moc"
