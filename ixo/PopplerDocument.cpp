/*
 * Loads a PDF through poppler, keeps one page of it and renders that page to an image. load comes
 * first, then loadPage; pageSize and render answer for the page loadPage last accepted.
 * createPdfDocument hands a new object to the program that loaded the plugin.
 */
#include "PopplerDocument.h"

#include <poppler-qt5.h>

PopplerDocument::PopplerDocument() = default;

PopplerDocument::~PopplerDocument() = default;

PdfDocument::LoadResult PopplerDocument::load(const QString& file)
{
    // The page goes before its document is replaced, since a poppler page works on its document's
    // data.
    m_page.reset();
    m_document.reset(Poppler::Document::load(file));
    if (!m_document)
        return NotPdf;
    if (m_document->isLocked()) {
        m_document.reset();
        return Locked;
    }
    m_document->setRenderHint(Poppler::Document::Antialiasing);
    m_document->setRenderHint(Poppler::Document::TextAntialiasing);
    return Loaded;
}

int PopplerDocument::pageCount() const
{
    return m_document ? m_document->numPages() : 0;
}

bool PopplerDocument::loadPage(int page)
{
    // A refused page leaves the one loaded before in place.
    if (!m_document || page < 0 || page >= m_document->numPages())
        return false;
    std::unique_ptr<Poppler::Page> loaded(m_document->page(page));
    if (!loaded)
        return false;
    m_page = std::move(loaded);
    return true;
}

QSizeF PopplerDocument::pageSize() const
{
    return m_page ? m_page->pageSizeF() : QSizeF();
}

QImage PopplerDocument::render(double xres, double yres, int width, int height) const
{
    if (!m_page)
        return QImage();
    return m_page->renderToImage(xres, yres, 0, 0, width, height);
}

extern "C" Q_DECL_EXPORT PdfDocument* createPdfDocument()
{
    return new PopplerDocument;
}
