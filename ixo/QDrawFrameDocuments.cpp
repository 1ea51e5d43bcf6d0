// The frame's documents: the document table, page display and navigation,
// the media pages' player, and the document transfer with the server (list,
// delete, upload).

#include "QDrawFrame.h"

#include "CNetWorker.h"
#include "DocumentAddress.h"
#include "DocumentAnswer.h"
#include "FileDownLoad.h"
#include "FileUpload.h"
#include "FlashControl.h"
#include "FlashInvoke.h"
#include "PageKey.h"
#include "QDrawView.h"
#include "WbTexts.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMutexLocker>
#include <QNetworkReply>
#include <QPushButton>
#include <QScrollArea>
#include <QThread>

namespace {

// The first page shown is set twice, as the canvas only settles its size
// once it has been laid out.
bool firstDisplay = true;

// Milliseconds between two calls taken from m_playerQueue. Three calls waiting when the player
// reports ready go out at about 0, 100 and 200 ms.
constexpr int kPlayerPaceMs = 100;

// The comparison is exact, so the suffix must come in lower case and without its dot to count as
// media.
bool isMediaSuffix(const QString& suffix)
{
    return suffix == QLatin1String("swf") || suffix == QLatin1String("flv") || suffix == QLatin1String("mp4");
}

} // namespace

// ---- set-up and tear-down

void QDrawFrame::setUpFlashPlayer()
{
    // Connected before the movie is loaded, so that the player's ready message cannot be missed.
    // Until it comes, displayMediaPage parks its calls in m_pendingCalls.
    connect(m_flash, &FlashControl::FlashCall, this, &QDrawFrame::flashAction);
    m_flash->LoadMovie(0, wbBasePath + QStringLiteral("TLPlayer.swf"));
    m_flash->hide();
    // Single shot, because playNextQueuedCall restarts the timer after each call it sends; the
    // chain ends by itself once the queue is empty.
    m_playerPace.setSingleShot(true);
    m_playerPace.setInterval(kPlayerPaceMs);
    connect(&m_playerPace, &QTimer::timeout, this, &QDrawFrame::playNextQueuedCall);
}

// Frees what the frame owns outside Qt's parent tree: the records, the downloaders and the upload
// worker with its thread. The order inside the upload branch matters.
void QDrawFrame::releaseDocuments()
{
    qDeleteAll(m_documents);
    m_documents.clear();
    qDeleteAll(m_downloaders);
    m_downloaders.clear();
    if (m_upload) {
        // The worker goes with its thread; nothing of it outlives the board.
        QThread* thread = m_upload->thread();
        // The worker belongs to its thread, so it is deleted there, as the thread's event loop
        // ends, and not from the frame's thread.
        connect(thread, &QThread::finished, m_upload, &QObject::deleteLater);
        thread->quit();
        // Blocks until the thread has ended, worker included. Deleting a QThread that is still
        // running would abort the program.
        thread->wait();
        delete thread;
        m_upload = nullptr;
    }
}

// Builds a fresh string while holding the engine lock, so callers never read m_docServerUrl's own
// memory after the lock is released.
QString QDrawFrame::webBaseAddress() const
{
    QMutexLocker locker(&m_engineLock);
    return QString::fromUtf8(m_docServerUrl);
}

// Null for an unknown id. The pointer leads into the stored record, so it is valid only until
// StoreFile replaces that record or RemoveFile or releaseDocuments deletes it.
const wb_file* QDrawFrame::document(int fileId) const
{
    const DocumentRecord* record = m_documents.value(fileId);
    return record ? &record->file : nullptr;
}

QList<int> QDrawFrame::documentIds() const
{
    return m_documents.keys();
}

QString QDrawFrame::pageCachePath(const QString& documentUrl, int page)
{
    return FileDownLoad::cachePathOf(DocumentAddress::pageAddress(documentUrl, page));
}

// ---- the document table

void QDrawFrame::AddFile(int fileId, const QString& fileName, const QString& fileUrl, int pageCount, int fileSize)
{
    // The record keeps the full address, while the listener below gets fileUrl as it came. With
    // base B and fileUrl "a/b.pdf" the record holds "B/a/b.pdf".
    const DocumentRecord record(fileId, pageCount, fileName,
                                webBaseAddress() + QLatin1Char('/') + fileUrl, fileSize);
    if (m_listener) {
        // These arrays own the text that the wb_file merely points to, so the listener may use the
        // pointers only during the call.
        const QByteArray name = fileName.toUtf8();
        const QByteArray url = fileUrl.toUtf8();
        m_listener->OnFileAdded(wb_file{fileId, pageCount, name.constData(), url.constData(), "", "", fileSize, 0});
    }
    // StoreFile builds a record of its own from this one, which is why a local record is enough
    // here.
    StoreFile(&record.file);
}

void QDrawFrame::StoreFile(const wb_file* file)
{
    if (!file)
        return;
    // Built before the old record is deleted: the caller may pass a pointer obtained from
    // document(), whose strings belong to the very record being replaced.
    auto* record = new DocumentRecord(file->fileid, file->pagecount, QString::fromUtf8(file->filename),
                                      QString::fromUtf8(file->fileurl), file->size);
    delete m_documents.value(file->fileid);
    m_documents.insert(file->fileid, record);
    // Shows the page again from the new record. This also serves a page requested before its
    // document was known, since DisplayPage notes the position even when it finds no record.
    if (file->fileid == m_currentDocument)
        DisplayPage(m_currentDocument, m_currentPage);
}

void QDrawFrame::RemoveFile(int fileId)
{
    // The blank board is no document: nothing removes it.
    if (fileId == 0)
        return;
    if (DocumentRecord* record = m_documents.take(fileId)) {
        // Pages count from 1. The canvas drops the shapes and page file of each one; the record
        // must live until the loop ends, as it supplies the page count.
        for (int page = 1; page <= record->file.pagecount; ++page)
            m_canvas->RemovePage(makePageKey(fileId, page));
        delete record;
    }
    // Reached even when there was no record, so a downloader left under this id is dropped as
    // well.
    fileFinish(fileId);
}

void QDrawFrame::fileFinish(int fileId)
{
    FileDownLoad* fetcher = m_downloaders.take(fileId);
    if (!fetcher)
        return;
    // It may be the sender of the signal that led here.
    fetcher->disconnect(this);
    fetcher->deleteLater();
}

FileDownLoad* QDrawFrame::downloaderFor(int fileId)
{
    // A reference to the map's slot: assigning to it stores the new downloader. Each document has
    // one, without a parent, freed by fileFinish or releaseDocuments.
    FileDownLoad*& fetcher = m_downloaders[fileId];
    if (!fetcher) {
        fetcher = new FileDownLoad;
        connect(fetcher, &FileDownLoad::sig_finish, this, &QDrawFrame::pageFinish);
        connect(fetcher, &FileDownLoad::sig_error, this, &QDrawFrame::pageError);
    }
    return fetcher;
}

// The canvas remembers the path for any page but redraws only if that page is showing, so
// downloads may finish after the user has moved on.
void QDrawFrame::pageFinish(int fileId, int pageId, const QString& fileName)
{
    m_canvas->SetPageFile(fileId, pageId, fileName);
}

void QDrawFrame::pageError(int fileId, int pageId, int errorCode, const QString& errorDescription)
{
    m_canvas->SetPageError(fileId, pageId, errorCode, errorDescription);
}

// ---- page display

void QDrawFrame::ShowPage(int fileId, int page)
{
    DisplayPage(fileId, page);
}

// Returns true only when the page is really put on display; the navigation methods rely on this to
// announce a page to the others only after success.
bool QDrawFrame::DisplayPage(int fileId, int page)
{
    // Noted before any check, so that StoreFile can show the page later if its document is not in
    // the table yet.
    m_currentDocument = fileId;
    m_currentPage = page;
    DocumentRecord* record = m_documents.value(fileId);
    if (page <= 0 || !record)
        return false;
    const QString url = QString::fromUtf8(record->url);
    // Media documents go to the player and skip everything below, including the canvas, the page
    // labels and the download.
    if (isMediaSuffix(DocumentAddress::suffix(url)))
        return displayMediaPage(url);

    m_mediaPage = false;
    if (m_canvas->GetWorkMode() == 1) {
        ShowProBar(true);
        ShowActionBar(true);
    }
    ShowFuncBar(true);

    wb_file& file = record->file;
    // Document 0 is the blank board, which has no file to fetch. For the others the page file
    // comes from the cache or is downloaded.
    if (fileId != 0) {
        const QString address = DocumentAddress::pageAddress(url, page);
        const QString local = FileDownLoad::cachePathOf(address);
        if (local.isEmpty() || !QFile::exists(local)) {
            // The page is requested at most once while it waits in the queue. Meanwhile the canvas
            // shows its loading notice, until pageFinish hands over the file.
            FileDownLoad* fetcher = downloaderFor(fileId);
            if (!fetcher->isQueued(page, address))
                fetcher->download(url, file.pagecount, fileId, page);
        } else if (m_canvas->GetPageFile(fileId, page).isEmpty()) {
            m_canvas->SetPageFile(fileId, page, local);
        }
        if (page > file.pagecount)
            return false;
    } else if (page > file.pagecount) {
        // The blank board grows on demand: with 3 pages, going to page 4 makes the count 4. A real
        // document refuses a page past its end instead.
        file.pagecount = page;
    }
    setPageLabels(page, file.pagecount);
    m_canvas->SetPage(fileId, page);
    // Done after SetPage, so the canvas already holds the new page when it reappears in place of
    // the player.
    if (!m_flash->isHidden())
        leaveMediaPage();
    if (firstDisplay) {
        firstDisplay = false;
        m_canvas->SetPage(fileId, page);
    }
    return true;
}

void QDrawFrame::setPageLabels(int page, int pageCount)
{
    m_pageCountLabel->setText(WbTexts::pageCount(pageCount));
    m_pageField->setText(QString::number(page));
}

bool QDrawFrame::displayMediaPage(const QString& url)
{
    m_mediaPage = true;
    ShowProBar(false);
    ShowFuncBar(false);
    ShowActionBar(false);
    // Going from one media document to another leaves the widgets as they are and only sends the
    // new play call.
    if (m_flash->isHidden()) {
        m_flash->show();
        m_flash->raise();
        if (m_mediaFullScreenWanted) {
            m_overlayFullScreenButton->show();
            m_overlayFullScreenButton->raise();
        }
        m_canvas->hide();
        m_scrollArea->hide();
    }
    const QString call = FlashInvoke::playVideo(DocumentAddress::mediaAddress(url));
    // A player that has not reported ready cannot take calls yet; flashAction moves the parked
    // ones to the paced queue.
    if (m_flashReady)
        callPlayer(call);
    else
        m_pendingCalls << call;
    return true;
}

void QDrawFrame::leaveMediaPage()
{
    m_flash->hide();
    m_overlayFullScreenButton->hide();
    m_canvas->show();
    m_scrollArea->show();
    // Both queues are emptied first, or a waiting play call could start a video after the page was
    // left. The stop call then goes out directly, past the queue.
    m_pendingCalls.clear();
    m_playerQueue.clear();
    m_playerPace.stop();
    m_flash->CallFunction(FlashInvoke::stopVideo());
}

// ---- the player

void QDrawFrame::flashAction(const QString& request)
{
    // Of all the messages the player sends, just the one saying its creation is complete matters
    // here.
    if (!request.contains(QLatin1String("createComplete")))
        return;
    m_flashReady = true;
    m_playerQueue += m_pendingCalls;
    m_pendingCalls.clear();
    // If the timer is running, its next timeout picks up the calls just added; starting here as
    // well would break the spacing.
    if (!m_playerPace.isActive())
        playNextQueuedCall();
}

void QDrawFrame::callPlayer(const QString& call)
{
    // Calls released together keep their order and spacing.
    if (!m_playerQueue.isEmpty() || m_playerPace.isActive()) {
        m_playerQueue << call;
        return;
    }
    m_flash->CallFunction(call);
}

// Sends one call and starts the timer again. The timeout that finds the queue empty ends the
// chain, so a call made within 100 ms of the last one still waits its turn.
void QDrawFrame::playNextQueuedCall()
{
    if (m_playerQueue.isEmpty())
        return;
    m_flash->CallFunction(m_playerQueue.takeFirst());
    m_playerPace.start();
}

// ---- navigation

void QDrawFrame::LeftTriggered(bool)
{
    // Counted from the canvas's page and not from m_currentPage, which DisplayPage overwrites even
    // when it refuses a page. From page 1 this asks for page 0, which is refused and not sent.
    const int d = m_canvas->CurrentDocument();
    const int p = m_canvas->CurrentPage();
    if (DisplayPage(d, p - 1))
        OnSendShowPage(d, p - 1);
}

void QDrawFrame::RightTriggered(bool)
{
    const int d = m_canvas->CurrentDocument();
    const int p = m_canvas->CurrentPage();
    if (DisplayPage(d, p + 1))
        OnSendShowPage(d, p + 1);
}

void QDrawFrame::returnPressed()
{
    const int d = m_canvas->CurrentDocument();
    const int p = m_canvas->CurrentPage();
    int n = m_pageField->text().toInt();
    const DocumentRecord* record = m_documents.value(d);
    // toInt gives 0 for empty or non-numeric text. In that case, and on the blank board, the field
    // goes back to the canvas's page.
    if (n == 0 || d == 0 || !record) {
        m_pageField->setText(QString::number(p));
        return;
    }
    // A number past the end means the last page: 12 typed in a document of 8 pages shows page 8.
    if (n > record->file.pagecount) {
        n = record->file.pagecount;
        m_pageField->setText(QString::number(n));
    }
    if (DisplayPage(d, n))
        OnSendShowPage(d, n);
}

// ---- the document list

void QDrawFrame::Getfile()
{
    const QByteArray body = "serial=" + QByteArray::number(serial());
    // Owned by the frame too, so a request still running when the frame
    // goes leaves nothing behind.
    auto* worker = new CNetWorker(this);
    connect(worker, &CNetWorker::finished, this, [this, worker](QNetworkReply* reply) {
        worker->deleteLater();
        onListAnswer(reply);
    });
    worker->post(webBaseAddress() + QLatin1String(wbGetMeetingFilePath), body);
}

void QDrawFrame::onListAnswer(QNetworkReply* reply)
{
    // Scheduled first so that every return below is covered; the reply stays usable until control
    // is back in the event loop.
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        qDebug() << "DrawFrame" << "getmeetingfile error = " << reply->error();
        return;
    }
    const QByteArray body = reply->readAll();
    QList<DocumentEntry> entries;
    if (body.isEmpty() || DocumentAnswer::readList(body, &entries) != 0)
        return;
    for (const DocumentEntry& entry : qAsConst(entries)) {
        // Converted documents have pages and enter the table through AddFile, with the PDF
        // preferred over the SWF. The others are only reported to the listener, with a page count
        // of 0.
        if (entry.isconvert) {
            AddFile(entry.fileid, entry.filename, entry.pdfpath.isEmpty() ? entry.swfpath : entry.pdfpath,
                    entry.pagenum, entry.size);
        } else if (m_listener) {
            const QByteArray name = entry.filename.toUtf8();
            const QByteArray url = entry.downloadpath.toUtf8();
            const QByteArray sender = entry.uploadusername.toUtf8();
            m_listener->OnFileAdded(wb_file{entry.fileid, 0, name.constData(), url.constData(), "",
                                            sender.constData(), entry.size, entry.uploaduserid});
        }
    }
}

// ---- deleting

void QDrawFrame::DeleteFile(int id)
{
    // With a worker present, a negative id is taken for an upload request and not for a stored
    // document. The worker lives in another thread, so it is asked through a signal.
    if (id < 0 && m_upload) {
        emit m_upload->cancel(id);
        return;
    }
    const QByteArray body = "serial=" + QByteArray::number(serial()) + "&fileid=" + QByteArray::number(id);
    auto* worker = new CNetWorker(this);
    connect(worker, &CNetWorker::finished, this, [this, worker, id](QNetworkReply* reply) {
        worker->deleteLater();
        onDeleteAnswer(id, reply);
    });
    worker->post(webBaseAddress() + QLatin1String(wbDelMeetingFilePath), body);
}

void QDrawFrame::onDeleteAnswer(int fileId, QNetworkReply* reply)
{
    const QByteArray body = reply->readAll();
    // An empty body, as after a failed connection, counts as result -1.
    const int result = body.isEmpty() ? -1 : DocumentAnswer::result(body);
    if (result == 0) {
        // Removed before anyone is told, so the callback and the listener find the table already
        // without the document. The callback hears of success only, the listener of failures too.
        RemoveFile(fileId);
        const Callbacks c = callbacks();
        if (c.fileDeleted)
            c.fileDeleted(fileId, c.context);
    }
    if (m_listener)
        m_listener->OnFileDeleted(fileId, result);
    reply->deleteLater();
}

// ---- uploading

FileUpload* QDrawFrame::uploadWorker()
{
    // Made at the first upload and kept until releaseDocuments. As the worker lives in its own
    // thread, its signals reach the frame's slots through the frame's event loop.
    if (!m_upload) {
        m_upload = new FileUpload(webBaseAddress(), wbCachePath);
        auto* thread = new QThread;
        thread->setObjectName(QStringLiteral("wb upload"));
        m_upload->moveToThread(thread);
        thread->start(QThread::InheritPriority);
        connect(m_upload, &FileUpload::documentFailed, this, &QDrawFrame::OnDocumentFailed);
        connect(m_upload, &FileUpload::documentReady, this, &QDrawFrame::OnDocumentReady);
        connect(m_upload, &FileUpload::documentProgress, this, &QDrawFrame::OnDocumentProgress);
    }
    return m_upload;
}

// Returns at once with a request id. The outcome comes later under the same id, through
// OnDocumentReady or OnDocumentFailed.
int QDrawFrame::UploadFile(const char* path, int conversion)
{
    FileUpload* upload = uploadWorker();
    ReadyFile file;
    file.path = QString::fromUtf8(path ? path : "");
    file.serial = QString::number(serial());
    file.sender = m_canvas->UserName();
    file.conversion = conversion;
    file.userid = m_canvas->UserID();
    const QFileInfo info(file.path);
    file.fileName = info.fileName();
    file.size = static_cast<int>(info.size());
    const int id = FileUpload::nextRequestId();
    emit upload->uploadDocument(id, file);
    return id;
}

void QDrawFrame::OnDocumentProgress(int msgId, qlonglong bytesSent, qlonglong bytesTotal)
{
    if (m_listener)
        m_listener->OnUploadProgress(msgId, bytesSent, bytesTotal);
}

void QDrawFrame::OnDocumentFailed(int req, int error)
{
    // The file is blank and its strings are null; only the request id and the error carry meaning.
    if (m_listener)
        m_listener->OnUploadResult(req, error, wb_file{0, 0, nullptr, nullptr, nullptr, nullptr, 0, 0});
}

void QDrawFrame::OnDocumentReady(int req, ReadyFile file)
{
    // Only a converted file has pages. It is reported with its SWF path and page count, any other
    // with its download path and 0 pages.
    const bool converted = file.conversion == 1;
    const QByteArray name = file.fileName.toUtf8();
    const QByteArray url = (converted ? file.swfpath : file.downloadpath).toUtf8();
    const QByteArray pdf = file.pdfpath.toUtf8();
    const QByteArray sender = file.sender.toUtf8();
    if (m_listener)
        m_listener->OnUploadResult(req, 0, wb_file{file.fileid, converted ? file.pagenum : 0, name.constData(),
                                                   url.constData(), pdf.constData(), sender.constData(), file.size,
                                                   file.userid});
    if (!converted)
        return;
    // Comes after OnUploadResult, so the listener hears of the upload first and of the added
    // document second. The docReady callback then finds the document in the table.
    AddFile(file.fileid, file.fileName, file.pdfpath.isEmpty() ? file.swfpath : file.pdfpath, file.pagenum,
            file.size);
    const QByteArray swf = file.swfpath.toUtf8();
    const Callbacks c = callbacks();
    if (c.docReady)
        c.docReady(file.fileid, name.constData(), swf.constData(), pdf.constData(), file.pagenum, file.size,
                   c.context);
    ShowPage(file.fileid, 1, true);
}
