// Theme documents, as both loaders meet them: from the database (pictures
// already in the image table, re-keyed by the document; no namespace
// processing) and from a file (pictures loaded from "GeneralControl/" beside
// it; namespace processing). The tables are cleared before each input.
#include "FuzzSupport.h"
#include "tlui/themeloader.h"
#include "tlui/themeparser.h"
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
    if (!doc.setContent(xml, false))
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
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 256 * 1024)
        return 0;
    const QByteArray xml(reinterpret_cast<const char*>(data), static_cast<int>(size));
    fromDatabase(xml);
    fromFile(xml);
    return 0;
}
