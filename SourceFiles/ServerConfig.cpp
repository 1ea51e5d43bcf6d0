/*
 * Keeps one configuration record for the process, created on first use, which applyServerConfig
 * fills and the getters read. Each new answer overwrites the derived fields, including an address
 * set through setDocConvertServerAddr, so such an override must come after the answer.
 */
#include "ServerConfig.h"

#include "LaunchParams.h"

namespace {

ServerConfig& state()
{
    static ServerConfig config;
    return config;
}

} // namespace

const ServerConfig& serverConfig()
{
    return state();
}

void applyServerConfig(const QVariantMap& config)
{
    ServerConfig& s = state();
    s.config = config;
    // A missing ProductType reads as empty text and so counts as not "S", whereas the flag is
    // false before the first answer.
    s.notProductTypeS = config.value(QStringLiteral("ProductType")).toString() != QLatin1String("S");

    s.mediaServerIp = config.value(QStringLiteral("MediaServerIP")).toString();
    if (s.mediaServerIp.isEmpty())
        s.mediaServerIp = getServerHost();
    s.mediaServerPort = config.value(QStringLiteral("MediaServerPort")).toInt();
    s.mediaServerInstName = config.value(QStringLiteral("MediaServerInstName")).toString();

    s.docConvertServerAddr = config.value(QStringLiteral("DocConvertServerAddr")).toString();
    if (s.docConvertServerAddr.isEmpty())
        s.docConvertServerAddr = getWebBaseUrl();
}

bool isNotProductTypeS() { return state().notProductTypeS; }
QString getMediaServerIp() { return state().mediaServerIp; }
QString getDocConvertServerAddr() { return state().docConvertServerAddr; }
void setDocConvertServerAddr(const QString& address) { state().docConvertServerAddr = address; }
