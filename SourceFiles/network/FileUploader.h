#pragma once

#include "ReadyLocalMedia.h"

#include <QMap>
#include <QNetworkProxy>
#include <QObject>
#include <QPointer>

class NetWorker;
class QNetworkReply;

// Uploads pictures to the document server's "uploaddocument", one at a time,
// lowest request id first, from a worker thread of its own. Each request ends
// in exactly one documentReady or documentFailed, with documentProgress in
// between. Pictures larger than 1920 x 1080 are scaled down first. Other
// threads reach it only through its request signals.
class FileUploader : public QObject
{
    Q_OBJECT

public:
    FileUploader();

    // Safe to call from any thread: the proxy is applied in the uploader's own.
    void setProxy(const QNetworkProxy& proxy);

    // What the file part's filename parameter carries for a local path: the
    // file's own name, quotes escaped, line breaks dropped.
    static QString filePartName(const QString& localPath);
    // Where a scaled copy of that picture is written.
    static QString scaledCopyPath(const QString& localPath);

signals:
    void uploadDocument(requestId msgId, const ReadyLocalMedia& file);
    void cancel(requestId msgId);
    void clear();
    void documentReady(requestId msgId, const ReadyLocalMedia& file);
    void documentFailed(requestId msgId);
    void documentProgress(requestId msgId, qlonglong bytesSent, qlonglong bytesTotal);

public slots:
    void UploadDocument(requestId msgId, const ReadyLocalMedia& file);
    void Cancel(requestId msgId);
    void Clear();
    void sendNext();
    void response(QNetworkReply* reply);
    void uploadProgress(qlonglong bytesSent, qlonglong bytesTotal);

private:
    Q_INVOKABLE void applyProxy(const QNetworkProxy& proxy);
    NetWorker* worker();
    void failCurrent();
    // The picture itself, or a scaled copy when it is larger than 1920 x 1080.
    static QString fileToSend(const QString& localPath);

    int m_currentId = 0;
    QMap<requestId, ReadyLocalMedia> m_queue;
    NetWorker* m_worker = nullptr;
    QPointer<QNetworkReply> m_currentReply;
};
