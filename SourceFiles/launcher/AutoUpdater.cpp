#include "AutoUpdater.h"

#include "DeploymentSettings.h"
#include "PackageExtractor.h"
#include "PackageSignature.h"
#include "network/UrlPolicy.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QUrl>

namespace {

const qint64 kMaxSignatureBytes = 64 * 1024;

QNetworkRequest requestFor(const QString& url)
{
    return QNetworkRequest(QUrl(url, QUrl::TolerantMode));
}

bool writeWhole(const QString& path, const QByteArray& data)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(data) != data.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace

AutoUpdater::AutoUpdater(QObject* parent) : QObject(parent), m_network(new QNetworkAccessManager(this))
{
    connect(this, &AutoUpdater::sig_download, this, &AutoUpdater::downloadZip);
    connect(m_network, &QNetworkAccessManager::finished, this, &AutoUpdater::downLoadFinish);
}

QString AutoUpdater::updaterFileName()
{
    return QStringLiteral("Updater");
}

void AutoUpdater::downloadZip(QString folder, QString url)
{
    m_folder = folder;
    m_url = url;
    m_package.clear();
    m_signatureReply = nullptr;
    if (!isWebUrl(url)) {
        qWarning().noquote() << "update: refused package address" << url;
        emit sig_updateFailed(0);
        return;
    }
    // Read now, beside the program, so that a key put there by the
    // deployment takes effect without a restart of the launcher.
    m_publicKey = DeploymentSettings::updatePublicKey();
    QNetworkReply* reply = m_network->get(requestFor(url));
    connect(reply, &QNetworkReply::downloadProgress, this, &AutoUpdater::sig_progress);
}

void AutoUpdater::downLoadFinish(QNetworkReply* reply)
{
    reply->deleteLater();
    if (reply == m_signatureReply) {
        onSignature(reply);
        return;
    }
    const QByteArray body = reply->readAll();
    if (reply->error() != QNetworkReply::NoError) {
        qDebug() << "update download error =" << reply->error();
        emit sig_updateFailed(0);
        return;
    }
    onPackage(body);
}

void AutoUpdater::onPackage(const QByteArray& package)
{
    if (m_publicKey.isEmpty()) {
        qWarning("update: no deployment/updatePublicKey configured; the package signature is not checked");
        if (!storeAndExtract(package))
            emit sig_updateFailed(1);
        return;
    }
    m_package = package;
    m_signatureReply = m_network->get(requestFor(m_url + QStringLiteral(".sig")));
}

void AutoUpdater::onSignature(QNetworkReply* reply)
{
    m_signatureReply = nullptr;
    const QByteArray package = m_package;
    m_package.clear();
    if (reply->error() != QNetworkReply::NoError) {
        qWarning() << "update: cannot fetch the package signature, error =" << reply->error();
        emit sig_updateFailed(0);
        return;
    }
    const QByteArray signature = reply->read(kMaxSignatureBytes + 1);
    QString error;
    if (signature.size() > kMaxSignatureBytes
        || !PackageSignature::verify(m_publicKey, package, signature, &error)) {
        qWarning().noquote() << "update: package refused:" << (error.isEmpty() ? QStringLiteral("signature too long") : error);
        emit sig_updateFailed(0);
        return;
    }
    if (!storeAndExtract(package))
        emit sig_updateFailed(1);
}

bool AutoUpdater::storeAndExtract(const QByteArray& package)
{
    const QString updates = m_folder + QStringLiteral("updates");
    QDir().mkdir(updates);
    const QString packagePath = updates + QStringLiteral("/update.7z");
    if (!writeWhole(packagePath, package)) {
        qWarning().noquote() << "update: cannot store" << packagePath;
        return false;
    }
    extractPackage(packagePath);
    return true;
}

void AutoUpdater::extractPackage(const QString& packagePath)
{
    const QString target = m_folder + QStringLiteral("updates/ready");
    // Only this package's files may reach the program folder: whatever an
    // earlier, failed attempt left behind goes first.
    QDir(target).removeRecursively();
    QDir().mkdir(target);

    const int result = extract7zArchive(QFile::encodeName(packagePath).constData(), QFile::encodeName(target).constData());
    QFile::remove(packagePath);
    if (result != 0) {
        qWarning() << "update: unpacking failed, code" << result;
        emit sig_updateFailed(1);
        return;
    }

    const QString newUpdater = target + QLatin1Char('/') + updaterFileName();
    const QFileInfo info(newUpdater);
    if (info.exists() && info.isFile()) {
        const QString installed = m_folder + updaterFileName();
        QFile::remove(installed);
        if (!QFile::rename(newUpdater, installed))
            qWarning().noquote() << "update: cannot put the new updater in place at" << installed;
        QFile::setPermissions(installed, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                             | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                                             | QFileDevice::ReadOther | QFileDevice::ExeOther);
    }
    emit sig_updateComplete();
}
