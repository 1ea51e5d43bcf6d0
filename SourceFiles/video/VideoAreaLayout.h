#pragma once

#include <QRect>
#include <QString>
#include <QVector>

// Where the video area puts its tiles: the whole geometry of one layout pass,
// computed from scratch out of the area's size and state, free of widgets so
// every mode can be checked by its numbers.
class VideoAreaLayout
{
public:
    enum Mode { EqualGrid, MainVideo, MainRight, MainLeft, VideoInVideo };

    // Tile aspect ratio as stored in settings.ini ("16 : 9").
    struct Ratio
    {
        int width = 16;
        int height = 9;
        // The text kept for the ratio: the stored one when it reads, else the
        // fallback "16 : 9".
        QString text = QStringLiteral("16 : 9");
    };
    // Two positive decimal integers around " : "; anything else (no
    // separator, a zero, letters) gives 16 : 9, so no ratio can leave the
    // tiles without a size.
    static Ratio parseRatio(const QString& text);

    struct Input
    {
        int width = 0;  // the area's width
        int height = 0; // the area's full height
        int top = 0;    // room kept free above the tiles
        int count = 0;
        Ratio ratio;
        Mode mode = EqualGrid;
        bool vertical = true;     // video in video: small tiles in a right-hand column
        bool sharesWindow = false; // integrated with the data area: the grid hangs from the top
        bool popped = false;
        bool edition01 = false;   // one centred column
    };

    struct Result
    {
        // Geometry of the tile at each list index; a null rectangle for a
        // tile that finds no place (more tiles than the fit holds).
        QVector<QRect> tiles;
        // The first tile is placed as the main video of the main-video family.
        bool mainPlaced = false;
    };

    static Result compute(const Input& input);

    // Height that count tiles need at that width in the pop-out window: the
    // rows of the fit into width x 530, plus 5.
    static int popOutHeight(int width, int count, const Ratio& ratio);

private:
    static void placeGrid(Result& result, int first, int count, float tileWidth, float tileHeight, int rows,
                          int columns, int xOff, int yOff);
};
