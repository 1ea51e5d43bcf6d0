#pragma once

#include "tllineeditstyle.h"
#include "tllistwidgetstyle.h"
#include "tlwidgetstyle.h"

// Look of a combo box: its edit part and its drop-down list.
struct TLComboBoxStyle
{
    TLComboBoxStyle(const TLLineEditStyle& lineedit = TLLineEditStyle(),
                    const TLListWidgetStyle& listwidget = TLListWidgetStyle());

    TLWidgetStyle frame;
    TLLineEditStyle lineedit;
    TLListWidgetStyle listwidget;
};
