#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>

class QHttpMultiPart;
class QNetworkReply;

// The board's own small HTTP client: one network manager whose replies are
// all announced through finished(). The caller owns the replies. Belongs to
// the thread it was made in (the upload worker makes its own there).
class CNetWorker : public QObject
{
    Q_OBJECT

public:
    explicit CNetWorker(QObject* parent = nullptr);

    QNetworkReply* get(const QString& url);
    // Form POST: "application/x-www-form-urlencoded" and the body's length.
    QNetworkReply* post(const QString& url, const QByteArray& body);
    // The multipart body brings its own content type and boundary.
    QNetworkReply* postMultiPart(const QString& url, QHttpMultiPart* multiPart);
    // GET with the form content type that returns once the reply finished;
    // the calling thread keeps handling events meanwhile.
    QNetworkReply* getAndWait(const QString& url);
    static void waitForFinished(QNetworkReply* reply);

signals:
    void finished(QNetworkReply* reply);

private:
    QNetworkAccessManager m_manager;
};
