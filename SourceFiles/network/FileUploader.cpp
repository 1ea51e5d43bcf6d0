#include "FileUploader.h"

#include <QMetaObject>
#include <QNetworkAccessManager>

FileUploader::FileUploader()
{
    qRegisterMetaType<QNetworkProxy>("QNetworkProxy");
}

void FileUploader::setProxy(const QNetworkProxy& proxy)
{
    QMetaObject::invokeMethod(this, "applyProxy", Qt::AutoConnection, Q_ARG(QNetworkProxy, proxy));
}

void FileUploader::applyProxy(const QNetworkProxy& proxy)
{
    network()->setProxy(proxy);
}

QNetworkAccessManager* FileUploader::network()
{
    // Created on first use so it belongs to the worker thread, not the GUI's.
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    return m_network;
}
