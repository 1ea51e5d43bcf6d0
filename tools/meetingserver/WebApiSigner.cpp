/*
 * Signs data with a private key kept in a PEM file, hashing with SHA-256 first, and gives out the
 * matching public key as base64 DER. A successful loadOrCreate has to come first: until then sign
 * and publicKeyBase64 return empty arrays. A newly made key is written to disk and then read back,
 * so new and existing keys take the same loading path.
 */
#include "WebApiSigner.h"

#include <QFile>
#include <QFileInfo>

#include <mbedtls/ctr_drbg.h>
#include <mbedtls/ecp.h>
#include <mbedtls/entropy.h>
#include <mbedtls/md.h>
#include <mbedtls/pk.h>

struct WebApiSigner::Impl
{
    mbedtls_pk_context pk;
    mbedtls_entropy_context entropy;
    mbedtls_ctr_drbg_context drbg;

    Impl()
    {
        // Every context is initialised before anything can fail, which lets the destructor free
        // them all in any case.
        mbedtls_pk_init(&pk);
        mbedtls_entropy_init(&entropy);
        mbedtls_ctr_drbg_init(&drbg);
        static const char personal[] = "meetingserver-signer";
        // The generator keeps a pointer to entropy, so both live in the same object. The size
        // leaves out the terminating zero: 20 bytes, not 21.
        mbedtls_ctr_drbg_seed(&drbg, mbedtls_entropy_func, &entropy,
                              reinterpret_cast<const unsigned char*>(personal), sizeof personal - 1);
    }
    ~Impl()
    {
        mbedtls_pk_free(&pk);
        // Freed before the entropy source it draws on.
        mbedtls_ctr_drbg_free(&drbg);
        mbedtls_entropy_free(&entropy);
    }
};

WebApiSigner::WebApiSigner() : d(new Impl) {}

WebApiSigner::~WebApiSigner()
{
    delete d;
}

// Makes a P-256 key in its own Impl, so the key loaded in d is not touched. The steps run in order
// and the first failure gives an empty array.
QByteArray WebApiSigner::generatePem()
{
    Impl impl;
    unsigned char buffer[1024];
    if (mbedtls_pk_setup(&impl.pk, mbedtls_pk_info_from_type(MBEDTLS_PK_ECKEY)) != 0
        || mbedtls_ecp_gen_key(MBEDTLS_ECP_DP_SECP256R1, mbedtls_pk_ec(impl.pk), mbedtls_ctr_drbg_random, &impl.drbg) != 0
        || mbedtls_pk_write_key_pem(&impl.pk, buffer, sizeof buffer) != 0)
        return QByteArray();
    // The PEM writer ends its text with a zero, which is how the length is found here.
    return QByteArray(reinterpret_cast<const char*>(buffer));
}

bool WebApiSigner::loadOrCreate(const QString& pemFile, QString* error)
{
    // Only a missing file leads to a new key; an existing one is never overwritten.
    if (!QFileInfo::exists(pemFile)) {
        const QByteArray pem = generatePem();
        QFile out(pemFile);
        if (pem.isEmpty() || !out.open(QIODevice::WriteOnly)) {
            *error = QStringLiteral("cannot create the signing key %1").arg(pemFile);
            return false;
        }
        // Access is narrowed to the owner before the key is written, while the file is still
        // empty.
        out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        out.write(pem);
        out.close();
    }
    QFile in(pemFile);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read the signing key %1").arg(pemFile);
        return false;
    }
    QByteArray pem = in.readAll();
    pem.append('\0'); // PEM input is parsed as a C string
    // Parsing needs an empty context, so the key from an earlier call is released first.
    mbedtls_pk_free(&d->pk);
    mbedtls_pk_init(&d->pk);
    if (mbedtls_pk_parse_key(&d->pk, reinterpret_cast<const unsigned char*>(pem.constData()),
                             static_cast<size_t>(pem.size()), nullptr, 0) != 0) {
        *error = QStringLiteral("the signing key %1 is not a PEM private key").arg(pemFile);
        return false;
    }
    // Set before the public key is exported, since publicKeyBase64 returns nothing until then.
    m_ready = true;
    QFile pub(pemFile + QStringLiteral(".pub"));
    if (pub.open(QIODevice::WriteOnly))
        pub.write(publicKeyBase64() + '\n');
    return true;
}

QByteArray WebApiSigner::publicKeyBase64() const
{
    if (!m_ready)
        return QByteArray();
    unsigned char buffer[1024];
    // Returns the length or a negative error. A P-256 key takes 91 bytes, so its DER starts at
    // offset 933 of the 1024.
    const int size = mbedtls_pk_write_pubkey_der(&d->pk, buffer, sizeof buffer);
    if (size <= 0)
        return QByteArray();
    // The DER is written at the end of the buffer.
    return QByteArray(reinterpret_cast<const char*>(buffer + sizeof buffer - size), size).toBase64();
}

QByteArray WebApiSigner::sign(const QByteArray& data) const
{
    if (!m_ready)
        return QByteArray();
    unsigned char hash[32];
    if (mbedtls_md(mbedtls_md_info_from_type(MBEDTLS_MD_SHA256), reinterpret_cast<const unsigned char*>(data.constData()),
                   static_cast<size_t>(data.size()), hash) != 0)
        return QByteArray();
    unsigned char signature[MBEDTLS_PK_SIGNATURE_MAX_SIZE];
    size_t length = 0;
    // The call sets length, as an ECDSA signature varies in size. It may also advance the
    // generator in d, although this method is const.
    if (mbedtls_pk_sign(&d->pk, MBEDTLS_MD_SHA256, hash, sizeof hash, signature, &length, mbedtls_ctr_drbg_random,
                        &d->drbg) != 0)
        return QByteArray();
    return QByteArray(reinterpret_cast<const char*>(signature), static_cast<int>(length));
}
