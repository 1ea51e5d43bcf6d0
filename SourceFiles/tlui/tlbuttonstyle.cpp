/*
 * Supplies the stock colours of a button for each state and builds styles through two constructors
 * that end in one member setup.
 */
#include "tlbuttonstyle.h"

TLStateColors TLButtonStyle::defaultBgColors()
{
    const QColor pressed(9, 159, 229);
    // Arguments go normal, over, checked, checkedover, disable, so hovered and checked buttons
    // share the darker blue and a disabled one turns grey.
    return TLStateColors(QColor(42, 178, 241), pressed, pressed, pressed, QColor(213, 221, 227));
}

TLStateColors TLButtonStyle::defaultTextColors()
{
    return TLStateColors(Qt::white, Qt::white, Qt::white, Qt::white, QColor(132, 142, 160));
}

TLButtonStyle::TLButtonStyle(const TLStateColors& bgcolors, const TLStateColors& textcolors,
                             const TLFontStyle& font, const QColor& bgcolor, const int& borderradius,
                             const int& borderwidth, const QColor& bordercolor,
                             const TLStatePixmaps& images)
    : frame(bgcolor, borderradius, borderwidth, bordercolor), bgcolors(bgcolors),
      textcolors(textcolors), images(images), font(font)
{
}

// Takes the pictures first and passes everything on to the constructor above, so a new member
// needs setting only there.
TLButtonStyle::TLButtonStyle(const TLStatePixmaps& images, const TLStateColors& bgcolors,
                             const TLStateColors& textcolors, const TLFontStyle& font,
                             const QColor& bgcolor, const int& borderradius, const int& borderwidth,
                             const QColor& bordercolor)
    : TLButtonStyle(bgcolors, textcolors, font, bgcolor, borderradius, borderwidth, bordercolor, images)
{
}
