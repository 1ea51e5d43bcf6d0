/*
 * Opens a PDF through the plugin's PdfDocument and draws single pages into a caller's buffer of
 * 4-byte pixels. Open() replaces the current document; GetPageSize() and RenderPage() both go
 * through lookUp(), which loads a page only when it isn't the one already loaded. m_cachedIndex
 * must match the page held by m_document, and is -1 when none is. Failures are logged or leave
 * empty results; nothing is thrown here.
 */
#include "PdfRenderer.h"

#include "PdfDocument.h"
#include "platform/PluginLibrary.h"

#include <QDebug>
#include <QFileInfo>
#include <QImage>

#include <cstring>

namespace {

// Null for a number outside the table makes the caller log the number itself.
const char* reasonText(int code)
{
    switch (code) {
    case 0:
        return "Success";
    case 1:
        return "Unknown error";
    case 2:
        return "File not found or could not be opened";
    case 3:
        return "File not in PDF format or corrupted";
    case 4:
        return "Password required or incorrect password";
    case 5:
        return "Unsupported security scheme";
    case 6:
        return "Page not found or content error";
    default:
        return nullptr;
    }
}

void logLoadFailure(const QString& text)
{
    qWarning().noquote() << "Load pdf docs unsuccessful: " + text;
}

void logLoadFailure(int code)
{
    const char* reason = reasonText(code);
    logLoadFailure(reason ? QString::fromLatin1(reason) : QStringLiteral("Unknown error %1").arg(code));
}

// Null when the plugin is missing or broken; the loader logged why.
PdfDocument* newDocument()
{
    auto* create = PluginLibrary::functionOf<CreatePdfDocument>("talvopdf", "createPdfDocument");
    return create ? create() : nullptr;
}

// White pixels, 4 bytes each.
void fillWhite(uchar* at, size_t bytes)
{
    std::memset(at, 0xff, bytes);
}

} // namespace

PdfRenderer::PdfRenderer(const char* path)
{
    if (path && *path)
        Open(path);
}

PdfRenderer::~PdfRenderer()
{
    Close();
}

// The previous document is gone even if the new one fails to open. m_document, m_path and the page
// count are set only after a successful load, and m_rendererMissing only when the plugin gave no
// document.
void PdfRenderer::Open(const char* path)
{
    Close();
    m_path.reset();
    m_pageCount = 0;
    m_rendererMissing = false;
    if (!path)
        return;
    // The path is taken in the local 8-bit encoding, not necessarily UTF-8.
    const QString file = QString::fromLocal8Bit(path);
    const QFileInfo info(file);
    if (!info.isFile() || !info.isReadable()) {
        logLoadFailure(2);
        return;
    }
    std::unique_ptr<PdfDocument> document(newDocument());
    if (!document) {
        m_rendererMissing = true;
        logLoadFailure(QStringLiteral("the PDF plugin (%1) is missing or broken")
                           .arg(PluginLibrary::pathOf("talvopdf")));
        return;
    }
    const PdfDocument::LoadResult result = document->load(file);
    if (result != PdfDocument::Loaded) {
        logLoadFailure(result);
        return;
    }
    m_pageCount = document->pageCount();
    m_document = std::move(document);
    const size_t length = std::strlen(path);
    if (length >= 1 && length <= static_cast<size_t>(kMaxPath)) {
        // The extra byte holds the closing zero, which memcpy copies along.
        m_path.reset(new char[length + 1]);
        std::memcpy(m_path.get(), path, length + 1);
    }
}

void PdfRenderer::Close()
{
    m_document.reset();
    // Without this, lookUp() would take the same page number in the next document for already
    // loaded. The page count may stay, as lookUp() tests m_document first.
    m_cachedIndex = -1;
}

// Makes `page` the document's loaded page unless it already is.
bool PdfRenderer::lookUp(int page)
{
    if (!m_document || page < 0 || page >= m_pageCount)
        return false;
    if (page == m_cachedIndex)
        return true;
    // On failure the document keeps its former page, so m_cachedIndex stays unchanged and still
    // correct.
    if (!m_document->loadPage(page))
        return false;
    ++m_pageLoads;
    m_cachedIndex = page;
    return true;
}

// Gives whole points, with fractions dropped, and 0 x 0 when the page can't be loaded. Either
// pointer may be null.
void PdfRenderer::GetPageSize(int page, int* width, int* height)
{
    int w = 0, h = 0;
    if (lookUp(page)) {
        const QSizeF size = m_document->pageSize();
        w = static_cast<int>(size.width());
        h = static_cast<int>(size.height());
    }
    if (width)
        *width = w;
    if (height)
        *height = h;
}

// An early return leaves the buffer untouched, so the caller must not count on a white page after
// a failure.
void PdfRenderer::RenderPage(int page, int width, int height, void* buffer, int length)
{
    if (width <= 0 || height <= 0 || !buffer || length <= 0)
        return;
    if (!lookUp(page))
        return;
    const QSizeF points = m_document->pageSize();
    const double pw = points.width();
    const double ph = points.height();
    // Written as negated comparisons so that a NaN size is refused too, before the divisions
    // below.
    if (!(pw > 0) || !(ph > 0))
        return;
    // Letterbox: the page keeps its proportions, centred on white bands.
    int dw = width, dh = height, x = 0, y = 0;
    // An 800 x 400 point page in 1000 x 1000 pixels is limited by width: dh is 500 and y is 250. A
    // 600 x 800 page in 1000 x 800 is limited by height: dw is 600 and x is 200.
    if (static_cast<double>(width) / height < pw / ph) {
        dh = static_cast<int>(ph * width / pw);
        y = (height - dh) / 2;
    } else {
        dw = static_cast<int>(pw * height / ph);
        x = (width - dw) / 2;
    }
    // Only the drawn part is rendered, at the resolution that gives its size.
    QImage drawn;
    // An extremely narrow or flat page can round to zero pixels; drawn then stays null and the
    // rows below come out white.
    if (dw > 0 && dh > 0) {
        // There are 72 points to the inch, so 800 points drawn 1000 pixels wide need 90 dots per
        // inch.
        drawn = m_document->render(72.0 * dw / pw, 72.0 * dh / ph, dw, dh);
        if (drawn.isNull()) {
            qWarning().noquote() << "Page was too large to be rendered.";
            return;
        }
        // RGB32 keeps 0xff in the alpha byte: the same bytes as opaque ARGB32.
        if (drawn.format() != QImage::Format_ARGB32 && drawn.format() != QImage::Format_RGB32)
            drawn = drawn.convertToFormat(QImage::Format_ARGB32);
    }
    auto* out = static_cast<uchar*>(buffer);
    const size_t stride = static_cast<size_t>(width) * 4;
    // length may be smaller than the picture. With a stride of 400 and 1000 bytes, rows 0 and 1
    // are full, row 2 gets 200 bytes and row 3 ends the loop.
    const size_t total = qMin(stride * static_cast<size_t>(height), static_cast<size_t>(length));
    const int copyWidth = qMin(dw, drawn.width());
    for (int row = 0; row < height; ++row) {
        const size_t start = stride * static_cast<size_t>(row);
        if (start >= total)
            break;
        uchar* line = out + start;
        const size_t room = qMin(stride, total - start);
        const int source = row - y;
        if (source < 0 || source >= drawn.height() || copyWidth <= 0) {
            fillWhite(line, room);
            continue;
        }
        // Left band, page, right band, each cut to what the buffer holds.
        const size_t left = qMin(static_cast<size_t>(x) * 4, room);
        fillWhite(line, left);
        // left is at most room, so the unsigned subtraction can't wrap; the same holds for the
        // right band, which also takes the odd pixel when the bands can't be equal.
        const size_t body = qMin(static_cast<size_t>(copyWidth) * 4, room - left);
        std::memcpy(line + left, drawn.constScanLine(source), body);
        fillWhite(line + left + body, room - left - body);
    }
}
