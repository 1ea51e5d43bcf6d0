/*
 * Bundles what a button needs to paint itself into one value: a frame, two sets of state colours,
 * a picture set and a font. Both constructors take the same parts with the same defaults; only the
 * place of the picture set differs, last in one and first in the other.
 */
#pragma once

#include "tlfontstyle.h"
#include "tlstatecolors.h"
#include "tlstatepixmaps.h"
#include "tlwidgetstyle.h"

// Look of a push, toggle or tool button: face, text and picture per state.
struct TLButtonStyle
{
    static TLStateColors defaultBgColors();
    static TLStateColors defaultTextColors();

    // Each argument has a default, so this is also the default constructor, and a lone
    // TLStateColors converts to a button style implicitly.
    TLButtonStyle(const TLStateColors& bgcolors = defaultBgColors(),
                  const TLStateColors& textcolors = defaultTextColors(),
                  const TLFontStyle& font = TLFontStyle(), const QColor& bgcolor = Qt::transparent,
                  const int& borderradius = 2, const int& borderwidth = 0,
                  const QColor& bordercolor = Qt::transparent,
                  const TLStatePixmaps& images = TLStatePixmaps());
    // For code that assembles the picture set first.
    TLButtonStyle(const TLStatePixmaps& images, const TLStateColors& bgcolors = defaultBgColors(),
                  const TLStateColors& textcolors = defaultTextColors(),
                  const TLFontStyle& font = TLFontStyle(), const QColor& bgcolor = Qt::transparent,
                  const int& borderradius = 2, const int& borderwidth = 0,
                  const QColor& bordercolor = Qt::transparent);

    TLWidgetStyle frame;
    TLStateColors bgcolors;
    TLStateColors textcolors;
    TLStatePixmaps images;
    TLFontStyle font;
};
