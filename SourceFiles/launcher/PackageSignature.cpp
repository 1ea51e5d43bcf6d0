#include "PackageSignature.h"

#include <mbedtls/md.h>
#include <mbedtls/pk.h>

namespace {

bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

QByteArray derFromSetting(const QByteArray& key)
{
    const QByteArray trimmed = key.trimmed();
    // DER starts with a SEQUENCE tag; anything else is taken for base64.
    if (!trimmed.isEmpty() && static_cast<unsigned char>(trimmed.at(0)) == 0x30)
        return trimmed;
    return QByteArray::fromBase64(trimmed);
}

} // namespace

namespace PackageSignature {

bool verify(const QByteArray& publicKey, const QByteArray& data, const QByteArray& signature, QString* error)
{
    if (signature.isEmpty())
        return fail(error, QStringLiteral("the signature is empty"));
    const QByteArray der = derFromSetting(publicKey);
    if (der.isEmpty())
        return fail(error, QStringLiteral("the public key is empty"));

    unsigned char hash[32];
    const mbedtls_md_info_t* sha256 = mbedtls_md_info_from_type(MBEDTLS_MD_SHA256);
    if (!sha256 || mbedtls_md(sha256, reinterpret_cast<const unsigned char*>(data.constData()),
                              static_cast<size_t>(data.size()), hash) != 0)
        return fail(error, QStringLiteral("cannot hash the package"));

    mbedtls_pk_context pk;
    mbedtls_pk_init(&pk);
    bool ok = false;
    if (mbedtls_pk_parse_public_key(&pk, reinterpret_cast<const unsigned char*>(der.constData()),
                                    static_cast<size_t>(der.size())) != 0) {
        fail(error, QStringLiteral("the public key cannot be read"));
    } else if (mbedtls_pk_verify(&pk, MBEDTLS_MD_SHA256, hash, sizeof hash,
                                 reinterpret_cast<const unsigned char*>(signature.constData()),
                                 static_cast<size_t>(signature.size())) != 0) {
        fail(error, QStringLiteral("the signature does not match"));
    } else {
        ok = true;
    }
    mbedtls_pk_free(&pk);
    return ok;
}

} // namespace PackageSignature
