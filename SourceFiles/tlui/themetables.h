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
#include <QMap>
#include <QPixmap>
#include <QString>

// The loaded theme: filled once at start-up by the loader, then only read by
// the style lookups, all in the GUI thread, so it needs no lock.
struct ThemeTables
{
    static ThemeTables& instance();

    // Forgets everything, as before the first load. Only tests need this; the
    // program loads its theme once.
    void clear();
    // True when the loaded theme gave not one colour, font, picture or style.
    bool isEmpty() const;

    QString themePath;
    QString themeFolder;
    bool loaded = false;
    // Pixels of the pictures decoded so far, against their bound.
    qint64 picturePixels = 0;

    QMap<QString, QColor> colors;
    QMap<QString, TLFontStyle> fonts;
    QMap<QString, QPixmap> images;
    QMap<QString, TLWidgetStyle> widgets;
    QMap<QString, TLButtonStyle> buttons;
    QMap<QString, TLTabStyle> tabs;
    QMap<QString, TLScrollBarStyle> scrollBars;
    QMap<QString, TLScrollAreaStyle> scrollAreas;
    QMap<QString, TLListWidgetStyle> listWidgets;
    QMap<QString, TLLabelStyle> labels;
    QMap<QString, TLLineEditStyle> lineEdits;
    QMap<QString, TLComboBoxStyle> comboBoxes;
};
