#pragma once

#include <QByteArray>
#include <QString>

// Values that belong to one deployment rather than to the program: the key
// of the enciphered start address, the engine's application id and key, and
// the key that update packages are signed with, and the bounds on them.
// They live in "deployment.ini" beside the program, group "deployment", are
// never written by the client and never logged.
class DeploymentSettings
{
public:
    static QString filePath();

    // The 24-byte key of the enciphered start address; empty when it is
    // missing or has any other length (enciphered addresses are then refused).
    static QByteArray launchCipherKey();
    static QByteArray engineAppId();
    static QByteArray engineAppKey();
    // Public key that update packages must be signed with (base64 of a DER
    // SubjectPublicKeyInfo); empty when the deployment checks no signature.
    static QByteArray updatePublicKey();

    // Bounds on an update package, in MiB or entries: "updateMaxDownloadMiB"
    // (512), "updateMaxUnpackedMiB" (2048) and "updateMaxEntries" (20,000).
    // A missing value takes its default; one that is not a positive whole
    // number is reported once per read and takes the default too.
    static qint64 updateMaxDownloadBytes();
    static qint64 updateMaxUnpackedBytes();
    static qint64 updateMaxEntries();

    // Reads the same values from another file (tests, tools).
    static QByteArray launchCipherKey(const QString& file);
    static QByteArray engineAppId(const QString& file);
    static QByteArray engineAppKey(const QString& file);
    static QByteArray updatePublicKey(const QString& file);
    static qint64 updateMaxDownloadBytes(const QString& file);
    static qint64 updateMaxUnpackedBytes(const QString& file);
    static qint64 updateMaxEntries(const QString& file);
};
