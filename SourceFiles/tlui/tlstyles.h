#pragma once

// Everything a window needs to style its controls from the theme.
#include "stylelookup.h"
#include "tlbuttonstyle.h"
#include "tlcomboboxstyle.h"
#include "tlfontstyle.h"
#include "tllabelstyle.h"
#include "tllineeditstyle.h"
#include "tllistwidgetstyle.h"
#include "tlscrollareastyle.h"
#include "tlscrollbarstyle.h"
#include "tlstatecolors.h"
#include "tlstatepixmaps.h"
#include "tltabstyle.h"
#include "tlwidgetstyle.h"
