#pragma once

#include <QString>

// Addresses of a document's pages and media copies, and the names their files
// get in a local cache. Addresses come from the document server and from other
// clients, so they are handled as untrusted text: numbers are only ever put
// into the last segment of the address's path, and a cache name is one plain
// file name inside its folder or nothing.
class DocumentAddress
{
public:
    // The lower-cased text after the last "." of the path's last segment;
    // empty when that segment has no dot.
    static QString suffix(const QString& address);

    // text inserted before the last "." of the path's last segment, or
    // appended to the path when that segment has no dot. Query and fragment
    // stay where they are; an address that is not a URL comes back empty.
    static QString insertBeforeSuffix(const QString& address, const QString& text);

    // Page `page` of a document: "%05d" before the suffix of a PDF
    // ("doc.pdf" -> "doc00003.pdf"), "-" and the number otherwise
    // ("doc.jpg" -> "doc-3.jpg").
    static QString pageAddress(const QString& address, int page);

    // The played copy of a media document: "-1" before the suffix.
    static QString mediaAddress(const QString& address);

    // The last segment of the address's decoded path, when it can serve as a
    // file name: not empty, not "." or "..", and without "\", ":", NUL or
    // other control characters. Empty when refused.
    static QString lastSegment(const QString& address);

    // Checks a file name with the rules of lastSegment; empty when refused.
    static QString plainFileName(const QString& name);

    // A short hash of the address, so that documents whose files share a
    // name get cache files of their own.
    static QString shortHash(const QString& address);

    // folder + "/" + the hash of address + "-" + name, when name is a plain
    // file name and the joined path stays inside folder; empty otherwise.
    static QString cacheFile(const QString& folder, const QString& address, const QString& name);

    // cacheFile() with the address's own last segment as name.
    static QString cacheFileOf(const QString& folder, const QString& address);

    // Whether the name ends in one of the audio extensions the board plays
    // in its audio player rather than on a page (case-insensitive).
    static bool isAudioOrVideo(const QString& path);
};
