#include "DataAreaRules.h"
#include "UserProperties.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace DataAreaRules {

bool mayPublishView(bool hasSelf, int controlStatus, bool chairman, int syncVideoMode)
{
    if (!hasSelf)
        return false;
    return controlStatus == ControlStatus::InControl || (chairman && syncVideoMode == 1);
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

QString localAudioPatterns(int group)
{
    static const char* const groups[] = {"*.wma *.wav *.aif *.aifc *.aiff *.mid *.midi *.rmi;",
                                         "*.mpa *.mp2 *.m1a *.m2a *.m4a *.aac *.m2ts *.evo;", "*.mp3 *.cda;"};
    return group >= 0 && group < 3 ? QLatin1String(groups[group]) : QString();
}

QString localAudioPatterns()
{
    return localAudioPatterns(0) + localAudioPatterns(1) + localAudioPatterns(2);
}

} // namespace DataAreaRules
