/*
 * Sends queued pictures to the document server one at a time as multipart forms. The request
 * signals are tied to the slots that do the work: UploadDocument fills m_queue, and sendNext
 * starts the lowest id when nothing runs. The reply comes back to response, which reports the
 * result and starts the next upload. The running entry stays in m_queue until its end. An
 * m_currentId of 0 means idle, so request ids must be other than 0.
 */
#include "FileUploader.h"

#include "AppAccessors.h"
#include "JsonReply.h"
#include "NetWorker.h"
#include "ServerConfig.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QImage>
#include <QMetaObject>
#include <QNetworkReply>
#include <QStandardPaths>

namespace {

const int kOperationCanceled = QNetworkReply::OperationCanceledError;

// The name goes into the header unescaped, so it must be a plain field name without quotes; the
// value is free text, sent as UTF-8.
QHttpPart textPart(const char* name, const QString& value)
{
    QHttpPart part;
    part.setRawHeader("Content-Disposition", QByteArray("form-data; name=\"") + name + '"');
    part.setBody(value.toUtf8());
    return part;
}

} // namespace

FileUploader::FileUploader()
{
    // Calls queued between threads copy their arguments by registered type; without these lines
    // such a call would fail at run time, not at compile time.
    qRegisterMetaType<QNetworkProxy>("QNetworkProxy");
    qRegisterMetaType<requestId>("requestId");
    qRegisterMetaType<ReadyLocalMedia>("ReadyLocalMedia");
    // The signals are connected to the object's own slots: emitted from another thread, the call
    // is queued to the thread this object lives in, and from its own thread it runs at once.
    connect(this, &FileUploader::uploadDocument, this, &FileUploader::UploadDocument);
    connect(this, &FileUploader::cancel, this, &FileUploader::Cancel);
    connect(this, &FileUploader::clear, this, &FileUploader::Clear);
}

void FileUploader::setProxy(const QNetworkProxy& proxy)
{
    // The method is found by its name at run time, so applyProxy must stay Q_INVOKABLE, and
    // renaming it means changing this string too.
    QMetaObject::invokeMethod(this, "applyProxy", Qt::AutoConnection, Q_ARG(QNetworkProxy, proxy));
}

void FileUploader::applyProxy(const QNetworkProxy& proxy)
{
    worker()->setProxy(proxy);
}

NetWorker* FileUploader::worker()
{
    // Made on first use, in the uploader's own thread, so every network call
    // happens there.
    if (!m_worker) {
        m_worker = new NetWorker(this);
        connect(m_worker, &NetWorker::finished, this, &FileUploader::response);
    }
    return m_worker;
}

void FileUploader::UploadDocument(requestId msgId, const ReadyLocalMedia& file)
{
    m_queue.insert(msgId, file);
    sendNext();
}

QString FileUploader::filePartName(const QString& localPath)
{
    QString name = QFileInfo(localPath).fileName();
    name.remove(QLatin1Char('\r'));
    name.remove(QLatin1Char('\n'));
    name.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return name;
}

// "temp" is a prefix of the file name, not a folder: cat.png becomes tempcat.png in the talvo
// folder.
QString FileUploader::scaledCopyPath(const QString& localPath)
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/talvo/temp")
           + localPath.split(QLatin1Char('/')).last();
}

QString FileUploader::fileToSend(const QString& localPath)
{
    QImage image(localPath);
    if (image.isNull())
        return localPath;
    // Width is tested first, and height only for pictures at most 1920 wide: 4000 x 3000 becomes
    // 1920 x 1440, and 1200 x 2160 becomes 600 x 1080. The ratio is kept.
    if (image.width() > 1920)
        image = image.scaledToWidth(1920, Qt::SmoothTransformation);
    else if (image.height() > 1080)
        image = image.scaledToHeight(1080, Qt::SmoothTransformation);
    else
        return localPath;
    const QString copy = scaledCopyPath(localPath);
    // The folder may not exist yet; without it no large picture could go.
    QDir().mkpath(QFileInfo(copy).absolutePath());
    // A failed save is only logged; the file check in sendNext ends the request if there is no
    // copy to open.
    const bool saved = image.save(copy);
    qDebug() << saved;
    return copy;
}

void FileUploader::sendNext()
{
    if (m_queue.isEmpty() || m_currentId != 0)
        return;
    // Set before anything can fail, because failCurrent takes the request to end from m_currentId.
    m_currentId = m_queue.firstKey();
    const ReadyLocalMedia record = m_queue.first();

    const QString path = fileToSend(record.localPath);
    auto* file = new QFile(path);
    if (!file->exists() || !file->open(QIODevice::ReadOnly)) {
        delete file;
        // failCurrent calls sendNext again, so another upload may already be running when it
        // returns; nothing may follow but the return.
        failCurrent();
        return;
    }
    auto* body = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    body->append(textPart("userid", QString::number(getMyUserId())));
    body->append(textPart("sender", record.sender));
    body->append(textPart("fileoldname", record.fileName));
    body->append(textPart("serial", record.meetingId));
    body->append(textPart("conversion", QString::number(record.conversion)));
    body->append(textPart("alluser", QStringLiteral("1")));
    QHttpPart filePart;
    // Carries the name of the original picture even when the scaled copy is sent.
    filePart.setRawHeader("Content-Disposition",
                          "form-data;name=\"filedata\"; filename=\"" + filePartName(record.localPath).toUtf8() + '"');
    filePart.setRawHeader("Content-Type", "image/jpeg");
    filePart.setBodyDevice(file);
    body->append(filePart);

    QNetworkReply* reply = worker()->postMultipart(getDocConvertServerAddr() + QStringLiteral("/ClientAPI/uploaddocument"), body);
    m_currentReply = reply;
    connect(reply, &QNetworkReply::uploadProgress, this, &FileUploader::uploadProgress);
    // The body and the open file are read while the upload runs, so they must live as long as the
    // reply. As its children they go when the reply is deleted.
    body->setParent(reply);
    file->setParent(reply);
}

// Reports while m_currentId is still set, so a receiver that queues another picture at once cannot
// start it early. The id must be 0 before sendNext, which would otherwise return without doing
// anything.
void FileUploader::failCurrent()
{
    if (m_queue.contains(m_currentId)) {
        emit documentFailed(m_currentId);
        m_queue.remove(m_currentId);
    }
    m_currentReply = nullptr;
    m_currentId = 0;
    sendNext();
}

void FileUploader::response(QNetworkReply* reply)
{
    reply->deleteLater();
    // A closed (cancelled) upload still reports here after the next one has
    // started: it must not be taken for the running one.
    if (reply != m_currentReply) {
        qDebug() << "upload reply after cancel, error = " << reply->error();
        return;
    }
    const int error = static_cast<int>(reply->error());
    const auto entry = m_queue.constFind(m_currentId);
    if (entry == m_queue.constEnd()) {
        if (error != kOperationCanceled)
            failCurrent();
        return;
    }
    ReadyLocalMedia record = entry.value();
    if (error != 0) {
        qDebug() << QStringLiteral("upload %1 error = ").arg(record.fileName) << error;
        if (error != kOperationCanceled)
            failCurrent();
        return;
    }
    // Only a JSON object is an answer: a proxy's error page is a failure.
    QVariantMap answer;
    if (!JsonReply::parseObject(reply->readAll(), &answer)) {
        qDebug() << QStringLiteral("upload %1: the answer is not a JSON object").arg(record.fileName);
        failCurrent();
        return;
    }
    const int result = answer.value(QStringLiteral("result")).toInt();
    if (result != 0) {
        qDebug() << QStringLiteral("upload %1 result = ").arg(record.fileName) << result;
        failCurrent();
        return;
    }
    // Fields missing from the answer come out as 0 or an empty string.
    record.fileId = answer.value(QStringLiteral("fileid")).toInt();
    record.pageCount = answer.value(QStringLiteral("pagenum")).toInt();
    record.swfPath = answer.value(QStringLiteral("swfpath")).toString();
    record.downloadPath = answer.value(QStringLiteral("downloadpath")).toString();
    // The slot is freed before the signal, so a receiver may start another upload from
    // documentReady; the sendNext below then finds it running and returns.
    const int id = m_currentId;
    m_queue.remove(id);
    m_currentId = 0;
    m_currentReply = nullptr;
    emit documentReady(id, record);
    sendNext();
}

void FileUploader::uploadProgress(qlonglong bytesSent, qlonglong bytesTotal)
{
    // sender() names the reply only in a call made through the connection, so this slot must not
    // be called directly.
    if (sender() != m_currentReply)
        return;
    emit documentProgress(m_currentId, bytesSent, bytesTotal);
}

void FileUploader::Cancel(requestId msgId)
{
    // Id 0 is excluded because it equals m_currentId when idle. The running upload ends with
    // documentFailed, while a waiting one is dropped without a signal.
    if (msgId != 0 && msgId == m_currentId) {
        QNetworkReply* reply = m_currentReply;
        // Forgotten first: its cancelled finish is then only released.
        m_currentReply = nullptr;
        if (reply)
            reply->abort();
        failCurrent();
        return;
    }
    m_queue.remove(msgId);
}

// Only the running upload reports documentFailed; waiting entries go silently. sendNext is not
// called, since the queue is empty afterwards.
void FileUploader::Clear()
{
    if (m_currentId != 0) {
        QNetworkReply* reply = m_currentReply;
        m_currentReply = nullptr;
        if (reply)
            reply->abort();
        // The queue goes before the next upload could start: nothing runs
        // afterwards that nobody waits for.
        if (m_queue.contains(m_currentId))
            emit documentFailed(m_currentId);
        m_queue.clear();
        m_currentId = 0;
        return;
    }
    m_queue.clear();
}
