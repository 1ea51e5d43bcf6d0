/*
 * Reads and writes the tile border's colour and width through the configuration, and holds the one
 * shared instance. A caller that changes the shared object must call save() itself to store the
 * change.
 */
#include "VideoBorderInfo.h"

#include "Utilities.h"

#include <QStringList>

namespace {

const char kGroup[] = "VideoBorder";

QString group()
{
    return QString::fromLatin1(kGroup);
}

} // namespace

void VideoBorderInfo::load()
{
    color.setAlpha(255);
    const QStringList parts = Utilities::GetConfigValue(group(), QStringLiteral("color"), QString())
                                  .toString()
                                  .split(QLatin1Char(','), Qt::KeepEmptyParts);
    // Empty parts are kept, so "10,,30" still counts as three and its green reads as 0. Without
    // three parts a stored width is ignored too.
    if (parts.size() == 3) {
        color = QColor(parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), 255);
        width = Utilities::GetConfigValue(group(), QStringLiteral("width"), 0).toInt();
    } else {
        width = 0;
        color = QColor(0, 0, 0, 255);
    }
}

void VideoBorderInfo::save() const
{
    Utilities::SetConfigValue(group(), QStringLiteral("color"),
                              QStringLiteral("%1,%2,%3").arg(color.red()).arg(color.green()).arg(color.blue()));
    Utilities::SetConfigValue(group(), QStringLiteral("width"), width);
}

VideoBorderInfo& getVideoBorderInfo()
{
    // Loaded once, on the first call; later calls return the same object without reading the
    // settings again.
    static VideoBorderInfo info = [] {
        VideoBorderInfo loaded;
        loaded.load();
        return loaded;
    }();
    return info;
}
