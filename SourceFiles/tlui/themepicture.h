#pragma once

#include <QPixmap>
#include <QString>

class QIODevice;

// The theme's pictures are small (a few dozen pixels a side), but a picture
// file says in a few bytes how large it is to be decoded. Each is checked
// before it is decoded: one wider or taller than kMaxSide, one whose size
// cannot be told beforehand, and one that would take the theme's pictures
// together past kMaxTotalPixels are left out, each with a log line naming
// it. The theme's running total is kept in ThemeTables.
namespace themepicture {

constexpr int kMaxSide = 1024;
constexpr qint64 kMaxTotalPixels = 16 * 1024 * 1024;

// The decoded picture, or a null one when it was left out or is no picture.
QPixmap read(QIODevice* device, const QString& name);
QPixmap read(const QString& path);

} // namespace themepicture
