#pragma once

// Primary screen's logical horizontal DPI divided by 96, set once at start.
// Windows multiply the sizes they call scaled by it and truncate toward zero.
extern double scaleFactor;
