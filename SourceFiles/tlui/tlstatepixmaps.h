#pragma once

#include <QPixmap>

// One picture for each state of a control, plus one for checked and
// disabled together.
struct TLStatePixmaps
{
    TLStatePixmaps() = default;
    // The argument order differs from the member order; callers rely on it.
    TLStatePixmaps(const QPixmap& normal, const QPixmap& over, const QPixmap& checked,
                   const QPixmap& checkedover, const QPixmap& disable, const QPixmap& checkeddisable);

    QPixmap normal;
    QPixmap over;
    QPixmap disable;
    QPixmap checked;
    QPixmap checkedover;
    QPixmap checkeddisable;
};
