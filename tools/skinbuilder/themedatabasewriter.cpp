/*
 * Builds a fresh SQLite file through one named Qt connection, which the methods look up by name
 * each time instead of holding a handle. open() creates the tables and starts a transaction,
 * addPicture() and setDocument() insert inside it, and commit() makes the rows permanent. A
 * failing statement returns false and leaves its message for error().
 */
#include "themedatabasewriter.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

ThemeDatabaseWriter::ThemeDatabaseWriter(const QString& path)
    : m_path(path), m_connection(QStringLiteral("skinbuilder"))
{
}

ThemeDatabaseWriter::~ThemeDatabaseWriter()
{
    {
        // The inner scope destroys this handle before removeDatabase(), which needs the connection
        // to be no longer in use; false keeps the lookup from opening it.
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

bool ThemeDatabaseWriter::open()
{
    // A file left by an earlier run would already hold the tables, and CREATE TABLE would fail on
    // it.
    QFile::remove(m_path);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(m_path);
    if (!db.open()) {
        m_error = db.lastError().text();
        return false;
    }
    // The transaction starts after both tables exist, so it covers the inserts only.
    return exec(QStringLiteral("CREATE TABLE pixmap (filename TEXT, data BLOB)"))
        && exec(QStringLiteral("CREATE TABLE xml (data BLOB)")) && db.transaction();
}

bool ThemeDatabaseWriter::addPicture(const QString& fileName, const QByteArray& png)
{
    QSqlQuery query(QSqlDatabase::database(m_connection));
    query.prepare(QStringLiteral("INSERT INTO pixmap (filename, data) VALUES (?, ?)"));
    query.addBindValue(fileName);
    query.addBindValue(png);
    if (!query.exec()) {
        m_error = query.lastError().text();
        return false;
    }
    return true;
}

bool ThemeDatabaseWriter::setDocument(const QByteArray& xml)
{
    QSqlQuery query(QSqlDatabase::database(m_connection));
    query.prepare(QStringLiteral("INSERT INTO xml (data) VALUES (?)"));
    query.addBindValue(xml);
    if (!query.exec()) {
        m_error = query.lastError().text();
        return false;
    }
    return true;
}

bool ThemeDatabaseWriter::commit()
{
    QSqlDatabase db = QSqlDatabase::database(m_connection);
    if (!db.commit()) {
        m_error = db.lastError().text();
        return false;
    }
    return true;
}

bool ThemeDatabaseWriter::exec(const QString& sql)
{
    QSqlQuery query(QSqlDatabase::database(m_connection));
    if (!query.exec(sql)) {
        m_error = query.lastError().text();
        return false;
    }
    return true;
}
