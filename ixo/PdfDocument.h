#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>

// One PDF file opened by the PDF library. The library is large and only a
// document page needs it, so it lives in a plugin of the program folder
// (libtalvopdf.so, whose createPdfDocument makes one of these) that is loaded
// when the board first opens a PDF page. A plain abstract class, so that the
// plugin needs nothing of the board.
class PdfDocument
{
public:
    // Why a file did not open, numbered as the renderer reports it.
    enum LoadResult { Loaded = 0, NotPdf = 3, Locked = 4 };

    virtual ~PdfDocument() = default;

    virtual LoadResult load(const QString& file) = 0;
    virtual int pageCount() const = 0;
    // Makes `page` the one page kept loaded; false, keeping the page loaded
    // before, when it cannot be loaded.
    virtual bool loadPage(int page) = 0;
    // Of the loaded page: its size in points, and its top-left width x height
    // pixels at xres x yres dots per inch (null when too large to render).
    virtual QSizeF pageSize() const = 0;
    virtual QImage render(double xres, double yres, int width, int height) const = 0;
};

// The plugin's factory: a new, unopened document, owned by the caller.
using CreatePdfDocument = PdfDocument*();
