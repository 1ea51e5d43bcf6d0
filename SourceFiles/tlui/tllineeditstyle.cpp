/*
 * Copies the four parts; border and background arrive together inside the frame.
 */
#include "tllineeditstyle.h"

TLLineEditStyle::TLLineEditStyle(const QColor& forenormal, const QColor& foredisable,
                                 const TLFontStyle& font, const TLWidgetStyle& frame)
    : frame(frame), forenormal(forenormal), foredisable(foredisable), font(font)
{
}
