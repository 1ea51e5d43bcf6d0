/*
 * Stores the sizes and colours as given, without clamping; a default-built style uses the header's
 * values.
 */
#include "tlscrollbarstyle.h"

TLScrollBarStyle::TLScrollBarStyle(int barwidth, int barradius, QColor bgcolor, QColor hoverbgcolor,
                                   QColor handlecolor, QColor hoverhandlecolor)
    : barwidth(barwidth), barradius(barradius), bgcolor(bgcolor), hoverbgcolor(hoverbgcolor),
      handlecolor(handlecolor), hoverhandlecolor(hoverhandlecolor)
{
}
