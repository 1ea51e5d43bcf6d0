#pragma once

#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>

// A listening port whose connections speak TLS: each one is handed out as a
// QSslSocket that has started its server handshake, so what it reads and
// writes is already the plain request and answer.
class TlsListener : public QTcpServer
{
    Q_OBJECT
public:
    TlsListener(const QSslCertificate& certificate, const QSslKey& key, QObject* parent = nullptr);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    QSslCertificate m_certificate;
    QSslKey m_key;
};
