/*
 * Sends queued records to the document server as multipart posts and reports progress and outcome
 * by signal. UploadDocument() queues a record, sendNext() posts the one with the smallest id, and
 * response() or finishCurrent() removes it and calls sendNext() again. m_currentId names the
 * upload in progress and 0 means idle, so 0 can't serve as a request id. m_currentReply ties
 * network signals to that upload; signals from another reply are ignored.
 */
#include "FileUpload.h"

#include "CNetWorker.h"
#include "DocumentAnswer.h"
#include "WbTexts.h"

#include <QAtomicInt>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QImage>
#include <QImageReader>
#include <QNetworkReply>
#include <QStandardPaths>

namespace {

// Reported through documentFailed when the file to send is no regular file or can't be opened.
constexpr int kMissingFile = -5;
// Internal to finishCurrent(), which drops the record without emitting documentFailed for this
// code.
constexpr int kCancelled = -9;
constexpr int kMaxWidth = 1920;
constexpr int kMaxHeight = 1080;

QAtomicInt requestCounter(-10000);

QHttpPart textPart(const char* name, const QString& value)
{
    QHttpPart part;
    part.setRawHeader("Content-Disposition", QByteArray("form-data; name=\"") + name + '"');
    part.setBody(value.toUtf8());
    return part;
}

// A quoted-string of a header: quotes and backslashes escaped, line breaks
// dropped, so a file name can neither end the header nor add one.
QByteArray quoted(const QString& text)
{
    QByteArray out;
    for (const char c : text.toUtf8()) {
        if (c == '\r' || c == '\n')
            continue;
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return '"' + out + '"';
}

// Without a cache folder the scaled copies go to "talvo" under the user's documents folder.
QString scaledCopyFolder(const QString& cacheFolder)
{
    if (!cacheFolder.isEmpty())
        return cacheFolder;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/talvo/");
}

} // namespace

// The request signals are connected to this object's own slots, so an emit from another thread is
// queued into the thread this object lives in. Carrying a ReadyFile across that queue needs the
// registered metatype.
FileUpload::FileUpload(const QString& baseAddress, const QString& cacheFolder)
    : m_baseAddress(baseAddress), m_cacheFolder(cacheFolder)
{
    qRegisterMetaType<ReadyFile>("ReadyFile");
    connect(this, &FileUpload::uploadDocument, this, &FileUpload::UploadDocument);
    connect(this, &FileUpload::cancel, this, &FileUpload::Cancel);
    connect(this, &FileUpload::clear, this, &FileUpload::Clear);
}

FileUpload::~FileUpload() = default;

// The atomic step returns the value before the change, so the first call gets -10000 and returns
// -10001. Concurrent callers get different ids.
int FileUpload::nextRequestId()
{
    return requestCounter.fetchAndAddOrdered(-1) - 1;
}

CNetWorker* FileUpload::worker()
{
    // Made on first use, in the worker's own thread, where its replies live.
    if (!m_worker) {
        // As a child of this object, the worker is deleted together with it.
        m_worker = new CNetWorker(this);
        connect(m_worker, &CNetWorker::finished, this, &FileUpload::response);
    }
    return m_worker;
}

// Inserting an id that is already queued replaces its record. If an upload is running, sendNext()
// returns and the record waits.
void FileUpload::UploadDocument(int msgId, ReadyFile file)
{
    m_queue.insert(msgId, file);
    sendNext();
}

QByteArray FileUpload::fileDisposition(const QString& path)
{
    return "form-data;name=\"filedata\"; filename=" + quoted(QFileInfo(path).fileName());
}

// Only records with conversion 1 are considered for scaling. The original path is returned when
// the picture's size can't be read, is within the limits, or the picture doesn't decode.
QString FileUpload::fileToSend(const ReadyFile& file, const QString& cacheFolder)
{
    if (file.conversion != 1)
        return file.path;
    QImageReader reader(file.path);
    // The size is asked before read(), so a small picture isn't decoded for nothing.
    const QSize size = reader.size();
    if (!size.isValid() || (size.width() <= kMaxWidth && size.height() <= kMaxHeight))
        return file.path;
    const QImage picture = reader.read();
    if (picture.isNull())
        return file.path;
    // The aspect ratio is kept: 3840 x 2160 is scaled by width to 1920 x 1080, and 1600 x 2160 by
    // height to 800 x 1080.
    const QImage scaled = size.width() > kMaxWidth
                              ? picture.scaledToWidth(kMaxWidth, Qt::SmoothTransformation)
                              : picture.scaledToHeight(kMaxHeight, Qt::SmoothTransformation);
    const QString copy = QDir(scaledCopyFolder(cacheFolder)).filePath(QStringLiteral("temp") + QFileInfo(file.path).fileName());
    const bool saved = scaled.save(copy);
    qDebug() << "ixo\\fileupload" << "scaled copy" << copy << "saved" << saved;
    return copy;
}

// Returns null when there is no readable file, which sendNext() turns into kMissingFile. Otherwise
// the caller owns the body, and the body owns the open file.
QHttpMultiPart* FileUpload::buildBody(const ReadyFile& file)
{
    const QString sent = fileToSend(file, m_cacheFolder);
    if (!QFileInfo(sent).isFile())
        return nullptr;
    auto* data = new QFile(sent);
    if (!data->open(QIODevice::ReadOnly)) {
        delete data;
        return nullptr;
    }
    auto* body = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    body->append(textPart("userid", QString::number(file.userid)));
    body->append(textPart("sender", file.sender));
    body->append(textPart("fileoldname", file.fileName));
    body->append(textPart("serial", file.serial));
    body->append(textPart("conversion", QString::number(file.conversion)));
    body->append(textPart("alluser", QStringLiteral("1")));
    QHttpPart filePart;
    filePart.setRawHeader("Content-Type", "image/jpeg");
    // Built from the record's own path, so the server sees the original name even when the "temp"
    // copy is sent.
    filePart.setRawHeader("Content-Disposition", fileDisposition(file.path));
    filePart.setBodyDevice(data);
    // The part only refers to the device, so the file must stay open until the transfer is over;
    // as a child of the body it lives exactly as long.
    data->setParent(body);
    body->append(filePart);
    return body;
}

void FileUpload::sendNext()
{
    if (m_queue.isEmpty() || m_currentId != 0)
        return;
    // Set before buildBody(), because finishCurrent() finds the failed record by this id.
    m_currentId = m_queue.firstKey();
    const ReadyFile file = m_queue.first();
    QHttpMultiPart* body = buildBody(file);
    if (!body) {
        finishCurrent(kMissingFile);
        return;
    }
    m_currentReply = worker()->postMultiPart(m_baseAddress + QLatin1String(wbUploadDocumentPath), body);
    // The reply reads from the body while sending, so the body is handed to it; deleting the reply
    // then frees body and file.
    body->setParent(m_currentReply);
    connect(m_currentReply, &QNetworkReply::uploadProgress, this, &FileUpload::uploadProgress);
}

void FileUpload::uploadProgress(qlonglong bytesSent, qlonglong bytesTotal)
{
    // Progress already queued from an earlier reply would otherwise be reported under the current
    // id.
    if (sender() != m_currentReply)
        return;
    emit documentProgress(m_currentId, bytesSent, bytesTotal);
}

void FileUpload::response(QNetworkReply* reply)
{
    reply->deleteLater();
    // A cancelled transfer finishes after its upload was dropped.
    if (reply != m_currentReply)
        return;
    int result = -1;
    const auto entry = m_queue.find(m_currentId);
    if (entry != m_queue.end()) {
        if (reply->error() != QNetworkReply::NoError) {
            qDebug() << "ixo\\fileupload" << QStringLiteral("upload %1 error = ").arg(entry->fileName) << reply->error();
        } else {
            // A copy is filled with the server's fields, so the queued record stays unchanged if
            // the answer is a failure.
            ReadyFile file = *entry;
            result = DocumentAnswer::readUpload(reply->readAll(), &file);
            if (result == 0) {
                // The queue and the current state are cleared before the signal, so a slot called
                // directly finds this upload finished.
                const int id = m_currentId;
                m_queue.erase(entry);
                m_currentId = 0;
                m_currentReply = nullptr;
                emit documentReady(id, file);
                sendNext();
                return;
            }
            qDebug() << "ixo\\fileupload" << QStringLiteral("upload %1 result = ").arg(file.fileName) << result;
        }
    }
    if (reply->error() != QNetworkReply::OperationCanceledError)
        finishCurrent(result);
}

// The record is erased before sendNext() runs, so a series of missing files ends once each has
// been reported.
void FileUpload::finishCurrent(int error)
{
    const auto entry = m_queue.find(m_currentId);
    if (entry != m_queue.end()) {
        const int id = m_currentId;
        m_queue.erase(entry);
        if (error != kCancelled)
            emit documentFailed(id, error);
    }
    m_currentReply = nullptr;
    m_currentId = 0;
    sendNext();
}

void FileUpload::Cancel(int msgId)
{
    if (msgId != 0 && msgId == m_currentId) {
        QNetworkReply* reply = m_currentReply;
        // Cleared before abort(), whose finished signal then no longer matches in response(); the
        // cancelled upload is thus finished once, below.
        m_currentReply = nullptr;
        if (reply)
            reply->abort();
        finishCurrent(kCancelled);
        return;
    }
    // A waiting record is just dropped; an unknown id has no effect.
    m_queue.remove(msgId);
}

// Drops the running upload and the waiting ones without a result signal. The current state is
// reset before abort() for the same reason as in Cancel().
void FileUpload::Clear()
{
    if (m_currentId != 0) {
        QNetworkReply* reply = m_currentReply;
        m_currentReply = nullptr;
        m_queue.remove(m_currentId);
        m_currentId = 0;
        if (reply)
            reply->abort();
    }
    m_queue.clear();
}
