#pragma once

// The process-wide scale factor (the primary screen's logical DPI / 96) that
// the toolkit's windows multiply their scaled pixel sizes by, truncating
// toward zero. Writable so that tests can run the windows at other factors.
double& uiScaleFactor();
