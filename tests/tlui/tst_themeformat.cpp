/*
 * Writes small themes into a temporary folder, as XML files or SQLite databases, loads them and
 * checks through the lookup functions what reached the tables. The loaders and the lookups meet in
 * one ThemeTables instance, which has to be empty before a load can take effect. A document is
 * read from top to bottom and its references are resolved on the spot, so the order of sections in
 * the test themes is part of what is tested. Pictures are told apart by their size, and failed
 * loads by the return value, the loaded flag and the expected log line.
 */
#include "AnnouncedPng.h"
#include "tlui/stylelookup.h"
#include "tlui/themeloader.h"
#include "tlui/themetables.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Pictures = QList<QPair<QString, QByteArray>>;

// Encodes a plain red picture in memory. The tests recognise a picture by its width and height, so
// those should differ between pictures that could be mixed up.
QByteArray png(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

// Puts each element inside the one before: nested(2) gives <w><w></w></w>. The root that
// themeDoc() adds is one more level on top.
QByteArray nested(int levels)
{
    return QByteArray("<w>").repeated(levels) + QByteArray("</w>").repeated(levels);
}

QByteArray themeDoc(const QByteArray& sections)
{
    // The sections are kept in the order given, which decides whether a reference finds its
    // target.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<theme>" + sections + "</theme>";
}

bool writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    // A failed open skips the write, and a short write counts as failure. The file is closed when
    // f goes out of scope, so the content is on disk before a loader opens it.
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

// Written through a connection of its own, as the builder does, so the
// loader's default connection is left alone.
bool writeDatabase(const QString& path, const Pictures& pictures, const QByteArray& xml)
{
    // Gathers the result of every step; after the first failure the remaining statements are no
    // longer executed.
    bool ok = false;
    {
        // The inner block ends the life of db and q before removeDatabase() is called. Qt warns
        // that the connection is still in use if either of them survives until then.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "fixture");
        db.setDatabaseName(path);
        ok = db.open();
        QSqlQuery q(db);
        ok = ok && q.exec("CREATE TABLE pixmap (filename TEXT, data BLOB)")
            && q.exec("CREATE TABLE xml (data BLOB)");
        for (const auto& p : pictures) {
            // Rows go in one by one in list order, which laterPictureRowReplacesEarlier() needs
            // for its two rows of the same name.
            q.prepare("INSERT INTO pixmap (filename, data) VALUES (?, ?)");
            q.addBindValue(p.first);
            q.addBindValue(p.second);
            ok = ok && q.exec();
        }
        // A null array leaves the xml table without a row, which is how the "db without document"
        // case is made. An empty array that is not null would still insert a row.
        if (!xml.isNull()) {
            q.prepare("INSERT INTO xml (data) VALUES (?)");
            q.addBindValue(xml);
            ok = ok && q.exec();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("fixture");
    return ok;
}

// Global because a Qt message handler is a plain function pointer and cannot capture a counter.
int messages = 0;
void countMessages(QtMsgType, const QMessageLogContext&, const QString&)
{
    ++messages;
}

// QTest::ignoreMessage() compares a plain string with the whole message, so this has to match the
// logged text character for character, spelling included.
const char* const missText =
    "*********** read xml's file failed by key, buttonstyle is setted default style!  KEY:";

} // namespace

class TestThemeFormat : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void colorValues_data();
    void colorValues();
    void tableUsedBeforeItIsFilled();
    void redefinedColourKeepsEarlierStyles();
    void databasePicturesTakeTheirImageId();
    void laterPictureRowReplacesEarlier();
    void imageSourceFollowsThePath_data();
    void imageSourceFollowsThePath();
    void backslashPathFindsFolder();
    void childElementsResetWhatTheyRead();
    void styleReferences();
    void picturesPastTheirBoundsAreLeftOut_data();
    void picturesPastTheirBoundsAreLeftOut();
    void failedLoads_data();
    void failedLoads();
    void secondLoadAfterSuccess();
    void lookupDropsTheMarker();
    void buttonMissIsLoggedOthersSilent();
    void themeFontFromFontStyle();

private:
    bool loadFile(const QByteArray& sections);
    QTemporaryDir m_dir;
};

void TestThemeFormat::init()
{
    // QtTest runs init() before each test function and before each data row. Without the clearing,
    // the first successful load would turn the later ones into no-ops, as secondLoadAfterSuccess()
    // shows.
    ThemeTables::instance().clear();
    QVERIFY(m_dir.isValid());
}

bool TestThemeFormat::loadFile(const QByteArray& sections)
{
    // The row's tag goes into the name with blanks removed, so the row "functional alpha" writes
    // themefunctionalalpha.xml. Tests without rows share theme.xml and overwrite it, which works
    // because each one writes before it loads.
    const QString path = m_dir.filePath(QString("theme%1.xml").arg(QTest::currentDataTag()).remove(' '));
    return writeFile(path, themeDoc(sections)) && loadThemeFile(path);
}

void TestThemeFormat::colorValues_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("functional") << "rgba(42,178,241,255)" << QColor(42, 178, 241, 255);
    QTest::newRow("functional alpha") << "rgba(42,178,241,128)" << QColor(42, 178, 241, 128);
    QTest::newRow("blanks") << "rgba( 1, 2 ,3 , 4)" << QColor(1, 2, 3, 4);
    // The last character is cut off as if it were the closing bracket, so the alpha part 255 is
    // read as 25.
    QTest::newRow("bare list loses last char") << "42,178,241,255" << QColor(42, 178, 241, 25);
    // A missing fourth part means alpha 255, while fewer than three parts give an invalid colour,
    // as the row "too few parts" expects.
    QTest::newRow("three parts opaque") << "rgb(1,2,3)" << QColor(1, 2, 3, 255);
    QTest::newRow("extra parts ignored") << "rgba(1,2,3,4,5)" << QColor(1, 2, 3, 4);
    QTest::newRow("unreadable part is 0") << "rgba(x,2,3,4)" << QColor(0, 2, 3, 4);
    QTest::newRow("too few parts") << "rgba(1,2)" << QColor();
    QTest::newRow("empty") << "" << QColor();
    // 300 is beyond the 0 to 255 range of a colour part. The whole colour becomes invalid; the
    // part is not clamped.
    QTest::newRow("out of range") << "rgba(300,0,0,255)" << QColor();
}

void TestThemeFormat::colorValues()
{
    QFETCH(QString, value);
    QFETCH(QColor, expected);
    QVERIFY(loadFile("<tlcolor><color id=\"c\" value=\"" + value.toUtf8() + "\"/></tlcolor>"));
    // Validity is compared first because rgba() returns a number for an invalid colour too, which
    // could pass for a real one.
    QCOMPARE(themeColor("#c").isValid(), expected.isValid());
    if (expected.isValid())
        QCOMPARE(themeColor("#c").rgba(), expected.rgba());
}

void TestThemeFormat::tableUsedBeforeItIsFilled()
{
    // The label names a colour and a font, and the list names a scroll bar, before any of them has
    // been read. Each reference is looked up once, when its element is read, and is not filled in
    // later.
    QVERIFY(loadFile("<tlwindow>"
                     "<window type=\"label\" name=\"l\"><forecolors normal=\"#blue\"/><property font=\"#big\"/></window>"
                     "<window type=\"listwidget\" name=\"list\"><property barstyle=\"#bar\"/></window>"
                     "<window type=\"scrollbar\" name=\"bar\"><property barwidth=\"3\"/></window>"
                     "</tlwindow>"
                     "<tlcolor><color id=\"blue\" value=\"rgba(0,0,255,255)\"/></tlcolor>"
                     "<tlfont><font id=\"big\" fontsize=\"20\"/></tlfont>"));
    // A colour that is not found becomes invalid, whereas a font or bar style that is not found
    // falls back to its defaults, size 12 and width 10.
    QVERIFY(!labelStyle("#l").forenormal.isValid());
    QCOMPARE(labelStyle("#l").font.fontsize, 12);
    QCOMPARE(listWidgetStyle("#list").barstyle.barwidth, 10);
    // The bar itself was loaded with width 3, so the list's 10 comes from the order alone.
    QCOMPARE(scrollBarStyle("#bar").barwidth, 3);
    QVERIFY(themeColor("#blue").isValid());
}

void TestThemeFormat::redefinedColourKeepsEarlierStyles()
{
    // The widget takes the colour's value when its window is read. The second definition replaces
    // the table entry, so a lookup gives 2,2,2, but the widget keeps 1,1,1.
    QVERIFY(loadFile("<tlcolor><color id=\"c\" value=\"rgba(1,1,1,255)\"/></tlcolor>"
                     "<tlwindow><window type=\"widget\" name=\"w\"><property bgcolor=\"#c\"/></window></tlwindow>"
                     "<tlcolor><color id=\"c\" value=\"rgba(2,2,2,255)\"/></tlcolor>"));
    QCOMPARE(widgetStyle("#w").bgcolor, QColor(1, 1, 1));
    QCOMPARE(themeColor("#c"), QColor(2, 2, 2));
}

// Database pictures are first known by their file name. An image element moves the picture from
// that name to its id, so a.png is gone once "pic" has taken it and "again" finds nothing. An id
// equal to the file name leaves the picture where it is.
void TestThemeFormat::databasePicturesTakeTheirImageId()
{
    const QString path = m_dir.filePath("ids.db");
    QVERIFY(writeDatabase(path, {{"a.png", png(5, 7)}, {"same.png", png(2, 2)}},
                          themeDoc("<tlimage>"
                                   "<image id=\"pic\" value=\"a.png\"/>"
                                   "<image id=\"again\" value=\"a.png\"/>"
                                   "<image id=\"same.png\" value=\"same.png\"/>"
                                   "<image id=\"none\" value=\"missing.png\"/>"
                                   "</tlimage>"
                                   "<tlwindow><window type=\"button\" name=\"b\">"
                                   "<images normal=\"#pic\" over=\"#a.png\"/></window></tlwindow>")));
    QVERIFY(loadThemeDatabase(path));
    QCOMPARE(themePixmap("#pic").size(), QSize(5, 7));
    QVERIFY(themePixmap("#a.png").isNull());
    QVERIFY(themePixmap("#again").isNull());
    QCOMPARE(themePixmap("#same.png").size(), QSize(2, 2));
    QVERIFY(themePixmap("#none").isNull());
    const TLButtonStyle b = buttonStyle("#b");
    QCOMPARE(b.images.normal.size(), QSize(5, 7));
    // The button's window is read after the images, when the name a.png no longer leads to a
    // picture.
    QVERIFY(b.images.over.isNull());
}

void TestThemeFormat::laterPictureRowReplacesEarlier()
{
    const QString path = m_dir.filePath("twice.db");
    // Two rows share a name and differ in size, 4 and 8, to show which one wins. The third holds
    // bytes that are no picture: its id stays null and the load still succeeds.
    QVERIFY(writeDatabase(path, {{"a.png", png(4, 4)}, {"a.png", png(8, 8)}, {"bad.png", "not an image"}},
                          themeDoc("<tlimage><image id=\"a\" value=\"a.png\"/><image id=\"bad\" value=\"bad.png\"/></tlimage>")));
    QVERIFY(loadThemeDatabase(path));
    QCOMPARE(themePixmap("#a").size(), QSize(8, 8));
    QVERIFY(themePixmap("#bad").isNull());
}

void TestThemeFormat::imageSourceFollowsThePath_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("fromFile");
    QTest::newRow("plain folder") << "plain" << true;
    // With ".db" anywhere in the path, even in a folder name, the picture file beside the theme is
    // not used, although the theme is loaded as a file.
    QTest::newRow(".db in the folder name") << "skins.db.d" << false;
}

void TestThemeFormat::imageSourceFollowsThePath()
{
    QFETCH(QString, folder);
    QFETCH(bool, fromFile);
    const QString dir = m_dir.filePath(folder);
    // The image's value is only a file name; the picture is looked for in the GeneralControl
    // folder next to the theme.
    QVERIFY(QDir().mkpath(dir + "/GeneralControl"));
    QVERIFY(writeFile(dir + "/GeneralControl/p.png", png(3, 6)));
    QVERIFY(writeFile(dir + "/theme.xml",
                      themeDoc("<tlimage><image id=\"p\" value=\"p.png\"/><image id=\"q\" value=\"nofile.png\"/></tlimage>")));
    QVERIFY(loadThemeFile(dir + "/theme.xml"));
    QCOMPARE(themePixmap("#p").isNull(), !fromFile);
    if (fromFile)
        QCOMPARE(themePixmap("#p").size(), QSize(3, 6));
    // A picture file that does not exist leaves its id null in both rows, without failing the
    // load.
    QVERIFY(themePixmap("#q").isNull());
    // The stored folder is absolute and ends with a slash, so a relative name can be appended
    // directly.
    QCOMPARE(ThemeTables::instance().themeFolder, QFileInfo(dir).absoluteFilePath() + "/");
}

void TestThemeFormat::backslashPathFindsFolder()
{
    const QString dir = m_dir.filePath("win");
    QVERIFY(QDir().mkpath(dir));
    QVERIFY(writeFile(dir + "/theme.xml", themeDoc("")));
    // The result is not checked, because a backslash separates folders only on Windows; elsewhere
    // no file of that name exists. The path and the folder have to be recorded in either case.
    loadThemeFile(dir + "\\theme.xml");
    // The path is kept exactly as passed in, backslash included, while the folder is derived with
    // forward slashes.
    QCOMPARE(ThemeTables::instance().themePath, dir + "\\theme.xml");
    QCOMPARE(ThemeTables::instance().themeFolder, QFileInfo(dir).absoluteFilePath() + "/");
}

// A child element sets everything it is responsible for, not only the attributes it carries. An
// attribute that is left out therefore undoes what an earlier element of the same kind had set,
// and differs from leaving out the whole element, which keeps the record's defaults.
void TestThemeFormat::childElementsResetWhatTheyRead()
{
    QVERIFY(loadFile("<tlfont><font id=\"f\" fontsize=\"15\" bold=\"true\" italic=\"yes\"/></tlfont>"
                     "<tlcolor><color id=\"red\" value=\"rgba(255,0,0,255)\"/></tlcolor>"
                     "<tlwindow>"
                     "<window type=\"button\" name=\"b\">"
                     "<property borderwidth=\"3\" borderradius=\"9\" bordercolor=\"#red\"/>"
                     "<property font=\"#f\"/>"
                     "<bgcolors normal=\"#red\"/>"
                     "</window>"
                     "<window type=\"label\" name=\"l\"><property bgcolor=\"#red\"/><forecolors over=\"#red\"/></window>"
                     "<window type=\"nonsense\" name=\"b\"/>"
                     "</tlwindow>"));
    // The last window repeats the name "b" with an unknown type, and the button must still be
    // found unchanged.
    const TLButtonStyle b = buttonStyle("#b");
    // The second property element has only a font, so the border width 3 and radius 9 from the
    // first are back to 0. That radius is not the 2 of a default-built button style either.
    QCOMPARE(b.frame.borderwidth, 0);
    QCOMPARE(b.frame.borderradius, 0);
    QVERIFY(!b.frame.bordercolor.isValid());
    QCOMPARE(b.frame.bgcolor, QColor(Qt::transparent));
    QCOMPARE(b.font.fontsize, 15);
    QVERIFY(b.font.bold);
    // The font wrote italic as "yes", which does not count as true.
    QVERIFY(!b.font.italic);
    QCOMPARE(b.bgcolors.normal, QColor(255, 0, 0));
    // The bgcolors element names only the normal colour, so the hover colour becomes invalid and
    // does not keep its default blue.
    QVERIFY(!b.bgcolors.over.isValid());
    // No textcolors element was given, so the default text colours remain.
    QCOMPARE(b.textcolors.normal, QColor(Qt::white));

    const TLLabelStyle l = labelStyle("#l");
    QCOMPARE(l.frame.bgcolor, QColor(255, 0, 0));
    QCOMPARE(l.font.fontsize, 12);
    QVERIFY(!l.forenormal.isValid());
    QCOMPARE(l.foreover, QColor(255, 0, 0));
}

// Windows refer to each other by name, so the theme lists them in the order of need: bar, list,
// edit, then the combo box built from both. The referenced style is nested inside the referring
// one.
void TestThemeFormat::styleReferences()
{
    QVERIFY(loadFile("<tlfont><font id=\"f\" fontsize=\"16\"/></tlfont>"
                     "<tlcolor><color id=\"g\" value=\"rgba(0,255,0,255)\"/></tlcolor>"
                     "<tlwindow>"
                     "<window type=\"scrollbar\" name=\"bar\"><property barwidth=\"6\" barradius=\"3\"/>"
                     "<bgcolors handlecolor=\"#g\"/></window>"
                     "<window type=\"listwidget\" name=\"list\"><property itemhight=\" 40 \" barstyle=\"#bar\"/>"
                     "<itemtext normal=\"#g\" font=\"#f\"/></window>"
                     "<window type=\"lineedit\" name=\"edit\"><property borderwidth=\"2\" bordercolor=\"#g\"/></window>"
                     "<window type=\"combobox\" name=\"combo\"><property lineedit=\"#edit\" listwidget=\"#list\"/></window>"
                     "<window type=\"scrolarea\" name=\"area\"><property barstyle=\"#nobar\"/></window>"
                     "</tlwindow>"));
    const TLListWidgetStyle list = listWidgetStyle("#list");
    // The value was written as " 40 ": blanks around a number are accepted.
    QCOMPARE(list.itemhight, 40);
    QCOMPARE(list.barstyle.barwidth, 6);
    QCOMPARE(list.barstyle.handlecolor, QColor(0, 255, 0));
    // The bar's bgcolors element sets only the handle, which leaves its background invalid and not
    // the default white.
    QVERIFY(!list.barstyle.bgcolor.isValid());
    // The list's font comes from its itemtext element, not from property.
    QCOMPARE(list.font.fontsize, 16);
    QCOMPARE(list.itemtext.normal, QColor(0, 255, 0));
    const TLComboBoxStyle combo = comboBoxStyle("#combo");
    QCOMPARE(combo.lineedit.frame.borderwidth, 2);
    QCOMPARE(combo.listwidget.itemhight, 40);
    // The combo box's own frame is not rebuilt from the referenced edit.
    QCOMPARE(combo.frame.borderwidth, 1);
    QCOMPARE(combo.frame.bordercolor, QColor(202, 202, 202));
    // An unknown bar name gives the default bar, 10 wide, and does not fail the load.
    QCOMPARE(scrollAreaStyle("#area").barstyle.barwidth, 10);
}

// Each picture is measured before it is decoded: too large a side, or too
// many pixels for the theme's pictures together, and it is left out, with a
// log line, from a database and from a file alike.
void TestThemeFormat::picturesPastTheirBoundsAreLeftOut_data()
{
    QTest::addColumn<QByteArray>("picture");
    QTest::addColumn<int>("copies");
    QTest::addColumn<int>("kept");
    QTest::addColumn<QString>("log");
    // An empty log text means that no warning is expected for this row.
    QTest::newRow("small") << png(3, 6) << 1 << 1 << QString();
    QTest::newRow("one pixel too wide") << png(1025, 1) << 1 << 0 << "1025x1 pixels, more than 1024 a side";
    QTest::newRow("one pixel too tall") << png(1, 1025) << 1 << 0 << "1x1025 pixels, more than 1024 a side";
    // The size stands only in the header of a tiny file. Decoded at four bytes a pixel it would
    // need 1.6 GB, so the bound has to be applied before any pixel is read.
    QTest::newRow("20000x20000 announced") << announcedpng::png(20000, 20000) << 1 << 0
                                           << "20000x20000 pixels, more than 1024 a side";
    // One such picture has 1048576 pixels. Sixteen make exactly 16777216, which is still allowed,
    // and the seventeenth goes over.
    QTest::newRow("17 of the largest") << png(1024, 1024) << 17 << 16
                                       << "the theme's pictures would take more than 16777216 pixels together";
}

void TestThemeFormat::picturesPastTheirBoundsAreLeftOut()
{
    QFETCH(QByteArray, picture);
    QFETCH(int, copies);
    QFETCH(int, kept);
    QFETCH(QString, log);
    QByteArray images;
    Pictures rows;
    // Each row gets a folder of its own, named after its tag with blanks turned into underscores.
    const QString dir = m_dir.filePath(QString(QTest::currentDataTag()).replace(' ', '_'));
    QVERIFY(QDir().mkpath(dir + "/GeneralControl"));
    for (int i = 0; i < copies; ++i) {
        const QString name = QStringLiteral("p%1.png").arg(i);
        images += QStringLiteral("<image id=\"p%1\" value=\"%2\"/>").arg(i).arg(name).toUtf8();
        rows << qMakePair(name, picture);
        QVERIFY(writeFile(dir + "/GeneralControl/" + name, picture));
    }
    const QByteArray doc = themeDoc("<tlimage>" + images + "</tlimage>");
    QVERIFY(writeFile(dir + "/theme.xml", doc));
    QVERIFY(writeDatabase(dir + "/skins.db", rows, doc));
    // The same pictures go through both loaders. The tables are cleared before each round, as the
    // second load would otherwise return at once and the first round's pictures would be counted
    // again.
    for (const bool fromDatabase : {true, false}) {
        ThemeTables::instance().clear();
        // ignoreMessage() also fails the test if the message never comes. One call is enough,
        // since each row with a log text leaves out exactly one picture. The free part before the
        // name allows for a folder or database path.
        if (!log.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^theme: picture .*p\\d+.png left out: "
                                                                  + QRegularExpression::escape(log) + "$"));
        QVERIFY(fromDatabase ? loadThemeDatabase(dir + "/skins.db") : loadThemeFile(dir + "/theme.xml"));
        int shown = 0;
        // Only the number of pictures kept is compared, not which ones they are.
        for (int i = 0; i < copies; ++i)
            shown += themePixmap(QStringLiteral("#p%1").arg(i)).isNull() ? 0 : 1;
        QCOMPARE(shown, kept);
    }
}

void TestThemeFormat::failedLoads_data()
{
    // The kind picks the branch in failedLoads(): "file" and "db" write the document first, while
    // "nofile" and "nodb" load a path that does not exist and ignore the xml column.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("xml");
    const QByteArray good = themeDoc("<tlcolor><color id=\"c\" value=\"rgba(1,2,3,255)\"/></tlcolor>");
    // Nested past the bound: not loaded, with a log line. Deep enough, the
    // document reader would overflow the stack.
    QTest::newRow("file nested 40000 deep") << "file" << themeDoc(nested(40000));
    QTest::newRow("db nested 40000 deep") << "db" << themeDoc(nested(40000));
    // The root counts as a level, so 64 elements inside it make 65, one more than the 64 allowed.
    QTest::newRow("file nested one past the bound") << "file" << themeDoc(nested(64));
    // Found by fuzz_theme: deep, with a wrong end tag and cut short.
    QTest::newRow("db nested 40000 deep and cut short")
        << "db" << QByteArray("<theme>") + QByteArray("<w>").repeated(40000) + "</w></ww></w>";
    QTest::newRow("file wrong root") << "file" << QByteArray("<Theme><tlcolor/></Theme>");
    QTest::newRow("file not well-formed") << "file" << QByteArray("<theme><tlcolor></theme>");
    QTest::newRow("file missing") << "nofile" << good;
    QTest::newRow("db wrong root") << "db" << QByteArray("<Theme/>");
    QTest::newRow("db not well-formed") << "db" << QByteArray("<theme>");
    // A null document makes writeDatabase() create the xml table without a row.
    QTest::newRow("db without document") << "db" << QByteArray();
    QTest::newRow("db missing") << "nodb" << good;
}

void TestThemeFormat::failedLoads()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, xml);
    // The tag serves as the file name and appears again in the expected warning, so both must be
    // formed the same way.
    const QString tag = QString(QTest::currentDataTag()).replace(' ', '_');
    if (QByteArray(QTest::currentDataTag()).contains("nested"))
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^theme: .*" + tag + "\\.(xml|db) nests its elements "
                                                              "deeper than 64 levels; it is not loaded$"));
    if (kind == "file") {
        QVERIFY(writeFile(m_dir.filePath(tag + ".xml"), xml));
        QVERIFY(!loadThemeFile(m_dir.filePath(tag + ".xml")));
    } else if (kind == "nofile") {
        QVERIFY(!loadThemeFile(m_dir.filePath("absent.xml")));
    } else if (kind == "db") {
        // The picture row is valid and only the document is bad, which shows what a half-finished
        // database load leaves behind.
        QVERIFY(writeDatabase(m_dir.filePath(tag + ".db"), {{"p.png", png(2, 2)}}, xml));
        QVERIFY(!loadThemeDatabase(m_dir.filePath(tag + ".db")));
        // Pictures read before the failure stay; nothing else is loaded.
        QVERIFY(!themePixmap("#p.png").isNull());
    } else {
        QVERIFY(!loadThemeDatabase(m_dir.filePath("absent.db")));
    }
    // The flag must stay false, because a load that finds it set would not read anything.
    QVERIFY(!ThemeTables::instance().loaded);
    QVERIFY(ThemeTables::instance().colors.isEmpty());

    // A failed load does not block a later one.
    QVERIFY(loadFile("<tlcolor><color id=\"c\" value=\"rgba(1,2,3,255)\"/></tlcolor>"));
    QCOMPARE(themeColor("#c"), QColor(1, 2, 3));
}

// Once a theme is loaded, further load calls report success without reading their argument. The
// second database holds another colour, and the tables keep the one from the first.
void TestThemeFormat::secondLoadAfterSuccess()
{
    const QString first = m_dir.filePath("first.db");
    const QString second = m_dir.filePath("second.db");
    QVERIFY(writeDatabase(first, {}, themeDoc("<tlcolor><color id=\"c\" value=\"rgba(1,1,1,255)\"/></tlcolor>")));
    QVERIFY(writeDatabase(second, {}, themeDoc("<tlcolor><color id=\"c\" value=\"rgba(2,2,2,255)\"/></tlcolor>")));
    QVERIFY(loadThemeDatabase(first));
    QVERIFY(loadThemeDatabase(second));
    // This file does not exist, so the true result can only come from the theme already loaded.
    QVERIFY(loadThemeFile(m_dir.filePath("absent.xml")));
    QCOMPARE(ThemeTables::instance().themePath, first);
    QCOMPARE(themeColor("#c"), QColor(1, 1, 1));
}

// A lookup drops the first character of its key, whatever it is, and searches for the rest. The
// window names are chosen so that a key without the marker hits a different window.
void TestThemeFormat::lookupDropsTheMarker()
{
    QVERIFY(loadFile("<tlcolor><color id=\"blue\" value=\"rgba(0,0,255,255)\"/></tlcolor>"
                     "<tlwindow>"
                     "<window type=\"label\" name=\"general.label\"><forecolors normal=\"#blue\"/></window>"
                     "<window type=\"label\" name=\"eneral.label\"><forecolors normal=\"#blue\" over=\"#blue\"/></window>"
                     "<window type=\"label\"><forecolors disable=\"#blue\"/></window>"
                     "</tlwindow>"));
    QCOMPARE(labelStyle("#general.label").forenormal, QColor(0, 0, 255));
    QCOMPARE(labelStyle("#general.label").foreover.isValid(), false);
    // Without the marker the "g" is dropped, so this finds the window "eneral.label", the one that
    // sets a hover colour.
    QCOMPARE(labelStyle("general.label").foreover, QColor(0, 0, 255));
    // Labels and colours have separate tables: "blue" exists only as a colour, so the label lookup
    // returns the default style.
    QCOMPARE(labelStyle("$blue").forenormal, QColor(Qt::black));
    QCOMPARE(themeColor("$blue"), QColor(0, 0, 255));
    // A bare marker leaves an empty name, which matches the window that has no name attribute.
    QCOMPARE(labelStyle("#").foredisable, QColor(0, 0, 255));
    QVERIFY(!themeColor("#nothing").isValid());

    const TLLabelStyle empty = labelStyle(QString());
    QCOMPARE(empty.forenormal, QColor(Qt::black));
    // Gray, not blue: an empty key does not reach the unnamed window that the bare marker finds,
    // but gives the defaults.
    QCOMPARE(empty.foredisable, QColor(Qt::gray));
    QCOMPARE(empty.font.fontsize, 12);
    QCOMPARE(empty.frame.bgcolor, QColor(Qt::transparent));

    // Lookups hand out copies.
    TLLabelStyle copy = labelStyle("#general.label");
    copy.forenormal = Qt::red;
    QCOMPARE(labelStyle("#general.label").forenormal, QColor(0, 0, 255));
}

void TestThemeFormat::buttonMissIsLoggedOthersSilent()
{
    QVERIFY(loadFile("<tlwindow><window type=\"button\" name=\"ok\"/></tlwindow>"));
    // The message is announced before the call that logs it. The blank and the quotes around the
    // key are what qDebug() adds when a QString is streamed.
    QTest::ignoreMessage(QtDebugMsg, QByteArray(missText) + " \"#nope\"");
    const TLButtonStyle missed = buttonStyle("#nope");
    QCOMPARE(missed.bgcolors.normal, QColor(42, 178, 241));

    messages = 0;
    // From here on messages bypass QtTest and are only counted. The calls cover an empty button
    // key, a button that exists, and misses of the other kinds.
    const QtMessageHandler previous = qInstallMessageHandler(countMessages);
    buttonStyle(QString());
    buttonStyle("#ok");
    labelStyle("#nope");
    themeColor("#nope");
    themePixmap("#nope");
    listWidgetStyle("#nope");
    // The old handler goes back before the comparison, because a failing QCOMPARE returns from the
    // test and would leave the counter installed for the tests that follow.
    qInstallMessageHandler(previous);
    QCOMPARE(messages, 0);
}

void TestThemeFormat::themeFontFromFontStyle()
{
    QVERIFY(loadFile("<tlfont><font id=\"f\" fontsize=\"14\" bold=\"true\" italic=\"true\" underline=\"TRUE\"/>"
                     "<font id=\"zero\" fontsize=\"none\"/></tlfont>"));
    const QFont f = themeFont("#f");
    // The theme's font size is in pixels, not points.
    QCOMPARE(f.pixelSize(), 14);
    // 75 is QFont::Bold on the weight scale of Qt 5.
    QCOMPARE(f.weight(), 75);
    QCOMPARE(f.style(), QFont::StyleItalic);
    QVERIFY(!f.underline());
    // A size that is not a number is read as 0.
    QCOMPARE(fontStyle("#zero").fontsize, 0);
    // Qt refuses a pixel size of 0 with this warning and keeps the size as it was, so the result
    // equals that of an untouched QFont.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("QFont::setPixelSize"));
    QCOMPARE(themeFont("#zero").pixelSize(), QFont().pixelSize());
}

QTEST_MAIN(TestThemeFormat)
#include "tst_themeformat.moc"
