/*
 * Downloads files one at a time and writes each to its localPath. The queue holds the waiting
 * files and the running one, keyed by id; m_currentId names the running one, and 0 means idle, so
 * 0 cannot serve as a file id. download, failCurrent and finishCurrent each end in downNext, which
 * starts the first entry when nothing is running. m_currentReply tells the live reply from late
 * ones.
 */
#include "FileDownLoader.h"

#include "NetWorker.h"

#include <QDebug>
#include <QNetworkReply>
#include <QSaveFile>

namespace {

const int kOperationCanceled = QNetworkReply::OperationCanceledError;

// The whole body, or nothing: a partly written file is never left behind.
bool saveBody(const QString& path, const QByteArray& body)
{
    // QSaveFile writes to a temporary file and replaces the target on commit, so an older file
    // there survives a failure.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning().noquote() << "download: cannot create" << path << ":" << file.errorString();
        return false;
    }
    if (file.write(body) != body.size()) {
        qWarning().noquote() << "download: cannot write" << path << ":" << file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        qWarning().noquote() << "download: cannot save" << path << ":" << file.errorString();
        return false;
    }
    return true;
}

} // namespace

FileDownLoader::FileDownLoader() : m_worker(new NetWorker)
{
    // Needed for downloadReady to carry a RemoteFile across a queued connection.
    qRegisterMetaType<RemoteFile>("RemoteFile");
    connect(m_worker, &NetWorker::finished, this, &FileDownLoader::response);
}

FileDownLoader::~FileDownLoader()
{
    delete m_worker;
}

void FileDownLoader::download(const RemoteFile& file)
{
    m_queue.insert(file.id, file);
    downNext();
}

void FileDownLoader::setProxy(const QNetworkProxy& proxy)
{
    m_worker->setProxy(proxy);
}

void FileDownLoader::downNext()
{
    if (m_queue.isEmpty() || m_currentId != 0)
        return;
    const RemoteFile& next = m_queue.first();
    m_currentId = next.id;
    m_currentReply = m_worker->get(next.url);
    connect(m_currentReply, &QNetworkReply::downloadProgress, this,
            static_cast<void (FileDownLoader::*)(qlonglong, qlonglong)>(&FileDownLoader::downloadProgress));
}

void FileDownLoader::failCurrent(int reason)
{
    if (m_queue.contains(m_currentId)) {
        emit downloadFailed(m_currentId, reason);
        m_queue.remove(m_currentId);
    }
    // Cleared before downNext, which does nothing while an id is set.
    m_currentReply = nullptr;
    m_currentId = 0;
    downNext();
}

void FileDownLoader::response(QNetworkReply* reply)
{
    reply->deleteLater();
    // A cancelled transfer can still report after the next one has started;
    // it must not be taken for the running one.
    if (reply != m_currentReply) {
        if (reply->error() != QNetworkReply::NoError)
            qDebug() << QStringLiteral("download %1 error = ").arg(reply->url().toString())
                     << static_cast<int>(reply->error());
        return;
    }

    const int error = static_cast<int>(reply->error());
    if (!m_queue.contains(m_currentId)) {
        if (error != kOperationCanceled)
            failCurrent(1);
        return;
    }
    const RemoteFile file = m_queue.value(m_currentId);
    if (error != 0) {
        qDebug() << QStringLiteral("download %1 error = ").arg(file.url) << error;
        if (error != kOperationCanceled)
            failCurrent(1);
        return;
    }
    const QByteArray body = reply->readAll();
    // An empty body counts as a failure, so no file of zero length is saved.
    if (body.isEmpty() || !saveBody(file.localPath, body)) {
        failCurrent(1);
        return;
    }
    finishCurrent();
}

void FileDownLoader::finishCurrent()
{
    // The entry and the state are cleared before the signal, so a listener can call download()
    // from its slot; the downNext below then finds that transfer running and returns.
    const RemoteFile file = m_queue.take(m_currentId);
    m_currentId = 0;
    m_currentReply = nullptr;
    emit downloadReady(file);
    downNext();
}

void FileDownLoader::downloadProgress(qlonglong bytesSent, qlonglong bytesTotal)
{
    if (sender() != m_currentReply)
        return;
    emit downloadProgress(m_currentId, bytesSent, bytesTotal);
}

// A running download ends in downloadFailed with reason 0, where other failures give 1. A waiting
// one leaves the queue without a signal.
void FileDownLoader::cancel(int id)
{
    if (id != 0 && id == m_currentId) {
        QNetworkReply* reply = m_currentReply;
        // Forget the reply first: its cancelled finish is only released.
        m_currentReply = nullptr;
        if (reply)
            reply->close();
        failCurrent(0);
        return;
    }
    m_queue.remove(id);
}
