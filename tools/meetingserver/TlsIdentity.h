#pragma once

#include <QSslCertificate>
#include <QSslKey>
#include <QString>

// The certificate and key of the server's TLS listener. Test servers only:
// when neither file exists, a self-signed certificate for "localhost" and
// 127.0.0.1 is made (P-256, valid from yesterday for ten years) and both
// files are written, the key readable by its user only, so that a test or
// a demo can trust exactly that certificate.
class TlsIdentity
{
public:
    bool loadOrCreate(const QString& certFile, const QString& keyFile, QString* error);

    const QSslCertificate& certificate() const { return m_certificate; }
    const QSslKey& key() const { return m_key; }

private:
    QSslCertificate m_certificate;
    QSslKey m_key;
};
