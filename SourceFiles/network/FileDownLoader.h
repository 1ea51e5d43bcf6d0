#pragma once

#include "RemoteFile.h"

#include <QMap>
#include <QNetworkProxy>
#include <QObject>

class NetWorker;
class QNetworkReply;

// Fetches files one at a time, lowest request id first, and saves each body
// to its local path. Lives in the GUI thread; every caller sees every
// request's signals and tells its own apart by the id.
class FileDownLoader : public QObject
{
    Q_OBJECT

public:
    FileDownLoader();
    ~FileDownLoader() override;

    // Queues the request; a request with the same id is replaced.
    void download(const RemoteFile& file);
    // Ends a request: the running one with downloadFailed(id, 0), a queued
    // one silently.
    void cancel(int id);
    void setProxy(const QNetworkProxy& proxy);

signals:
    void downloadReady(RemoteFile file);
    // iFailedReason: 0 cancelled, 1 the transfer or the saving failed.
    void downloadFailed(int fileid, int iFailedReason);
    void downloadProgress(int fileid, qlonglong bytesSent, qlonglong bytesTotal);

public slots:
    void downNext();
    void response(QNetworkReply* reply);
    void downloadProgress(qlonglong bytesSent, qlonglong bytesTotal);

private:
    void failCurrent(int reason);
    void finishCurrent();

    int m_currentId = 0;
    QMap<int, RemoteFile> m_queue;
    NetWorker* m_worker;
    QNetworkReply* m_currentReply = nullptr;
};
