/*
 * Loads a PEM certificate and key for a TLS server, first making the pair when both files are
 * missing. A new key comes from WebApiSigner, selfSignedPem builds and signs the certificate with
 * mbed TLS, and both are written out. Loading then reads the files back in either case, so a fresh
 * pair passes the same checks as an existing one.
 */
#include "TlsIdentity.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <mbedtls/ctr_drbg.h>
#include <mbedtls/entropy.h>
#include <mbedtls/oid.h>
#include <mbedtls/pk.h>
#include <mbedtls/x509_crt.h>

#include "WebApiSigner.h"

namespace {

// subjectAltName: DNS "localhost" and IP 127.0.0.1, DER by hand because
// this version of mbed TLS has no writer for it.
const unsigned char kAltNames[] = {0x30, 0x11, 0x82, 0x09, 'l', 'o', 'c', 'a', 'l', 'h', 'o', 's', 't',
                                   0x87, 0x04, 127, 0, 0, 1};

// Returns the certificate as PEM, or an empty array when a step fails. The steps form one chain of
// && conditions, so the first failure skips the rest and control still reaches the common cleanup.
QByteArray selfSignedPem(const QByteArray& keyPem)
{
    mbedtls_pk_context pk;
    mbedtls_entropy_context entropy;
    mbedtls_ctr_drbg_context drbg;
    mbedtls_x509write_cert crt;
    mbedtls_mpi serial;
    // Every context is initialised before the chain starts, so the frees below are valid however
    // far it got.
    mbedtls_pk_init(&pk);
    mbedtls_entropy_init(&entropy);
    mbedtls_ctr_drbg_init(&drbg);
    mbedtls_x509write_crt_init(&crt);
    mbedtls_mpi_init(&serial);

    QByteArray pem;
    QByteArray key = keyPem;
    key.append('\0'); // PEM input is parsed as a C string
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Validity times are fourteen digits in UTC, as the certificate writer expects. Starting a day
    // early tolerates a client whose clock runs behind.
    const QByteArray notBefore = now.addDays(-1).toString(QStringLiteral("yyyyMMddhhmmss")).toLatin1();
    const QByteArray notAfter = now.addYears(10).toString(QStringLiteral("yyyyMMddhhmmss")).toLatin1();
    static const char personal[] = "meetingserver-tls";
    unsigned char buffer[4096];
    // The random generator is seeded first because the serial number and the signature draw on it.
    // Setters that return nothing are joined with a comma and true to fit the chain. Subject and
    // issuer share one key and one name, which makes the certificate self-signed. Sixteen random
    // bytes fill bits 0 to 127, and clearing bit 127 keeps the top bit zero.
    const bool ok =
        mbedtls_ctr_drbg_seed(&drbg, mbedtls_entropy_func, &entropy, reinterpret_cast<const unsigned char*>(personal),
                              sizeof personal - 1) == 0
        && mbedtls_pk_parse_key(&pk, reinterpret_cast<const unsigned char*>(key.constData()),
                                static_cast<size_t>(key.size()), nullptr, 0) == 0
        && mbedtls_mpi_fill_random(&serial, 16, mbedtls_ctr_drbg_random, &drbg) == 0
        && mbedtls_mpi_set_bit(&serial, 127, 0) == 0 // a positive serial number
        && (mbedtls_x509write_crt_set_version(&crt, MBEDTLS_X509_CRT_VERSION_3), true)
        && (mbedtls_x509write_crt_set_md_alg(&crt, MBEDTLS_MD_SHA256), true)
        && (mbedtls_x509write_crt_set_subject_key(&crt, &pk), mbedtls_x509write_crt_set_issuer_key(&crt, &pk), true)
        && mbedtls_x509write_crt_set_subject_name(&crt, "CN=localhost,O=Talvo stand-in server") == 0
        && mbedtls_x509write_crt_set_issuer_name(&crt, "CN=localhost,O=Talvo stand-in server") == 0
        && mbedtls_x509write_crt_set_serial(&crt, &serial) == 0
        && mbedtls_x509write_crt_set_validity(&crt, notBefore.constData(), notAfter.constData()) == 0
        && mbedtls_x509write_crt_set_basic_constraints(&crt, 1, 0) == 0
        && mbedtls_x509write_crt_set_subject_key_identifier(&crt) == 0
        && mbedtls_x509write_crt_set_authority_key_identifier(&crt) == 0
        && mbedtls_x509write_crt_set_extension(&crt, MBEDTLS_OID_SUBJECT_ALT_NAME,
                                               MBEDTLS_OID_SIZE(MBEDTLS_OID_SUBJECT_ALT_NAME), 0, kAltNames,
                                               sizeof kAltNames) == 0
        && mbedtls_x509write_crt_pem(&crt, buffer, sizeof buffer, mbedtls_ctr_drbg_random, &drbg) == 0;
    if (ok)
        pem = QByteArray(reinterpret_cast<const char*>(buffer));

    mbedtls_mpi_free(&serial);
    mbedtls_x509write_crt_free(&crt);
    mbedtls_ctr_drbg_free(&drbg);
    mbedtls_entropy_free(&entropy);
    mbedtls_pk_free(&pk);
    return pem;
}

bool writeFile(const QString& path, const QByteArray& data, bool secret)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Narrowed while the file is still empty, so the key's bytes arrive only after the permissions
    // are set.
    if (secret)
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return file.write(data) == data.size();
}

QByteArray readFile(const QString& path)
{
    // A file that cannot be opened reads as empty, which loadOrCreate later reports as unusable
    // PEM.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

bool TlsIdentity::loadOrCreate(const QString& certFile, const QString& keyFile, QString* error)
{
    // With only one of the two files present nothing is created, so an existing key or certificate
    // is not overwritten; the load below then fails on the missing one.
    if (!QFileInfo::exists(certFile) && !QFileInfo::exists(keyFile)) {
        const QByteArray keyPem = WebApiSigner::generatePem();
        const QByteArray certPem = keyPem.isEmpty() ? QByteArray() : selfSignedPem(keyPem);
        if (certPem.isEmpty() || !writeFile(keyFile, keyPem, true) || !writeFile(certFile, certPem, false)) {
            *error = QStringLiteral("cannot create the TLS certificate %1 and key %2").arg(certFile, keyFile);
            return false;
        }
    }
    m_certificate = QSslCertificate(readFile(certFile), QSsl::Pem);
    const QByteArray keyPem = readFile(keyFile);
    // QSslKey has to be told the algorithm, so elliptic curve is tried first and RSA second; keys
    // supplied by the user may be either.
    m_key = QSslKey(keyPem, QSsl::Ec, QSsl::Pem);
    if (m_key.isNull())
        m_key = QSslKey(keyPem, QSsl::Rsa, QSsl::Pem);
    if (m_certificate.isNull() || m_key.isNull()) {
        *error = QStringLiteral("the TLS certificate %1 or key %2 is not usable PEM").arg(certFile, keyFile);
        return false;
    }
    return true;
}
