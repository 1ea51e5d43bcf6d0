#pragma once

#include <QColor>

// One colour for each state a control can be in.
struct TLStateColors
{
    TLStateColors() = default;
    TLStateColors(const QColor& normal, const QColor& over, const QColor& checked,
                  const QColor& checkedover, const QColor& disable);

    QColor normal;
    QColor over;
    QColor checked;
    QColor checkedover;
    QColor disable;
};
