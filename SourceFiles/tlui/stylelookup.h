#pragma once

#include "tlbuttonstyle.h"
#include "tlcomboboxstyle.h"
#include "tlfontstyle.h"
#include "tllabelstyle.h"
#include "tllineeditstyle.h"
#include "tllistwidgetstyle.h"
#include "tlscrollareastyle.h"
#include "tlscrollbarstyle.h"
#include "tltabstyle.h"
#include "tlwidgetstyle.h"

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QString>

// Theme lookups by key. A key is a marker character (the program writes "#")
// followed by the name the theme gave the entry. An empty key or an unknown
// name gives the record's built-in values, so a control can always draw.
QColor themeColor(const QString& key);
TLFontStyle fontStyle(const QString& key);
QFont themeFont(const QString& key);
QPixmap themePixmap(const QString& key);
TLWidgetStyle widgetStyle(const QString& key);
// The only lookup whose miss is logged: a button without its style is the
// miss that users notice first.
TLButtonStyle buttonStyle(const QString& key);
TLTabStyle tabStyle(const QString& key);
TLScrollBarStyle scrollBarStyle(const QString& key);
TLScrollAreaStyle scrollAreaStyle(const QString& key);
TLListWidgetStyle listWidgetStyle(const QString& key);
TLLabelStyle labelStyle(const QString& key);
TLLineEditStyle lineEditStyle(const QString& key);
// The same styles with their font pixel size multiplied by the screen's
// scale factor, as the meeting window's controls draw them.
TLButtonStyle scaledButtonStyle(const QString& key);
TLLabelStyle scaledLabelStyle(const QString& key);
TLLineEditStyle scaledLineEditStyle(const QString& key);
// Its rows' height is scaled too.
TLListWidgetStyle scaledListWidgetStyle(const QString& key);
TLComboBoxStyle comboBoxStyle(const QString& key);
