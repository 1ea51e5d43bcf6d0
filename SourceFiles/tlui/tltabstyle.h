/*
 * Gathers the values a tab widget reads when it builds its buttons and paints the line below them.
 */
#pragma once

#include "tlfontstyle.h"
#include "tlstatecolors.h"
#include "tlwidgetstyle.h"

// Look of a tab row: tab faces and texts by state and the line under the row.
struct TLTabStyle
{
    // Static because the constructor's default argument calls it before an object exists.
    static TLStateColors defaultTextColors();

    TLTabStyle(const QColor& bgcolor = QColor(244, 252, 254),
               const TLStateColors& textcolors = defaultTextColors(),
               const TLStateColors& bgitemcolors = TLStateColors(Qt::transparent, Qt::transparent,
                                                                 Qt::transparent, Qt::transparent,
                                                                 Qt::transparent),
               int underlinewidth = 1, const QColor& linecolor = QColor(220, 229, 238),
               const QColor& checkedlinecolor = QColor(43, 178, 224),
               const TLFontStyle& font = TLFontStyle());

    TLWidgetStyle frame;
    TLStateColors bgitemcolors;
    TLStateColors textcolors;
    TLFontStyle font;
    // At 0 neither line is drawn; otherwise the checked tab's part is one wider than this.
    int underlinewidth;
    QColor linecolor;
    QColor checkedlinecolor;
};
