#pragma once

#include <memory>

class PdfDocument;

// Opens one PDF file and renders one of its pages, scaled to fit and centred
// on white, into a caller's 32-bit pixel buffer (4 bytes a pixel, blue first:
// the layout of a QImage::Format_ARGB32 image). At most one page is kept
// loaded. The work is done by poppler, in a plugin loaded on the first Open.
class PdfRenderer
{
public:
    explicit PdfRenderer(const char* path = nullptr);
    ~PdfRenderer();
    PdfRenderer(const PdfRenderer&) = delete;
    PdfRenderer& operator=(const PdfRenderer&) = delete;

    // poppler needs no process-wide set-up or tear-down; kept so the canvas
    // states where the library's lifetime begins and ends.
    static void InitLibrary() {}
    static void DestroyLibrary() {}

    // Loads the document (path in the local 8-bit encoding); on failure the
    // reason goes to the log and path() stays null.
    void Open(const char* path);
    // Whether the last Open failed because the PDF plugin could not be
    // loaded, rather than because of the file.
    bool rendererMissing() const { return m_rendererMissing; }
    void Close();
    // The page's size in points, truncated; 0 x 0 without such a page.
    void GetPageSize(int page, int* width, int* height);
    // Draws the page letterboxed into width x height pixels. Nothing happens
    // for sizes, buffers or pages out of range.
    void RenderPage(int page, int width, int height, void* buffer, int length);

    // The path of the open document; null when none (or longer than 1024).
    const char* path() const { return m_path.get(); }
    int pageCount() const { return m_pageCount; }
    // How many times a page was loaded, for checks of the page cache.
    int pageLoads() const { return m_pageLoads; }

    static constexpr int kMaxPath = 1024;

private:
    bool lookUp(int page);

    std::unique_ptr<char[]> m_path;
    int m_pageCount = 0;
    std::unique_ptr<PdfDocument> m_document;
    int m_cachedIndex = -1;
    int m_pageLoads = 0;
    bool m_rendererMissing = false;
};
