#include "FileDownLoader.h"

#include <QNetworkAccessManager>

FileDownLoader::FileDownLoader()
    : m_network(new QNetworkAccessManager(this))
{
}

void FileDownLoader::setProxy(const QNetworkProxy& proxy)
{
    m_network->setProxy(proxy);
}
