#pragma once

// The helpers of the Utilities namespace that work on pictures, buttons and
// file dialogs; the plain value and settings helpers are in Utilities.h.
#include "Utilities.h"

#include <QPixmap>
#include <QStringList>

#include <functional>

class QWidget;
class TLButton;
struct TLButtonStyle;

namespace Utilities {

// Theme picture scaled by scaleFactor (sizes truncated), keeping its aspect
// ratio; a picture the theme lacks gives a null pixmap.
QPixmap ScaledPixmap(const QString& name);
// Scales each of the style's six state pictures the same way.
void ScaleButtonPixmaps(TLButtonStyle& style);
// Scales the button's own pictures and sets its style again, so it repaints.
void ScaleButton(TLButton* button);
// A button drawn by its pictures alone, on a transparent face: normal for
// the normal and disabled states, hover under the mouse (checked or not),
// checked for the other checked states.
TLButtonStyle PictureButtonStyle(const QPixmap& normal, const QPixmap& hover, const QPixmap& checked);

// Root path of every drive, in the system's order; without the system drives
// "C:/" and "D:/" when excludeSystem is set.
QStringList GetDefaultDirs(bool excludeSystem);
// Replaces where GetDefaultDirs reads the drive roots (a machine without a
// removable disk, for instance); null reads the system's again.
void SetDriveSource(std::function<QStringList()> source);

// File dialogs. The normal ones open in rememberedDir and remember the folder
// of the choice. The restricted ones (terminal devices) offer only the
// drives: no typed path, no going up, no new folders, nothing remembered.
// A cancelled dialog gives an empty text or list.
QString GetSaveFileName(QWidget* parent, const QString& caption, const QString& suggestedName,
                        const QString& filter, bool restricted);
QString GetOpenFileName(QWidget* parent, const QString& caption, const QString& filter,
                        bool restricted);
QStringList GetOpenFileNames(QWidget* parent, const QString& caption, const QString& filter,
                             bool restricted);

} // namespace Utilities
