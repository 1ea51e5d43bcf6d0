#pragma once

#include <QByteArray>
#include <QString>

// Signs update packages the way a release process would: ECDSA P-256 (or
// whatever key type the PEM file holds) over the SHA-256 digest. Test
// servers only: the key lives in a file the operator names.
class WebApiSigner
{
public:
    WebApiSigner();
    ~WebApiSigner();
    WebApiSigner(const WebApiSigner&) = delete;
    WebApiSigner& operator=(const WebApiSigner&) = delete;

    // Reads the private key from a PEM file; when the file does not exist a
    // new P-256 key is made and written there (readable by its user only),
    // with the base64 public key beside it in FILE.pub for deployment.ini.
    bool loadOrCreate(const QString& pemFile, QString* error);
    bool isReady() const { return m_ready; }

    // Base64 of the DER public key, the form the client's setting takes.
    QByteArray publicKeyBase64() const;
    QByteArray sign(const QByteArray& data) const;

    // A fresh P-256 key as PEM (tests make throw-away keys with it).
    static QByteArray generatePem();

private:
    struct Impl;
    Impl* d;
    bool m_ready = false;
};
