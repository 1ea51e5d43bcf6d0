#include "tlfontstyle.h"

TLFontStyle::TLFontStyle(int fontsize, bool bold, bool underline, bool italic)
    : fontsize(fontsize), bold(bold), italic(italic), underline(underline)
{
}
