#pragma once

#include <QFont>

// Size and emphasis of a control's text. The family is never themed: the
// application's default family is used everywhere.
struct TLFontStyle
{
    // Underline comes before italic here although the members store them the
    // other way round; code across the program passes them positionally.
    TLFontStyle(int fontsize = 12, bool bold = false, bool underline = false, bool italic = false);

    // The given font with this size and emphasis; everything else kept.
    QFont appliedTo(QFont font) const;

    int fontsize;
    bool bold;
    bool italic;
    bool underline;
};
