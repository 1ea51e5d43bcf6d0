#include "WebApiClient.h"

WebApiClient::WebApiClient(QObject* parent)
    : QObject(parent)
{
}

WebApiClient::~WebApiClient() = default;
