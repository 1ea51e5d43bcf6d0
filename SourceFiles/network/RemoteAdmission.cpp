/*
 * Stateless checks on a remote request's token, Host, Origin and peer address. hostMatches and
 * originMatches build the one accepted text from the bound address and compare it whole, so
 * hostText and pageOrigin fix the exact spelling that passes.
 */
#include "RemoteAdmission.h"

#include <QRandomGenerator>

namespace RemoteAdmission {

namespace {

constexpr int kTokenWords = 6; // 192 bits

QString hostText(const QHostAddress& address)
{
    if (address.protocol() == QAbstractSocket::IPv6Protocol)
        return QLatin1Char('[') + address.toString() + QLatin1Char(']');
    return address.toString();
}

bool inV4Range(quint32 address, quint32 network, int prefix)
{
    const quint32 mask = prefix == 0 ? 0 : ~quint32(0) << (32 - prefix);
    return (address & mask) == (network & mask);
}

} // namespace

QString makeToken()
{
    quint32 words[kTokenWords];
    QRandomGenerator::system()->fillRange(words, kTokenWords);
    // Six 32-bit words are 24 bytes, which base64 writes as 32 characters.
    const QByteArray bytes(reinterpret_cast<const char*>(words), sizeof(words));
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

bool tokenMatches(const QString& expected, const QString& given)
{
    if (expected.isEmpty())
        return false;
    const QByteArray a = expected.toUtf8();
    const QByteArray b = given.toUtf8();
    // Unequal lengths already make the difference non-zero. The loop still runs over the whole
    // expected text, with 0 for bytes the given one lacks; an early exit would reveal how much
    // matched.
    unsigned difference = unsigned(a.size() ^ b.size());
    for (int i = 0; i < a.size(); ++i)
        difference |= unsigned(uchar(a.at(i)) ^ uchar(i < b.size() ? b.at(i) : 0));
    return difference == 0;
}

bool hostMatches(const QByteArray& host, const QHostAddress& bound, quint16 port)
{
    return !bound.isNull() && host == (hostText(bound) + QLatin1Char(':') + QString::number(port)).toLatin1();
}

QString pageOrigin(const QHostAddress& bound, quint16 pagePort)
{
    return QStringLiteral("http://") + hostText(bound) + QLatin1Char(':') + QString::number(pagePort);
}

bool originMatches(const QString& origin, const QHostAddress& bound, quint16 pagePort)
{
    return !origin.isEmpty() && !bound.isNull() && origin == pageOrigin(bound, pagePort);
}

bool isLocalNetworkPeer(const QHostAddress& peer)
{
    if (peer.isNull())
        return false;
    if (peer.isLoopback())
        return true;
    bool mapped = false;
    const quint32 v4 = peer.toIPv4Address(&mapped);
    if (mapped) {
        return inV4Range(v4, 0x0A000000, 8)      // 10.0.0.0/8
               || inV4Range(v4, 0xAC100000, 12)  // 172.16.0.0/12
               || inV4Range(v4, 0xC0A80000, 16)  // 192.168.0.0/16
               || inV4Range(v4, 0xA9FE0000, 16)  // 169.254.0.0/16
               || inV4Range(v4, 0x7F000000, 8);  // 127.0.0.0/8
    }
    if (peer.protocol() != QAbstractSocket::IPv6Protocol)
        return false;
    const Q_IPV6ADDR v6 = peer.toIPv6Address();
    return (v6[0] & 0xFE) == 0xFC                          // fc00::/7
           || (v6[0] == 0xFE && (v6[1] & 0xC0) == 0x80);   // fe80::/10
}

} // namespace RemoteAdmission
