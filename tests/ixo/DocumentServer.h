#pragma once

// The stand-in meeting server as the board's document server, on a free
// loopback port, with meeting 1001 and its own documents folder, and the
// documents tests need made on the fly.

#include "ServerProcess.h"

#include <QSize>
#include <QString>
#include <QTemporaryDir>

class DocumentServer
{
public:
    // Extra server options (a --meetings file, ...).
    bool start(const QStringList& options = {});
    QString base() const;
    // How many times a document path ending in `end` was fetched.
    int fetches(const QString& end);

    ServerProcess process;
    QTemporaryDir documents;
};

// A PDF of `pages` A4 pages in folder.
QString makePdf(const QString& folder, const QString& name, int pages);
// A PNG picture of that size in folder.
QString makePicture(const QString& folder, const QString& name, QSize size);
