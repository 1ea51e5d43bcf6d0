#pragma once

#include <QByteArray>
#include <QString>

// Writes the theme database: table "pixmap" (filename, data) with encoded
// pictures and table "xml" (data) with the theme document.
class ThemeDatabaseWriter
{
public:
    explicit ThemeDatabaseWriter(const QString& path);
    ~ThemeDatabaseWriter();

    bool open();
    bool addPicture(const QString& fileName, const QByteArray& png);
    bool setDocument(const QByteArray& xml);
    bool commit();
    QString error() const { return m_error; }

private:
    bool exec(const QString& sql);

    QString m_path;
    QString m_connection;
    QString m_error;
};
