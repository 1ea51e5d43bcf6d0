/*
 * Fills in a label's colours and font; its frame carries only the background, with a transparent
 * border.
 */
#include "tllabelstyle.h"

TLLabelStyle::TLLabelStyle(const QColor& forenormal, const QColor& foreover, const QColor& foredisable,
                           const TLFontStyle& font, const QColor& bgcolor)
    : frame(bgcolor, 0, 0, Qt::transparent), forenormal(forenormal), foreover(foreover),
      foredisable(foredisable), font(font)
{
}
