/*
 * Keeps a page-numbered queue of addresses and works it off through one network request at a time.
 * download() announces pages already on disk and queues the rest, downNext() starts the lowest
 * queued page, and response() stores the body or counts a failure before calling downNext() again.
 * An entry stays in m_queue while its request runs, so an empty queue also means that nothing is
 * in flight. m_currentPage is -1 when idle.
 */
#include "FileDownLoad.h"

#include "CNetWorker.h"
#include "DocumentAddress.h"
#include "WbTexts.h"

#include <QDebug>
#include <QFile>
#include <QNetworkReply>
#include <QSaveFile>

namespace {

constexpr int kMaxFailures = 3;
// A page file that could not be stored: no network code, a notice anyway.
constexpr int kNotStored = -1;

// QSaveFile puts the bytes under the final name only on commit, so a broken write leaves no
// partial page that download() would later take for a cached one.
bool store(const QString& path, const QByteArray& body)
{
    if (path.isEmpty())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(body) != body.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace

FileDownLoad::FileDownLoad() : m_worker(new CNetWorker)
{
    connect(m_worker, &CNetWorker::finished, this, &FileDownLoad::response);
}

FileDownLoad::~FileDownLoad()
{
    delete m_worker;
}

QString FileDownLoad::cachePathOf(const QString& address)
{
    return DocumentAddress::cacheFileOf(wbCachePath, address);
}

void FileDownLoad::download(const QString& url, int pagecount, int fileid, int page)
{
    if (pagecount < page)
        return;
    m_fileId = fileid;
    m_page = page;
    m_url = url;
    // With page 3 of 10 this covers 3 and 4; with page 3 of 3 only page 3.
    for (int i = page; i <= qMin(page + 1, pagecount); ++i) {
        const QString address = DocumentAddress::pageAddress(url, i);
        const QString cached = cachePathOf(address);
        if (cached.isEmpty()) {
            qDebug() << "ixo\\filedownload" << "no cache name for" << address;
            emit sig_error(fileid, i, kNotStored, WbTexts::text(QStringLiteral("lng_file_exception_cantopen")));
        } else if (QFile::exists(cached)) {
            emit sig_finish(fileid, i, cached);
        } else {
            m_queue.insert(i, address);
        }
    }
    downNext();
}

bool FileDownLoad::isQueued(int page, const QString& address) const
{
    const auto it = m_queue.constFind(page);
    return it != m_queue.constEnd() && it.value() == address;
}

void FileDownLoad::downNext()
{
    // Also reached when download() found its pages in the cache, so completion is signalled
    // without a request.
    if (m_queue.isEmpty()) {
        emit sig_complete(m_fileId);
        return;
    }
    if (m_currentPage != -1)
        return;
    m_currentPage = m_queue.firstKey();
    m_worker->get(m_queue.first());
}

void FileDownLoad::response(QNetworkReply* reply)
{
    reply->deleteLater();
    if (m_currentPage == -1)
        return;
    const int page = m_currentPage;
    const QString address = m_queue.value(page);
    const QString path = cachePathOf(address);
    const int error = static_cast<int>(reply->error());
    bool remove = true;
    if (error != QNetworkReply::NoError) {
        if (!m_failures.contains(page)) {
            qDebug() << "ixo\\filedownload" << QStringLiteral("wb download %1 failed....").arg(path);
            m_failures.insert(page, 0);
        }
        // Failures 1 to 3 keep the entry, so downNext() can ask again; the fourth exceeds the
        // limit and gives the page up. A failed store is not retried.
        remove = ++m_failures[page] > kMaxFailures;
        if (remove)
            fail(page, error);
    } else if (store(path, reply->readAll())) {
        emit sig_finish(m_fileId, page, path);
    } else {
        qDebug() << "ixo\\filedownload" << "open file err..." << path;
        fail(page, kNotStored);
    }
    if (remove) {
        m_queue.remove(page);
        m_failures.remove(page);
    }
    // Must be reset before downNext(), which otherwise returns as if a request were still running.
    m_currentPage = -1;
    downNext();
}

void FileDownLoad::fail(int page, int code)
{
    const QString text = code == kNotStored ? WbTexts::text(QStringLiteral("lng_file_exception_cantopen"))
                                            : WbTexts::downloadError(code);
    emit sig_error(m_fileId, page, code, text);
}
