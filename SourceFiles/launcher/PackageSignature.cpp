/*
 * Checks a detached signature over a SHA-256 digest with mbedTLS. The inputs are screened first,
 * then the key is brought to DER, parsed and used once. Every failure gives false and one message;
 * success leaves the error text untouched.
 */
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
    // The first byte is enough to tell the forms apart: base64 of data starting with 0x30 starts
    // with 'M', which is 0x4D. Text with nothing decodable gives an empty array, reported later as
    // an empty key.
    return QByteArray::fromBase64(trimmed);
}

} // namespace

namespace PackageSignature {

bool verifyDigest(const QByteArray& publicKey, const QByteArray& sha256, const QByteArray& signature, QString* error)
{
    if (signature.isEmpty())
        return fail(error, QStringLiteral("the signature is empty"));
    if (sha256.size() != 32)
        return fail(error, QStringLiteral("the digest is not a SHA-256 digest"));
    const QByteArray der = derFromSetting(publicKey);
    if (der.isEmpty())
        return fail(error, QStringLiteral("the public key is empty"));

    mbedtls_pk_context pk;
    // Must come before the parse, so that the one free at the end is valid on each path, a failed
    // parse included.
    mbedtls_pk_init(&pk);
    bool ok = false;
    if (mbedtls_pk_parse_public_key(&pk, reinterpret_cast<const unsigned char*>(der.constData()),
                                    static_cast<size_t>(der.size())) != 0) {
        fail(error, QStringLiteral("the public key cannot be read"));
    } else if (mbedtls_pk_verify(&pk, MBEDTLS_MD_SHA256, reinterpret_cast<const unsigned char*>(sha256.constData()),
                                 static_cast<size_t>(sha256.size()),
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
