#pragma once

#include <QString>

// The Chinese interface names a Windows font family that Linux lacks. Without
// help, fontconfig falls back to whichever CJK face it meets first, often the
// Japanese one, whose Han glyphs look wrong to Chinese readers. This maps the
// family to the installed face of the right region.
void installChineseFontSubstitutes(const QString& family, bool traditional);
