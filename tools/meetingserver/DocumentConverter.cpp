/*
 * Turns one stored upload into PDF files beside it, choosing the way by file suffix. A caller asks
 * kindOf for the kind and passes it to convert, which runs pdfseparate on a PDF, draws a picture
 * into a one-page PDF, or writes nothing for media. No state is kept between calls. A failed
 * result carries only an error text, so files already put into the folder are left for the caller
 * to remove.
 */
#include "DocumentConverter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

namespace {

constexpr int kSplitTimeoutMs = 120000;

const QStringList& mediaSuffixes()
{
    static const QStringList list = {"mp4", "flv", "swf", "wma", "wav", "aif", "aifc", "aiff", "mid", "midi",
                                     "rmi", "mpa", "mp2", "m1a", "m2a", "m4a", "aac", "m2ts", "evo", "mp3", "cda"};
    return list;
}

DocumentConverter::Result failed(const QString& why)
{
    DocumentConverter::Result result;
    result.error = why;
    return result;
}

DocumentConverter::Result splitPdf(const QString& folder, const QString& source, const QString& stem)
{
    // The work folder lies inside the target folder, so keeping a page is a plain rename, and it
    // deletes itself with any leftovers on return.
    QTemporaryDir work(QDir(folder).filePath(QStringLiteral(".split-XXXXXX")));
    if (!work.isValid())
        return failed(QStringLiteral("no work folder"));
    QProcess split;
    split.setProgram(QStringLiteral("pdfseparate"));
    split.setArguments({QFileInfo(source).absoluteFilePath(), work.filePath(QStringLiteral("page%05d.pdf"))});
    split.start();
    // waitForFinished is false both when the program could not start and when the time runs out.
    // The kill and the second wait end a process that still runs before its work folder goes.
    if (!split.waitForFinished(kSplitTimeoutMs) || split.exitStatus() != QProcess::NormalExit
        || split.exitCode() != 0) {
        split.kill();
        split.waitForFinished();
        return failed(QStringLiteral("pdfseparate: ") + QString::fromLocal8Bit(split.readAllStandardError()).trimmed());
    }
    DocumentConverter::Result result;
    const QString document = stem + QStringLiteral(".pdf");
    // A source already named like the document, such as doc.pdf with the stem doc, is the document
    // itself and needs no copy.
    if (QFileInfo(source).fileName() != document && !QFile::copy(source, QDir(folder).filePath(document)))
        return failed(QStringLiteral("cannot keep the document"));
    result.written << document;
    // The page count is found by probing page00001.pdf, page00002.pdf and so on until a number is
    // missing.
    for (int page = 1;; ++page) {
        const QString piece = work.filePath(QStringLiteral("page%1.pdf").arg(page, 5, 10, QLatin1Char('0')));
        if (!QFile::exists(piece))
            break;
        const QString name = DocumentConverter::pageName(stem, page);
        if (!QFile::rename(piece, QDir(folder).filePath(name)))
            return failed(QStringLiteral("cannot keep page %1").arg(page));
        result.written << name;
        result.pages = page;
    }
    result.ok = result.pages > 0;
    if (!result.ok)
        result.error = QStringLiteral("no pages");
    return result;
}

bool writePicturePdf(const QImage& picture, const QString& path)
{
    QPdfWriter writer(path);
    // At 72 dots per inch one device unit is one point, so an 800 by 600 picture fills a page of
    // 800 by 600 points. The page layout must be set before the painter begins the first page.
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QSizeF(picture.size()), QPageSize::Point));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    painter.drawImage(QRect(QPoint(0, 0), picture.size()), picture);
    return painter.end();
}

DocumentConverter::Result pictureToPdf(const QString& folder, const QString& source, const QString& stem)
{
    const QImage picture(source);
    if (picture.isNull())
        return failed(QStringLiteral("not a picture"));
    const QString document = stem + QStringLiteral(".pdf");
    const QString page = DocumentConverter::pageName(stem, 1);
    if (!writePicturePdf(picture, QDir(folder).filePath(document))
        || !QFile::copy(QDir(folder).filePath(document), QDir(folder).filePath(page)))
        return failed(QStringLiteral("cannot write the PDF"));
    DocumentConverter::Result result;
    result.ok = true;
    result.pages = 1;
    result.written << document << page;
    return result;
}

} // namespace

DocumentConverter::Kind DocumentConverter::kindOf(const QString& fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("pdf"))
        return Pdf;
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg") || suffix == QLatin1String("png")
        || suffix == QLatin1String("bmp"))
        return Picture;
    if (mediaSuffixes().contains(suffix))
        return Media;
    return Unsupported;
}

QString DocumentConverter::pageName(const QString& stem, int page)
{
    // The arg call applies to the literal alone, so a percent sign in stem stays as it is.
    return stem + QStringLiteral("%1.pdf").arg(page, 5, 10, QLatin1Char('0'));
}

DocumentConverter::Result DocumentConverter::convert(const QString& folder, const QString& source,
                                                     const QString& stem, Kind kind)
{
    switch (kind) {
    case Pdf:
        return splitPdf(folder, source, stem);
    case Picture:
        return pictureToPdf(folder, source, stem);
    // Media counts as one page with an empty written list, so callers must not ask for its first
    // name.
    case Media: {
        Result result;
        result.ok = true;
        result.pages = 1;
        return result;
    }
    default:
        return failed(QStringLiteral("no converter for this type"));
    }
}
