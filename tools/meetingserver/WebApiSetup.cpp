/*
 * Turns parsed command-line options into a configured web API and, when asked for, a TLS port on
 * the same server. The option names are registered before parsing; afterwards attachTls opens the
 * port and attachWebApi builds the service. That order matters because attachWebApi reads the
 * server's TLS port while filling in its options. Each failure comes back as false with a message
 * in error.
 */
#include "WebApiSetup.h"

#include <QCommandLineParser>
#include <QFile>

#include "HttpGateway.h"
#include "MeetingServer.h"
#include "TlsIdentity.h"
#include "WebApiService.h"

namespace {

// Registration and lookup share these names, so the two cannot drift apart in spelling. They carry
// no leading dashes, as QCommandLineParser expects.
const QString kUpdateVersion = QStringLiteral("update-version");
const QString kUpdatePackage = QStringLiteral("update-package");
const QString kUpdateKey = QStringLiteral("update-key");
const QString kTranslateAppId = QStringLiteral("translate-appid");
const QString kTranslateSecretFile = QStringLiteral("translate-secret-file");
const QString kUpdateWithoutLength = QStringLiteral("update-without-length");
const QString kTlsPort = QStringLiteral("tls-port");
const QString kTlsCert = QStringLiteral("tls-cert");
const QString kTlsKey = QStringLiteral("tls-key");
const QString kDocuments = QStringLiteral("documents");
const QString kSlowSend = QStringLiteral("slow-send");

// Leaves data untouched when the file cannot be opened. An empty file counts as read and gives
// empty data.
bool readFile(const QString& path, QByteArray* data, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    *data = file.readAll();
    return true;
}

} // namespace

// Has to run before the parser processes the arguments. An entry with a value name takes a value;
// --update-without-length has none and is only tested with isSet.
void addWebApiOptions(QCommandLineParser& parser)
{
    parser.addOptions({
        {kUpdateVersion, QStringLiteral("Offer an update to clients older than this version stamp."), QStringLiteral("stamp")},
        {kUpdatePackage, QStringLiteral("The 7z update package to serve."), QStringLiteral("file")},
        {kUpdateKey, QStringLiteral("PEM key that signs the package (created when missing)."), QStringLiteral("file")},
        {kTranslateAppId, QStringLiteral("Application id the translation endpoint accepts."), QStringLiteral("id")},
        {kTranslateSecretFile, QStringLiteral("File with the translation secret key."), QStringLiteral("file")},
        {kUpdateWithoutLength, QStringLiteral("Send the package without a Content-Length.")},
        {kTlsPort, QStringLiteral("Also listen with TLS on this port (0: a free one); the package is offered there."),
         QStringLiteral("port")},
        {kTlsCert, QStringLiteral("PEM certificate of the TLS port (made with --tls-key when both are missing)."),
         QStringLiteral("file")},
        {kTlsKey, QStringLiteral("PEM private key of the TLS port."), QStringLiteral("file")},
        {kDocuments, QStringLiteral("Folder that keeps the meetings' documents (default: a temporary one)."),
         QStringLiteral("dir")},
        {kSlowSend, QStringLiteral("Send web answers at about this many bytes a second."), QStringLiteral("bytes")},
    });
}

bool attachWebApi(const QCommandLineParser& parser, const MeetingCatalog& catalog, MeetingServer& server,
                  QString* error)
{
    WebApiService::Options options;
    options.updateVersion = parser.value(kUpdateVersion);
    // Without the option the package stays empty and setup goes on; a package that is named but
    // unreadable stops it.
    if (parser.isSet(kUpdatePackage) && !readFile(parser.value(kUpdatePackage), &options.updatePackage, error))
        return false;
    options.updateKeyFile = parser.value(kUpdateKey);
    // Asked of the server, not the parser, because --tls-port 0 does not name the port that was
    // opened.
    options.updateTlsPort = server.tlsPort();
    options.updateWithoutLength = parser.isSet(kUpdateWithoutLength);
    options.translateAppId = parser.value(kTranslateAppId);
    options.documentsFolder = parser.value(kDocuments);
    if (parser.isSet(kTranslateSecretFile)) {
        QByteArray secret;
        if (!readFile(parser.value(kTranslateSecretFile), &secret, error))
            return false;
        // Trimming drops the line break an editor leaves at the end, so a file holding "abc\n"
        // gives the secret "abc".
        options.translateSecret = QString::fromUtf8(secret.trimmed());
    }
    if (parser.isSet(kSlowSend)) {
        // A rate of 0 means unthrottled in Options, and toInt also gives 0 for text it cannot
        // parse. Both "0" and "abc" are therefore rejected here instead of quietly turning the
        // limit off.
        bool ok = false;
        options.slowBytesPerSecond = parser.value(kSlowSend).toInt(&ok);
        if (!ok || options.slowBytesPerSecond < 1) {
            *error = QStringLiteral("bad --slow-send");
            return false;
        }
    }
    // The server is the parent and deletes the service, so the early return below needs no delete.
    auto* webApi = new WebApiService(catalog, &server);
    if (!webApi->configure(options, error))
        return false;
    // The callbacks hold the server by reference and look things up at the time of each call, so
    // they must not be called after it is gone.
    webApi->setOnlineCounter([&server](const QString& meetingId) { return server.onlineCount(meetingId); });
    webApi->setChairApprovalSink([&server](const QString& meetingId, const QHostAddress& from) {
        server.chairApprovals().approve(meetingId, from);
    });
    webApi->setChatPages([&server](const QString& meetingId) { return server.chatRecord().page(meetingId); });
    // Comes last, so the gateway is handed a service that is already configured and has its
    // callbacks.
    server.httpGateway()->setWebApi(webApi);
    return true;
}

bool attachTls(const QCommandLineParser& parser, const QHostAddress& host, MeetingServer& server, QString* error)
{
    // Not asking for TLS is a success, so the caller can call this unconditionally.
    if (!parser.isSet(kTlsPort))
        return true;
    bool portOk = false;
    // Parsed wider than a port so the range test sees the real number: 70000 is refused here,
    // while a direct cast to quint16 would have made it 4464.
    const uint port = parser.value(kTlsPort).toUInt(&portOk);
    if (!portOk || port > 65535 || !parser.isSet(kTlsCert) || !parser.isSet(kTlsKey)) {
        *error = QStringLiteral("--tls-port needs a port, --tls-cert and --tls-key");
        return false;
    }
    TlsIdentity identity;
    if (!identity.loadOrCreate(parser.value(kTlsCert), parser.value(kTlsKey), error))
        return false;
    if (!server.listenTls(host, static_cast<quint16>(port), identity.certificate(), identity.key())) {
        *error = QStringLiteral("cannot listen with TLS on port %1").arg(port);
        return false;
    }
    return true;
}
