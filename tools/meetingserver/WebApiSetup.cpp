#include "WebApiSetup.h"

#include <QCommandLineParser>
#include <QFile>

#include "HttpGateway.h"
#include "MeetingServer.h"
#include "WebApiService.h"

namespace {

const QString kUpdateVersion = QStringLiteral("update-version");
const QString kUpdatePackage = QStringLiteral("update-package");
const QString kUpdateKey = QStringLiteral("update-key");
const QString kTranslateAppId = QStringLiteral("translate-appid");
const QString kTranslateSecretFile = QStringLiteral("translate-secret-file");
const QString kDocuments = QStringLiteral("documents");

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

void addWebApiOptions(QCommandLineParser& parser)
{
    parser.addOptions({
        {kUpdateVersion, QStringLiteral("Offer an update to clients older than this version stamp."), QStringLiteral("stamp")},
        {kUpdatePackage, QStringLiteral("The 7z update package to serve."), QStringLiteral("file")},
        {kUpdateKey, QStringLiteral("PEM key that signs the package (created when missing)."), QStringLiteral("file")},
        {kTranslateAppId, QStringLiteral("Application id the translation endpoint accepts."), QStringLiteral("id")},
        {kTranslateSecretFile, QStringLiteral("File with the translation secret key."), QStringLiteral("file")},
        {kDocuments, QStringLiteral("Folder that keeps the meetings' documents (default: a temporary one)."),
         QStringLiteral("dir")},
    });
}

bool attachWebApi(const QCommandLineParser& parser, const MeetingCatalog& catalog, MeetingServer& server,
                  QString* error)
{
    WebApiService::Options options;
    options.updateVersion = parser.value(kUpdateVersion);
    if (parser.isSet(kUpdatePackage) && !readFile(parser.value(kUpdatePackage), &options.updatePackage, error))
        return false;
    options.updateKeyFile = parser.value(kUpdateKey);
    options.translateAppId = parser.value(kTranslateAppId);
    options.documentsFolder = parser.value(kDocuments);
    if (parser.isSet(kTranslateSecretFile)) {
        QByteArray secret;
        if (!readFile(parser.value(kTranslateSecretFile), &secret, error))
            return false;
        options.translateSecret = QString::fromUtf8(secret.trimmed());
    }
    auto* webApi = new WebApiService(catalog, &server);
    if (!webApi->configure(options, error))
        return false;
    webApi->setOnlineCounter([&server](const QString& meetingId) { return server.onlineCount(meetingId); });
    webApi->setChairApprovalSink([&server](const QString& meetingId, const QHostAddress& from) {
        server.chairApprovals().approve(meetingId, from);
    });
    server.httpGateway()->setWebApi(webApi);
    return true;
}
