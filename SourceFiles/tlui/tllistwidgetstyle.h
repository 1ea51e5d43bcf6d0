/*
 * Describes a list as one value, used for laying out the rows, for painting them and for styling
 * the scroll area around them.
 */
#pragma once

#include "tlfontstyle.h"
#include "tlscrollbarstyle.h"
#include "tlstatecolors.h"
#include "tlwidgetstyle.h"

// Look of a list: row height, row colours by state, separators and its bar.
struct TLListWidgetStyle
{
    static TLStateColors transparentColors();

    // Row text is transparent by default, so it shows only when itemtext is given.
    TLListWidgetStyle(int itemhight = 30, const TLStateColors& itembgcolors = transparentColors(),
                      const TLFontStyle& font = TLFontStyle(),
                      const TLStateColors& itemtext = transparentColors(),
                      const QColor& separatorColor = Qt::transparent,
                      const TLScrollBarStyle& barstyle = TLScrollBarStyle());

    TLWidgetStyle frame;
    // In pixels; a row's top is its index times this.
    int itemhight;
    TLStateColors itembgcolors;
    TLFontStyle font;
    TLStateColors itemtext;
    QColor separatorColor;
    TLScrollBarStyle barstyle;
};
