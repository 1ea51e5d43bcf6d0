#pragma once

#include <QNetworkProxy>
#include <QObject>

class QNetworkAccessManager;

// Downloads meeting files; lives in the GUI thread.
class FileDownLoader : public QObject
{
    Q_OBJECT

public:
    FileDownLoader();

    void setProxy(const QNetworkProxy& proxy);

private:
    QNetworkAccessManager* m_network;
};
