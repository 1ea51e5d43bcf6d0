/*
 * Stores one colour per state; the default constructor instead leaves all five as invalid colours.
 */
#include "tlstatecolors.h"

TLStateColors::TLStateColors(const QColor& normal, const QColor& over, const QColor& checked,
                             const QColor& checkedover, const QColor& disable)
    : normal(normal), over(over), checked(checked), checkedover(checkedover), disable(disable)
{
}
