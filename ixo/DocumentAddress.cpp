/*
 * Derives page and media addresses from a document's address, and turns addresses into cache file
 * paths. Both uses parse the address first and find the last path segment in its encoded form.
 * Address building edits that encoded path and puts it back into the URL; cache naming decodes the
 * segment, checks it as a file name and prefixes a hash. Refusal is signalled by an empty string,
 * which passes on from one step to the next.
 */
#include "DocumentAddress.h"

#include <QCryptographicHash>
#include <QDir>
#include <QUrl>

namespace {

// File names longer than this (in UTF-8) are refused rather than left to
// fail when the file is created.
constexpr int kMaxNameBytes = 200;

bool fetchableScheme(const QUrl& url)
{
    // An address without a scheme passes, so relative paths work; "file:" and "ftp:" do not.
    const QString scheme = url.scheme();
    return scheme.isEmpty() || scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

QUrl parsed(const QString& address)
{
    const QUrl url(address, QUrl::TolerantMode);
    if (!url.isValid() || !fetchableScheme(url))
        return QUrl();
    return url;
}

// The path as sent, with its last segment's start.
QString encodedPath(const QUrl& url, int* segmentStart)
{
    // Staying encoded keeps "%2F" inside its segment, so only real separators decide where the
    // last segment starts.
    QString path = url.path(QUrl::FullyEncoded);
    // With a host but no path, text appended to an empty path would lack the leading slash a URL
    // with a host requires.
    if (path.isEmpty() && !url.authority().isEmpty())
        path = QStringLiteral("/");
    *segmentStart = path.lastIndexOf(QLatin1Char('/')) + 1;
    return path;
}

} // namespace

QString DocumentAddress::suffix(const QString& address)
{
    const QString name = lastSegment(address);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1).toLower();
}

QString DocumentAddress::insertBeforeSuffix(const QString& address, const QString& text)
{
    QUrl url = parsed(address);
    if (url.isEmpty())
        return QString();
    int start = 0;
    QString path = encodedPath(url, &start);
    // The last dot may belong to a folder: in "/v1.2/doc" it is at 3 while the segment starts at
    // 6, so the text is appended.
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot >= start)
        path.insert(dot, text);
    else
        path.append(text);
    // The path is already encoded; tolerant mode keeps its "%20", where the default decoded mode
    // would turn it into "%2520".
    url.setPath(path, QUrl::TolerantMode);
    return url.isValid() ? url.toString(QUrl::FullyEncoded) : QString();
}

QString DocumentAddress::pageAddress(const QString& address, int page)
{
    // Five digits is a minimum width, so page 100000 keeps all six. A segment that lastSegment()
    // refuses has no suffix and takes the hyphen form.
    if (suffix(address) == QLatin1String("pdf"))
        return insertBeforeSuffix(address, QStringLiteral("%1").arg(page, 5, 10, QLatin1Char('0')));
    return insertBeforeSuffix(address, QLatin1Char('-') + QString::number(page));
}

QString DocumentAddress::mediaAddress(const QString& address)
{
    return insertBeforeSuffix(address, QStringLiteral("-1"));
}

QString DocumentAddress::lastSegment(const QString& address)
{
    const QUrl url = parsed(address);
    if (url.isEmpty())
        return QString();
    int start = 0;
    const QString path = encodedPath(url, &start);
    // Decoding comes after the split, so an encoded slash turns up inside the name and
    // plainFileName() refuses it.
    return plainFileName(QUrl::fromPercentEncoding(path.mid(start).toUtf8()));
}

QString DocumentAddress::plainFileName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")
        || name.toUtf8().size() > kMaxNameBytes)
        return QString();
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20
            || c.unicode() == 0x7f)
            return QString();
    }
    return name;
}

QString DocumentAddress::shortHash(const QString& address)
{
    // The address is hashed exactly as given, so two spellings of one address get separate cache
    // files.
    return QString::fromLatin1(
        QCryptographicHash::hash(address.toUtf8(), QCryptographicHash::Sha1).toHex().left(12));
}

QString DocumentAddress::cacheFile(const QString& folder, const QString& address, const QString& name)
{
    const QString plain = plainFileName(name);
    if (plain.isEmpty() || folder.isEmpty())
        return QString();
    const QString root = QDir::cleanPath(folder);
    const QString joined = QDir::cleanPath(root + QLatin1Char('/') + shortHash(address) + QLatin1Char('-') + plain);
    // cleanPath() leaves a trailing slash only on a root folder such as "/"; adding another would
    // give "//", which no cleaned path starts with.
    const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    // The slash ending the prefix keeps "/cache2/x" from passing as inside "/cache"; the second
    // test refuses anything in a subfolder.
    if (!joined.startsWith(prefix) || joined.indexOf(QLatin1Char('/'), prefix.size()) >= 0)
        return QString();
    return joined;
}

QString DocumentAddress::cacheFileOf(const QString& folder, const QString& address)
{
    return cacheFile(folder, address, lastSegment(address));
}

bool DocumentAddress::isAudioOrVideo(const QString& path)
{
    static const char* const extensions[] = {".wma", ".wav", ".aif", ".aifc", ".aiff", ".mid",
                                             ".midi", ".rmi", ".mpa", ".mp2", ".m1a", ".m2a",
                                             ".m4a", ".aac", ".m2ts", ".evo", ".mp3", ".cda"};
    const QString lower = path.toLower();
    for (const char* extension : extensions) {
        if (lower.endsWith(QLatin1String(extension)))
            return true;
    }
    return false;
}
