#pragma once

#include <QByteArray>
#include <QString>

// Protects secrets that must be stored in settings files (the proxy password)
// with a per-user key, the way per-user data protection does on other
// systems: AES-256-GCM with a random key kept in the user's configuration
// folder, readable by the user only.
class SecretStore
{
public:
    // Text to store in place of the secret; empty when protection failed,
    // so a caller never falls back to writing the secret in the clear.
    static QString protect(const QString& secret);

    // The secret back. A value without the protection marker is taken as an
    // old clear-text value and returned as it is, so it is read once and can
    // be written back protected. A tampered or foreign value gives ok=false.
    static QString unprotect(const QString& stored, bool* ok = nullptr);

    static bool isProtected(const QString& stored);

    // Where the key lives; tests point it into a temporary folder.
    static QString keyFilePath();
    static void setKeyFilePath(const QString& path);
};
