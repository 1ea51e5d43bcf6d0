#include "DeploymentSettings.h"

#include "TripleDes.h"
#include "Utilities.h"

#include <QStringList>

namespace {

const char kGroup[] = "deployment";

QByteArray readValue(const QString& file, const char* key)
{
    const QVariant value = Utilities::GetConfigValue(file, QLatin1String(kGroup), QLatin1String(key), QVariant());
    // An unquoted value with a comma reads as a list; the comma belongs to it.
    if (value.type() == QVariant::StringList)
        return value.toStringList().join(QLatin1Char(',')).toUtf8();
    return value.toString().toUtf8();
}

} // namespace

QString DeploymentSettings::filePath()
{
    if (appDirPath.isEmpty())
        return QString();
    return appDirPath + QStringLiteral("deployment.ini");
}

QByteArray DeploymentSettings::launchCipherKey()
{
    return launchCipherKey(filePath());
}

QByteArray DeploymentSettings::engineAppId()
{
    return engineAppId(filePath());
}

QByteArray DeploymentSettings::engineAppKey()
{
    return engineAppKey(filePath());
}

QByteArray DeploymentSettings::updatePublicKey()
{
    return updatePublicKey(filePath());
}

QByteArray DeploymentSettings::updatePublicKey(const QString& file)
{
    return readValue(file, "updatePublicKey").trimmed();
}

QByteArray DeploymentSettings::launchCipherKey(const QString& file)
{
    const QByteArray key = readValue(file, "launchCipherKey");
    if (key.size() == TripleDes::KeyLength)
        return key;
    // Say what is wrong, never what the value is.
    qWarning("deployment setting deployment/launchCipherKey is missing or not %d bytes long; "
             "enciphered start addresses are refused", TripleDes::KeyLength);
    return QByteArray();
}

QByteArray DeploymentSettings::engineAppId(const QString& file)
{
    return readValue(file, "engineAppId");
}

QByteArray DeploymentSettings::engineAppKey(const QString& file)
{
    return readValue(file, "engineAppKey");
}
