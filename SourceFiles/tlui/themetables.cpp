/*
 * Holds the one set of theme tables, created on the first call to instance().
 */
#include "themetables.h"

ThemeTables& ThemeTables::instance()
{
    static ThemeTables tables;
    return tables;
}

void ThemeTables::clear()
{
    *this = ThemeTables();
}

bool ThemeTables::isEmpty() const
{
    // The paths, the loaded flag and the pixel count do not matter here.
    return colors.isEmpty() && fonts.isEmpty() && images.isEmpty() && widgets.isEmpty() && buttons.isEmpty()
           && tabs.isEmpty() && scrollBars.isEmpty() && scrollAreas.isEmpty() && listWidgets.isEmpty()
           && labels.isEmpty() && lineEdits.isEmpty() && comboBoxes.isEmpty();
}
