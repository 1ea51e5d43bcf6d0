#pragma once

#include <QString>

// Addresses that the client fetches or hands to the desktop on a server's
// word (update packages, installers) must be plain web addresses: a "file:"
// or custom-scheme link from a tampered answer is never opened.
bool isWebUrl(const QString& address);

class QUrl;

// Whether the address is on the meeting's web server: the scheme, host and
// port of the web base address (a missing port counts as the scheme's own).
// Script objects are handed only to pages there, and reports go only there.
bool isWebServerAddress(const QUrl& url);
