#include "themeloader.h"

#include "themeparser.h"
#include "themepicture.h"
#include "themetables.h"

#include <QBuffer>
#include <QDebug>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <QXmlStreamReader>

namespace {

constexpr int kMaxNesting = 64;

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
        QByteArray data = query.value(1).toByteArray();
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        const QString name = query.value(0).toString();
        t.images[name] = themepicture::read(&buffer, name);
    }
}

bool readDocument(const QSqlDatabase& db, const QString& path, QDomDocument* doc)
{
    QSqlQuery query(QStringLiteral("SELECT data FROM xml"), db);
    if (!query.next())
        return false;
    const QByteArray xml = query.value(0).toByteArray();
    return themeDocumentWithinBounds(xml, path) && doc->setContent(xml, false);
}

} // namespace

// Qt's document reader and the tree it builds take a call per level of
// nesting: the depth is measured by a reader that keeps its levels on the
// heap, and only a document it reads to the end is handed on.
bool themeDocumentWithinBounds(const QByteArray& xml, const QString& path)
{
    QXmlStreamReader reader(xml);
    reader.setNamespaceProcessing(false);
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement && ++depth > kMaxNesting) {
            qWarning().noquote() << QStringLiteral("theme: %1 nests its elements deeper than %2 levels; "
                                                   "it is not loaded")
                                        .arg(path)
                                        .arg(kMaxNesting);
            return false;
        }
        if (token == QXmlStreamReader::EndElement)
            --depth;
    }
    // Qt's document reader may read further into a document that this reader
    // refuses, deeper than it measured: such a document is not loaded either.
    if (reader.hasError()) {
        qWarning().noquote() << QStringLiteral("theme: %1 is not well-formed (line %2, column %3: %4); "
                                               "it is not loaded")
                                    .arg(path)
                                    .arg(reader.lineNumber())
                                    .arg(reader.columnNumber())
                                    .arg(reader.errorString());
        return false;
    }
    return true;
}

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
    if (!readDocument(db, path, &doc))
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
    const QByteArray xml = file.readAll();
    QDomDocument doc;
    if (!themeDocumentWithinBounds(xml, path) || !doc.setContent(xml, true))
        return false;
    return finishLoad(doc);
}
