#pragma once

#include <QByteArray>
#include <QString>

namespace HostHeader {

// The request's Host header as it may go into a page or a start address:
// only what a host and port can hold, otherwise the loopback address.
QString safeHost(const QByteArray& host);

} // namespace HostHeader
