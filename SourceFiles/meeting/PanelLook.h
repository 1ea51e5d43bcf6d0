#pragma once

#include <QPixmap>
#include <QPoint>
#include <QString>

#include "tlui/stylelookup.h"
#include "tlui/tlbuttonstyle.h"
#include "tlui/tllabelstyle.h"
#include "tlui/tllineeditstyle.h"
#include "tlui/tlstatepixmaps.h"

class QWidget;

// Looks and tips shared by the side panel and the small panels around it.
namespace PanelLook {

// Theme styles with their font pixel size multiplied by the scale factor.
using ::scaledButtonStyle;
using ::scaledLabelStyle;
using ::scaledLineEditStyle;

// The theme picture scaled to height (or width) size × scale, smoothly; a
// missing picture gives a null pixmap.
QPixmap pictureOfHeight(const QString& name, double size);
QPixmap pictureOfWidth(const QString& name, double size);

// Normal and hover state share one picture, checked and checked hover
// another; the other states have none.
TLStatePixmaps statePictures(const QPixmap& normal, const QPixmap& over, const QPixmap& checked,
                             const QPixmap& checkedOver);

// Shows the shared tip bubble with the text, its bottom-left corner at the
// point of area (so the point is the bubble's left edge, just above what it
// points at), the arrow at the bottom at arrowPosition with size 8.
void showTipAbove(QWidget* area, const QPoint& bottomLeft, const QString& text, int arrowPosition = 15);
// The same with the bubble's right part over the point: its left edge at
// point.x − bubble width + 20 and the arrow 15 from its right end.
void showTipAboveLeft(QWidget* area, const QPoint& bottomAnchor, const QString& text);

} // namespace PanelLook
