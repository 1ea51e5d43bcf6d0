#pragma once

#include <QNetworkProxy>
#include <QObject>

class QNetworkAccessManager;

// Uploads meeting documents; lives in a worker thread of its own.
class FileUploader : public QObject
{
    Q_OBJECT

public:
    FileUploader();

    // Safe to call from any thread: the proxy is applied in the uploader's own.
    void setProxy(const QNetworkProxy& proxy);

private:
    Q_INVOKABLE void applyProxy(const QNetworkProxy& proxy);
    QNetworkAccessManager* network();

    QNetworkAccessManager* m_network = nullptr;
};
