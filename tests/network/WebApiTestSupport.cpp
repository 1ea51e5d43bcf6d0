/*
 * Three kinds of helper for the web API tests: local servers, a recorder of log messages, and
 * builders of key and archive files. StandInServer runs the program's own meeting server and web
 * API over one catalog, while CannedHttpServer answers from a table of prepared replies. Both
 * listen on loopback port 0, so the system picks the port and base() gives the address once
 * listening has begun. StandInServer must be started for that, whereas CannedHttpServer listens
 * from its constructor. write7z() goes through libarchive; craftStored7z() puts the bytes together
 * by hand, so that its size field need not match the data.
 */
#include "WebApiTestSupport.h"

#include <QFile>
#include <QHostAddress>
#include <QJsonObject>
#include <QTcpSocket>

#include <archive.h>
#include <archive_entry.h>

#include <mutex>

#include "HttpGateway.h"
#include "MeetingServer.h"
#include "TlsIdentity.h"
#include "WebApiSigner.h"

// Fills the catalog with meeting 1001; the server itself is made in start().
StandInServer::StandInServer()
{
    QString error;
    m_catalog.addMeeting(QJsonObject{{"meetingid", "1001"}, {"confuserpwd", "pw"}, {"meetingtitle", "Weekly"},
                                     {"storagesize", 5000}, {"totalsize", 10000}},
                         &error);
}

StandInServer::~StandInServer() = default;

bool StandInServer::start(const WebApiService::Options& options, const QString& tlsFolder)
{
    // The order matters: the TLS port is known only after listenTls(), and configure() needs it in
    // its options.
    m_server.reset(new MeetingServer(m_catalog));
    if (!m_server->listen(QHostAddress::LocalHost, 0))
        return false;
    QString error;
    // A copy, because the caller's options are const and the TLS port is filled in below. With an
    // empty tlsFolder they pass through unchanged.
    WebApiService::Options used = options;
    if (!tlsFolder.isEmpty()) {
        TlsIdentity identity;
        if (!identity.loadOrCreate(tlsFolder + "/server.crt", tlsFolder + "/server.key", &error)
            || !m_server->listenTls(QHostAddress::LocalHost, 0, identity.certificate(), identity.key())) {
            qWarning().noquote() << "TLS port:" << error;
            return false;
        }
        m_tlsCertificate = identity.certificate();
        used.updateTlsPort = m_server->tlsPort();
    }
    m_api = new WebApiService(m_catalog, m_server.get());
    if (!m_api->configure(used, &error))
        return false;
    // The gateway gets the service only after configure() has succeeded.
    m_server->httpGateway()->setWebApi(m_api);
    connect(m_api, &WebApiService::requestReceived, this,
            [this](const QString& path, const WebApiFields& fields) { requests.append(qMakePair(path, fields)); });
    return true;
}

bool StandInServer::addMeeting(const QJsonObject& meeting)
{
    QString error;
    return m_catalog.addMeeting(meeting, &error);
}

QString StandInServer::base() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

// Gives 0 before start(), when there is no server to ask.
quint16 StandInServer::port() const
{
    return m_server ? m_server->port() : 0;
}

CannedHttpServer::CannedHttpServer()
{
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            // Pending sockets are children of m_server by default; this hands them to the fixture,
            // which keeps them until its own destruction.
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onData(socket); });
        }
    });
}

QString CannedHttpServer::base() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
}

void CannedHttpServer::onData(QTcpSocket* socket)
{
    // Peeking leaves an incomplete request in the socket's buffer, so the next readyRead sees it
    // again from its first byte.
    const QByteArray buffered = socket->peek(socket->bytesAvailable());
    const int headEnd = buffered.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return;
    int length = 0;
    for (const QByteArray& line : buffered.left(headEnd).split('\n')) {
        // The name with its colon is 15 characters long, and trimmed() also drops the carriage
        // return that splitting at '\n' leaves behind. Without this header the length stays 0.
        if (line.toLower().startsWith("content-length:"))
            length = line.mid(15).trimmed().toInt();
    }
    // The 4 is the blank line's "\r\n\r\n": with headEnd at 40 and a length of 10, the request is
    // whole at 54 bytes.
    if (buffered.size() < headEnd + 4 + length)
        return;
    socket->read(headEnd + 4 + length);
    // The second word of the request line, so a query string is part of the key that answers are
    // looked up by.
    const QString path = QString::fromLatin1(buffered.left(buffered.indexOf("\r\n")).split(' ').value(1));
    requestedPaths.append(path);
    const Answer answer = m_answers.value(path, Answer{404, "not found", false});
    // A held request is recorded but gets no answer, and its connection stays open, so the client
    // is left waiting.
    if (answer.hold)
        return;
    socket->write("HTTP/1.1 " + QByteArray::number(answer.status) + " X\r\nContent-Length: "
                  + QByteArray::number(answer.body.size()) + "\r\nConnection: close\r\n\r\n" + answer.body);
    // Qt sends what is still buffered before it closes the connection.
    socket->disconnectFromHost();
}

namespace {
// A std::mutex rather than a QMutex: the thread checker sees the pthread
// lock underneath, so the log lines handed across threads are not reported.
std::mutex logMutex;
// Null while no capture is alive. The handler is a static function without an object, so the list
// has to be reachable from here.
QStringList* logLines = nullptr;
} // namespace

LogCapture::LogCapture()
{
    std::lock_guard<std::mutex> lock(logMutex);
    logLines = new QStringList;
    // The list exists before the handler goes in, and the lock holds back messages from other
    // threads until both are ready.
    m_previous = qInstallMessageHandler(&LogCapture::handler);
}

LogCapture::~LogCapture()
{
    // The old handler returns first. A thread already inside handler() then either appends before
    // the delete or finds the null pointer.
    qInstallMessageHandler(m_previous);
    std::lock_guard<std::mutex> lock(logMutex);
    delete logLines;
    logLines = nullptr;
}

// Messages are stored and not passed on to the previous handler, so they don't appear in the
// test's output.
void LogCapture::handler(QtMsgType, const QMessageLogContext&, const QString& message)
{
    std::lock_guard<std::mutex> lock(logMutex);
    if (logLines)
        logLines->append(message);
}

QStringList LogCapture::lines() const
{
    std::lock_guard<std::mutex> lock(logMutex);
    return *logLines;
}

bool LogCapture::contains(const QString& text) const
{
    // Searches a copy, so the lock is not held meanwhile. The text must lie within a single
    // message.
    const QStringList all = lines();
    for (const QString& line : all) {
        if (line.contains(text))
            return true;
    }
    return false;
}

// Binds a port chosen by the system and releases it again, so the probe no longer listens on the
// number returned.
quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

bool write7z(const QString& path, const QList<PackageEntry>& entries)
{
    struct archive* writer = archive_write_new();
    archive_write_set_format_7zip(writer);
    if (archive_write_open_filename(writer, QFile::encodeName(path).constData()) != ARCHIVE_OK) {
        archive_write_free(writer);
        return false;
    }
    bool ok = true;
    for (const PackageEntry& item : entries) {
        struct archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname_utf8(entry, item.name.toUtf8().constData());
        if (item.kind == PackageEntry::Dir) {
            archive_entry_set_filetype(entry, AE_IFDIR);
            archive_entry_set_perm(entry, 0755);
        } else if (item.kind == PackageEntry::Symlink) {
            archive_entry_set_filetype(entry, AE_IFLNK);
            archive_entry_set_perm(entry, 0777);
            // For a link, data holds the target path rather than content.
            archive_entry_set_symlink(entry, item.data.constData());
        } else {
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_perm(entry, 0755);
            archive_entry_set_size(entry, item.data.size());
        }
        // After a failure ok skips further writing, but the loop goes on and frees each entry it
        // makes.
        ok = ok && archive_write_header(writer, entry) == ARCHIVE_OK;
        if (ok && item.kind == PackageEntry::File && !item.data.isEmpty())
            ok = archive_write_data(writer, item.data.constData(), static_cast<size_t>(item.data.size()))
                 == item.data.size();
        archive_entry_free(entry);
    }
    // Close comes first in the condition so that it runs even after a failure. It also finishes
    // the archive, so its result counts.
    ok = archive_write_close(writer) == ARCHIVE_OK && ok;
    archive_write_free(writer);
    return ok;
}

TestKey makeTestKey(const QString& folder, const QString& name)
{
    TestKey key;
    key.pemFile = folder + QLatin1Char('/') + name + QStringLiteral(".pem");
    WebApiSigner signer;
    QString error;
    // On failure pemFile is still set, but publicKeyBase64 keeps its default.
    if (signer.loadOrCreate(key.pemFile, &error))
        key.publicKeyBase64 = signer.publicKeyBase64();
    return key;
}

namespace {

// The number encoding of 7z headers: leading one bits in the first byte say
// how many little-endian bytes follow.
QByteArray number7z(quint64 value)
{
    for (int extra = 0; extra < 8; ++extra) {
        if (value < (Q_UINT64_C(1) << (7 * (extra + 1)))) {
            // The first byte holds the marker bits and the value's top bits, the rest follows low
            // byte first. 300 (0x12C) is too big for 7 bits, so extra is 1 and the result is 0x81
            // 0x2C; 127 still fits in one byte.
            QByteArray out(1, char(((0xFF00 >> extra) & 0xFF) | (value >> (8 * extra))));
            for (int i = 0; i < extra; ++i)
                out.append(char((value >> (8 * i)) & 0xFF));
            return out;
        }
    }
    QByteArray out(1, char(0xFF));
    for (int i = 0; i < 8; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
    return out;
}

QByteArray littleEndian(quint64 value, int bytes)
{
    QByteArray out;
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
    return out;
}

// CRC-32 (IEEE), as 7z stores it.
quint32 crc(const QByteArray& data)
{
    quint32 value = 0xFFFFFFFFu;
    for (char byte : data) {
        value ^= static_cast<unsigned char>(byte);
        // The subtraction turns the lowest bit into a mask of all ones or all zeros, so the
        // polynomial is applied only when that bit is set.
        for (int bit = 0; bit < 8; ++bit)
            value = (value >> 1) ^ (0xEDB88320u & (0u - (value & 1u)));
    }
    return ~value;
}

} // namespace

// Stores data uncompressed. declaredSize goes only into the unpacked size, while the packed size
// and the CRC come from data, so the archive can claim more or less than it holds.
QByteArray craftStored7z(const QString& name, quint64 declaredSize, const QByteArray& data)
{
    QByteArray names(1, '\0'); // not external
    // Names are UTF-16, low byte first, ending in two zero bytes. "ab" takes 7 bytes with the
    // leading flag, and that whole count is written as the property's size.
    for (QChar c : name)
        names += littleEndian(c.unicode(), 2);
    names += QByteArray(2, '\0');

    // Zeros are added as characters, since a "\0" string literal would count as empty and add
    // nothing.
    QByteArray header;
    header += '\x01';                                          // header
    header += '\x04';                                          // main streams
    header += '\x06' + number7z(0) + number7z(1);              // pack info: at 0, one stream
    header += '\x09' + number7z(quint64(data.size())) + '\0'; // its size, end
    header += '\x07';                                          // unpack info
    header += '\x0B' + number7z(1) + '\0';                     // one folder, not external
    header += number7z(1) + '\x01' + '\0';                     // one coder: id size 1, copy
    header += '\x0C' + number7z(declaredSize);                 // the folder's unpacked size
    header += '\0';                                            // end of unpack info
    header += '\x08';                                          // substreams: one per folder,
    header += '\x0A' + QByteArray(1, '\x01') + littleEndian(crc(data), 4) + '\0'; // with its CRC
    header += '\0';                                            // end of streams
    header += '\x05' + number7z(1);                            // one file
    header += '\x11' + number7z(quint64(names.size())) + names;
    header += '\0';                                            // end of files
    header += '\0';                                            // end of header

    // These 20 bytes give the header's offset, size and CRC. The offset counts from the end of the
    // 32-byte start block (8 + 4 + 20), so with 5 bytes of data the header begins at byte 37.
    QByteArray start = littleEndian(quint64(data.size()), 8) + littleEndian(quint64(header.size()), 8)
                       + littleEndian(crc(header), 4);
    // The explicit length is needed because the signature and version contain a zero byte.
    QByteArray archive("7z\xBC\xAF\x27\x1C\x00\x04", 8);
    archive += littleEndian(crc(start), 4) + start;
    return archive + data + header;
}
