#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QHttpMultiPart;
class QNetworkReply;
class QTimerEvent;

// A small HTTP worker around one network manager. Every reply of the manager
// is announced through finished(); the caller owns the replies it gets.
// Belongs to the thread that created it.
class NetWorker : public QObject
{
    Q_OBJECT

public:
    explicit NetWorker(QObject* parent = nullptr);
    ~NetWorker() override;

    QNetworkReply* get(const QString& url);
    // Form POST: Content-Type application/x-www-form-urlencoded and the
    // body's Content-Length.
    QNetworkReply* post(const QString& url, const QByteArray& body);
    // The multipart object brings its own content type and boundary and
    // stays owned by the caller.
    QNetworkReply* postMultipart(const QString& url, QHttpMultiPart* multiPart);

    // As above; a positive time-out closes the transfer when it is still
    // running by then, which finishes it with the operation-cancelled error.
    QNetworkReply* postWithTimeout(const QString& url, const QByteArray& body, int timeoutMs);
    QNetworkReply* postMultipartWithTimeout(const QString& url, QHttpMultiPart* multiPart, int timeoutMs);

    // GET that returns only once the reply has finished; the calling thread
    // keeps processing events meanwhile.
    QNetworkReply* getAndWait(const QString& url);

    void setProxy(const QNetworkProxy& proxy);

    // A one-off GET on a worker of its own: the handler gets the finished
    // reply unless the context is gone by then; worker and reply are
    // released afterwards either way.
    static void fetch(const QString& url, QObject* context, std::function<void(QNetworkReply*)> handler);

signals:
    void finished(QNetworkReply* reply);

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void armTimeout(int timeoutMs);
    void onManagerFinished(QNetworkReply* reply);

    QNetworkAccessManager m_manager;
    QPointer<QNetworkReply> m_pendingReply;
    int m_timerId = -1;
};
