#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

#include <memory>

class QTemporaryDir;
struct MultipartPart;

// The meetings' documents as the document server keeps them: each upload in
// a folder of its own below the meeting's, with its converted document and
// page files, listed by "getmeetingfile", deleted by "delmeetingfile" and
// served by GET under "/documents/MEETING/KEY/NAME". Only the names the
// store wrote are ever served: a path is looked up, never walked.
class DocumentStore
{
public:
    // Keeps the files in folder, or in a temporary folder when it is empty.
    // Uploads kept in the folder by an earlier run are listed again.
    explicit DocumentStore(const QString& folder = QString());
    ~DocumentStore();

    bool isValid() const { return !m_root.isEmpty(); }
    QString root() const { return m_root; }

    // "uploaddocument": the seven parts, in order; the answer object.
    QJsonObject upload(const QString& meetingId, const QList<MultipartPart>& parts);
    // "delmeetingfile": 0 when the document was there and is gone, else 1.
    int remove(const QString& meetingId, int fileId);
    // "getmeetingfile": the meeting's uploads, oldest first.
    QJsonArray list(const QString& meetingId) const;

    // The file a GET path names, or empty.
    QString fileFor(const QString& urlPath) const;

    static const char* kPathRoot;

private:
    struct Document
    {
        QJsonObject entry;   // as "getmeetingfile" lists it
        QString folder;      // absolute
        QMap<QString, QString> served; // served path -> name of the file in folder
    };

    void load();
    void saveIndex(const QString& meetingId) const;
    void serve(Document& document, const QString& path, const QString& name);
    QString meetingFolder(const QString& meetingId) const;

    std::unique_ptr<QTemporaryDir> m_temporary;
    QString m_root;
    int m_nextId = 1;
    QMap<QString, QMap<int, Document>> m_documents; // meeting id -> file id -> document
    QHash<QString, QString> m_served;               // served path -> file
};
