#pragma once

#include <QString>

// The Chinese interface names a Windows font family that Linux lacks. Without
// help, fontconfig falls back to whichever CJK face it meets first, often the
// Japanese one, whose Han glyphs look wrong to Chinese readers. This maps the
// family to the installed face of the right region.
void installChineseFontSubstitutes(const QString& family, bool traditional);

// The family as the font dialogs can offer it: the family itself when it is
// installed, else its first installed substitute, else an installed regular
// CJK sans face (the look the named Windows families have); the family
// unchanged when there is none of these. Needs the application's fonts.
QString installedFontFamily(const QString& family);
