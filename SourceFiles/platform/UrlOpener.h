#pragma once

#include <QUrl>

// Hands a web address to the desktop, which opens it in the user's default
// browser. Stands where the Windows client started a script host with the
// address; here the desktop's own URL handling does it, without a shell.
class UrlOpener
{
public:
    virtual ~UrlOpener() = default;
    // False when the desktop could not open it.
    virtual bool open(const QUrl& url);

    // The opener in force; tests install a recording one.
    static UrlOpener* instance();
    // Null restores the desktop's opener.
    static void setInstance(UrlOpener* opener);
};
