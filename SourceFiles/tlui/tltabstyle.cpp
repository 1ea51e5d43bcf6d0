/*
 * Builds the style around a frame whose radius and border are fixed at 0.
 */
#include "tltabstyle.h"

TLStateColors TLTabStyle::defaultTextColors()
{
    // Checked tabs share one colour with or without hover, and unchecked ones stay gray, so
    // hovering never changes the text.
    const QColor current(43, 178, 224);
    return TLStateColors(Qt::gray, Qt::gray, current, current, Qt::gray);
}

TLTabStyle::TLTabStyle(const QColor& bgcolor, const TLStateColors& textcolors,
                       const TLStateColors& bgitemcolors, int underlinewidth, const QColor& linecolor,
                       const QColor& checkedlinecolor, const TLFontStyle& font)
    : frame(bgcolor, 0, 0, Qt::transparent), bgitemcolors(bgitemcolors), textcolors(textcolors),
      font(font), underlinewidth(underlinewidth), linecolor(linecolor),
      checkedlinecolor(checkedlinecolor)
{
}
