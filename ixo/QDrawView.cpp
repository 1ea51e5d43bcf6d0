/*
 * Draws one page of a document or of the blank board, with its shapes over a background made from
 * a PDF or picture, and turns mouse input into new shapes. Shapes, arrival order, undo history and
 * page files are all kept under one page key built from document and page. A press, move and
 * release go to m_tool; the finished tool is sent through the frame, stored as a shape and
 * replaced by its clone, while shapes from others enter the same maps through OnParse. Changing
 * the page or its file runs RefreshPage, which loads the source, fits it to the parent and renders
 * it at the current zoom. Most methods use m_tool unchecked, so it must exist from construction to
 * destruction.
 */
#include "QDrawView.h"

#include "DocumentAddress.h"
#include "HwHandler.h"
#include "PageKey.h"
#include "PdfRenderer.h"
#include "QCircle.h"
#include "QDrawFrame.h"
#include "QMyLine.h"
#include "QMyPoint.h"
#include "QRectangle.h"
#include "QSelect.h"
#include "QText.h"
#include "ShapeMessage.h"
#include "WbTexts.h"

#include <QApplication>
#include <QDebug>
#include <QDragEnterEvent>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QTextEdit>
#include <QToolBar>

namespace {

const int kDefaultPenWidth = 5;
// Stands in wherever no size can be had: no file yet, a file that cannot be read, or a PDF that
// reports a zero width or height.
const QSize kDefaultPageSize(800, 600);

ShapeAttributes defaultAttributes()
{
    ShapeAttributes a;
    a.pen.style = Qt::SolidLine;
    a.pen.width = kDefaultPenWidth;
    return a;
}

} // namespace

QDrawView::QDrawView(QDrawFrame* frame, QWidget* parent)
    : QWidget(parent),
      m_frame(frame),
      m_noticeText(WbTexts::text(QStringLiteral("lng_loadingfile")))
{
    // Paired with DestroyLibrary in the destructor; a PdfRenderer may exist only between the two.
    PdfRenderer::InitLibrary();
    m_tool = new QMyPoint(this, currentPageKey());
    ShapeAttributes a = defaultAttributes();
    a.fill.mode = 1;
    a.pageKey = currentPageKey();
    a.visible = true;
    m_tool->attributes() = a;
    setCursor(m_tool->GetCursor());
    setAcceptDrops(true);
    m_pen = std::make_unique<HwHandler>(this);
    m_pen->Start();
}

QDrawView::~QDrawView()
{
    // The pen handler was given this canvas, so it goes before the tool and shapes are deleted.
    m_pen.reset();
    delete m_tool;
    m_tool = nullptr;
    for (ShapeMap& page : m_shapes)
        qDeleteAll(page);
    m_shapes.clear();
    // The open PDF has to be released before the library behind it is shut down.
    m_pdf.reset();
    PdfRenderer::DestroyLibrary();
}

qint64 QDrawView::currentPageKey() const
{
    return makePageKey(m_documentId, m_page);
}

// Creates an empty entry for a page not seen before. Code that only reads, such as paintEvent,
// looks the page up with constFind instead.
ShapeMap& QDrawView::PageShapes(qint64 pageKey)
{
    return m_shapes[pageKey];
}

// Call before inserting a shape. A key already on the page replaces its shape and adds none, so
// nothing is evicted for it.
void QDrawView::MakeRoom(qint64 pageKey, const QString& key)
{
    ShapeMap& shapes = PageShapes(pageKey);
    if (shapes.size() < kMaxShapesPerPage || shapes.contains(key))
        return;
    ShapeArrivals& arrivals = m_arrivals[pageKey];
    // Stops one below the limit, so the coming insert brings the page back to exactly
    // kMaxShapesPerPage. If no arrival is recorded there is nothing to choose from, and the loop
    // gives up.
    while (shapes.size() >= kMaxShapesPerPage) {
        const QString first = arrivals.first();
        if (first.isEmpty())
            break;
        arrivals.remove(first);
        delete shapes.take(first);
    }
    // Logged once per page, not for each evicted shape; RemovePage clears the mark.
    if (!m_fullPagesLogged.contains(pageKey)) {
        m_fullPagesLogged.insert(pageKey);
        qWarning().noquote() << QStringLiteral("Whiteboard page %1 of document %2 holds %3 shapes; "
                                               "each new shape now takes the place of the oldest")
                                    .arg(pageKeyPage(pageKey))
                                    .arg(pageKeyDocument(pageKey))
                                    .arg(kMaxShapesPerPage);
    }
}

void QDrawView::ShowShape(QDrawBase* shape, bool shown)
{
    shape->setVisible(shown);
    const qint64 page = shape->attributes().pageKey;
    // Only a stored shape has an arrival entry to update. The pointers are compared because
    // another shape may be stored under the same key.
    if (m_shapes.value(page).value(shape->GetKey()) == shape)
        m_arrivals[page].setShown(shape->GetKey(), shown);
}

UndoStack& QDrawView::PageUndo(qint64 pageKey)
{
    return m_undo[pageKey];
}

bool QDrawView::toolIsText() const
{
    return dynamic_cast<QText*>(m_tool) != nullptr;
}

// Presses count only while the frame's tool bar is visible; without a frame or a bar, none do.
bool QDrawView::acceptsPresses() const
{
    const QToolBar* bar = m_frame ? m_frame->toolBar() : nullptr;
    return bar && bar->isVisible();
}

// Null for an unknown type; otherwise the caller owns the shape. Arrows and lines share one class
// and differ by fill mode, which OnParse sets to 1 for an arrow.
QDrawBase* QDrawView::createShape(int type, QDrawView* canvas, qint64 pageKey)
{
    switch (type) {
    case ShapeTypePen:
        return new QMyPoint(canvas, pageKey);
    case ShapeTypeArrow:
    case ShapeTypeLine:
        return new QMyLine(canvas, pageKey);
    case ShapeTypeRectangle:
        return new QRectangle(canvas, pageKey);
    case ShapeTypeEllipse:
        return new QCircle(canvas, pageKey);
    case ShapeTypeText:
        return new QText(canvas, pageKey);
    default:
        return nullptr;
    }
}

// ---- tools and attributes

void QDrawView::OnTool(int tool)
{
    // Besides refusing unknown tools, this keeps the index into fillModes below within range.
    if (tool < ToolLine || tool > ToolErase)
        return;
    ShapeAttributes a = defaultAttributes();
    if (m_tool) {
        // Pen and fill are carried over, so the chosen colour, width and transparency survive a
        // change of tool. The fill mode is then set afresh from the table.
        a.pen = m_tool->attributes().pen;
        a.fill = m_tool->attributes().fill;
        delete m_tool;
        m_tool = nullptr;
    }
    const qint64 key = currentPageKey();
    switch (tool) {
    case ToolLine:
    case ToolArrow:
        m_tool = new QMyLine(this, key);
        break;
    case ToolPen:
        m_tool = new QMyPoint(this, key);
        break;
    case ToolRectangle:
    case ToolSolidRectangle:
        m_tool = new QRectangle(this, key);
        break;
    case ToolEllipse:
    case ToolSolidEllipse:
        m_tool = new QCircle(this, key);
        break;
    case ToolText:
        m_tool = new QText(this, key);
        break;
    default:
        m_tool = new QSelect(this, key);
        break;
    }
    // Indexed by the tool number, 0 to 10, so a new tool needs an entry here too. Outline and
    // solid variants share a class and differ only by this value.
    static const int fillModes[] = {0, 0, 1, 1, 0, 1, 0, 1, 0, 1, 0};
    a.fill.mode = fillModes[tool];
    a.start = a.end = QPointF();
    a.pageKey = key;
    a.visible = true;
    m_tool->attributes() = a;
    setCursor(m_tool->GetCursor());
    update();
}

// Mode 0 turns drawing off; any other mode turns it on and gives back the tool's cursor and, for
// the text tool, its editor.
void QDrawView::SetWorkMode(int mode)
{
    m_workMode = mode;
    if (mode != 0) {
        if (toolIsText())
            textEditor()->show();
        setCursor(m_tool->GetCursor());
        return;
    }
    m_drawing = false;
    if (toolIsText())
        textEditor()->hide();
    // Whatever was being drawn is dropped.
    QDrawBase* fresh = m_tool->Clone();
    // The old tool is deleted only once a clone exists, so m_tool never becomes null here.
    if (fresh) {
        delete m_tool;
        m_tool = fresh;
    }
    setCursor(Qt::ArrowCursor);
}

void QDrawView::SetLineWidth(int width)
{
    m_tool->attributes().pen.width = width;
    update();
}

void QDrawView::SetAlpha(int alpha)
{
    m_tool->attributes().fill.color.setAlpha(alpha);
    m_tool->attributes().pen.color.setAlpha(alpha);
    update();
}

// The transparency already set wins over the one passed in: opaque red given while the fill's
// alpha is 128 becomes red at 128, for pen and fill alike. The caller's colour is changed too.
void QDrawView::SetColor(QColor& colour)
{
    colour.setAlpha(m_tool->attributes().fill.color.alpha());
    m_tool->attributes().pen.color = colour;
    m_tool->attributes().fill.color = colour;
    update();
}

void QDrawView::SetFontSize(int size)
{
    if (auto* text = dynamic_cast<QText*>(m_tool))
        text->SetFontSize(size);
}

// One editor, made on first use and hidden until needed, serves every text shape of this canvas,
// which owns it as its parent.
QTextEdit* QDrawView::textEditor()
{
    if (!m_textEditor) {
        m_textEditor = new QTextEdit(this);
        m_textEditor->setStyleSheet(
            QStringLiteral("QTextEdit{background-color:rgb(47,54,67);border: none;color:rgb(255,255,255);}"));
        m_textEditor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_textEditor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_textEditor->resize(QText::kEditorWidth, QText::kEditorHeight);
        m_textEditor->hide();
    }
    return m_textEditor;
}

// The previous owner's filter is removed first, so the editor's events go to one text shape at a
// time.
void QDrawView::setTextEditorOwner(QText* owner)
{
    QTextEdit* editor = textEditor();
    if (m_editorOwner)
        editor->removeEventFilter(m_editorOwner);
    m_editorOwner = owner;
    editor->installEventFilter(owner);
}

// ---- mouse input

void QDrawView::mousePressEvent(QMouseEvent* event)
{
    // Kept even while drawing is off: a drag of the board starts from it.
    if (event->button() == Qt::LeftButton)
        m_pressPosition = event->pos();
    // Nothing can be drawn over a notice, since the page beneath it is not showing.
    if (!acceptsPresses() || m_workMode == 0 || m_notice)
        return;
    if (!toolIsText())
        setMouseTracking(true);
    m_drawing = true;
    m_tool->OnMousePress(event);
}

void QDrawView::mouseMoveEvent(QMouseEvent* event)
{
    // With no drawing in progress, a left drag longer than the system's threshold moves the board
    // as a whole. A shorter movement is treated as part of a click.
    if (!m_drawing && (event->buttons() & Qt::LeftButton)
        && (event->pos() - m_pressPosition).manhattanLength() >= QApplication::startDragDistance()) {
        // Set before the signal, because a drag started by its handler can reach dragEnterEvent
        // before the emit returns.
        m_dragMarker = this;
        emit signal_dragDataWidget();
    }
    if (m_workMode == 0 || toolIsText())
        return;
    // The selection tool also follows the pointer without a button, for its
    // cursor over a selection.
    if (m_drawing || dynamic_cast<QSelect*>(m_tool))
        m_tool->OnMouseMove(event);
}

void QDrawView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_workMode == 0 || !m_drawing)
        return;
    m_tool->OnMouseRelease(event);
    m_drawing = false;
    // A shape that was not sent, such as an empty text, is not stored either; the same tool stays
    // in use.
    if (SendShape(m_tool))
        storeSentTool();
    update();
}

void QDrawView::storeSentTool()
{
    QDrawBase* shape = m_tool;
    const QString key = shape->GetKey();
    const qint64 page = shape->attributes().pageKey;
    // Must precede the insert. SendSerialized did not record an arrival for this shape, as it was
    // not stored yet, so that is done below.
    MakeRoom(page, key);
    ShapeMap& shapes = PageShapes(page);
    QDrawBase* old = shapes.value(key);
    if (old && old != shape)
        delete old;
    shapes.insert(key, shape);
    m_arrivals[page].arrived(key, shape->isVisible());
    PageUndo(page).push(UndoEntry::Added, {key});
    // The map owns the finished shape from here on; the clone takes its place as the tool for the
    // next one.
    m_tool = shape->Clone();
}

void QDrawView::mouseDoubleClickEvent(QMouseEvent*)
{
    emit signal_fullScreen(true);
}

void QDrawView::dragEnterEvent(QDragEnterEvent* event)
{
    if (m_dragMarker) {
        // The canvas's own drag coming back.
        m_dragMarker = nullptr;
        event->ignore();
        return;
    }
    emit signal_dragenter(event);
}

void QDrawView::dropEvent(QDropEvent*)
{
    emit signal_dropDataWidget();
}

// ---- sending and receiving

void QDrawView::SendChange(const QString& key, bool remove, const char* data, int length)
{
    // Without a frame nothing is sent, yet the shape is still stored and painted locally.
    if (m_frame)
        m_frame->OnSendShapeChange(m_documentId, key, remove, data, length);
}

bool QDrawView::SendSerialized(QDrawBase* shape)
{
    msgpack::sbuffer buffer(ShapeMessage::kInitialBuffer);
    shape->Serialize(buffer, false);
    // An empty buffer means the shape had nothing to send; the callers learn this from the false
    // result.
    if (buffer.size() == 0)
        return false;
    SendChange(shape->GetKey(), false, buffer.data(), static_cast<int>(buffer.size()));
    // A stored shape sent again arrives again everywhere.
    const qint64 page = shape->attributes().pageKey;
    if (m_shapes.value(page).value(shape->GetKey()) == shape)
        m_arrivals[page].arrived(shape->GetKey(), shape->isVisible());
    return true;
}

bool QDrawView::SendShape(QDrawBase* shape)
{
    if (auto* text = dynamic_cast<QText*>(shape)) {
        if (text->text().isEmpty())
            return false;
    }
    return SendSerialized(shape);
}

void QDrawView::OnParse(int documentId, const QString& key, bool remove, const QByteArray& data)
{
    if (remove) {
        // A removal carries only a key, so every page is searched until one has it. The shape is
        // hidden, not deleted, which lets an undo bring it back.
        for (ShapeMap& page : m_shapes) {
            if (QDrawBase* shape = page.value(key)) {
                ShowShape(shape, false);
                break;
            }
        }
    } else if (!data.isEmpty()) {
        ShapeRecord record;
        if (!ShapeMessage::read(data.constData(), static_cast<size_t>(data.size()), &record)
            || record.op == ShapeOpDelete)
            return;
        // The page comes from the record itself; the documentId argument only decides whether a
        // repaint is needed.
        const qint64 page = makePageKey(record.docId, record.page);
        QDrawBase* shape = createShape(record.type, this, page);
        if (!shape)
            return;
        if (record.type == ShapeTypeArrow)
            shape->attributes().fill.mode = 1;
        shape->SetKey(record.key);
        shape->setVisible(true);
        // Not in any map yet, so a shape that fails to load must be deleted here.
        if (!shape->Deserialize(record)) {
            delete shape;
            return;
        }
        const QString shapeKey = shape->GetKey();
        MakeRoom(page, shapeKey);
        ShapeMap& shapes = PageShapes(page);
        // MakeRoom leaves a shape with the same key alone, so the one being replaced is freed
        // here; deleting null is harmless.
        delete shapes.value(shapeKey);
        shapes.insert(shapeKey, shape);
        m_arrivals[page].arrived(shapeKey, true);
    }
    repaintFor(documentId);
}

void QDrawView::repaintFor(int documentId)
{
    if (documentId != m_documentId)
        return;
    // While repaints are held, any number of incoming changes leave a single mark, and
    // holdRepaints(false) turns it into one update.
    if (m_holdRepaints)
        m_repaintHeld = true;
    else
        update();
}

void QDrawView::holdRepaints(bool hold)
{
    m_holdRepaints = hold;
    if (!hold && m_repaintHeld) {
        m_repaintHeld = false;
        update();
    }
}

void QDrawView::eraseAll(bool)
{
    const qint64 page = currentPageKey();
    QStringList erased;
    for (QDrawBase* shape : PageShapes(page)) {
        // Hidden shapes stay out of the undo entry. With three shapes of which one was already
        // removed, undoing the erase brings back just the two that were visible.
        if (!shape->isVisible())
            continue;
        const QString key = shape->GetKey();
        SendChange(key, true, nullptr, 0);
        ShowShape(shape, false);
        erased << key;
    }
    PageUndo(page).push(UndoEntry::Erased, erased);
    update();
}

void QDrawView::OnUndo(bool)
{
    const qint64 page = currentPageKey();
    UndoStack& history = PageUndo(page);
    // The index points at the next entry to undo, and -1 means none is left: with two entries it
    // goes from 1 to 0 to -1.
    if (history.index < 0)
        return;
    const UndoEntry entry = history.entries.at(history.index);
    const ShapeMap& shapes = PageShapes(page);
    for (const QString& key : entry.keys) {
        // A shape evicted by MakeRoom may still be named in the history; it is skipped.
        QDrawBase* shape = shapes.value(key);
        if (!shape)
            continue;
        // Undoing an addition hides the shape and sends a removal. Undoing an erase shows it again
        // and sends it in full, as if newly drawn.
        if (entry.kind == UndoEntry::Added) {
            ShowShape(shape, false);
            SendChange(key, true, nullptr, 0);
        } else {
            ShowShape(shape, true);
            SendSerialized(shape);
        }
    }
    update();
    --history.index;
}

// ---- painting

void QDrawView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), Qt::white);
    // The notice takes the place of the whole page, background and shapes included.
    if (m_notice) {
        QFont font = painter.font();
        font.setPixelSize(25);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(rect(), Qt::AlignCenter, m_noticeText);
        return;
    }
    if (!m_background.isNull())
        painter.drawImage(rect(), m_background);
    const qint64 page = currentPageKey();
    const auto shapes = m_shapes.constFind(page);
    if (shapes != m_shapes.constEnd()) {
        for (QDrawBase* shape : *shapes) {
            if (shape->isVisible())
                shape->Paint(&painter);
        }
    }
    // The unfinished shape is not in the map, so it is painted separately, on top, and only on the
    // page it belongs to.
    if (m_drawing && m_tool->attributes().pageKey == page)
        m_tool->Paint(&painter);
}

// ---- pages

void QDrawView::SetPage(int documentId, int page)
{
    m_documentId = documentId;
    m_page = page;
    RefreshPage();
}

void QDrawView::SetPageFile(int documentId, int page, const QString& path)
{
    // Remembered even for a page that is not showing, so a later SetPage finds it.
    m_pageFiles.insert(makePageKey(documentId, page), path);
    if (documentId == m_documentId && page == m_page)
        RefreshPage();
}

QString QDrawView::GetPageFile(int documentId, int page)
{
    return m_pageFiles[makePageKey(documentId, page)];
}

void QDrawView::RemovePage(qint64 pageKey)
{
    auto it = m_shapes.find(pageKey);
    if (it != m_shapes.end()) {
        // Frees the hidden shapes too, as they stay in the map until the page goes.
        qDeleteAll(*it);
        m_shapes.erase(it);
    }
    m_arrivals.remove(pageKey);
    m_fullPagesLogged.remove(pageKey);
    m_pageFiles.remove(pageKey);
}

void QDrawView::SetPageError(int, int, int code, const QString& text)
{
    // The text given is preferred; without one, code 5 reads "ErrorCode: 5". paintEvent draws it
    // only while m_notice is set.
    m_noticeText = text.isEmpty() ? QStringLiteral("ErrorCode: ") + QString::number(code) : text;
    update();
}

bool QDrawView::isAudioOrVideo(const QString& path)
{
    return DocumentAddress::isAudioOrVideo(path);
}

// m_background is the copy rendered at display size, m_picture or m_pdf its source. They go
// together, or ResizePage would render the previous page again.
void QDrawView::clearBackground()
{
    if (!m_picture.isNull()) {
        m_picture = QImage();
        m_background = QImage();
    }
    if (m_pdf) {
        m_background = QImage();
        m_pdf.reset();
    }
}

// The page size a page file gives, after loading it as the background's
// source; shows a notice for files that are no page.
QSize QDrawView::loadPageFile(const QString& path)
{
    const QString lower = path.toLower();
    if (lower.endsWith(QLatin1String(".pdf"))) {
        m_pdf = std::make_unique<PdfRenderer>(path.toLocal8Bit().constData());
        // A null path is how the renderer tells that the document was not opened.
        if (!m_pdf->path()) {
            // A file that is no PDF leaves the page blank; without the PDF
            // plugin no page would ever show, which the user is told.
            if (m_pdf->rendererMissing())
                showNotice("lng_file_exception_cantopen");
            m_pdf.reset();
            return kDefaultPageSize;
        }
        int w = 0, h = 0;
        m_pdf->GetPageSize(0, &w, &h);
        return QSize(w, h);
    }
    if (isAudioOrVideo(path)) {
        showNotice("lng_file_is_audio");
        return kDefaultPageSize;
    }
    QFile file(path);
    if (file.open(QIODevice::ReadOnly) && m_picture.loadFromData(file.readAll()))
        return m_picture.size();
    // A failed load must leave no picture behind, since currentPageSize and ResizePage take a
    // non-null one as the page.
    m_picture = QImage();
    showNotice("lng_file_exception_cantopen");
    return kDefaultPageSize;
}

void QDrawView::showNotice(const char* textKey)
{
    m_notice = true;
    m_noticeText = WbTexts::text(QString::fromLatin1(textKey));
}

void QDrawView::RefreshPage()
{
    // The tool moves along to the new page, so the next shape drawn is stored and painted there.
    m_tool->attributes().pageKey = currentPageKey();
    clearBackground();
    // A document starts with its loading notice, while board 0 has nothing to load. A known file
    // clears the notice, but loadPageFile may raise it again for a file it cannot show.
    m_notice = m_documentId != 0;
    const auto file = m_pageFiles.constFind(currentPageKey());
    if (file != m_pageFiles.constEnd()) {
        m_notice = false;
        m_noticeText = WbTexts::text(QStringLiteral("lng_loadingfile"));
        const QSize size = loadPageFile(*file);
        // The first size found is kept for the document, so pages whose file has not arrived yet
        // get the same proportions.
        if (!m_pageSizes.contains(m_documentId))
            m_pageSizes.insert(m_documentId, size);
    }
    const QWidget* area = parentWidget();
    // Leaves 10 pixels free in each direction inside the parent. A canvas without a parent keeps
    // its size.
    if (area)
        FitPage(area->width() - 10, area->height() - 10);
    update();
}

QSize QDrawView::currentPageSize() const
{
    if (m_pdf) {
        int w = 0, h = 0;
        m_pdf->GetPageSize(0, &w, &h);
        if (w != 0 && h != 0)
            return QSize(w, h);
        return kDefaultPageSize;
    }
    if (m_picture.isNull()) {
        const QSize recorded = m_pageSizes.value(m_documentId);
        // A document without a recorded size yields a default QSize, which is invalid, and so
        // falls back to 800 by 600.
        return recorded.isValid() ? recorded : kDefaultPageSize;
    }
    return m_picture.size();
}

void QDrawView::FitPage(int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    const QSize page = currentPageSize();
    if (page.width() <= 0 || page.height() <= 0)
        return;
    // The smaller ratio keeps the whole page in view without distortion. An 800 by 600 page in a
    // 400 by 600 area gives min(0.5, 1.0) = 0.5, hence 400 by 300, the size at 100 percent zoom.
    const float scale = qMin(static_cast<float>(width) / page.width(), static_cast<float>(height) / page.height());
    m_fittedWidth = static_cast<int>(scale * page.width());
    m_fittedHeight = static_cast<int>(scale * page.height());
    resizeToZoom();
}

void QDrawView::resizeToZoom()
{
    // Computed from the fitted size each time, so rounding does not add up over several zoom
    // steps: 800 at 150 percent gives 1200.
    ResizePage(static_cast<int>(m_fittedWidth * m_zoom / 100.0f), static_cast<int>(m_fittedHeight * m_zoom / 100.0f));
}

void QDrawView::ResizePage(int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    if (m_pdf) {
        // A PDF is rendered anew at the target size, which keeps it sharp at every zoom. The image
        // is null if its memory could not be had, and rendering is then skipped.
        m_background = QImage(width, height, QImage::Format_ARGB32);
        if (!m_background.isNull())
            m_pdf->RenderPage(0, width, height, m_background.bits(), static_cast<int>(m_background.sizeInBytes()));
    } else if (!m_picture.isNull()) {
        // Scaled from the original picture, not from the last background, so repeated zooming
        // loses no detail.
        m_background = m_picture.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    resize(width, height);
}

void QDrawView::ZoomIn()
{
    // Steps of 10 percent up to 500; ZoomOut stops at 50 in the same way.
    m_zoom = qMin(m_zoom + 10, 500);
    resizeToZoom();
}

void QDrawView::ZoomOut()
{
    m_zoom = qMax(m_zoom - 10, 50);
    resizeToZoom();
}
