#pragma once

#include <functional>

#include <QString>
#include <QVariant>

#include <string>

#include "TLString.h"
#include "TLVariant.h"
#include "VideoGridLayout.h"

#include <QPixmap>
#include <QStringList>

class QWidget;
class TLButton;
struct TLButtonStyle;

// The program folder with a closing "/": every file the client keeps beside
// itself (settings.ini, meeting.log, skins.db, the engine library, the
// language folder) is this folder followed by the file name. It always names
// the folder of the running executable, never the current directory, so a
// start from another folder cannot pick up code or settings from there.
extern QString appDirPath;

// The folder the file dialogs open in, with a closing "/". GUI thread only.
extern QString rememberedDir;

namespace Utilities {

// Folder of the running executable followed by "/"; empty only when the
// executable cannot be located at all.
QString ExecutableDirPath();

// Sets appDirPath from the running executable (also usable before the
// application object exists) and returns it.
QString InitAppDirPath();

// appDirPath + "settings.ini".
QString SettingsFilePath();

// Settings on any INI file: each call opens the file anew and writes back
// when it ends. A missing key reads as the default; an empty key reads the
// default and writes nothing; a file that cannot be written loses the write.
QVariant GetConfigValue(const QString& file, const QString& group, const QString& key,
                        const QVariant& defaultValue);
void SetConfigValue(const QString& file, const QString& group, const QString& key,
                    const QVariant& value);
void RemoveConfigValue(const QString& file, const QString& group, const QString& key);

// The same on settings.ini beside the program.
QVariant GetConfigValue(const QString& group, const QString& key,
                        const QVariant& defaultValue = QVariant());
void SetConfigValue(const QString& group, const QString& key, const QVariant& value);
void RemoveConfigValue(const QString& group, const QString& key);

// Keeps the folder in rememberedDir and writes it to settings.ini
// ("devOption"/"defaultDir") when it differs from the one kept so far.
void SetDefaultDir(const QString& dir);

// Numbers (truncated toward zero) and decimal text as int; 0 otherwise.
int VariantToInt(const TLVariant& value);
// Numbers as decimal integer text, strings as UTF-8 text; empty otherwise.
QString VariantToQString(const TLVariant& value);

// UTF-8 conversions; a TLString is read up to its first NUL byte.
QString TLStringToQString(const TLString& text);
TLString QStringToTLString(const QString& text);

// MD5 of the text's UTF-8 bytes as 32 lower-case hexadecimal digits.
QString GetMd5(const QString& text);

} // namespace Utilities

// Text to and from the engine, as UTF-8 bytes.
std::string qStringToStdString(const QString& text);
QString stdStringToQString(const std::string& text);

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

// The tiling of count tiles of aspect aspectWidth:aspectHeight into a
// width x height area that gives the largest total tile area; a count of 0
// gives an empty layout.
VideoGridLayout CalcVideoGrid(float width, float height, unsigned count, unsigned aspectWidth,
                              unsigned aspectHeight);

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
