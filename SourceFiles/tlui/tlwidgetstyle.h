#pragma once

#include <QColor>

// The frame every TL control paints first: fill, outline and corner radius.
struct TLWidgetStyle
{
    TLWidgetStyle(const QColor& bgcolor = Qt::transparent, const int& borderradius = 0,
                  const int& borderwidth = 0, const QColor& bordercolor = Qt::transparent);

    QColor bgcolor;
    int borderwidth;
    QColor bordercolor;
    int borderradius;
};
