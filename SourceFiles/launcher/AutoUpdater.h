#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>

#include <memory>

#include "UnpackBudget.h"

class QNetworkReply;
class QSaveFile;

// Downloads the update package into the program folder's "updates", checks
// its signature, unpacks it into "updates/ready" and puts a new updater
// program in place when the package carries one. Lives in a worker thread;
// reached through sig_download and reports through its signals.
//
// The package is written to its file as it arrives and never held whole in
// memory; the download, the unpacked size and the number of entries are
// bounded by deployment settings, and the unpacked size also by the free
// space beside the program.
class AutoUpdater : public QObject
{
    Q_OBJECT

public:
    explicit AutoUpdater(QObject* parent = nullptr);
    ~AutoUpdater() override;

    // Unpacks the package at packagePath, deletes it and reports.
    void extractPackage(const QString& packagePath);

    // The updater program's file name in the program folder.
    static QString updaterFileName();
    // Room always left free beside the program by an update.
    static const qint64 kFreeSpaceReserve;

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
    bool openPackageFile();
    void onPackageHead();
    void onPackageData();
    void onPackageFinished(QNetworkReply* reply);
    void onSignature(QNetworkReply* reply);
    void refuseDownload(const QString& why);
    void discardPackage();
    void installPackage();
    UnpackLimits unpackLimits() const;

    QNetworkAccessManager* m_network;
    QString m_folder;
    QString m_url;
    QByteArray m_publicKey;
    qint64 m_maxDownload = 0;
    qint64 m_received = 0;
    bool m_refused = false;
    std::unique_ptr<QSaveFile> m_package;
    QCryptographicHash m_digest{QCryptographicHash::Sha256};
    QNetworkReply* m_packageReply = nullptr;
    QNetworkReply* m_signatureReply = nullptr;
};
