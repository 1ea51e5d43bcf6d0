/*
 * Runs the local document server for tests, counts page requests from its log, and draws small PDF
 * and picture files to upload. The counting depends on the log's wording, "GET", path and a
 * number.
 */
#include "DocumentServer.h"

#include <QDir>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

bool DocumentServer::start(const QStringList& options)
{
    // The caller's options come after the fixed ones, which name the meeting and the documents
    // folder.
    return process.start(QStringList{QStringLiteral("--meeting"), QStringLiteral("1001"),
                                     QStringLiteral("--documents"), documents.path()}
                         + options);
}

QString DocumentServer::base() const
{
    return QStringLiteral("http://%1:%2").arg(process.host()).arg(process.port());
}

int DocumentServer::fetches(const QString& end)
{
    const QString log = QString::fromUtf8(process.log());
    const QRegularExpression line(QStringLiteral("GET (\\S+) \\d+"));
    int count = 0;
    // Repeated requests count separately, so retries show up. Matching the end of the path lets
    // callers name just the file, such as "doc00003.pdf".
    for (auto it = line.globalMatch(log); it.hasNext();)
        count += it.next().captured(1).endsWith(end);
    return count;
}

QString makePdf(const QString& folder, const QString& name, int pages)
{
    const QString path = QDir(folder).filePath(name);
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&writer);
    for (int page = 1; page <= pages; ++page) {
        // A QPdfWriter starts with its first page open, so three pages need only two newPage()
        // calls.
        if (page > 1)
            writer.newPage();
        // The red part changes with the page: 40 on page 1, 240 on page 6, and 280 % 255 = 25 on
        // page 7.
        painter.fillRect(QRect(200, 200, 3000, 3000), QColor(40 * page % 255, 90, 160));
    }
    return path;
}

QString makePicture(const QString& folder, const QString& name, QSize size)
{
    const QString path = QDir(folder).filePath(name);
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(QColor(30, 120, 200));
    picture.save(path);
    return path;
}
