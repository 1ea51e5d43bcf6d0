/*
 * Turns the area's size, tile count, ratio and mode into one rectangle per tile. compute() picks
 * one of three paths: a single column, an equal grid, or a main tile with a grid of the others
 * beside, below or over it. Utilities::CalcVideoGrid supplies rows, columns and tile size; this
 * code only chooses the space to fit into and the offsets, and placeGrid() writes the rectangles.
 * Nothing is kept between calls.
 */
#include "VideoAreaLayout.h"

#include <QStringList>

#include "Utilities.h"

namespace {

// A float pixel measure taken as a whole number of pixels.
int px(float value)
{
    return static_cast<int>(value);
}

// toInt() sets value to 0 when it fails, so parseRatio() reads into locals and fills the ratio
// only once both parts are good.
bool positiveDecimal(const QString& text, int& value)
{
    bool ok = false;
    value = text.toInt(&ok, 10);
    return ok && value > 0;
}

} // namespace

VideoAreaLayout::Ratio VideoAreaLayout::parseRatio(const QString& text)
{
    Ratio ratio;
    const QStringList parts = text.split(QStringLiteral(" : "));
    int width = 0;
    int height = 0;
    if (parts.size() == 2 && positiveDecimal(parts[0], width) && positiveDecimal(parts[1], height)) {
        ratio.width = width;
        ratio.height = height;
        ratio.text = text;
    }
    return ratio;
}

VideoAreaLayout::Result VideoAreaLayout::compute(const Input& in)
{
    Result result;
    const int n = in.count;
    if (n <= 0)
        return result;
    // New entries are null rectangles, which is what a tile keeps when placeGrid() never reaches
    // it.
    result.tiles.resize(n);
    const unsigned rw = unsigned(in.ratio.width);
    const unsigned rh = unsigned(in.ratio.height);
    const int W = in.width;

    if (in.edition01) {
        // The fit is for one tile in half the area's height, and its size is repeated down the
        // column: at 300 high the tiles start at y 0, 300, 600.
        const VideoGridLayout fit = Utilities::CalcVideoGrid(W, in.height / 2, 1, rw, rh);
        for (int i = 0; i < n; ++i)
            result.tiles[i] = QRect(px((W - fit.width) / 2), px(i * fit.height), px(fit.width), px(fit.height));
        return result;
    }

    const int top = in.top;
    const int H = in.height - top;
    const bool mainFamily = in.mode != EqualGrid && !in.popped && n > 1 && !in.sharesWindow;
    if (!mainFamily) {
        const VideoGridLayout fit = Utilities::CalcVideoGrid(W, H, unsigned(n), rw, rh);
        // Centres the grid: in a width of 1000, three columns of 300 take 900 and leave 50 on each
        // side.
        const int xOff = (W - px(fit.columns * fit.width)) / 2;
        const int yOff = top + (in.sharesWindow ? 0 : (H - px(fit.rows * fit.height)) / 2);
        placeGrid(result, 0, n, fit.width, fit.height, fit.rows, fit.columns, xOff, yOff);
        return result;
    }

    const unsigned others = unsigned(n - 1);
    QRect main;
    VideoGridLayout fit;
    int xOff = 0;
    int yOff = top;
    switch (in.mode) {
    case MainRight: {
        // The main video takes the left three quarters and the grid is centred in the rest. With W
        // 1000 and a grid 200 wide, mW is 750 and xOff is 750 + (1000 - 200 - 750) / 2 = 775.
        const int mW = px(0.75f * W);
        main = QRect(0, top, mW, H);
        fit = Utilities::CalcVideoGrid(W - mW, H, others, rw, rh);
        xOff = mW + (W - px(fit.columns * fit.width) - mW) / 2;
        break;
    }
    case MainLeft: {
        const int mW = px(0.75f * W);
        // Mirror of MainRight: with W 1000 the main video starts at x 250, and a grid 200 wide
        // starts at 25.
        main = QRect(W - mW, top, mW, H);
        fit = Utilities::CalcVideoGrid(W - mW, H, others, rw, rh);
        xOff = (W - px(fit.columns * fit.width) - mW) / 2;
        break;
    }
    case VideoInVideo:
        // The main video fills the whole space, so the small tiles lie over its right or bottom
        // edge.
        main = QRect(0, top, W, H);
        if (in.vertical) {
            fit = Utilities::CalcVideoGrid(0.25f * W, H, others, rw, rh);
            xOff = W - px(fit.columns * fit.width);
        } else {
            fit = Utilities::CalcVideoGrid(W, 0.25f * H, others, rw, rh);
            yOff = top + H - px(fit.rows * fit.height);
        }
        break;
    default: {
        // The main video keeps 4 : 3 whatever the tiles' ratio; the row of
        // the others keeps 40 unscaled pixels free.
        const int mH = 2 * H / 3;
        const int mW = mH * 4 / 3;
        main = QRect((W - mW) / 2, top, mW, mH);
        fit = Utilities::CalcVideoGrid(W, H - mH - 40, others, rw, rh);
        xOff = (W - px(fit.columns * fit.width)) / 2;
        yOff = top + mH + (H - px(fit.rows * fit.height) - mH) / 2;
        break;
    }
    }
    result.tiles[0] = main;
    result.mainPlaced = true;
    placeGrid(result, 1, n, fit.width, fit.height, fit.rows, fit.columns, xOff, yOff);
    return result;
}

void VideoAreaLayout::placeGrid(Result& result, int first, int count, float tileWidth, float tileHeight, int rows,
                                int columns, int xOff, int yOff)
{
    // The index check ends a part-filled last row. Offsets are multiplied as floats before px()
    // cuts them, so fractions don't add up: at width 100.5 the third column starts 201 after xOff,
    // not 200.
    int index = first;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns && index < count; ++c, ++index)
            result.tiles[index] = QRect(px(xOff + c * tileWidth), px(yOff + r * tileHeight), px(tileWidth),
                                        px(tileHeight));
    }
}

int VideoAreaLayout::popOutHeight(int width, int count, const Ratio& ratio)
{
    if (count <= 0)
        return 0;
    const VideoGridLayout fit =
        Utilities::CalcVideoGrid(width, 530, unsigned(count), unsigned(ratio.width), unsigned(ratio.height));
    return px(fit.rows * fit.height + 5);
}
