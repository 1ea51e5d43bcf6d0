/*
 * Decodes a theme picture only after its announced size has passed a limit per side and a limit
 * for the whole theme. The path overload opens the file and hands it to the device overload, which
 * keeps the running total in ThemeTables.
 */
#include "themepicture.h"

#include "themetables.h"

#include <QBuffer>
#include <QDebug>
#include <QFile>
#include <QImage>
#include <QImageReader>

namespace themepicture {

namespace {

void leaveOut(const QString& name, const QString& why)
{
    qWarning().noquote() << QStringLiteral("theme: picture %1 left out: %2").arg(name, why);
}

} // namespace

QPixmap read(QIODevice* device, const QString& name)
{
    QImageReader reader(device);
    const QSize size = reader.size();
    if (!size.isValid()) {
        // Not a picture at all is no news; one of unknown size is refused.
        if (reader.canRead())
            leaveOut(name, QStringLiteral("its size cannot be told before decoding it"));
        return QPixmap();
    }
    if (size.width() > kMaxSide || size.height() > kMaxSide) {
        leaveOut(name, QStringLiteral("%1x%2 pixels, more than %3 a side")
                           .arg(size.width()).arg(size.height()).arg(kMaxSide));
        return QPixmap();
    }
    qint64& total = ThemeTables::instance().picturePixels;
    const qint64 pixels = qint64(size.width()) * size.height();
    // Reaching the bound exactly is allowed: sixteen pictures of 1024x1024 make 16777216 pixels
    // and fit, and one more pixel is refused.
    if (total + pixels > kMaxTotalPixels) {
        leaveOut(name, QStringLiteral("the theme's pictures would take more than %1 pixels together")
                           .arg(kMaxTotalPixels));
        return QPixmap();
    }
    const QImage image = reader.read();
    // The decoded image is measured again, as it need not match the announced size. Returning
    // before the total is raised means a failed picture uses up none of the allowance.
    if (image.isNull() || image.width() > kMaxSide || image.height() > kMaxSide)
        return QPixmap();
    total += qint64(image.width()) * image.height();
    return QPixmap::fromImage(image);
}

QPixmap read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QPixmap();
    return read(&file, path);
}

} // namespace themepicture
