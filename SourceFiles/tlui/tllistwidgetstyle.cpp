/*
 * Builds a list style from its parts. The frame is not a parameter: it starts transparent, and a
 * caller who wants another assigns it afterwards.
 */
#include "tllistwidgetstyle.h"

// One transparent entry for each of normal, hover, checked, checked with hover, and disabled.
TLStateColors TLListWidgetStyle::transparentColors()
{
    return TLStateColors(Qt::transparent, Qt::transparent, Qt::transparent, Qt::transparent,
                         Qt::transparent);
}

TLListWidgetStyle::TLListWidgetStyle(int itemhight, const TLStateColors& itembgcolors,
                                     const TLFontStyle& font, const TLStateColors& itemtext,
                                     const QColor& separatorColor, const TLScrollBarStyle& barstyle)
    : frame(Qt::transparent, 0, 0, Qt::transparent), itemhight(itemhight), itembgcolors(itembgcolors),
      font(font), itemtext(itemtext), separatorColor(separatorColor), barstyle(barstyle)
{
}
