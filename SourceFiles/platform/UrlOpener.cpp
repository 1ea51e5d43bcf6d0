/*
 * Passes addresses to the desktop through one replaceable opener, held as a plain pointer that is
 * never deleted here.
 */
#include "UrlOpener.h"

#include <QDesktopServices>

namespace {
UrlOpener g_defaultOpener;
UrlOpener* g_opener = &g_defaultOpener;
}

bool UrlOpener::open(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

UrlOpener* UrlOpener::instance()
{
    return g_opener;
}

void UrlOpener::setInstance(UrlOpener* opener)
{
    g_opener = opener ? opener : &g_defaultOpener;
}
