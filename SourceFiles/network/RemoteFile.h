#pragma once

#include <QMetaType>
#include <QString>

// One download request: the body of url goes to localPath. The id is the
// caller's own, non-zero, and names the request in every downloader signal.
struct RemoteFile
{
    RemoteFile() = default;
    RemoteFile(int requestId, const QString& remoteUrl, const QString& path)
        : localPath(path), id(requestId), url(remoteUrl)
    {
    }

    QString localPath;
    int id = 0;
    QString url;
};

Q_DECLARE_METATYPE(RemoteFile)
