/*
 * Holds each language file against the keys compiled into LngTexts and, for the whiteboard
 * section, against a list kept here. The files are read in different ways: as plain lines for the
 * order and the exact text, through QSettings for what an INI reader makes of them, and through
 * initLanguage() for what ends up in the program's own strings. expectedSections() is the common
 * measure for the first two. Those tests and the loader's run once per file, while the first test
 * looks at the table alone.
 */
#include "gui/LanguageLoader.h"
#include "gui/LngTexts.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QTextStream>
#include <QtTest>

// Checks the three language files as the build delivers them into the
// program folder: complete, nothing unknown, nothing empty, and the value
// markers that windows fill in.
namespace {

// TALVO_PROGRAM_DIR has to be a string literal, because it is joined with the rest at compile
// time.
const QString kLanguageDir = QStringLiteral(TALVO_PROGRAM_DIR "/language/");

// The whiteboard reads its own section with a reader of its own.
const QStringList kWhiteboardKeys = {
    "lng_Line", "lng_Linetype", "lng_Arrow", "lng_Pen", "lng_Select", "lng_Hollow_Circle",
    "lng_Solid_Circle", "lng_Hollow_Rectangle", "lng_Solid_Rectangle", "lng_E_Pointer",
    "lng_Erasure", "lng_ErasureAll", "lng_Text", "lng_Linewidth", "lng_Transparency",
    "lng_Font_Size", "lng_pageup", "lng_pagedown", "lng_Amplify", "lng_Reduce",
    "lng_PageCount", "lng_PageCount_one", "lng_loadingfile", "lng_fullscreen", "lng_primescreen", "lng_isSync",
    "lng_file_AccessDenied", "lng_file_NotFound", "lng_file_AuthenticationRequired",
    "lng_file_exception_cantopen", "lng_file_is_audio", "lng_flash_not_install"};

// How many value markers (%1 up to %n) each filled-in text must hold.
const QMap<QString, int> kMarkers = {
    {"lng_mainwidget_titleandmeetingid", 1}, {"lng_mainwidget_onlinenum", 1},
    {"lng_ixomeeting_statetip", 2}, {"lng_ixomeeting_shareurl", 1},
    {"lng_chat_usertouser", 3}, {"lng_chat_usertoall", 2}, {"lng_chat_hintmsg", 3},
    {"lng_moderatorctl_handsresult", 2}, {"lng_ixomeeting_cancelinfo", 1},
    {"lng_ixomeeting_docprogress", 1}, {"lng_deletedocument_hint", 1},
    {"lng_docdeleted_hint", 1}, {"lng_data_pagechange", 2}, {"lng_ixomeeting_filenum", 1},
    {"lng_banner_hint", 1}, {"sys_tip_chairman_change", 1}, {"sys_tip_change_doc", 1},
    {"sys_tip_release_mainspeaker", 1}, {"sys_tip_handsupresult1", 1},
    {"sys_tip_handsupresult2", 1}, {"lng_PageCount", 1}, {"lng_PageCount_one", 1}};

// The heading is what stands between the brackets and the group is the name QSettings uses. They
// differ for the general section: QSettings puts the keys of a plain [general] at the top level,
// and only [%general] gives a group called general.
struct ExpectedSection {
    QString heading;
    QString group;
    QStringList keys;
};

// Follows the order of the table and puts the whiteboard section last. The order matters, since
// sectionsAndKeysInOrder() compares position by position.
QList<ExpectedSection> expectedSections()
{
    QList<ExpectedSection> sections;
    for (const LngTexts::Section& section : LngTexts::sections()) {
        ExpectedSection expected;
        expected.group = QString::fromLatin1(section.name);
        expected.heading = expected.group == "general" ? "%general" : expected.group;
        for (const LngTexts::Entry& entry : section.entries)
            expected.keys << QString::fromLatin1(entry.key);
        sections << expected;
    }
    sections << ExpectedSection{"wb_area", "wb_area", kWhiteboardKeys};
    return sections;
}

// The headings and keys of a file in the order they are written, and each
// text as written (without its surrounding quotes), by "group/key".
QList<QPair<QString, QStringList>> writtenLayout(const QString& path,
                                                 QMap<QString, QString>* texts = nullptr)
{
    QList<QPair<QString, QStringList>> layout;
    QFile file(path);
    // A file that cannot be opened gives an empty layout, which then fails the comparison of
    // sizes.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return layout;
    QTextStream in(&file);
    // Otherwise the text would be decoded with the codec of the system's locale.
    in.setCodec("UTF-8");
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
            continue;
        if (line.startsWith('[') && line.endsWith(']'))
            layout.append({line.mid(1, line.size() - 2), {}});
        else if (!layout.isEmpty()) {
            const QString key = line.section('=', 0, 0).trimmed();
            // Takes everything after the first equals sign, so a text may contain more of them:
            // a="b=c" gives the key a and the text b=c.
            QString text = line.section('=', 1).trimmed();
            if (text.size() >= 2 && text.startsWith('"') && text.endsWith('"'))
                text = text.mid(1, text.size() - 2);
            layout.last().second << key;
            if (texts) {
                // Drops the percent sign of [%general], so that the path matches the one built
                // from the QSettings group.
                const QString group = QString(layout.last().first).remove(QRegularExpression("^%"));
                texts->insert(group + "/" + key, text);
            }
        }
    }
    return layout;
}

// Markers %1 to %9 that a text holds, as numbers.
QList<int> markersIn(const QString& text)
{
    // A marker counts once however often it is used, and the order is evened out by sorting,
    // because a translation may turn the values round: "%2 of %1, %2" gives 1 and 2. Only one
    // digit is read, so %10 counts as %1.
    QList<int> found;
    QRegularExpressionMatchIterator it = QRegularExpression("%([1-9])").globalMatch(text);
    while (it.hasNext()) {
        const int n = it.next().captured(1).toInt();
        if (!found.contains(n))
            found << n;
    }
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace

class TestLanguageFiles : public QObject {
    Q_OBJECT

private slots:
    void tableHasEveryKeyOnce();
    // Qt Test looks for the rows of a test under its name with _data added, so each test needs a
    // slot of its own. addFiles() is no slot and is not run as a test.
    void sectionsAndKeysInOrder_data() { addFiles(); }
    void sectionsAndKeysInOrder();
    void everyTextPresentAndWellFormed_data() { addFiles(); }
    void everyTextPresentAndWellFormed();
    void loaderFillsEveryText_data() { addFiles(); }
    void loaderFillsEveryText();

private:
    void addFiles();
};

// With 478 entries and 478 different keys, no key occurs twice, not even in two different
// sections. The totals are fixed, so a text added to the table means changing them here.
void TestLanguageFiles::tableHasEveryKeyOnce()
{
    QSet<QString> keys;
    int count = 0;
    for (const LngTexts::Section& section : LngTexts::sections())
        for (const LngTexts::Entry& entry : section.entries) {
            keys.insert(entry.key);
            ++count;
        }
    QCOMPARE(int(LngTexts::sections().size()), 30);
    QCOMPARE(count, 478);
    QCOMPARE(keys.size(), 478);
}

void TestLanguageFiles::addFiles()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("country");
    QTest::newRow("simplified Chinese") << "language_CN.ini" << "CN";
    QTest::newRow("traditional Chinese") << "language_TW.ini" << "TW";
    // The country is the code given to initLanguage(), not the ending of the file name: English is
    // asked for as US and lies in the EN file.
    QTest::newRow("English") << "language_EN.ini" << "US";
}

void TestLanguageFiles::sectionsAndKeysInOrder()
{
    QFETCH(QString, file);
    const auto layout = writtenLayout(kLanguageDir + file);
    const QList<ExpectedSection> expected = expectedSections();
    QCOMPARE(layout.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        QCOMPARE(layout[i].first, expected[i].heading);
        QCOMPARE(layout[i].second, expected[i].keys);
    }
}

void TestLanguageFiles::everyTextPresentAndWellFormed()
{
    QFETCH(QString, file);
    QVERIFY2(QFile::exists(kLanguageDir + file), qPrintable(kLanguageDir + file));
    QSettings settings(kLanguageDir + file, QSettings::IniFormat);
    // By default QSettings takes the bytes of an INI file as Latin-1, which would garble the
    // Chinese texts.
    settings.setIniCodec("utf-8");
    QCOMPARE(settings.status(), QSettings::NoError);
    // Keys at the top level would be ones written before the first heading or under a plain
    // [general].
    QVERIFY(settings.childKeys().isEmpty());
    QMap<QString, QString> written;
    writtenLayout(kLanguageDir + file, &written);

    for (const ExpectedSection& section : expectedSections()) {
        settings.beginGroup(section.group);
        // Looks for keys that the file has and nobody expects. The loop after it covers the other
        // direction, keys that are expected and missing.
        for (const QString& key : settings.childKeys())
            QVERIFY2(section.keys.contains(key), qPrintable(section.group + "/" + key));
        for (const QString& key : section.keys) {
            const QVariant value = settings.value(key);
            const QString where = section.group + "/" + key;
            // A list here means an unquoted comma split the text.
            QVERIFY2(value.userType() == QMetaType::QString, qPrintable(where));
            const QString text = value.toString();
            QVERIFY2(!text.trimmed().isEmpty(), qPrintable(where));
            // The reader cuts an unquoted text at ';' and treats '\\' as an
            // escape: what it gives must be what the translator wrote.
            QVERIFY2(text == written.value(where), qPrintable(where + ": " + text));
            QList<int> required;
            // A key that is not in the map gives 0, so its text must hold no marker at all. A
            // count of 3 demands exactly %1, %2 and %3, no fewer and no others.
            for (int n = 1; n <= kMarkers.value(key); ++n)
                required << n;
            QVERIFY2(markersIn(text) == required, qPrintable(where + ": " + text));
        }
        // Without this the next beginGroup() would look for its section inside the current one.
        settings.endGroup();
    }
}

void TestLanguageFiles::loaderFillsEveryText()
{
    QFETCH(QString, file);
    QFETCH(QString, country);
    // Fills the strings that the table entries point to, so the loop below looks at the same
    // variables the program's windows use.
    initLanguage(country, QStringLiteral(TALVO_PROGRAM_DIR "/"));
    for (const LngTexts::Section& section : LngTexts::sections())
        for (const LngTexts::Entry& entry : section.entries) {
            QVERIFY2(!entry.text->isEmpty(), entry.key);
            // Texts of the lng_border_ keys may keep %appName% as written. In the others the
            // loader must have replaced it.
            const bool raw = QByteArray(entry.key).startsWith("lng_border_");
            if (!raw)
                QVERIFY2(!entry.text->contains("%appName%"), entry.key);
        }
}

QTEST_MAIN(TestLanguageFiles)
#include "tst_languagefiles.moc"
