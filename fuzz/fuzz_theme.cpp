// Theme documents, as both loaders meet them: from the database (pictures
// already in the image table, re-keyed by the document; no namespace
// processing) and from a file (pictures loaded from "GeneralControl/" beside
// it; namespace processing). The tables are cleared before each input.
#include "AnnouncedPng.h"
#include "FuzzSupport.h"
#include "tlui/themeloader.h"
#include "tlui/themeparser.h"
#include "tlui/themepicture.h"
#include "tlui/themetables.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

QTemporaryDir* scratch = nullptr;
// Kept for the whole run and never destroyed: the offscreen platform plugin
// leaves allocations behind when the application object goes away, which
// the leak checker would report at exit as a finding.
QGuiApplication* app = nullptr;

QString scratchPath(const QString& name)
{
    return scratch->path() + QLatin1Char('/') + name;
}

QPixmap smallPicture()
{
    QImage image(2, 2, QImage::Format_ARGB32);
    image.fill(Qt::red);
    return QPixmap::fromImage(image);
}

// 20000 x 20000 pixels announced, a few bytes of pixel data.
QByteArray hugePicture()
{
    return announcedpng::png(20000, 20000);
}

void checkPictureBounds()
{
    for (const QPixmap& picture : ThemeTables::instance().images)
        FUZZ_CHECK(picture.width() <= themepicture::kMaxSide && picture.height() <= themepicture::kMaxSide);
    FUZZ_CHECK(ThemeTables::instance().picturePixels <= themepicture::kMaxTotalPixels);
}

void fromDatabase(const QByteArray& xml)
{
    ThemeTables& t = ThemeTables::instance();
    t.clear();
    t.themePath = scratchPath(QStringLiteral("skins.db"));
    t.themeFolder = scratch->path() + QLatin1Char('/');
    // Pictures arrive from the database under their file names.
    t.images[QStringLiteral("pic.png")] = smallPicture();
    t.images[QStringLiteral("btn_normal.png")] = smallPicture();
    QDomDocument doc;
    if (!themeDocumentWithinBounds(xml, t.themePath) || !doc.setContent(xml, false))
        return;
    const QDomElement root = doc.documentElement();
    if (root.tagName() == QLatin1String("theme"))
        parseTheme(root);
}

void fromFile(const QByteArray& xml)
{
    ThemeTables::instance().clear();
    const QString path = scratchPath(QStringLiteral("theme.xml"));
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(xml) == xml.size());
    file.close();
    loadThemeFile(path);
    checkPictureBounds();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    silenceQtMessages();
    app = new QGuiApplication(*argc, *argv);
    scratch = new QTemporaryDir;
    FUZZ_CHECK(scratch->isValid());
    FUZZ_CHECK(QDir(scratch->path()).mkdir(QStringLiteral("GeneralControl")));
    FUZZ_CHECK(smallPicture().save(scratchPath(QStringLiteral("GeneralControl/pic.png"))));
    QFile huge(scratchPath(QStringLiteral("GeneralControl/huge.png")));
    const QByteArray hugeBytes = hugePicture();
    FUZZ_CHECK(huge.open(QIODevice::WriteOnly) && huge.write(hugeBytes) == hugeBytes.size());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Past the nesting that once overflowed the stack (30,000 levels in
    // 340 KB), with room to spare.
    if (size > 512 * 1024)
        return 0;
    const QByteArray xml(reinterpret_cast<const char*>(data), static_cast<int>(size));
    fromDatabase(xml);
    fromFile(xml);
    return 0;
}
