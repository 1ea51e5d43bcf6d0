#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// A look at a 7z file's catalogue before the archive reader gets it. The
// reader reserves memory for every count the catalogue states (folders,
// coders, streams, files) before it finds out whether the catalogue really
// holds that many; a package of a few hundred bytes could make it take
// gigabytes. This walks the catalogue's plain part and refuses it when a
// count cannot be true: more items than bytes left to describe them, more
// files than entries allowed, or a catalogue (plain, or packed, as it will
// be unpacked) larger than maxBytes. Data that is not a 7z start header is
// left to the reader, which refuses it itself.
class SevenZipCatalogue
{
public:
    struct Bounds
    {
        qint64 maxEntries = 20000;
        qint64 maxBytes = 64 * 1024 * 1024;
    };

    // True when the file at path may go to the archive reader; otherwise
    // false with the reason in why.
    static bool check(const QString& path, const Bounds& bounds, QString* why);
    // The same for the catalogue itself, as found at the file's end.
    static bool checkCatalogue(const QByteArray& catalogue, const Bounds& bounds, QString* why);
};
