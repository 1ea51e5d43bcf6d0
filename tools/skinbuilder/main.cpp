// skinbuilder: builds the theme database from the theme source.
//
//   skinbuilder --xml theme.xml --pictures pictures.txt --icons <icon theme dir> --out skins.db
//   skinbuilder --pictures pictures.txt --icons <icon theme dir> --png-dir <folder>
//
// The second form writes the pictures as "<name>.png" files into a folder,
// for modules that compile their pictures in (the whiteboard).
//
// Every listed picture is produced at its listed size and stored as PNG under
// "<name>.png"; the theme document gets an image section that gives each
// picture its name, so windows find it as "#<name>". References in the
// document ("#name" values) that name nothing in the theme stop the build, so
// a typo surfaces here and not as a blank control.

#include "picturelist.h"
#include "picturerenderer.h"
#include "themedatabasewriter.h"

#include <QBuffer>
#include <QCommandLineParser>
#include <QDomDocument>
#include <QFile>
#include <QGuiApplication>
#include <QSet>
#include <QTextStream>

namespace {

// Gives every function here one shared stream on standard error, built at the first call. A "\n"
// does not flush a QTextStream, so messages may appear only when the static is destroyed at exit.
QTextStream& err()
{
    static QTextStream stream(stderr);
    return stream;
}

bool readDocument(const QString& path, QDomDocument* doc)
{
    QFile file(path);
    QString message;
    int line = 0;
    // When the open fails, setContent() is never called: line stays 0 and message stays empty, and
    // the file's own error text is printed instead of a parse error.
    if (!file.open(QIODevice::ReadOnly) || !doc->setContent(&file, false, &message, &line)) {
        err() << path << ":" << line << ": " << (message.isEmpty() ? file.errorString() : message) << "\n";
        return false;
    }
    if (doc->documentElement().tagName() != QLatin1String("theme")) {
        err() << path << ": the root element must be <theme>\n";
        return false;
    }
    return true;
}

// Adds one entry per picture, for example id="logo" value="logo.png". The value must equal the key
// that writeDatabase() stores the picture under. Run this before checkReferences(), which learns
// the picture names from these entries.
void addImageSection(QDomDocument* doc, const QList<PictureSpec>& pictures)
{
    QDomElement root = doc->documentElement();
    QDomElement section = doc->createElement(QStringLiteral("tlimage"));
    for (const PictureSpec& p : pictures) {
        QDomElement image = doc->createElement(QStringLiteral("image"));
        image.setAttribute(QStringLiteral("id"), p.name);
        image.setAttribute(QStringLiteral("value"), p.name + QStringLiteral(".png"));
        section.appendChild(image);
    }
    // Pictures must be known before the windows that name them.
    root.insertBefore(section, root.firstChild());
}

// Gathers names from exactly two levels below the root: the sections, then their direct entries.
// An entry's id and name attributes both count and land in one set, so a reference is checked for
// existence but not for the kind of thing it names.
void collectNames(const QDomElement& root, QSet<QString>* names)
{
    for (QDomElement s = root.firstChildElement(); !s.isNull(); s = s.nextSiblingElement()) {
        for (QDomElement e = s.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
            if (e.hasAttribute(QStringLiteral("id")))
                names->insert(e.attribute(QStringLiteral("id")));
            if (e.hasAttribute(QStringLiteral("name")))
                names->insert(e.attribute(QStringLiteral("name")));
        }
    }
}

// Checks the attributes of each window's direct children. A value of "#logo" passes when "logo" is
// in the collected set. Any value starting with '#' is taken as a reference, so a colour written
// that way would be reported too.
bool checkReferences(const QDomElement& root)
{
    QSet<QString> names;
    collectNames(root, &names);
    bool ok = true;
    const QDomNodeList all = root.elementsByTagName(QStringLiteral("window"));
    for (int i = 0; i < all.size(); ++i) {
        const QDomElement window = all.at(i).toElement();
        for (QDomElement c = window.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
            const QDomNamedNodeMap attrs = c.attributes();
            for (int a = 0; a < attrs.size(); ++a) {
                const QString value = attrs.item(a).nodeValue();
                if (value.startsWith('#') && !names.contains(value.mid(1))) {
                    err() << "window " << window.attribute(QStringLiteral("name")) << ": " << value
                          << " names nothing in the theme\n";
                    // Go on after a bad reference, so that one run reports them all.
                    ok = false;
                }
            }
        }
    }
    return ok;
}

// Returns the PNG bytes in memory. The format is named explicitly because a buffer has no file
// name suffix to derive it from.
QByteArray encodePng(const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// Builds the database under a temporary name beside the target. Any failure before the final swap
// returns early and leaves an existing database as it was.
bool writeDatabase(const QString& out, const QList<PictureSpec>& pictures, PictureRenderer& renderer,
                   const QByteArray& xml)
{
    const QString temp = out + QStringLiteral(".tmp");
    {
        // The writer lives in this inner block so that it is destroyed before its file is renamed
        // below.
        ThemeDatabaseWriter writer(temp);
        if (!writer.open()) {
            err() << temp << ": " << writer.error() << "\n";
            return false;
        }
        for (const PictureSpec& p : pictures) {
            const QImage image = renderer.render(p);
            // A wrong size counts as a failure just like a null image, so a stored picture always
            // has its listed size.
            if (image.isNull() || image.size() != p.size) {
                err() << "picture " << p.name << " (line " << p.line << "): " << renderer.error() << "\n";
                return false;
            }
            if (!writer.addPicture(p.name + QStringLiteral(".png"), encodePng(image))) {
                err() << writer.error() << "\n";
                return false;
            }
        }
        // The document goes in after all pictures, and the commit comes last.
        if (!writer.setDocument(xml) || !writer.commit()) {
            err() << writer.error() << "\n";
            return false;
        }
    }
    // Replace the old database only once the new one is complete.
    QFile::remove(out);
    // QFile::rename() does not overwrite, which is why the target is removed first. The result of
    // that removal is not needed: a missing target is fine, and one that could not be removed
    // makes this rename fail.
    if (!QFile::rename(temp, out)) {
        err() << "cannot move " << temp << " to " << out << "\n";
        return false;
    }
    return true;
}

// Writes straight to the final names, so pictures written before a failure stay in the folder. The
// folder must already exist, as opening a file does not create it.
bool writePngFolder(const QString& dir, const QList<PictureSpec>& pictures, PictureRenderer& renderer)
{
    for (const PictureSpec& p : pictures) {
        const QImage image = renderer.render(p);
        if (image.isNull() || image.size() != p.size) {
            err() << "picture " << p.name << " (line " << p.line << "): " << renderer.error() << "\n";
            return false;
        }
        const QString path = dir + QLatin1Char('/') + p.name + QStringLiteral(".png");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(encodePng(image)) < 0) {
            err() << path << ": " << file.errorString() << "\n";
            return false;
        }
    }
    return true;
}

} // namespace

// Exit codes: 0 for success, 1 when reading, checking, rendering or writing fails, 2 when a
// required option is missing.
int main(int argc, char* argv[])
{
    // The platform plugin is chosen while QGuiApplication is constructed, so this has to come
    // first. "offscreen" lets the tool run without a display; a value already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOptions({{"xml", "Theme document.", "file"},
                       {"pictures", "Picture list.", "file"},
                       {"icons", "Icon theme folder.", "dir"},
                       {"out", "Theme database to write.", "file"},
                       {"png-dir", "Write the pictures as PNG files into this folder instead.", "dir"}});
    parser.process(app);
    // With --png-dir the tool takes this branch and returns from it; --xml and --out are then
    // ignored.
    if (!parser.value("png-dir").isEmpty()) {
        PictureList list;
        if (parser.value("pictures").isEmpty() || parser.value("icons").isEmpty()) {
            err() << "--png-dir needs --pictures and --icons\n";
            return 2;
        }
        if (!list.read(parser.value("pictures"))) {
            err() << parser.value("pictures") << ": " << list.error() << "\n";
            return 1;
        }
        PictureRenderer renderer(parser.value("icons"));
        return writePngFolder(parser.value("png-dir"), list.pictures(), renderer) ? 0 : 1;
    }
    for (const char* option : {"xml", "pictures", "icons", "out"}) {
        if (parser.value(option).isEmpty()) {
            err() << "missing --" << option << "\n";
            return 2;
        }
    }

    PictureList list;
    if (!list.read(parser.value("pictures"))) {
        err() << parser.value("pictures") << ": " << list.error() << "\n";
        return 1;
    }
    QDomDocument doc;
    if (!readDocument(parser.value("xml"), &doc))
        return 1;
    addImageSection(&doc, list.pictures());
    if (!checkReferences(doc.documentElement()))
        return 1;

    PictureRenderer renderer(parser.value("icons"));
    // The document is serialised only now, so the stored copy includes the image section added
    // above.
    if (!writeDatabase(parser.value("out"), list.pictures(), renderer, doc.toByteArray(1)))
        return 1;
    return 0;
}
