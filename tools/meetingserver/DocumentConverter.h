#pragma once

#include <QString>
#include <QStringList>

// Turns an uploaded file into whiteboard pages, named as the document
// platform names them: a PDF becomes one file per page with "%05d" before
// ".pdf" (doc.pdf -> doc00001.pdf ...), a picture becomes a one-page PDF with
// its one page file, and media files are kept as they are. There is no
// office converter here: other types are refused.
class DocumentConverter
{
public:
    enum Kind
    {
        Unsupported,
        Pdf,
        Picture,
        Media,
    };

    static Kind kindOf(const QString& fileName);

    struct Result
    {
        bool ok = false;
        int pages = 0;
        // File names written into the folder: the converted document first
        // (for media: none), then its pages.
        QStringList written;
        QString error;
    };

    // Converts source (a file in folder) into folder, naming the converted
    // document stem + ".pdf". pdfseparate runs with an argument list on fixed
    // names, so no file name ever reaches a command line or a format string.
    static Result convert(const QString& folder, const QString& source, const QString& stem, Kind kind);

    // "%05d" page file of a converted document named stem + ".pdf".
    static QString pageName(const QString& stem, int page);
};
