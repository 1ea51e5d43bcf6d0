#include "DataAreaRules.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace DataAreaRules {

bool mayPublishView(bool hasSelf, int controlStatus, bool chairman, int syncVideoMode)
{
    if (!hasSelf)
        return false;
    return controlStatus == 1 || (chairman && syncVideoMode == 1);
}

bool mayPublishFullScreen(bool hasSelf, bool chairman, bool hasLayoutMode, int syncVideoMode)
{
    return hasSelf && chairman && hasLayoutMode && syncVideoMode == 1;
}

bool isFollower(bool chairman, bool hasLayoutMode, int syncVideoMode)
{
    return !chairman && (hasLayoutMode || syncVideoMode != 0);
}

int boardWorkMode(bool may, bool fixedProfileCreator, bool hasBroadcaster)
{
    if (fixedProfileCreator)
        return may && hasBroadcaster ? 1 : 0;
    return may ? 1 : 0;
}

QString clockText(int seconds)
{
    if (seconds < 0)
        seconds = 0;
    return QString::asprintf("%02d:%02d:%02d", seconds / 3600, seconds % 3600 / 60, seconds % 60);
}

bool isAudioOnly(const QString& path, const QString& audioSuffixes)
{
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.isEmpty())
        return true;
    // Whole suffixes only: "wm" (a video) must not match inside "*.wma".
    static const QRegularExpression separators(QStringLiteral("[\\s;]+"));
    const QStringList patterns = audioSuffixes.split(separators, Qt::SkipEmptyParts);
    for (QString pattern : patterns) {
        if (pattern.startsWith(QLatin1String("*.")))
            pattern.remove(0, 2);
        if (pattern.compare(suffix, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace DataAreaRules
