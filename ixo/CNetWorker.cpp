/*
 * Sends HTTP requests through one QNetworkAccessManager and hands the reply to the caller. The
 * calls return at once, except getAndWait(), which holds its caller in a local event loop until
 * that reply has finished.
 */
#include "CNetWorker.h"

#include <QEventLoop>
#include <QHttpMultiPart>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace {

QNetworkRequest requestFor(const QString& url)
{
    return QNetworkRequest(QUrl(url, QUrl::TolerantMode));
}

QNetworkRequest formRequestFor(const QString& url)
{
    QNetworkRequest request = requestFor(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    return request;
}

} // namespace

CNetWorker::CNetWorker(QObject* parent) : QObject(parent)
{
    // The manager's signal covers the replies of each method here, so a listener to finished()
    // also sees those fetched with getAndWait().
    connect(&m_manager, &QNetworkAccessManager::finished, this, &CNetWorker::finished);
}

QNetworkReply* CNetWorker::get(const QString& url)
{
    return m_manager.get(requestFor(url));
}

QNetworkReply* CNetWorker::post(const QString& url, const QByteArray& body)
{
    QNetworkRequest request = formRequestFor(url);
    request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
    return m_manager.post(request, body);
}

QNetworkReply* CNetWorker::postMultiPart(const QString& url, QHttpMultiPart* multiPart)
{
    return m_manager.post(requestFor(url), multiPart);
}

QNetworkReply* CNetWorker::getAndWait(const QString& url)
{
    QNetworkReply* reply = m_manager.get(formRequestFor(url));
    waitForFinished(reply);
    return reply;
}

void CNetWorker::waitForFinished(QNetworkReply* reply)
{
    // A finished reply does not emit finished() again, so a loop entered for it would never quit.
    if (!reply || reply->isFinished())
        return;
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
}
