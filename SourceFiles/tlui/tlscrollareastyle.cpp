/*
 * Passes the four frame values on to the TLWidgetStyle member and copies the bar style beside it.
 */
#include "tlscrollareastyle.h"

TLScrollAreaStyle::TLScrollAreaStyle(const TLScrollBarStyle& barstyle, const QColor& bgcolor,
                                     const int& borderradius, const int& borderwidth,
                                     const QColor& bordercolor)
    : frame(bgcolor, borderradius, borderwidth, bordercolor), barstyle(barstyle)
{
}
