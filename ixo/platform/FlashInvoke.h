#pragma once

#include <QString>
#include <QStringList>

// The player calls the board makes, in the external-interface XML of the
// Flash player: <invoke name="NAME" returntype="xml"><arguments>
// <string>ARG</string>...</arguments></invoke>. Calls are built with their
// arguments escaped and read back as data only: nothing in them is run.
class FlashInvoke
{
public:
    QString name;
    QStringList arguments;

    // Reads one call; false for anything that is not exactly one invoke
    // element with string arguments.
    static bool parse(const QString& text, FlashInvoke* call);

    // "PlayVideo" with the media address as its argument.
    static QString playVideo(const QString& address);
    // "StopVideo" without arguments.
    static QString stopVideo();
};
