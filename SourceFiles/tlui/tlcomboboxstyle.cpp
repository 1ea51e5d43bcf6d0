/*
 * Joins two styles, taking the combo's frame from its edit part.
 */
#include "tlcomboboxstyle.h"

TLComboBoxStyle::TLComboBoxStyle(const TLLineEditStyle& lineedit, const TLListWidgetStyle& listwidget)
    : frame(lineedit.frame), lineedit(lineedit), listwidget(listwidget)
{
}
