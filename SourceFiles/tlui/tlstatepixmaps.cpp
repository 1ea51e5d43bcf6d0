/*
 * Copies each picture to the member of the same name: disable is the fifth argument but the third
 * member.
 */
#include "tlstatepixmaps.h"

TLStatePixmaps::TLStatePixmaps(const QPixmap& normal, const QPixmap& over, const QPixmap& checked,
                               const QPixmap& checkedover, const QPixmap& disable,
                               const QPixmap& checkeddisable)
    : normal(normal), over(over), disable(disable), checked(checked), checkedover(checkedover),
      checkeddisable(checkeddisable)
{
}
