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
