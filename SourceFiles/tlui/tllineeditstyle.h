/*
 * Groups a text field's frame, font and two text colours, one for normal and one for disabled.
 */
#pragma once

#include "tlfontstyle.h"
#include "tlwidgetstyle.h"

// Look of a one-line text field.
struct TLLineEditStyle
{
    // The default frame has a transparent background and a light grey border colour.
    TLLineEditStyle(const QColor& forenormal = Qt::black, const QColor& foredisable = Qt::gray,
                    const TLFontStyle& font = TLFontStyle(),
                    const TLWidgetStyle& frame = TLWidgetStyle(Qt::transparent, 0, 1,
                                                               QColor(202, 202, 202)));

    TLWidgetStyle frame;
    QColor forenormal;
    QColor foredisable;
    TLFontStyle font;
};
