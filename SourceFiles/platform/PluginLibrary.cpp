/*
 * Finds C functions in shared libraries of the program folder, keeping one QLibrary per path in a
 * process-wide table. function builds the path, takes the lock, lets loaded fetch or load the
 * library and then resolves the symbol.
 */
#include "PluginLibrary.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QHash>
#include <QLibrary>
#include <QMutex>
#include <QMutexLocker>

namespace {

QMutex& loadLock()
{
    static QMutex lock;
    return lock;
}

// Never unloaded (see the header); owned by nobody on purpose.
QHash<QString, QLibrary*>& loadedLibraries()
{
    static QHash<QString, QLibrary*> libraries;
    return libraries;
}

// Call with loadLock held, since the table has no protection of its own; error must not be null.
QLibrary* loaded(const QString& path, QString* error)
{
    // QLibrary would try other names and report the last one it tried.
    if (!QFileInfo::exists(path)) {
        *error = QStringLiteral("%1 does not exist").arg(path);
        return nullptr;
    }
    // The reference points into the table, so the new object is stored there. After a failed load
    // it stays, and the next call tries again.
    QLibrary*& library = loadedLibraries()[path];
    if (!library)
        library = new QLibrary(path);
    if (!library->isLoaded() && !library->load()) {
        *error = library->errorString();
        return nullptr;
    }
    return library;
}

} // namespace

// The name "abc" gives libabc.so in the program folder.
QString PluginLibrary::pathOf(const char* name)
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/lib")
           + QString::fromLatin1(name) + QStringLiteral(".so");
}

void* PluginLibrary::function(const char* name, const char* symbol, QString* error)
{
    const QString path = pathOf(name);
    QString reason;
    void* found = nullptr;
    {
        QMutexLocker locker(&loadLock());
        if (QLibrary* library = loaded(path, &reason)) {
            found = reinterpret_cast<void*>(library->resolve(symbol));
            if (!found)
                reason = QStringLiteral("%1 has no %2").arg(path, QString::fromLatin1(symbol));
        }
    }
    if (!found) {
        qWarning().noquote() << "cannot load" << name << "from the program folder:" << reason;
        if (error)
            *error = reason;
    }
    return found;
}
