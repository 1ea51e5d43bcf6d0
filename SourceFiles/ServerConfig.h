#pragma once

#include <QString>
#include <QVariantMap>

// The server configuration from the web API's "getconfig" answer, with the
// addresses derived from it. Process-wide, GUI thread only; empty until the
// answer arrives.
struct ServerConfig
{
    QVariantMap config;               // as received
    bool notProductTypeS = false;
    QString mediaServerIp;
    int mediaServerPort = 0;
    QString mediaServerInstName;
    QString docConvertServerAddr;
};

const ServerConfig& serverConfig();

// Stores the answer; an empty media server address falls back to the launch
// host, an empty document server address to the web base address.
void applyServerConfig(const QVariantMap& config);

bool isNotProductTypeS();
QString getMediaServerIp();
QString getDocConvertServerAddr();
void setDocConvertServerAddr(const QString& address);
