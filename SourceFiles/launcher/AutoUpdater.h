#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>

class QNetworkReply;

// Downloads the update package into the program folder's "updates", checks
// its signature, unpacks it into "updates/ready" and puts a new updater
// program in place when the package carries one. Lives in a worker thread;
// reached through sig_download and reports through its signals.
class AutoUpdater : public QObject
{
    Q_OBJECT

public:
    explicit AutoUpdater(QObject* parent = nullptr);

    // Unpacks the package at packagePath, deletes it and reports.
    void extractPackage(const QString& packagePath);

    // The updater program's file name in the program folder.
    static QString updaterFileName();

signals:
    void sig_download(QString folder, QString url);
    void sig_progress(qlonglong received, qlonglong total);
    // 0: the download (or its signature check) failed; 1: the unpacking failed.
    void sig_updateFailed(int code);
    void sig_updateComplete();

public slots:
    void downloadZip(QString folder, QString url);
    void downLoadFinish(QNetworkReply* reply);

private:
    void onPackage(const QByteArray& package);
    void onSignature(QNetworkReply* reply);
    bool storeAndExtract(const QByteArray& package);

    QNetworkAccessManager* m_network;
    QString m_folder;
    QString m_url;
    QByteArray m_publicKey;
    QByteArray m_package;
    QNetworkReply* m_signatureReply = nullptr;
};
