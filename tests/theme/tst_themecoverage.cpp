// Checks the theme that the build produces (skins.db in the program folder)
// against what the program asks of it: every theme name written in the code,
// every name on the list of names the windows use, and every listed picture
// at its listed size.

#include "tlui/stylelookup.h"
#include "tlui/themeloader.h"
#include "tlui/themetables.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QtTest>

namespace {

const QString repoRoot = QStringLiteral(TALVO_TEST_DATA_DIR "/..");

bool hasName(const QString& name)
{
    const ThemeTables& t = ThemeTables::instance();
    return t.colors.contains(name) || t.fonts.contains(name) || t.images.contains(name)
        || t.widgets.contains(name) || t.buttons.contains(name) || t.tabs.contains(name)
        || t.scrollBars.contains(name) || t.scrollAreas.contains(name) || t.listWidgets.contains(name)
        || t.labels.contains(name) || t.lineEdits.contains(name) || t.comboBoxes.contains(name);
}

bool hasNameStartingWith(const QString& prefix)
{
    const ThemeTables& t = ThemeTables::instance();
    for (const auto& keys : {t.images.keys(), t.buttons.keys(), t.labels.keys(), t.colors.keys()}) {
        for (const QString& k : keys) {
            if (k.startsWith(prefix))
                return true;
        }
    }
    return false;
}

bool hasKind(const QString& kind, const QString& name)
{
    const ThemeTables& t = ThemeTables::instance();
    if (kind == "button")
        return t.buttons.contains(name);
    if (kind == "label")
        return t.labels.contains(name);
    if (kind == "lineedit")
        return t.lineEdits.contains(name);
    if (kind == "listwidget")
        return t.listWidgets.contains(name);
    if (kind == "tab")
        return t.tabs.contains(name);
    if (kind == "scrolarea")
        return t.scrollAreas.contains(name);
    if (kind == "color")
        return t.colors.contains(name);
    if (kind == "image")
        return !t.images.value(name).isNull();
    return false;
}

// Lines of a text file without comments and blank lines, split at blanks.
QList<QStringList> readTable(const QString& path)
{
    QList<QStringList> rows;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return rows;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (!line.isEmpty() && !line.startsWith('#'))
            rows.append(line.split(QRegularExpression("\\s+")));
    }
    return rows;
}

// A "#..." string literal is a theme name unless it is a colour in hex, the
// bare character, or style-sheet text.
bool isThemeName(const QString& literal)
{
    static const QRegularExpression hexColour("^#([0-9A-Fa-f]{3}|[0-9A-Fa-f]{6}|[0-9A-Fa-f]{8})$");
    static const QRegularExpression styleSheet("[\\s{};:]");
    return literal.size() > 1 && !hexColour.match(literal).hasMatch() && !styleSheet.match(literal).hasMatch();
}

} // namespace

class TestThemeCoverage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void codeNamesResolve();
    void windowNamesResolve();
    void picturesHaveTheirSizes();
    void noPictureIsLeftUnnamed();
    void microphoneLevelsLookOpen();

private:
    QList<QStringList> m_pictures;
};

void TestThemeCoverage::initTestCase()
{
    const QString db = QStringLiteral(TALVO_PROGRAM_DIR "/skins.db");
    QVERIFY2(QFileInfo::exists(db), "skins.db was not built");
    QVERIFY(loadThemeDatabase(db));
    m_pictures = readTable(repoRoot + "/theme/pictures.txt");
    QVERIFY(!m_pictures.isEmpty());
}

void TestThemeCoverage::codeNamesResolve()
{
    static const QRegularExpression literal("\"(#[^\"\\\\\\n]*)\"");
    QStringList missing;
    int files = 0;
    for (const QString& dir : {QStringLiteral("SourceFiles"), QStringLiteral("ixo")}) {
        QDirIterator it(repoRoot + "/" + dir, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            ++files;
            const QString text = QString::fromUtf8(file.readAll());
            for (auto m = literal.globalMatch(text); m.hasNext();) {
                const QString found = m.next().captured(1);
                if (!isThemeName(found))
                    continue;
                const QString name = found.mid(1);
                // A literal with a placeholder, or one that ends where a
                // number is appended, is the stem of names built at run time.
                const int cut = name.indexOf('%');
                const bool stem = cut >= 0 || name.endsWith('-') || name.endsWith('_');
                const bool ok = stem ? hasNameStartingWith(cut >= 0 ? name.left(cut) : name) : hasName(name);
                if (!ok)
                    missing << QStringLiteral("%1 (%2)").arg(found, QFileInfo(file).fileName());
            }
        }
    }
    QVERIFY(files > 0);
    QVERIFY2(missing.isEmpty(), qPrintable("not in theme/: " + missing.join(", ")));
}

void TestThemeCoverage::windowNamesResolve()
{
    const QList<QStringList> names = readTable(TALVO_TEST_DATA_DIR "/theme/theme_names.txt");
    QVERIFY(names.size() > 100);
    QStringList missing;
    for (const QStringList& row : names) {
        if (row.size() != 2 || !hasKind(row.at(0), row.at(1)))
            missing << row.join(' ');
    }
    QVERIFY2(missing.isEmpty(), qPrintable("not in theme/: " + missing.join(", ")));
}

void TestThemeCoverage::picturesHaveTheirSizes()
{
    for (const QStringList& row : qAsConst(m_pictures)) {
        const QStringList wh = row.value(1).split('x');
        const QSize expected(wh.value(0).toInt(), wh.value(1).toInt());
        const QPixmap picture = themePixmap("#" + row.at(0));
        QVERIFY2(!picture.isNull(), qPrintable(row.at(0)));
        QCOMPARE(picture.size(), expected);
        // Not a blank square: some pixel is drawn.
        const QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
        bool drawn = false;
        for (int y = 0; y < image.height() && !drawn; ++y) {
            for (int x = 0; x < image.width() && !drawn; ++x)
                drawn = qAlpha(image.pixel(x, y)) > 0;
        }
        QVERIFY2(drawn, qPrintable(row.at(0) + " is empty"));
    }
}

void TestThemeCoverage::noPictureIsLeftUnnamed()
{
    // The builder gives every stored picture its name; none stays under its
    // file name.
    for (const QString& key : ThemeTables::instance().images.keys())
        QVERIFY2(!key.endsWith(".png"), qPrintable(key));
    QCOMPARE(ThemeTables::instance().images.size(), m_pictures.size());
}

// The own microphone's level pictures: an open microphone whose drawing
// grows with the level and stays inside the shape of the loudest one, so
// level 0 (silence) is never the crossed-out picture of a closed microphone,
// whose strike lies outside that shape.
void TestThemeCoverage::microphoneLevelsLookOpen()
{
    // The pixels of a picture drawn with at least that opacity.
    const auto drawn = [](const QString& name, int minAlpha) {
        const QImage image = ThemeTables::instance().images.value(name).toImage().convertToFormat(QImage::Format_ARGB32);
        QVector<QPoint> points;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) >= minAlpha)
                    points.append(QPoint(x, y));
        return points;
    };
    const QVector<QPoint> loudest = drawn(QStringLiteral("userlist_mic_value-4"), 1);
    QVERIFY(!loudest.isEmpty());
    int previous = 0;
    for (int level = 0; level <= 4; ++level) {
        const QVector<QPoint> points = drawn(QStringLiteral("userlist_mic_value-%1").arg(level), 128);
        QVERIFY2(points.size() > previous, qPrintable(QStringLiteral("level %1 draws %2 pixels, level %3 drew %4")
                                                          .arg(level).arg(points.size()).arg(level - 1).arg(previous)));
        for (const QPoint& p : points)
            QVERIFY2(loudest.contains(p), qPrintable(QStringLiteral("level %1 draws outside the microphone at %2,%3")
                                                         .arg(level).arg(p.x()).arg(p.y())));
        previous = points.size();
    }
    int outside = 0;
    for (const QPoint& p : drawn(QStringLiteral("userlist_mic-8"), 32))
        outside += loudest.contains(p) ? 0 : 1;
    QVERIFY2(outside > 0, "the closed microphone's picture is not crossed out");
}

QTEST_MAIN(TestThemeCoverage)
#include "tst_themecoverage.moc"
