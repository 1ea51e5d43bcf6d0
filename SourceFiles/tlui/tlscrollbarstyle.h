#pragma once

#include <QColor>

// Look of a scroll bar: its thickness, track and handle.
struct TLScrollBarStyle
{
    TLScrollBarStyle(int barwidth = 10, int barradius = 5, QColor bgcolor = Qt::white,
                     QColor hoverbgcolor = Qt::white, QColor handlecolor = QColor(42, 178, 241),
                     QColor hoverhandlecolor = QColor(9, 159, 229));

    int barwidth;
    int barradius;
    QColor bgcolor;
    QColor hoverbgcolor;
    QColor handlecolor;
    QColor hoverhandlecolor;
};
