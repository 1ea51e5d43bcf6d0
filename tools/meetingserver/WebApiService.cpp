/*
 * Serves HTTP on sockets handed to take, one request per connection. Bytes gather in m_incoming
 * until readHead has the head and onData the whole body; dispatch then turns the request into a
 * Response, which send writes, at once or slowed, before closing. GET leads to packages, documents
 * and pages, POST to uploads and form-encoded API methods. configure has to succeed before
 * documents are listed, uploaded or removed, because it creates m_documents. Conclusions and marks
 * are held in this object's memory.
 */
#include "WebApiService.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <memory>

#include "DocumentStore.h"
#include "JoinPages.h"
#include "LivePages.h"
#include "MeetingCatalog.h"
#include "MultipartForm.h"
#include "SignPages.h"

const char* WebApiService::kTranslatePath = "/api/trans/vip/translate";
const char* WebApiService::kPackagePath = "/updates/update.7z";
const char* WebApiService::kInstallerPath = "/updates/install";
const char* WebApiService::kChatRecordPath = "/ClientWeb/viewchat/id/";
const char* WebApiService::kDemoPagesPath = "/demo/";

namespace {

// Limit for every body that is not an upload: 1048576 bytes pass, one more is refused with 413.
constexpr int kMaxBodyBytes = 1024 * 1024;
constexpr int kBodyTimeoutMs = 10000;
// An upload carries a file of up to 200 MiB and its six small fields.
constexpr qint64 kMaxUploadBytes = 209715200LL + 64 * 1024;
constexpr int kUploadTimeoutMs = 300000;
const char* const kUploadPath = "/ClientAPI/uploaddocument";

QByteArray mimeTypeOf(const QString& path)
{
    static const QHash<QString, QByteArray> types{
        {"pdf", "application/pdf"}, {"png", "image/png"}, {"jpg", "image/jpeg"}, {"jpeg", "image/jpeg"},
        {"bmp", "image/bmp"}, {"mp4", "video/mp4"}, {"flv", "video/x-flv"}, {"mp3", "audio/mpeg"},
        {"wav", "audio/wav"}, {"swf", "application/x-shockwave-flash"}};
    // The last suffix decides, in any case: "plan.v2.PDF" counts as pdf. Unknown suffixes become a
    // plain byte stream.
    return types.value(QFileInfo(path).suffix().toLower(), "application/octet-stream");
}

// A document entry of the meeting record with every key the list has.
QJsonObject listedFile(const QJsonObject& file)
{
    // Defaults come first and the record's own values overwrite them, so a client finds all of
    // these keys even when the record leaves some out.
    QJsonObject entry{{"isconvert", false}, {"fileid", 0}, {"filename", ""}, {"swfpath", ""}, {"pdfpath", ""},
                      {"pagenum", 0}, {"size", 0}, {"uploadusername", ""}, {"downloadpath", ""},
                      {"uploaduserid", 0}};
    for (auto it = file.begin(); it != file.end(); ++it)
        entry.insert(it.key(), it.value());
    return entry;
}
const char* const kDeadlineName = "requestDeadline";

QByteArray json(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The name must be passed in lower case. Lines are split at the line feed and trimming removes the
// carriage return. Only the first colon separates, so "Host: localhost:8080" keeps its port. A
// missing header and an empty one both give an empty result, and the first of several equal
// headers wins.
QByteArray headerValue(const QByteArray& head, const QByteArray& name)
{
    for (const QByteArray& line : head.split('\n')) {
        const int colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == name)
            return line.mid(colon + 1).trimmed();
    }
    return QByteArray();
}

// The fallback covers a null record and an absent key; a key present with the value null is
// returned as null.
QJsonValue member(const MeetingRecord* record, const char* key, const QJsonValue& fallback)
{
    if (!record || !record->info.contains(QLatin1String(key)))
        return fallback;
    return record->info.value(QLatin1String(key));
}

// Version stamps are decimal dates with a counter; longer means newer.
bool isOlder(const QString& version, const QString& current)
{
    const QString a = version.trimmed();
    const QString b = current.trimmed();
    // Length decides before text does: "99" is older than "100", although a text comparison would
    // say otherwise. An empty version is older than any stamp.
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b;
}

// Compares without stopping at the first difference, so the time an answer
// takes tells nothing about how much of a guess was right.
bool sameSecret(const QByteArray& typed, const QByteArray& secret)
{
    // An empty secret matches nothing, not even empty input, so a meeting without a chairman
    // password grants the role to nobody here.
    if (secret.isEmpty() || typed.size() != secret.size())
        return false;
    unsigned char difference = 0;
    for (int i = 0; i < secret.size(); ++i)
        difference |= static_cast<unsigned char>(typed.at(i) ^ secret.at(i));
    return difference == 0;
}

} // namespace

WebApiService::WebApiService(const MeetingCatalog& catalog, QObject* parent) : QObject(parent), m_catalog(catalog)
{
    // Registered so that requestReceived can carry the type across queued connections.
    qRegisterMetaType<WebApiFields>("WebApiFields");
    // The pages live in this static library, whose resources the linker
    // would otherwise leave out.
    Q_INIT_RESOURCE(demopages);
}

WebApiService::~WebApiService() = default;

bool WebApiService::configure(const Options& options, QString* error)
{
    m_options = options;
    // A signature from an earlier configuration must not be served beside a new package.
    m_packageSignature.clear();
    m_documents = std::make_unique<DocumentStore>(options.documentsFolder);
    if (!m_documents->isValid()) {
        *error = QStringLiteral("cannot use the documents folder %1").arg(options.documentsFolder);
        return false;
    }
    // Without a key file the signature stays empty and dispatch does not offer the ".sig" path.
    // Otherwise the package is signed once here rather than on each request.
    if (!options.updateKeyFile.isEmpty()) {
        if (!m_signer.loadOrCreate(options.updateKeyFile, error))
            return false;
        m_packageSignature = m_signer.sign(options.updatePackage);
    }
    return true;
}

// Takes over a connected socket and starts collecting its request. The timer is a child of the
// socket, so the two disappear together.
void WebApiService::take(QTcpSocket* socket)
{
    socket->setParent(this);
    Incoming& incoming = m_incoming[socket];
    incoming.deadline = new QTimer(socket);
    incoming.deadline->setSingleShot(true);
    // A client that has not delivered its request in time is cut off without an answer.
    connect(incoming.deadline, &QTimer::timeout, socket, [socket] { socket->abort(); });
    incoming.deadline->start(kBodyTimeoutMs);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onData(socket); });
    // Only the pointer's value is used here, as a key; the socket itself is already being
    // destroyed.
    connect(socket, &QObject::destroyed, this, [this, socket] { m_incoming.remove(socket); });
    // Data may have arrived before readyRead was connected, and no further signal would announce
    // it.
    onData(socket);
}

// Reads the head once it is complete; false when the request was answered
// (refused) or is still incomplete.
bool WebApiService::readHead(QTcpSocket* socket, Incoming& incoming)
{
    // The head is parsed only once; later calls while the body arrives return here.
    if (incoming.headEnd >= 0)
        return true;
    const int headEnd = incoming.buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return false;
    const QByteArray head = incoming.buffer.left(headEnd);
    // Answers before the body has arrived. It drops the signal connections and the m_incoming
    // entry, so the incoming reference is dead afterwards and callers must not use it once false
    // comes back.
    auto refuse = [this, socket](int status, const char* why) {
        socket->disconnect(this);
        m_incoming.remove(socket);
        respond(socket, {status, "application/json", json({{"result", -1}, {"error", why}})});
        return false;
    };
    // Bodies are measured by Content-Length alone; chunked ones are not decoded, hence the
    // refusal.
    if (!headerValue(head, "transfer-encoding").isEmpty())
        return refuse(411, "length required");
    // The target is the second word of the request line. A prefix test lets a query follow the
    // upload path, and value(1) yields an empty array when the line is malformed.
    const bool upload = head.left(head.indexOf("\r\n")).split(' ').value(1).startsWith(kUploadPath);
    bool lengthOk = true;
    const QByteArray lengthText = headerValue(head, "content-length");
    // No Content-Length means no body. Text that is not a number clears lengthOk and is refused
    // below like an oversized value.
    const qint64 length = lengthText.isEmpty() ? 0 : lengthText.toLongLong(&lengthOk);
    if (!lengthOk || length < 0 || length > (upload ? kMaxUploadBytes : kMaxBodyBytes))
        return refuse(413, "body too large");
    // Restarts the running timer: from the end of the head an upload has five minutes instead of
    // the rest of its ten seconds.
    if (upload)
        incoming.deadline->start(kUploadTimeoutMs);
    incoming.headEnd = headEnd;
    incoming.length = length;
    // One reservation for head, blank line and body avoids repeated copying while a large upload
    // grows. The length limit above keeps the sum within int.
    incoming.buffer.reserve(static_cast<int>(headEnd + 4 + length));
    return true;
}

// Runs on each readyRead and once from take. It does nothing until the request is complete, then
// answers it and forgets the connection.
void WebApiService::onData(QTcpSocket* socket)
{
    const auto found = m_incoming.find(socket);
    if (found == m_incoming.end())
        return;
    Incoming& incoming = *found;
    incoming.buffer += socket->readAll();
    // The order matters: after a refusal readHead returns false and the buffer is not looked at
    // again. With a head of 100 bytes and a length of 20, the request is complete at 100 + 4 + 20
    // = 124 bytes.
    if (!readHead(socket, incoming) || incoming.buffer.size() < incoming.headEnd + 4 + incoming.length)
        return;
    // Ends readyRead and destroyed handling, so later bytes cannot start a second request; the
    // entry is therefore removed by hand below.
    socket->disconnect(this);
    const QByteArray head = incoming.buffer.left(incoming.headEnd);
    Request request;
    const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
    request.method = requestLine.value(0);
    request.path = QString::fromLatin1(requestLine.value(1));
    request.host = headerValue(head, "host");
    request.contentType = headerValue(head, "content-type");
    // Bytes beyond the declared length are ignored.
    request.body = incoming.buffer.mid(incoming.headEnd + 4, static_cast<int>(incoming.length));
    request.peer = socket->peerAddress();
    // The timer must stop before the entry goes, since incoming refers into m_incoming. The
    // request holds its own copies by now.
    incoming.deadline->stop();
    m_incoming.remove(socket);
    send(socket, dispatch(request));
}

void WebApiService::send(QTcpSocket* socket, const Response& response)
{
    if (m_options.slowBytesPerSecond <= 0) {
        respond(socket, response);
        return;
    }
    // Slowed: the answer goes out in small pieces, so a client's progress can
    // be watched; the deadline was for reading the request and must not cut
    // a slow answer short.
    if (auto* deadline = socket->findChild<QTimer*>(QLatin1String(kDeadlineName)))
        deadline->stop();
    const QByteArray whole = head(response) + response.body;
    // The timer fires every 50 ms, twenty times a second, so 1000 bytes per second become pieces
    // of 50. Rates below 20 still send one byte a tick.
    const int piece = std::max(1, m_options.slowBytesPerSecond / 20);
    auto* timer = new QTimer(socket);
    // Captured values are constant inside the lambda, so the running position is kept behind a
    // shared pointer.
    auto sent = std::make_shared<int>(0);
    connect(timer, &QTimer::timeout, socket, [socket, timer, whole, piece, sent] {
        // The last piece may be shorter, because mid stops at the end of the data.
        socket->write(whole.mid(*sent, piece));
        *sent += piece;
        if (*sent < whole.size())
            return;
        timer->stop();
        socket->disconnectFromHost();
    });
    // Deleting the socket also deletes the timer, so a client that leaves early ends the sending.
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    timer->start(50);
}

WebApiService::Response WebApiService::serveDocument(const QString& path) const
{
    // Before configure there is no store, and the empty file name then leads to the 404 below.
    const QString file = m_documents ? m_documents->fileFor(path) : QString();
    QFile data(file);
    // Each document fetch is logged: how often a page was asked is visible.
    if (file.isEmpty() || !data.open(QIODevice::ReadOnly)) {
        qInfo().noquote() << "meetingserver: GET" << path << 404;
        return {404, "application/json", json({{"result", -1}, {"error", "not found"}})};
    }
    qInfo().noquote() << "meetingserver: GET" << path << 200;
    return {200, mimeTypeOf(file), data.readAll()};
}

WebApiService::Response WebApiService::uploadDocument(const Request& request)
{
    QList<MultipartPart> parts;
    QString error;
    // Failures of an upload are reported as result 1 in the JSON while the HTTP status stays 200.
    if (!MultipartForm::parse(request.contentType, request.body, &parts, &error))
        return {200, "application/json", json({{"result", 1}, {"error", error}})};
    // The meeting is the one the serial part names.
    const QString serial = parts.size() > 3 ? QString::fromUtf8(parts.at(3).body) : QString();
    const MeetingRecord* record = m_catalog.findBySerial(serial);
    if (!record)
        return {200, "application/json", json({{"result", 1}, {"error", "no such meeting"}})};
    return {200, "application/json", json(m_documents->upload(record->id, parts))};
}

// Lists the files from the meeting record first, completed by listedFile, then those the document
// store holds. Entries of the record that are not objects are skipped.
QJsonArray WebApiService::meetingFiles(const QString& meetingId, const MeetingRecord* record) const
{
    QJsonArray files;
    for (const QJsonValue& file : member(record, "files", QJsonArray()).toArray())
        if (file.isObject())
            files.append(listedFile(file.toObject()));
    for (const QJsonValue& upload : m_documents->list(meetingId))
        files.append(upload);
    return files;
}

WebApiService::Response WebApiService::dispatch(const Request& request)
{
    // Routes compare the path without its query; the page modules get the full target because they
    // read the query themselves.
    const QString path = request.path.section(QLatin1Char('?'), 0, 0);
    if (request.method == "GET") {
        // Without a configured package this does not match, and the request runs on through the
        // later routes.
        if (path == QLatin1String(kPackagePath) && !m_options.updatePackage.isEmpty())
            return {200, "application/octet-stream", m_options.updatePackage, m_options.updateWithoutLength};
        if (path == QLatin1String(kPackagePath) + QLatin1String(".sig") && !m_packageSignature.isEmpty())
            return {200, "application/octet-stream", m_packageSignature};
        if (path == QLatin1String(kInstallerPath))
            return {200, "text/plain", "installer stand-in\n"};
        // The board asks for a media page at the web base, "/" and the
        // document's path, which starts with "/" itself; a player sends the
        // doubled slash as it is, and the store reads it as one.
        QString document = path;
        // "//a/b" is reduced to "/a/b" for the test only; serveDocument receives the path as it
        // was sent.
        while (document.startsWith(QLatin1String("//")))
            document.remove(0, 1);
        if (document.startsWith(QLatin1String(DocumentStore::kPathRoot) + QLatin1Char('/')))
            return serveDocument(path);
        // The page modules are asked in turn, and the first to report found supplies the answer.
        const LivePages::Page live = LivePages::answer(request.path, request.host);
        if (live.found)
            return {200, live.contentType, live.body};
        if (path.startsWith(QLatin1String(kChatRecordPath)))
            return chatRecord(path);
        if (path.startsWith(QLatin1String(kDemoPagesPath)))
            return demoPage(path.mid(int(qstrlen(kDemoPagesPath))));
        const SignPages::Page sign = SignPages::answer(m_catalog, request.path, request.host);
        if (sign.found)
            return {200, sign.contentType, sign.body};
        // An invitation's address may hold the meeting's password: the page
        // is neither kept by the browser nor sniffed as anything but HTML.
        const JoinPages::Page join = JoinPages::answer(m_catalog, request.path, request.host);
        if (join.found)
            return {200, "text/html; charset=utf-8", join.body, false,
                    "Cache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\n"};
        return {404, "application/json", json({{"result", -1}, {"error", "not found"}})};
    }
    if (request.method != "POST")
        return {405, "application/json", json({{"result", -1}, {"error", "method not allowed"}})};
    // Uploads are multipart and would fail the form decoding below, so they branch off first. They
    // do not emit requestReceived.
    if (path == QLatin1String(kUploadPath))
        return uploadDocument(request);

    WebApiFields fields;
    QString error;
    if (!WebApiForm::decode(request.body, &fields, &error))
        return {400, "application/json", json({{"result", -1}, {"error", error}})};
    // Emitted for each form that decodes, before its path is examined, so listeners also hear of
    // requests that end in 404.
    emit requestReceived(path, fields);

    if (path == QLatin1String(kTranslatePath))
        return translate(fields);
    if (path == QLatin1String(LivePages::kStartReportPath)) {
        std::fprintf(stderr, "meetingserver: live stream start report: %s\n",
                     qPrintable(WebApiForm::value(fields, QStringLiteral("data"))));
        return {200, "application/json", json({{"result", 0}})};
    }
    const QString root = QStringLiteral("/ClientAPI/");
    // Caught before the general prefix because it needs the peer's address, which clientApi does
    // not receive.
    if (path == root + QLatin1String("requestchairmannew"))
        return requestChairman(fields, request.peer);
    if (path.startsWith(root))
        return clientApi(path.mid(root.size()), fields, request.host);
    return {404, "application/json", json({{"result", -1}, {"error", "not found"}})};
}

// Handles one API method by name. The answer starts with result 0 and each branch adds its keys;
// methods bound to a meeting return result 1 when the serial is unknown. The record may be null,
// so a new branch that uses it has to check first.
WebApiService::Response WebApiService::clientApi(const QString& method, const WebApiFields& fields,
                                                 const QByteArray& host)
{
    const QString serial = WebApiForm::value(fields, QStringLiteral("serial"));
    const MeetingRecord* record = m_catalog.findBySerial(serial);
    const QJsonObject noMeeting{{"result", 1}, {"error", "no such meeting"}};
    QJsonObject answer{{"result", 0}};

    if (method == QLatin1String("checkmeeting")) {
        if (!record)
            return {200, "application/json", json(noMeeting)};
        // A request without the field only asks whether the meeting exists; an empty field counts
        // as a typed password.
        if (WebApiForm::contains(fields, QStringLiteral("password"))) {
            const QString password = WebApiForm::value(fields, QStringLiteral("password"));
            // A meeting without a password admits any input. The emptiness checks on the other two
            // matter: with password "12" and no chairman password, an empty input would otherwise
            // match the empty chairman password.
            const bool admitted = record->password.isEmpty() || password == record->password
                                  || (!record->chairmanPassword.isEmpty() && password == record->chairmanPassword)
                                  || (!record->observerPassword.isEmpty() && password == record->observerPassword);
            if (!admitted)
                return {200, "application/json", json({{"result", 2}, {"error", "wrong password"}})};
        }
        answer.insert(QStringLiteral("meeting"), QJsonObject{{"serial", serial.toLongLong()},
                                                             {"meetingtitle", member(record, "meetingtitle", QString())}});
    } else if (method == QLatin1String("getconfig")) {
        // These keys are sent with empty values, whatever the serial.
        const QJsonObject config{{"ProductType", ""}, {"MediaServerIP", ""}, {"MediaServerPort", ""},
                                 {"MediaServerInstName", ""}, {"DocConvertServerAddr", ""}};
        for (auto it = config.begin(); it != config.end(); ++it)
            answer.insert(it.key(), it.value());
    } else if (method == QLatin1String("getmeetingfile")) {
        if (!record)
            return {200, "application/json", json(noMeeting)};
        answer.insert(QStringLiteral("meetingfile"), meetingFiles(record->id, record));
    } else if (method == QLatin1String("delmeetingfile")) {
        if (!record)
            return {200, "application/json", json(noMeeting)};
        bool ok = false;
        const int fileId = WebApiForm::value(fields, QStringLiteral("fileid")).toInt(&ok);
        // Replaces the initial 0 with the store's own result, or with 1 when fileid is not a
        // number.
        answer.insert(QStringLiteral("result"), ok ? m_documents->remove(record->id, fileId) : 1);
    } else if (method == QLatin1String("getmeetinguser")) {
        if (!record)
            return {200, "application/json", json(noMeeting)};
        answer.insert(QStringLiteral("meetinguser"), member(record, "invitees", QJsonArray()));
    } else if (method == QLatin1String("getstream")) {
        if (!record)
            return {200, "application/json", json(noMeeting)};
        answer.insert(QStringLiteral("stream"), member(record, "streams", QJsonArray()));
    } else if (method == QLatin1String("getonlinenum")) {
        if (!record)
            return {200, "application/json", json(noMeeting)};
        // Without a registered counter the meeting is reported as having nobody online.
        const int online = m_onlineCounter ? m_onlineCounter(serial) : 0;
        answer.insert(QStringLiteral("onlinenum"), QJsonArray{QJsonObject{{"num", online}, {"serial", serial}}});
    } else if (method == QLatin1String("meetingconclusion")) {
        if (!record)
            return {200, "application/json", json(noMeeting)};
        // A second conclusion for the same serial replaces the first. An approval that is not a
        // number is stored as 0.
        m_conclusions.insert(serial, qMakePair(WebApiForm::value(fields, QStringLiteral("conclusion")),
                                               WebApiForm::value(fields, QStringLiteral("approval")).toInt()));
    } else if (method == QLatin1String("getmeetingconclusion")) {
        if (!record)
            return {200, "application/json", json(noMeeting)};
        // When nothing is stored, value gives an empty text and 0 and adds no entry.
        const auto stored = m_conclusions.value(serial);
        answer.insert(QStringLiteral("approval"), stored.second);
        answer.insert(QStringLiteral("conclusion"), stored.first);
    } else if (method == QLatin1String("getstoragesize")) {
        if (!record)
            return {200, "application/json", json(noMeeting)};
        // Defaults to 1024 * 1024 * 1024 bytes, one GiB; storagesize falls back to whatever total
        // is in force.
        const double total = member(record, "totalsize", 1073741824.0).toDouble();
        answer.insert(QStringLiteral("totalsize"), total);
        answer.insert(QStringLiteral("storagesize"), member(record, "storagesize", total).toDouble());
    } else if (method == QLatin1String("getmeetingmark")) {
        QJsonArray marks;
        // Marks are kept under the meetingname field and are not checked against the catalog.
        for (int id : m_marks.value(WebApiForm::value(fields, QStringLiteral("meetingname"))))
            marks.append(id);
        answer.insert(QStringLiteral("meetingusermark"), marks);
    } else if (method == QLatin1String("setmeetingmark")) {
        QList<int>& marks = m_marks[WebApiForm::value(fields, QStringLiteral("meetingname"))];
        const int thirdId = WebApiForm::value(fields, QStringLiteral("thirdid")).toInt();
        // Removing first keeps an id from appearing twice. State "1" then appends it, and any
        // other state leaves it removed.
        marks.removeAll(thirdId);
        if (WebApiForm::value(fields, QStringLiteral("state")) == QLatin1String("1"))
            marks.append(thirdId);
    } else if (method == QLatin1String("getversion")) {
        const QString version = WebApiForm::value(fields, QStringLiteral("version"));
        // Result 1 means no update: nothing is configured, or the client's version is the same or
        // newer.
        if (m_options.updatePackage.isEmpty() || m_options.updateVersion.isEmpty()
            || !isOlder(version, m_options.updateVersion))
            return {200, "application/json", json({{"result", 1}})};
        const QString base = QStringLiteral("http://") + QString::fromLatin1(host);
        QUrl package(base + QLatin1String(kPackagePath));
        // Only the package address moves to https and the TLS port; the install address keeps the
        // plain base built from the Host header.
        if (m_options.updateTlsPort != 0) {
            package.setScheme(QStringLiteral("https"));
            package.setPort(m_options.updateTlsPort);
        }
        answer.insert(QStringLiteral("update"), package.toString());
        answer.insert(QStringLiteral("install"), base + QLatin1String(kInstallerPath));
        answer.insert(QStringLiteral("version"), m_options.updateVersion);
    } else {
        return {404, "application/json", json({{"result", -1}, {"error", "unknown method"}})};
    }
    return {200, "application/json", json(answer)};
}

// Grants the chairman role when the typed password matches the record, and tells the owner through
// m_chairApproved. An unknown meeting and a wrong password give the same result 1.
WebApiService::Response WebApiService::requestChairman(const WebApiFields& fields, const QHostAddress& peer)
{
    // "param" is compact JSON whose "pwd" is percent-encoded once more.
    const QJsonDocument param =
        QJsonDocument::fromJson(WebApiForm::value(fields, QStringLiteral("param")).toUtf8());
    if (!param.isObject())
        return {400, "application/json", json({{"result", -1}, {"error", "param is not a JSON object"}})};
    const QJsonValue id = param.object().value(QLatin1String("meetingid"));
    // The id may come as a number or as text. Going through a 64-bit integer writes a number in
    // plain digits, so 1234567 becomes "1234567" and not an exponent form.
    const QString meetingId = id.isDouble() ? QString::number(static_cast<qint64>(id.toDouble())) : id.toString();
    const QByteArray typed = QByteArray::fromPercentEncoding(
        param.object().value(QLatin1String("pwd")).toString().toUtf8());
    const MeetingRecord* record = m_catalog.find(meetingId);
    if (!record || !sameSecret(typed, record->chairmanPassword.toUtf8()))
        return {200, "application/json", json({{"result", 1}})};
    // The callback is optional; the client hears of success either way.
    if (m_chairApproved)
        m_chairApproved(meetingId, peer);
    return {200, "application/json", json({{"result", 0}})};
}

WebApiService::Response WebApiService::translate(const WebApiFields& fields)
{
    const QString text = WebApiForm::value(fields, QStringLiteral("q"));
    const QString appId = WebApiForm::value(fields, QStringLiteral("appid"));
    const QString salt = WebApiForm::value(fields, QStringLiteral("salt"));
    const QString sign = WebApiForm::value(fields, QStringLiteral("sign"));
    // With no application id configured, each translation request is turned down, even one with an
    // empty appid.
    if (m_options.translateAppId.isEmpty() || appId != m_options.translateAppId)
        return {200, "application/json", json({{"error_code", "52003"}, {"error_msg", "UNAUTHORIZED USER"}})};
    // The signature is the MD5 of appid, text, salt and secret joined in this order, in UTF-8.
    // toHex writes lower case, so a sign in upper case does not match.
    const QByteArray expected = QCryptographicHash::hash((appId + text + salt + m_options.translateSecret).toUtf8(),
                                                         QCryptographicHash::Md5).toHex();
    if (sign.toLatin1() != expected)
        return {200, "application/json", json({{"error_code", "54001"}, {"error_msg", "Invalid Sign"}})};
    const QString to = WebApiForm::value(fields, QStringLiteral("to"));
    // No real translation takes place: "hello" to "en" comes back as "[en] hello". Passing both
    // values to one arg call keeps a "%1" inside the text from being replaced.
    const QJsonObject result{{"src", text}, {"dst", QStringLiteral("[%1] %2").arg(to, text)}};
    return {200, "application/json",
            json({{"from", WebApiForm::value(fields, QStringLiteral("from"))}, {"to", to},
                  {"trans_result", QJsonArray{result}}})};
}

// "/ClientWeb/viewchat/id/<meeting id, percent-encoded>/type/0".
WebApiService::Response WebApiService::chatRecord(const QString& path) const
{
    const QStringList parts = path.mid(int(qstrlen(kChatRecordPath))).split(QLatin1Char('/'));
    // Decoded only after the split, so an escaped slash inside the id does not count as a
    // separator.
    const QString meetingId = QUrl::fromPercentEncoding(parts.value(0).toLatin1());
    // "42/type/0" gives exactly three parts. A missing page source or an unknown meeting is
    // answered like a wrong path.
    if (parts.size() != 3 || parts.at(1) != QLatin1String("type") || parts.at(2) != QLatin1String("0")
        || !m_chatPages || !m_catalog.find(meetingId))
        return {404, "application/json", json({{"result", -1}, {"error", "not found"}})};
    return {200, "text/html; charset=utf-8", m_chatPages(meetingId)};
}

// Builds the status line and headers up to the blank line. The response's extra headers go in
// unchanged, so each of them must end with its own line break.
QByteArray WebApiService::head(const Response& response)
{
    static const QHash<int, QByteArray> reasons{{200, "OK"}, {400, "Bad Request"}, {404, "Not Found"},
                                                {405, "Method Not Allowed"}, {411, "Length Required"},
                                                {413, "Payload Too Large"}};
    const QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' '
                            + reasons.value(response.status, "Error") + "\r\n"
                            "Content-Type: " + response.contentType + "\r\n"
                            + (response.withoutLength ? QByteArray()
                                                      : "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n")
                            + response.headers + "Connection: close\r\n\r\n";
    return head;
}

void WebApiService::respond(QTcpSocket* socket, const Response& response)
{
    socket->write(head(response) + response.body);
    // Closes only after the pending bytes have been written.
    socket->disconnectFromHost();
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    // A socket that is already closed will not emit disconnected again, so it is scheduled for
    // deletion directly.
    if (socket->state() == QAbstractSocket::UnconnectedState)
        socket->deleteLater();
}

WebApiService::Response WebApiService::demoPage(const QString& name)
{
    // The pages are compiled in; a name is one plain file name of them.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z0-9_-]+\\.[a-z]+$"));
    const QString file = name.isEmpty() ? QStringLiteral("index.html") : name;
    QFile page(QStringLiteral(":/demo/") + file);
    // The name check comes first, so a name such as "../x.html" is refused before the resource is
    // opened; slashes do not pass the pattern.
    if (!plainName.match(file).hasMatch() || !page.open(QIODevice::ReadOnly))
        return {404, "application/json", json({{"result", -1}, {"error", "not found"}})};
    const QByteArray type = file.endsWith(QLatin1String(".css")) ? "text/css; charset=utf-8" : "text/html; charset=utf-8";
    return {200, type, page.readAll()};
}
