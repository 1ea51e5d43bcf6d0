/*
 * Turns names, addresses and numbers into the values the list and the player show or use, keeping
 * nothing between calls. The work on address forms and cache paths is passed to DocumentAddress,
 * the clock text to DataAreaRules. An empty string or -1 tells the caller that the input gave no
 * usable result.
 */
#include "DocumentRules.h"

#include "DocumentAddress.h"
#include "meeting/DataAreaRules.h"

#include <QStringList>
#include <QTextDocument>
#include <QUrl>

namespace DocumentRules {

bool isAudioFile(const QString& name)
{
    // The whiteboard tells audio documents apart by the same list.
    return DocumentAddress::isAudioOrVideo(name);
}

bool isSupportedDocument(const QString& path)
{
    static const QStringList types = {"docx", "doc", "xls", "xlsx", "ppt", "pptx", "txt", "rtf",
                                      "pdf", "bmp", "jpg", "jpeg", "png", "mp4", "flv", "swf"};
    // Without a dot lastIndexOf gives -1, so mid starts at 0.
    return types.contains(path.mid(path.lastIndexOf(QLatin1Char('.')) + 1));
}

int uploadPercent(qint64 sent, qint64 total)
{
    if (total == 0)
        return -1;
    const double percent = double(sent) / double(total) * 75;
    // The sign is tested before the cast, which would turn -0.5 into 0. 50 of 200 gives 18.75, so
    // 18.
    return percent < 0 ? -1 : int(percent);
}

QString convertedAudioAddress(const QString& server, const QString& url)
{
    if (!url.startsWith(QLatin1Char('/')) || url.startsWith(QLatin1String("//")) || !url.contains(QLatin1Char('.')))
        return QString();
    QString root = server;
    // The address brings its own leading slash, so one left here would be doubled.
    while (root.endsWith(QLatin1Char('/')))
        root.chop(1);
    const QUrl base(root, QUrl::StrictMode);
    if (!base.isValid() || base.host().isEmpty())
        return QString();
    const QUrl joined(root + url, QUrl::TolerantMode);
    // A server given with user info ends here too, since the joined address carries it along.
    if (!joined.isValid() || joined.scheme() != base.scheme() || joined.host() != base.host()
        || joined.port() != base.port() || !joined.userInfo().isEmpty())
        return QString();
    const QString played = DocumentAddress::mediaAddress(joined.toString(QUrl::FullyEncoded));
    return QUrl(played).toString();
}

QString audioCacheFile(const QString& folder, const QString& address, const QString& name)
{
    // Only the name's last component, as a single file name.
    const QString last = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    return DocumentAddress::cacheFile(folder, address, last);
}

QString plainShown(const QString& text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    QString shown;
    for (const QChar c : text) {
        shown += c;
        if (c == QLatin1Char('<') || c == QLatin1Char('&'))
            shown += QChar(0x2060);
    }
    return shown;
}

QString timeLabel(int totalSeconds, double playedFraction)
{
    // 125 seconds at 0.5 give 62, shown as 00:01:02/00:02:05. The fraction is not clamped here.
    const int played = int(totalSeconds * playedFraction);
    return DataAreaRules::clockText(played) + QLatin1Char('/') + DataAreaRules::clockText(totalSeconds);
}

} // namespace DocumentRules
