#pragma once

#include "ReadyFile.h"

#include <QMap>
#include <QObject>
#include <QString>

class CNetWorker;
class QHttpMultiPart;
class QNetworkReply;

// The board's upload queue. Lives in a thread of its own: it is reached only
// through its three request signals and answers through its three result
// signals, all queued. One upload runs at a time; among the waiting ones the
// newest (smallest request id) goes next.
class FileUpload : public QObject
{
    Q_OBJECT

public:
    FileUpload(const QString& baseAddress, const QString& cacheFolder);
    ~FileUpload() override;

    // The next request id: -10001, -10002 ... for the whole process.
    static int nextRequestId();

    // The Content-Disposition of the file part, naming the file only.
    static QByteArray fileDisposition(const QString& path);
    // The file that goes out for a record: the path, or a copy scaled to at
    // most 1920 x 1080 in the cache folder for a large picture to convert.
    static QString fileToSend(const ReadyFile& file, const QString& cacheFolder);

signals:
    void uploadDocument(int msgId, ReadyFile file);
    void cancel(int msgId);
    void clear();
    void documentReady(int msgId, ReadyFile file);
    void documentFailed(int msgId, int error);
    void documentProgress(int msgId, qlonglong bytesSent, qlonglong bytesTotal);

public slots:
    void UploadDocument(int msgId, ReadyFile file);
    void Cancel(int msgId);
    void Clear();
    void sendNext();
    void response(QNetworkReply* reply);
    void uploadProgress(qlonglong bytesSent, qlonglong bytesTotal);

private:
    QHttpMultiPart* buildBody(const ReadyFile& file);
    void finishCurrent(int error);
    CNetWorker* worker();

    int m_currentId = 0;
    QMap<int, ReadyFile> m_queue;
    QString m_baseAddress;
    CNetWorker* m_worker = nullptr;
    QNetworkReply* m_currentReply = nullptr;
    QString m_cacheFolder;
};
