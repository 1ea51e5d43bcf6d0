/*
 * Scales sizes by a shared factor: 10 times 1.25 truncates to 12 and rounds to 13.
 */
#include "ScaleFactor.h"

double scaleFactor = 1.0;

#include <cmath>

int scaledPixels(double size)
{
    return int(size * scaleFactor);
}

int roundedScaledPixels(double size)
{
    return int(std::lround(size * scaleFactor));
}
