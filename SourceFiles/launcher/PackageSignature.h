#pragma once

#include <QByteArray>
#include <QString>

// Detached signatures of update packages: the signature is made over the
// SHA-256 digest of the package bytes with the deployment's private key
// (RSA PKCS#1 v1.5 or ECDSA) and verified with its public key, given as a
// DER SubjectPublicKeyInfo, either raw or in base64 (one line).
namespace PackageSignature {

// True when the key parses and the signature matches the data whose
// SHA-256 digest is given (taken as the data arrived). An unusable key,
// digest or signature is a failure, described in error when given.
bool verifyDigest(const QByteArray& publicKey, const QByteArray& sha256, const QByteArray& signature,
                  QString* error = nullptr);

} // namespace PackageSignature
