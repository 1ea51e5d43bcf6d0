#pragma once

#include "tlfontstyle.h"
#include "tlwidgetstyle.h"

// Look of a text label: text colour when normal, under the mouse, disabled.
struct TLLabelStyle
{
    TLLabelStyle(const QColor& forenormal = Qt::black, const QColor& foreover = Qt::black,
                 const QColor& foredisable = Qt::gray, const TLFontStyle& font = TLFontStyle(),
                 const QColor& bgcolor = Qt::transparent);

    TLWidgetStyle frame;
    QColor forenormal;
    QColor foreover;
    QColor foredisable;
    TLFontStyle font;
};
