/*
 * Wraps accepted descriptors in QSslSocket objects owned by the listener and queues them as
 * pending connections.
 */
#include "TlsListener.h"

#include <QSslSocket>

TlsListener::TlsListener(const QSslCertificate& certificate, const QSslKey& key, QObject* parent)
    : QTcpServer(parent), m_certificate(certificate), m_key(key)
{
}

void TlsListener::incomingConnection(qintptr descriptor)
{
    auto* socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    // Certificate, key and protocol must be set before the handshake starts; TLS below 1.2 is
    // refused.
    socket->setLocalCertificate(m_certificate);
    socket->setPrivateKey(m_key);
    socket->setProtocol(QSsl::TlsV1_2OrLater);
    addPendingConnection(socket);
    socket->startServerEncryption();
}
