#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QString>

// The checks every remote-control request passes before it reaches the
// meeting, as plain functions: the pairing token, the Host and Origin a
// browser sends (which defeat DNS rebinding and foreign pages), and the
// peer's network. Safe to call from any thread.
namespace RemoteAdmission {

// A fresh pairing token: 192 random bits from the system's generator,
// base64url without padding.
QString makeToken();

// Compares in time that depends only on the lengths, so a guess learns
// nothing from how long the refusal takes. An empty expectation matches
// nothing.
bool tokenMatches(const QString& expected, const QString& given);

// Exactly "<bound address>:<port>" (IPv6 in brackets).
bool hostMatches(const QByteArray& host, const QHostAddress& bound, quint16 port);

// Exactly "http://<bound address>:<page port>"; a missing Origin is foreign.
bool originMatches(const QString& origin, const QHostAddress& bound, quint16 pagePort);

// "http://<address>:<port>" as the page's own origin.
QString pageOrigin(const QHostAddress& bound, quint16 pagePort);

// Loopback, private (RFC 1918, RFC 4193) and link-local (RFC 3927,
// RFC 4291) addresses, IPv4-mapped forms included.
bool isLocalNetworkPeer(const QHostAddress& peer);

} // namespace RemoteAdmission
