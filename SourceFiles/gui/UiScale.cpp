#include "UiScale.h"

// WIRE-UP (scale factor): the application object owns the process-wide
// `scaleFactor` (Application.h). Until that header is on this branch the
// toolkit keeps its own copy at 1.0; once it is, replace the body with
//     return scaleFactor;
// so that every window reads the application's value.
double& uiScaleFactor()
{
    static double factor = 1.0;
    return factor;
}
