#include "ScaleFactor.h"

double scaleFactor = 1.0;
