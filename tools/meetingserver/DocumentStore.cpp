/*
 * Keeps uploads on disk, one folder per upload, and answers which file a URL path stands for. An
 * upload is checked, written, converted if asked, registered and then saved to the meeting's
 * index; a removal undoes this in memory, on disk and in the index, and load rebuilds the memory
 * from the indexes at start. Each document holds its own map of served paths and m_served merges
 * these for lookup, so the two must change together. With a temporary folder no index is written.
 */
#include "DocumentStore.h"

#include "DocumentConverter.h"
#include "MultipartForm.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QUrl>

const char* DocumentStore::kPathRoot = "/documents";

namespace {

constexpr qint64 kMaxFileBytes = 209715200;
constexpr int kMaxFieldBytes = 4096;
constexpr int kMaxNameChars = 100;
const char* const kIndexFile = "index.json";

// The parts of an upload, in the order they must come.
const char* const kUploadParts[] = {"userid", "sender", "fileoldname", "serial", "conversion", "alluser", "filedata"};

QJsonObject refused(int code, const QString& why)
{
    return QJsonObject{{"result", code}, {"error", why}};
}

// An id of up to 64 plain characters is its own folder name; another, say one with a slash or a
// space, becomes "m" and 12 hex digits of its SHA-1. load depends on an id giving the same key in
// a later run.
QString meetingKey(const QString& meetingId)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
    if (plain.match(meetingId).hasMatch())
        return meetingId;
    return QStringLiteral("m")
           + QString::fromLatin1(QCryptographicHash::hash(meetingId.toUtf8(), QCryptographicHash::Sha1).toHex().left(12));
}

// A file name the store can write and serve: letters, digits, ".", "_" and
// "-" only, no leading dot, the suffix kept.
QString storedName(const QString& original)
{
    QString name;
    for (const QChar c : original)
        name += c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('-') ? c : QChar('_');
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    // The cut keeps the suffix: with pdf, 96 characters, the dot and 3 more make 100. At most 10
    // characters of a suffix stay.
    if (name.size() > kMaxNameChars) {
        const QString suffix = QFileInfo(name).suffix().left(10);
        name = name.left(kMaxNameChars - suffix.size() - 1) + QLatin1Char('.') + suffix;
    }
    return name.isEmpty() ? QStringLiteral("document") : name;
}

QString stemOf(const QString& name)
{
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot <= 0 ? name : name.left(dot);
}

bool textField(const MultipartPart& part, QString* value)
{
    if (part.hasFileName || part.body.size() > kMaxFieldBytes)
        return false;
    *value = QString::fromUtf8(part.body);
    // fromUtf8 puts a replacement character for bad bytes, so text that does not encode back to
    // the same bytes is refused, as is text with an embedded null.
    return value->toUtf8() == part.body && !value->contains(QChar(0));
}

bool intField(const MultipartPart& part, int* value)
{
    QString text;
    bool ok = false;
    if (!textField(part, &text))
        return false;
    *value = text.toInt(&ok);
    return ok;
}

// Collapses repeated slashes and refuses dot segments; empty when refused.
QString normalPath(const QString& urlPath)
{
    // Decoding comes before the split, so %2e%2e is seen as a dot segment and %2F as a separator.
    // "/documents//a/b" comes out as "/documents/a/b", and an empty path as a lone slash.
    const QString decoded = QUrl::fromPercentEncoding(urlPath.toUtf8());
    if (decoded.contains(QChar(0)) || decoded.contains(QLatin1Char('\\')))
        return QString();
    QStringList segments;
    for (const QString& segment : decoded.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (segment == QLatin1String(".") || segment == QLatin1String(".."))
            return QString();
        segments << segment;
    }
    return QLatin1Char('/') + segments.join(QLatin1Char('/'));
}

} // namespace

DocumentStore::DocumentStore(const QString& folder)
{
    if (folder.isEmpty()) {
        // If the temporary folder cannot be made, m_root stays empty and upload refuses. There is
        // no index to load from a new folder.
        m_temporary = std::make_unique<QTemporaryDir>();
        if (m_temporary->isValid())
            m_root = m_temporary->path();
        return;
    }
    if (QDir().mkpath(folder))
        m_root = QDir(folder).absolutePath();
    load();
}

// Defined here because the header only declares QTemporaryDir, and the unique_ptr needs the full
// type to delete it.
DocumentStore::~DocumentStore() = default;

QString DocumentStore::meetingFolder(const QString& meetingId) const
{
    return QDir(m_root).filePath(meetingKey(meetingId));
}

// The document's own map tells remove and a failed upload which paths to withdraw, while m_served
// gives the full file path. The name may differ from the last part of the path, as it does for
// media.
void DocumentStore::serve(Document& document, const QString& path, const QString& name)
{
    document.served.insert(path, name);
    m_served.insert(path, QDir(document.folder).filePath(name));
}

// Answers 1 for a request it cannot take, 2 when storing or conversion fails and 3 for a type
// without a converter. These request checks come before the first write, so a request they refuse
// uses up no file id and leaves no folder.
QJsonObject DocumentStore::upload(const QString& meetingId, const QList<MultipartPart>& parts)
{
    if (!isValid())
        return refused(1, QStringLiteral("no document folder"));
    if (parts.size() != static_cast<int>(std::size(kUploadParts)))
        return refused(1, QStringLiteral("an upload has seven parts"));
    for (int i = 0; i < parts.size(); ++i)
        if (parts.at(i).name != QLatin1String(kUploadParts[i]))
            return refused(1, QStringLiteral("part %1 must be %2").arg(i + 1).arg(QLatin1String(kUploadParts[i])));
    int userId = 0;
    int conversion = 0;
    QString sender, oldName, serial, allUser;
    const MultipartPart& data = parts.at(6);
    if (!intField(parts.at(0), &userId) || !textField(parts.at(1), &sender) || !textField(parts.at(2), &oldName)
        || !textField(parts.at(3), &serial) || !intField(parts.at(4), &conversion)
        || !textField(parts.at(5), &allUser) || !data.hasFileName)
        return refused(1, QStringLiteral("malformed upload field"));
    if (oldName.isEmpty() || (conversion != 0 && conversion != 1))
        return refused(1, QStringLiteral("malformed upload field"));
    if (data.body.size() > kMaxFileBytes)
        return refused(1, QStringLiteral("file larger than 200 MiB"));
    const DocumentConverter::Kind kind = DocumentConverter::kindOf(oldName);
    if (conversion == 1 && kind == DocumentConverter::Unsupported)
        return refused(3, QStringLiteral("no converter for this type"));

    const int fileId = m_nextId++;
    const QString mKey = meetingKey(meetingId);
    // File 7 may get a key such as 7-00c0ffee. The random part keeps paths apart when a later run
    // gives out an id again, which can happen after the highest one was deleted.
    const QString key = QStringLiteral("%1-%2").arg(fileId).arg(QRandomGenerator::global()->generate(), 8, 16,
                                                                  QLatin1Char('0'));
    Document document;
    document.folder = QDir(meetingFolder(meetingId)).filePath(key);
    const QString name = storedName(oldName);
    // QSaveFile puts the file in place only on commit. The folder is made in the condition below,
    // before open needs it.
    QSaveFile original(QDir(document.folder).filePath(name));
    if (!QDir().mkpath(document.folder) || !original.open(QIODevice::WriteOnly)
        || original.write(data.body) != data.body.size() || !original.commit()) {
        QDir(document.folder).removeRecursively();
        return refused(2, QStringLiteral("cannot store the file"));
    }
    const QString base = QStringLiteral("%1/%2/%3/").arg(QLatin1String(kPathRoot), mKey, key);
    serve(document, base + name, name);
    QString converted;
    int pages = 0;
    if (conversion == 1) {
        const QString stem = stemOf(name);
        const DocumentConverter::Result result =
            DocumentConverter::convert(document.folder, QDir(document.folder).filePath(name), stem, kind);
        if (!result.ok) {
            // serve has already entered the original, so its path must leave m_served before the
            // folder goes. The document is not in m_documents yet.
            for (auto it = document.served.constBegin(); it != document.served.constEnd(); ++it)
                m_served.remove(it.key());
            QDir(document.folder).removeRecursively();
            return refused(2, QStringLiteral("conversion failed: ") + result.error);
        }
        pages = result.pages;
        // The converted document of a PDF can be the upload itself, which is served already.
        for (const QString& file : result.written)
            if (file != name)
                serve(document, base + file, file);
        // Media has no written names, so first() would have nothing to give. A clip.mp4 is also
        // served as clip-1.mp4, a second path to the same file.
        if (kind == DocumentConverter::Media) {
            converted = base + name;
            const QString played = stem + QStringLiteral("-1.") + QFileInfo(name).suffix();
            serve(document, base + played, name);
        } else {
            converted = base + result.written.first();
        }
    }
    // Without conversion swfpath and pdfpath are empty and pagenum is 0.
    document.entry = QJsonObject{{"isconvert", conversion == 1},
                                 {"fileid", fileId},
                                 {"filename", oldName},
                                 {"swfpath", converted},
                                 {"pdfpath", kind == DocumentConverter::Media ? QString() : converted},
                                 {"pagenum", pages},
                                 {"size", static_cast<double>(data.body.size())},
                                 {"uploadusername", sender},
                                 {"downloadpath", base + name},
                                 {"uploaduserid", userId}};
    m_documents[meetingId].insert(fileId, document);
    saveIndex(meetingId);
    QJsonObject answer{{"result", 0}};
    for (const char* field : {"fileid", "pagenum", "swfpath", "downloadpath", "size", "pdfpath"})
        answer.insert(QLatin1String(field), document.entry.value(QLatin1String(field)));
    return answer;
}

int DocumentStore::remove(const QString& meetingId, int fileId)
{
    auto meeting = m_documents.find(meetingId);
    if (meeting == m_documents.end() || !meeting->contains(fileId))
        return 1;
    // take hands over the whole record, because its served map and folder are still needed after
    // it has left m_documents.
    const Document document = meeting->take(fileId);
    for (auto it = document.served.constBegin(); it != document.served.constEnd(); ++it)
        m_served.remove(it.key());
    QDir(document.folder).removeRecursively();
    saveIndex(meetingId);
    return 0;
}

QJsonArray DocumentStore::list(const QString& meetingId) const
{
    QJsonArray out;
    // The inner map is sorted by file id and ids rise with each upload, which gives the order. An
    // unknown meeting gives an empty array.
    for (const Document& document : m_documents.value(meetingId))
        out.append(document.entry);
    return out;
}

QString DocumentStore::fileFor(const QString& urlPath) const
{
    const QString path = normalPath(urlPath);
    if (path.isEmpty())
        return QString();
    return m_served.value(path);
}

void DocumentStore::saveIndex(const QString& meetingId) const
{
    if (m_temporary)
        return;
    QJsonArray documents;
    for (const Document& document : m_documents.value(meetingId)) {
        QJsonArray served;
        for (auto it = document.served.constBegin(); it != document.served.constEnd(); ++it)
            served.append(QJsonObject{{"path", it.key()}, {"file", it.value()}});
        // Only the last part of the folder is stored, so the root can be moved between runs; load
        // puts the absolute path together again.
        documents.append(QJsonObject{{"entry", document.entry},
                                     {"folder", QFileInfo(document.folder).fileName()},
                                     {"served", served}});
    }
    QSaveFile index(QDir(meetingFolder(meetingId)).filePath(QLatin1String(kIndexFile)));
    if (!QDir().mkpath(meetingFolder(meetingId)) || !index.open(QIODevice::WriteOnly))
        return;
    index.write(QJsonDocument(QJsonObject{{"meeting", meetingId}, {"documents", documents}}).toJson());
    index.commit();
}

// An index that cannot be opened, or a single entry that fails a check, is skipped and the rest
// still load. Skipped files stay on disk.
void DocumentStore::load()
{
    if (!isValid())
        return;
    const QDir root(m_root);
    for (const QString& sub : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile file(root.filePath(sub + QLatin1Char('/') + QLatin1String(kIndexFile)));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QJsonObject index = QJsonDocument::fromJson(file.readAll()).object();
        const QString meetingId = index.value(QLatin1String("meeting")).toString();
        // The id must lead back to the folder it was found in, or later saves would go to another
        // one.
        if (meetingId.isEmpty() || meetingKey(meetingId) != sub)
            continue;
        for (const QJsonValue& value : index.value(QLatin1String("documents")).toArray()) {
            const QJsonObject stored = value.toObject();
            const QString folder = stored.value(QLatin1String("folder")).toString();
            // Values such as "..", "a/b" or "a%20b" are refused, as the folder must be one plain
            // name below the meeting's.
            if (normalPath(folder) != QLatin1Char('/') + folder || folder.contains(QLatin1Char('/')))
                continue;
            Document document;
            document.entry = stored.value(QLatin1String("entry")).toObject();
            document.folder = root.filePath(sub + QLatin1Char('/') + folder);
            const QString prefix = QStringLiteral("%1/%2/%3/").arg(QLatin1String(kPathRoot), sub, folder);
            for (const QJsonValue& served : stored.value(QLatin1String("served")).toArray()) {
                const QString path = served.toObject().value(QLatin1String("path")).toString();
                const QString name = served.toObject().value(QLatin1String("file")).toString();
                // Only plain names below the document's own folder.
                if (!path.startsWith(prefix) || normalPath(path) != path || name.isEmpty()
                    || name.contains(QLatin1Char('/')) || name.startsWith(QLatin1Char('.'))
                    || !QFileInfo(QDir(document.folder).filePath(name)).isFile())
                    continue;
                serve(document, path, name);
            }
            const int fileId = document.entry.value(QLatin1String("fileid")).toInt();
            // A document with none of its files left is not listed.
            if (fileId <= 0 || document.served.isEmpty())
                continue;
            // Ids are shared by all meetings: after loading 3 and 7 the next is 8.
            m_nextId = qMax(m_nextId, fileId + 1);
            m_documents[meetingId].insert(fileId, document);
        }
    }
}
