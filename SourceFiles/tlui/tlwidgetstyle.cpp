/*
 * Stores the frame values as given; borderradius is the second argument but the last member.
 */
#include "tlwidgetstyle.h"

TLWidgetStyle::TLWidgetStyle(const QColor& bgcolor, const int& borderradius, const int& borderwidth,
                             const QColor& bordercolor)
    : bgcolor(bgcolor), borderwidth(borderwidth), bordercolor(bordercolor), borderradius(borderradius)
{
}
