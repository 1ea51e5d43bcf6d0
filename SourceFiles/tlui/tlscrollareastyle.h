#pragma once

#include "tlscrollbarstyle.h"
#include "tlwidgetstyle.h"

// Look of a scroll area: its frame and both of its bars.
struct TLScrollAreaStyle
{
    TLScrollAreaStyle(const TLScrollBarStyle& barstyle = TLScrollBarStyle(),
                      const QColor& bgcolor = Qt::transparent, const int& borderradius = 0,
                      const int& borderwidth = 0, const QColor& bordercolor = Qt::transparent);

    TLWidgetStyle frame;
    TLScrollBarStyle barstyle;
};
