#include "DataAreaRules.h"

#include <QFileInfo>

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
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix.isEmpty() || audioSuffixes.contains(suffix);
}

} // namespace DataAreaRules
