/*
 * Runs one update attempt as a chain of network callbacks. downloadZip resets the per-attempt
 * state and starts the transfer; arriving chunks are counted against the limit, written to a
 * temporary file and hashed. When a public key is configured, the finished package waits
 * uncommitted until its signature has been fetched and checked against that hash; only then is it
 * committed, unpacked and reported. downLoadFinish tells package and signature apart by the two
 * stored reply pointers, so these must be set and cleared in step with the requests.
 */
#include "AutoUpdater.h"

#include "DeploymentSettings.h"
#include "LauncherHooks.h"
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
#include <QStorageInfo>
#include <QUrl>

#include <algorithm>

// 268435456 bytes; unpackLimits subtracts this from the free space before it derives the byte
// limit.
const qint64 AutoUpdater::kFreeSpaceReserve = Q_INT64_C(256) * 1024 * 1024;

namespace {

// Applied twice: while the signature arrives, to stop a long reply early, and again on the bytes
// read in onSignature.
const qint64 kMaxSignatureBytes = 64 * 1024;

QNetworkRequest requestFor(const QString& url)
{
    QNetworkRequest request(QUrl(url, QUrl::TolerantMode));
    // A redirect is a failure, never followed: an https address must not be
    // able to hand the package over to plain http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    return request;
}

bool isHttps(const QString& url)
{
    return QUrl(url, QUrl::TolerantMode).scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

// Network errors, and any answer but a success (a redirect included).
bool failed(QNetworkReply* reply)
{
    if (reply->error() != QNetworkReply::NoError)
        return true;
    // A redirect that is not followed finishes without a network error, so the status has to be
    // looked at as well: 302 fails, 200 passes. A reply without a status gives 0 here, and then
    // the network error alone decides.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return status != 0 && (status < 200 || status > 299);
}

// A volume that cannot be queried counts as having no free space, which leaves unpackLimits no
// room instead of an unbounded one.
qint64 freeSpace(const QString& folder)
{
    if (launcherHooks().freeSpace)
        return launcherHooks().freeSpace(folder);
    QStorageInfo storage(folder);
    return storage.isValid() ? storage.bytesAvailable() : 0;
}

} // namespace

// The manager is a child of this object, so it moves along when the updater is moved to its worker
// thread, and its replies are then handled there.
AutoUpdater::AutoUpdater(QObject* parent) : QObject(parent), m_network(new QNetworkAccessManager(this))
{
    // A signal wired to the object's own slot: emitted from another thread it is queued, so
    // downloadZip runs in the thread the updater lives in.
    connect(this, &AutoUpdater::sig_download, this, &AutoUpdater::downloadZip);
    connect(m_network, &QNetworkAccessManager::finished, this, &AutoUpdater::downLoadFinish);
}

// Defined here because QSaveFile is only forward declared in the header, and the unique_ptr needs
// the complete type to delete it.
AutoUpdater::~AutoUpdater() = default;

QString AutoUpdater::updaterFileName()
{
    return QStringLiteral("Updater");
}

// The folder must end with a separator, since names are appended to it directly: "/opt/app/"
// becomes "/opt/app/updates". The reset comes before the first check, so a refused request leaves
// nothing of an earlier attempt behind.
void AutoUpdater::downloadZip(QString folder, QString url)
{
    m_folder = folder;
    m_url = url;
    m_received = 0;
    m_refused = false;
    m_digest.reset();
    // With both pointers cleared, an earlier reply that finishes late matches neither of them in
    // downLoadFinish and is merely deleted.
    m_signatureReply = nullptr;
    m_packageReply = nullptr;
    m_package.reset();
    if (!isWebUrl(url)) {
        qWarning().noquote() << "update: refused package address" << url;
        emit sig_updateFailed(0);
        return;
    }
    // Read now, beside the program, so that a key put there by the
    // deployment takes effect without a restart of the launcher.
    m_publicKey = DeploymentSettings::updatePublicKey();
    // Without a key the https connection is the only check on where the package comes from. With a
    // key a plain http address passes here, as the signature is verified before anything is
    // unpacked.
    if (m_publicKey.isEmpty() && !isHttps(url)) {
        qWarning("update: refused: an unsigned update needs an https address or a configured "
                 "deployment/updatePublicKey");
        emit sig_updateFailed(0);
        return;
    }
    m_maxDownload = DeploymentSettings::updateMaxDownloadBytes();
    // The file is opened before the request starts, so that onPackageData has somewhere to write
    // and a storage problem costs no download.
    if (!openPackageFile()) {
        emit sig_updateFailed(1);
        return;
    }
    m_packageReply = m_network->get(requestFor(url));
    connect(m_packageReply, &QNetworkReply::metaDataChanged, this, &AutoUpdater::onPackageHead);
    connect(m_packageReply, &QNetworkReply::readyRead, this, &AutoUpdater::onPackageData);
    connect(m_packageReply, &QNetworkReply::downloadProgress, this, &AutoUpdater::sig_progress);
}

bool AutoUpdater::openPackageFile()
{
    const QString updates = m_folder + QStringLiteral("updates");
    // The result is ignored because mkdir also fails when the folder already exists; a folder that
    // is really missing shows up when the file is opened.
    QDir().mkdir(updates);
    // QSaveFile writes to a temporary file and takes the name update.7z only on commit, so an
    // unfinished or unverified package does not appear under that name.
    m_package.reset(new QSaveFile(updates + QStringLiteral("/update.7z")));
    if (m_package->open(QIODevice::WriteOnly))
        return true;
    qWarning().noquote() << "update: cannot store" << m_package->fileName() << ":" << m_package->errorString();
    discardPackage();
    return false;
}

void AutoUpdater::onPackageHead()
{
    if (m_refused || !m_packageReply)
        return;
    bool known = false;
    // Stops an oversized download before its body is stored. A server that sends no length leaves
    // known false, and then the count in onPackageData is what enforces the limit.
    const qint64 announced = m_packageReply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    if (known && announced > m_maxDownload)
        refuseDownload(QStringLiteral("the server announces %1 bytes").arg(announced));
}

// Called for arriving data and once more from onPackageFinished for the rest.
void AutoUpdater::onPackageData()
{
    if (m_refused || !m_packageReply || !m_package)
        return;
    const QByteArray chunk = m_packageReply->readAll();
    // Counted before writing, so the chunk that crosses the limit is not stored: with a limit of
    // 100 and 90 received, a chunk of 20 gives 110 and is refused, while one of 10 still fits.
    m_received += chunk.size();
    if (m_received > m_maxDownload) {
        refuseDownload(QStringLiteral("more than %1 bytes arrived").arg(m_maxDownload));
        return;
    }
    if (m_package->write(chunk) != chunk.size()) {
        refuseDownload(QStringLiteral("cannot write %1: %2").arg(m_package->fileName(), m_package->errorString()));
        return;
    }
    // Hashed only after a complete write, so the digest covers the same bytes, in the same order,
    // as the file.
    m_digest.addData(chunk);
}

void AutoUpdater::refuseDownload(const QString& why)
{
    // Must be set before abort(), which re-enters downLoadFinish and onPackageFinished during the
    // call. There the package is discarded and the reply pointer cleared, so callers have to
    // return right after refuseDownload and not touch either.
    m_refused = true;
    qWarning().noquote() << "update: download stopped:" << why << "- the limit is" << m_maxDownload
                         << "bytes (deployment/updateMaxDownloadMiB)";
    // Finishes the reply at once; downLoadFinish reports the failure.
    if (m_packageReply)
        m_packageReply->abort();
}

void AutoUpdater::discardPackage()
{
    if (m_package)
        m_package->cancelWriting();
    // Destroying an uncommitted QSaveFile deletes its temporary file. This has to precede the
    // rmdir, which fails on a folder that still has content.
    m_package.reset();
    // Only an empty folder goes: what else is there is not ours to touch.
    QDir().rmdir(m_folder + QStringLiteral("updates"));
}

void AutoUpdater::downLoadFinish(QNetworkReply* reply)
{
    // Deletion waits for the event loop, so the handlers below can still read the reply.
    reply->deleteLater();
    if (reply == m_signatureReply) {
        onSignature(reply);
        return;
    }
    if (reply == m_packageReply)
        onPackageFinished(reply);
}

void AutoUpdater::onPackageFinished(QNetworkReply* reply)
{
    // Takes in what is still buffered. It reads through m_packageReply, so it must run before the
    // pointer is cleared, and it can itself set m_refused, which is tested afterwards.
    onPackageData();
    m_packageReply = nullptr;
    if (m_refused || failed(reply)) {
        if (!m_refused)
            qDebug() << "update download error =" << reply->error() << "status"
                     << reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        discardPackage();
        emit sig_updateFailed(0);
        return;
    }
    // Reached without a key only for an https address, as downloadZip turned the others away.
    if (m_publicKey.isEmpty()) {
        qWarning("update: no deployment/updatePublicKey configured; the package signature is not checked");
        installPackage();
        return;
    }
    // The package stays open and uncommitted while the signature is fetched from the package
    // address with ".sig" appended.
    m_signatureReply = m_network->get(requestFor(m_url + QStringLiteral(".sig")));
    QNetworkReply* signature = m_signatureReply;
    // Aborting finishes the reply with an error, so an overlong signature ends in the failure
    // branch of onSignature.
    connect(signature, &QNetworkReply::readyRead, this, [signature] {
        if (signature->bytesAvailable() > kMaxSignatureBytes)
            signature->abort();
    });
}

void AutoUpdater::onSignature(QNetworkReply* reply)
{
    m_signatureReply = nullptr;
    if (failed(reply)) {
        qWarning() << "update: cannot fetch the package signature, error =" << reply->error();
        discardPackage();
        emit sig_updateFailed(0);
        return;
    }
    // One byte more than allowed is requested so that an overlong signature can be told from one
    // of exactly 65536 bytes. In that case verifyDigest is skipped and error stays empty, which
    // selects the "too long" text below.
    const QByteArray signature = reply->read(kMaxSignatureBytes + 1);
    QString error;
    if (signature.size() > kMaxSignatureBytes
        || !PackageSignature::verifyDigest(m_publicKey, m_digest.result(), signature, &error)) {
        qWarning().noquote() << "update: package refused:" << (error.isEmpty() ? QStringLiteral("signature too long") : error);
        discardPackage();
        emit sig_updateFailed(0);
        return;
    }
    installPackage();
}

void AutoUpdater::installPackage()
{
    // The name is taken first because the object is gone before the path is used.
    const QString path = m_package->fileName();
    const bool stored = m_package->commit();
    m_package.reset();
    if (!stored) {
        qWarning().noquote() << "update: cannot store" << path;
        QDir().rmdir(m_folder + QStringLiteral("updates"));
        emit sig_updateFailed(1);
        return;
    }
    extractPackage(path);
}

UnpackLimits AutoUpdater::unpackLimits() const
{
    UnpackLimits limits;
    // With 1 GiB free the room is 768 MiB; with 100 MiB free the difference is negative and
    // becomes 0. The smaller of room and configured maximum wins.
    const qint64 room = std::max<qint64>(0, freeSpace(m_folder) - kFreeSpaceReserve);
    limits.maxBytes = std::min(DeploymentSettings::updateMaxUnpackedBytes(), room);
    limits.maxEntries = DeploymentSettings::updateMaxEntries();
    return limits;
}

void AutoUpdater::extractPackage(const QString& packagePath)
{
    const QString target = m_folder + QStringLiteral("updates/ready");
    // Only this package's files may reach the program folder: whatever an
    // earlier, failed attempt left behind goes first.
    QDir(target).removeRecursively();
    QDir().mkdir(target);

    // Measured once the package is stored and the old "ready" folder cleared, so the free space
    // reflects both.
    const UnpackLimits limits = unpackLimits();
    const int result = extract7zArchive(QFile::encodeName(packagePath).constData(), QFile::encodeName(target).constData(),
                                        limits);
    // The package goes whether unpacking worked or not.
    QFile::remove(packagePath);
    if (result != 0) {
        qWarning() << "update: unpacking failed, code" << result << "- limits:" << limits.maxBytes
                   << "bytes (deployment/updateMaxUnpackedMiB, and the free space beside the program less"
                   << kFreeSpaceReserve << "bytes)," << limits.maxEntries << "entries (deployment/updateMaxEntries)";
        // Half an update must never reach the updater.
        QDir(target).removeRecursively();
        QDir().mkdir(target);
        emit sig_updateFailed(1);
        return;
    }

    const QString newUpdater = target + QLatin1Char('/') + updaterFileName();
    const QFileInfo info(newUpdater);
    if (info.exists() && info.isFile()) {
        const QString installed = m_folder + updaterFileName();
        // QFile::rename does not overwrite, so the old updater has to be removed first. The rename
        // also takes the new one out of "ready".
        QFile::remove(installed);
        if (!QFile::rename(newUpdater, installed))
            qWarning().noquote() << "update: cannot put the new updater in place at" << installed;
        // Mode 0755, set here because the extractor keeps only those execute bits that the archive
        // declares.
        QFile::setPermissions(installed, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                             | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                                             | QFileDevice::ReadOther | QFileDevice::ExeOther);
    }
    emit sig_updateComplete();
}
