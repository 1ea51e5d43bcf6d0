#pragma once

#include <QMap>
#include <QObject>
#include <QString>

class CNetWorker;
class QNetworkReply;

// Fetches the page files of one document into the board's cache, the asked
// page first and the next one after it, one request at a time. A page that
// fails is tried again at once, up to four times. GUI thread.
class FileDownLoad : public QObject
{
    Q_OBJECT

public:
    FileDownLoad();
    ~FileDownLoad() override;

    // Queues pages `page` and `page + 1` (up to pagecount) of the document
    // whose address is url; pages already in the cache are announced at once.
    void download(const QString& url, int pagecount, int fileid, int page);
    // True when that page waits (or runs) with exactly that address.
    bool isQueued(int page, const QString& address) const;

    // Where a page address is kept in the cache folder; empty when the
    // address gives no usable file name.
    static QString cachePathOf(const QString& address);

signals:
    void sig_finish(int fileid, int pageid, QString _strUrl);
    void sig_complete(int fileid);
    void sig_error(int fileid, int pageid, int errorValue, QString errorDescription);

public slots:
    void response(QNetworkReply* reply);

private:
    void downNext();
    void fail(int page, int code);

    QString m_url;
    int m_page = 0;
    int m_fileId = 0;
    QMap<int, QString> m_queue;
    QMap<int, int> m_failures;
    CNetWorker* m_worker;
    int m_currentPage = -1;
};
