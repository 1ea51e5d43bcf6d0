#pragma once

#include <QString>
#include <QVariant>

#include <string>

#include "TLString.h"
#include "TLVariant.h"
#include "VideoGridLayout.h"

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
// An object's member as the variant converts it to int; 0 when it has no such member.
int VariantMemberAsInt(const TLVariant& object, const char* key);
// Numbers as decimal integer text, strings as UTF-8 text; empty otherwise.
QString VariantToQString(const TLVariant& value);

// UTF-8 conversions; a TLString is read up to its first NUL byte.
QString TLStringToQString(const TLString& text);
TLString QStringToTLString(const QString& text);

// MD5 of the text's UTF-8 bytes as 32 lower-case hexadecimal digits.
QString GetMd5(const QString& text);

// The tiling of count tiles of aspect aspectWidth:aspectHeight into a
// width x height area that gives the largest total tile area; a count of 0
// gives an empty layout.
VideoGridLayout CalcVideoGrid(float width, float height, unsigned count, unsigned aspectWidth,
                              unsigned aspectHeight);

} // namespace Utilities

// Text to and from the engine, as UTF-8 bytes.
std::string qStringToStdString(const QString& text);
QString stdStringToQString(const std::string& text);
