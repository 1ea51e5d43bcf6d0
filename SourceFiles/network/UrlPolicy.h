#pragma once

#include <QString>

// Addresses that the client fetches or hands to the desktop on a server's
// word (update packages, installers) must be plain web addresses: a "file:"
// or custom-scheme link from a tampered answer is never opened.
bool isWebUrl(const QString& address);
