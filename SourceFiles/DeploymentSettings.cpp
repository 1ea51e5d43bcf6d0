/*
 * Reads the installation's settings from the deployment group of an ini file beside the program.
 * Each setting has a form that takes the file and one that passes filePath() to it, so both follow
 * the same rules. Texts come through readValue as UTF-8 bytes, and the update limits go on through
 * readLimit, which replaces unusable numbers with a default. Nothing is cached here, so each call
 * asks for the value again.
 */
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

// A positive whole number, or fallback; qint64 so that a byte count made
// from MiB cannot overflow.
qint64 readLimit(const QString& file, const char* key, qint64 fallback)
{
    const QByteArray text = readValue(file, key).trimmed();
    // A missing or blank setting takes the default without a warning; only a value that is present
    // but unusable is logged.
    if (text.isEmpty())
        return fallback;
    bool ok = false;
    // The whole text must be a number, so "12MB" fails the conversion and leads to the fallback.
    const qint64 value = text.toLongLong(&ok);
    // 2^40 MiB or entries is far beyond any package and keeps value << 20 in range.
    if (!ok || value <= 0 || value > (Q_INT64_C(1) << 40)) {
        qWarning("deployment setting deployment/%s is not a positive whole number; %lld is used", key,
                 static_cast<long long>(fallback));
        return fallback;
    }
    return value;
}

// The largest accepted limit gives 2^40 * 2^20 = 2^60, which still fits in a qint64.
const qint64 kMiB = 1024 * 1024;

} // namespace

QString DeploymentSettings::filePath()
{
    // Until appDirPath is set there is no file to name. The name is appended without a separator,
    // so the path must already end in one.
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

qint64 DeploymentSettings::updateMaxDownloadBytes()
{
    return updateMaxDownloadBytes(filePath());
}

qint64 DeploymentSettings::updateMaxUnpackedBytes()
{
    return updateMaxUnpackedBytes(filePath());
}

qint64 DeploymentSettings::updateMaxEntries()
{
    return updateMaxEntries(filePath());
}

qint64 DeploymentSettings::updateMaxDownloadBytes(const QString& file)
{
    // The setting counts MiB and the result bytes: the default 512 becomes 536870912.
    return readLimit(file, "updateMaxDownloadMiB", 512) * kMiB;
}

qint64 DeploymentSettings::updateMaxUnpackedBytes(const QString& file)
{
    return readLimit(file, "updateMaxUnpackedMiB", 2048) * kMiB;
}

qint64 DeploymentSettings::updateMaxEntries(const QString& file)
{
    return readLimit(file, "updateMaxEntries", 20000);
}

QByteArray DeploymentSettings::launchCipherKey(const QString& file)
{
    // The key is not trimmed here, unlike the public key, because a space may be part of it. The
    // length is counted in UTF-8 bytes, so a character outside ASCII counts more than once.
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
