#pragma once

// Primary screen's logical horizontal DPI divided by 96, set once at start.
// Windows multiply the sizes they call scaled by it and truncate toward zero.
extern double scaleFactor;

// A size times the factor, truncated toward zero, and rounded to the nearest
// integer; windows use whichever their layout rules name.
int scaledPixels(double size);
int roundedScaledPixels(double size);
