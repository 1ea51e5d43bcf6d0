/*
 * Builds the list of IPv4 address texts offered to a phone. The overload without arguments copies
 * what Qt reports into plain InterfaceAddresses records and hands them to the other one, which
 * does all the filtering. That one depends on nothing but its argument, so made-up interfaces can
 * be passed to it.
 */
#include "LocalAddresses.h"

QStringList localAddresses()
{
    // The variable only has to exist, whatever its value; the real interfaces are then not looked
    // at.
    if (qEnvironmentVariableIsSet("TALVO_REMOTE_LOOPBACK"))
        return {QStringLiteral("127.0.0.1")};
    QList<InterfaceAddresses> interfaces;
    for (const QNetworkInterface& entry : QNetworkInterface::allInterfaces()) {
        InterfaceAddresses item{entry.humanReadableName(), entry.flags(), {}};
        for (const QNetworkAddressEntry& address : entry.addressEntries())
            item.addresses.append(address.ip());
        interfaces.append(item);
    }
    return localAddresses(interfaces);
}

QStringList localAddresses(const QList<InterfaceAddresses>& interfaces)
{
    QStringList kept;
    for (const InterfaceAddresses& entry : interfaces) {
        if (isVirtualAdapter(entry.humanReadableName))
            continue;
        if (!(entry.flags & (QNetworkInterface::IsUp | QNetworkInterface::IsRunning)))
            continue;
        for (const QHostAddress& address : entry.addresses) {
            // Any 127/8 address is loopback, wherever "127.0." appears in
            // another address's text.
            if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
                kept.append(address.toString());
        }
    }
    // Nothing to compare, and first() below needs a list that is not empty.
    if (kept.size() < 2)
        return kept;
    const QString first = kept.first();
    const QString network = first.left(first.lastIndexOf(QLatin1Char('.')) + 1);
    QStringList result{first};
    for (int i = 1; i < kept.size(); ++i) {
        if (!kept.at(i).startsWith(network))
            result.append(kept.at(i));
    }
    return result;
}

bool isVirtualAdapter(const QString& humanReadableName)
{
    return humanReadableName.contains(QLatin1String("VMware")) || humanReadableName.contains(QLatin1String("VirtualBox"));
}
