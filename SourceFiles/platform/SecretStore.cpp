/*
 * Encrypts text with AES-256-GCM and stores it as a marker followed by the Base64 of nonce,
 * ciphertext and tag. protect may create the key file, while unprotect only reads it, since a new
 * key could not open older values. Both find the key through keyFilePath, so setKeyFilePath has to
 * be called before them to take effect.
 */
#include "SecretStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <mbedtls/ctr_drbg.h>
#include <mbedtls/entropy.h>
#include <mbedtls/gcm.h>

namespace {

// Tells protected values from clear text. Values stored under another marker would be read as
// clear text.
const char kMarker[] = "tlsec1:";
constexpr int kKeyBytes = 32;
// unprotect cuts the stored bytes apart by these sizes, so changing one makes existing values
// unreadable.
constexpr int kNonceBytes = 12;
constexpr int kTagBytes = 16;

// Empty means the default place in the user's configuration folder.
QString g_keyPath;

// Seeds a new generator from the system's entropy on each call. Any failure gives an empty array,
// so callers never take the zero-filled buffer for random data.
QByteArray randomBytes(int count)
{
    mbedtls_entropy_context entropy;
    mbedtls_ctr_drbg_context drbg;
    mbedtls_entropy_init(&entropy);
    mbedtls_ctr_drbg_init(&drbg);
    QByteArray out(count, '\0');
    const char personal[] = "talvo-secret";
    bool ok = mbedtls_ctr_drbg_seed(&drbg, mbedtls_entropy_func, &entropy,
                                    reinterpret_cast<const unsigned char*>(personal), sizeof personal) == 0
        && mbedtls_ctr_drbg_random(&drbg, reinterpret_cast<unsigned char*>(out.data()), count) == 0;
    mbedtls_ctr_drbg_free(&drbg);
    mbedtls_entropy_free(&entropy);
    return ok ? out : QByteArray();
}

// Reads the user's key, creating it on first use with owner-only access.
QByteArray loadKey(bool create)
{
    const QString path = SecretStore::keyFilePath();
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        // Asking for one byte too many exposes an overlong file: 33 bytes are refused just like
        // 31. A file of the wrong size is not replaced.
        const QByteArray key = file.read(kKeyBytes + 1);
        return key.size() == kKeyBytes ? key : QByteArray();
    }
    if (!create)
        return QByteArray();
    const QByteArray key = randomBytes(kKeyBytes);
    if (key.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath()))
        return QByteArray();
    // The key goes to a temporary file that commit renames into place, so an interrupted write
    // leaves no partial key.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return QByteArray();
    // Set before the key is written, so its bytes never sit in a file with wider access.
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (out.write(key) != kKeyBytes || !out.commit())
        return QByteArray();
    return key;
}

} // namespace

QString SecretStore::keyFilePath()
{
    if (!g_keyPath.isEmpty())
        return g_keyPath;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Talvo/secret.key");
}

void SecretStore::setKeyFilePath(const QString& path)
{
    g_keyPath = path;
}

bool SecretStore::isProtected(const QString& stored)
{
    return stored.startsWith(QLatin1String(kMarker));
}

QString SecretStore::protect(const QString& secret)
{
    const QByteArray key = loadKey(true);
    // GCM must never repeat a nonce under one key, so each call draws a new one; the same secret
    // therefore gives different text each time.
    const QByteArray nonce = randomBytes(kNonceBytes);
    if (key.isEmpty() || nonce.isEmpty())
        return QString();
    const QByteArray plain = secret.toUtf8();
    QByteArray cipher(plain.size(), '\0');
    unsigned char tag[kTagBytes];
    mbedtls_gcm_context gcm;
    mbedtls_gcm_init(&gcm);
    int rc = mbedtls_gcm_setkey(&gcm, MBEDTLS_CIPHER_ID_AES,
                                reinterpret_cast<const unsigned char*>(key.constData()), kKeyBytes * 8);
    if (rc == 0)
        rc = mbedtls_gcm_crypt_and_tag(&gcm, MBEDTLS_GCM_ENCRYPT, plain.size(),
                                       reinterpret_cast<const unsigned char*>(nonce.constData()), kNonceBytes,
                                       nullptr, 0,
                                       reinterpret_cast<const unsigned char*>(plain.constData()),
                                       reinterpret_cast<unsigned char*>(cipher.data()), kTagBytes, tag);
    mbedtls_gcm_free(&gcm);
    if (rc != 0)
        return QString();
    // An 8-byte secret makes 12 + 8 + 16 = 36 bytes, or 48 Base64 characters, and 55 with the
    // marker.
    const QByteArray blob = nonce + cipher + QByteArray(reinterpret_cast<const char*>(tag), kTagBytes);
    return QLatin1String(kMarker) + QString::fromLatin1(blob.toBase64());
}

QString SecretStore::unprotect(const QString& stored, bool* ok)
{
    if (ok)
        *ok = true;
    if (!isProtected(stored))
        return stored;
    // sizeof counts the terminator, so one is taken off to skip exactly the 7 marker characters.
    const QByteArray blob = QByteArray::fromBase64(stored.mid(int(sizeof kMarker) - 1).toLatin1());
    const QByteArray key = loadKey(false);
    // Exactly 28 bytes is valid: it is an empty secret, for which ok stays true.
    if (blob.size() < kNonceBytes + kTagBytes || key.isEmpty()) {
        if (ok)
            *ok = false;
        return QString();
    }
    const int cipherSize = blob.size() - kNonceBytes - kTagBytes;
    QByteArray plain(cipherSize, '\0');
    mbedtls_gcm_context gcm;
    mbedtls_gcm_init(&gcm);
    int rc = mbedtls_gcm_setkey(&gcm, MBEDTLS_CIPHER_ID_AES,
                                reinterpret_cast<const unsigned char*>(key.constData()), kKeyBytes * 8);
    if (rc == 0)
        rc = mbedtls_gcm_auth_decrypt(&gcm, cipherSize,
                                      reinterpret_cast<const unsigned char*>(blob.constData()), kNonceBytes,
                                      nullptr, 0,
                                      reinterpret_cast<const unsigned char*>(blob.constData() + kNonceBytes + cipherSize),
                                      kTagBytes,
                                      reinterpret_cast<const unsigned char*>(blob.constData() + kNonceBytes),
                                      reinterpret_cast<unsigned char*>(plain.data()));
    mbedtls_gcm_free(&gcm);
    // A wrong key or a changed byte fails the tag check, and no decrypted text is handed out.
    if (rc != 0) {
        if (ok)
            *ok = false;
        return QString();
    }
    return QString::fromUtf8(plain);
}
