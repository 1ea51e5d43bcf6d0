#pragma once

#include <QHostAddress>
#include <QList>
#include <QNetworkInterface>
#include <QString>
#include <QStringList>

// One network interface as the address choice sees it.
struct InterfaceAddresses
{
    QString humanReadableName;
    QNetworkInterface::InterfaceFlags flags;
    QList<QHostAddress> addresses;
};

// The IPv4 addresses of this computer that a phone on the same network can
// reach: no virtual machine adapters, no interface that is down, no loopback,
// and after the first address none of the first address's /24 network.
// The environment variable TALVO_REMOTE_LOOPBACK (tests and the demo) makes
// the list "127.0.0.1".
QStringList localAddresses();
QStringList localAddresses(const QList<InterfaceAddresses>& interfaces);

// The adapter of a virtual machine ("VMware", "VirtualBox" in its name).
bool isVirtualAdapter(const QString& humanReadableName);
