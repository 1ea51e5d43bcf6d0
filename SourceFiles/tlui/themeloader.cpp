#include "themeloader.h"

#include "themeparser.h"
#include "themetables.h"

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Common first steps of both loaders; false when a theme is already loaded.
bool beginLoad(const QString& path)
{
    ThemeTables& t = ThemeTables::instance();
    if (t.loaded)
        return false;
    t.themePath = path;
    // Theme paths may come in Windows form; the folder is found either way.
    const QFileInfo info(QString(path).replace(QLatin1Char('\\'), QLatin1Char('/')));
    if (info.exists())
        t.themeFolder = info.absolutePath() + QLatin1Char('/');
    return true;
}

bool finishLoad(const QDomDocument& doc)
{
    const QDomElement root = doc.documentElement();
    if (root.tagName() != QLatin1String("theme"))
        return false;
    parseTheme(root);
    ThemeTables::instance().loaded = true;
    return true;
}

// The theme keeps Qt's default connection for the rest of the run. A second
// attempt after a failure points that same connection at the new file instead
// of registering another one over it.
bool openDatabase(const QString& path)
{
    QSqlDatabase db = QSqlDatabase::contains()
        ? QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false)
        : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    if (db.databaseName() != path) {
        db.close();
        db.setDatabaseName(path);
    }
    return db.isOpen() || db.open();
}

void readPictures(const QSqlDatabase& db)
{
    QSqlQuery query(QStringLiteral("SELECT filename,data FROM pixmap"), db);
    ThemeTables& t = ThemeTables::instance();
    while (query.next()) {
        QPixmap picture;
        picture.loadFromData(query.value(1).toByteArray());
        t.images[query.value(0).toString()] = picture;
    }
}

bool readDocument(const QSqlDatabase& db, QDomDocument* doc)
{
    QSqlQuery query(QStringLiteral("SELECT data FROM xml"), db);
    if (!query.next())
        return false;
    return doc->setContent(query.value(0).toByteArray(), false);
}

} // namespace

bool loadThemeDatabase(const QString& path)
{
    if (!beginLoad(path))
        return true;
    // A pipe would block the reader, and a missing file would be created.
    if (!QFileInfo(path).isFile() || !openDatabase(path))
        return false;
    const QSqlDatabase db = QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false);
    readPictures(db);
    QDomDocument doc;
    if (!readDocument(db, &doc))
        return false;
    return finishLoad(doc);
}

bool loadThemeFile(const QString& path)
{
    if (!beginLoad(path))
        return true;
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    QDomDocument doc;
    if (!doc.setContent(&file, true))
        return false;
    return finishLoad(doc);
}
