/*
 * Stores size and emphasis and writes them over a copy of a given font.
 */
#include "tlfontstyle.h"

TLFontStyle::TLFontStyle(int fontsize, bool bold, bool underline, bool italic)
    : fontsize(fontsize), bold(bold), italic(italic), underline(underline)
{
}

QFont TLFontStyle::appliedTo(QFont font) const
{
    // Pixels, not points, so the screen's DPI does not matter.
    font.setPixelSize(fontsize);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setItalic(italic);
    font.setUnderline(underline);
    return font;
}
