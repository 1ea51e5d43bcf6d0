/*
 * Wraps a network manager of its own and reports each finished reply through the finished signal.
 * The get and post methods start a request and return at once, the time-out variants add one
 * timer, and getAndWait() blocks in a local event loop. Replies are not deleted here except in
 * fetch(), so other callers release them.
 */
#include "NetWorker.h"

#include <QEventLoop>
#include <QHttpMultiPart>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimerEvent>
#include <QUrl>

namespace {

QNetworkRequest requestFor(const QString& url)
{
    return QNetworkRequest(QUrl(url, QUrl::TolerantMode));
}

QNetworkRequest formRequestFor(const QString& url, int bodySize)
{
    QNetworkRequest request = requestFor(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    request.setHeader(QNetworkRequest::ContentLengthHeader, bodySize);
    return request;
}

} // namespace

NetWorker::NetWorker(QObject* parent) : QObject(parent)
{
    connect(&m_manager, &QNetworkAccessManager::finished, this, &NetWorker::onManagerFinished);
}

NetWorker::~NetWorker() = default;

// Stops the timer only for the reply it guards; other requests of this worker leave it running.
void NetWorker::onManagerFinished(QNetworkReply* reply)
{
    // A reply that finished on its own needs no time-out any more; the
    // caller may delete it as soon as it has handled it.
    if (reply == m_pendingReply) {
        if (m_timerId != -1)
            killTimer(m_timerId);
        m_timerId = -1;
        m_pendingReply = nullptr;
    }
    emit finished(reply);
}

// The worker has no parent and deletes itself after the reply. If the context is gone by then, the
// handler is skipped but reply and worker are still released.
void NetWorker::fetch(const QString& url, QObject* context, std::function<void(QNetworkReply*)> handler)
{
    auto* worker = new NetWorker();
    QPointer<QObject> alive(context);
    connect(worker, &NetWorker::finished, worker, [worker, alive, handler](QNetworkReply* reply) {
        if (alive)
            handler(reply);
        reply->deleteLater();
        worker->deleteLater();
    });
    worker->get(url);
}

QNetworkReply* NetWorker::get(const QString& url)
{
    return m_manager.get(requestFor(url));
}

QNetworkReply* NetWorker::post(const QString& url, const QByteArray& body)
{
    return m_manager.post(formRequestFor(url, body.size()), body);
}

QNetworkReply* NetWorker::postMultipart(const QString& url, QHttpMultiPart* multiPart)
{
    return m_manager.post(requestFor(url), multiPart);
}

// There is one timer per worker, so arming it again replaces the earlier time-out. Zero or a
// negative value leaves none.
void NetWorker::armTimeout(int timeoutMs)
{
    if (m_timerId != -1)
        killTimer(m_timerId);
    m_timerId = -1;
    if (timeoutMs > 0)
        m_timerId = startTimer(timeoutMs, Qt::CoarseTimer);
}

QNetworkReply* NetWorker::postWithTimeout(const QString& url, const QByteArray& body, int timeoutMs)
{
    armTimeout(timeoutMs);
    QNetworkReply* reply = post(url, body);
    m_pendingReply = reply;
    return reply;
}

QNetworkReply* NetWorker::postMultipartWithTimeout(const QString& url, QHttpMultiPart* multiPart, int timeoutMs)
{
    armTimeout(timeoutMs);
    QNetworkReply* reply = postMultipart(url, multiPart);
    m_pendingReply = reply;
    return reply;
}

void NetWorker::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timerId) {
        QObject::timerEvent(event);
        return;
    }
    // Qt timers repeat, so it is killed on its first shot.
    killTimer(m_timerId);
    m_timerId = -1;
    if (QNetworkReply* reply = m_pendingReply.data()) {
        // Cleared before close(), since closing may finish the reply and lead back into
        // onManagerFinished().
        m_pendingReply = nullptr;
        if (reply->isRunning())
            reply->close();
    }
}

QNetworkReply* NetWorker::getAndWait(const QString& url)
{
    QNetworkRequest request = requestFor(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    QNetworkReply* reply = m_manager.get(request);
    // A reply that has already finished would not emit the signal again, and the loop would never
    // end. While it runs, other events of this thread are handled, so callers can be re-entered.
    if (!reply->isFinished()) {
        QEventLoop loop;
        connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return reply;
}

void NetWorker::setProxy(const QNetworkProxy& proxy)
{
    m_manager.setProxy(proxy);
}
