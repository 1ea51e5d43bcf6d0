/*
 * Drives the language loading code with small ini files written into a temporary program folder,
 * then compares the loaded texts, the display name, the application font and the log output with
 * expected values. The texts, lngAppName and the application font are globals, so each load works
 * on what the load before it left behind, and several tests use that to show that stale texts are
 * cleared. The tests also share one folder, in which a file written under a used name replaces the
 * earlier one. Qt Test runs the slots in the order of their declaration, with initTestCase() first
 * because it sets the folder path.
 */
#include "gui/LanguageLoader.h"
#include "gui/LngTexts.h"
#include "platform/UserCountry.h"
#include "Utilities.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// Both are written by countingHandler() and reset by the test that installs it, so the count
// covers just the messages logged in between.
int messagesSeen = 0;
QString lastMessage;

// Keeps only the newest text, so the count is what shows that no other message came before it.
// Nothing is passed on, so messages are swallowed while this handler is installed.
void countingHandler(QtMsgType, const QMessageLogContext&, const QString& message)
{
    ++messagesSeen;
    lastMessage = message;
}

// Writes "<programDir>/language/<name>" with the given UTF-8 text.
void writeLanguageFile(const QString& programDir, const QString& name, const QByteArray& text)
{
    // mkpath() also succeeds when the folder is already there, so each call can make it without
    // asking first.
    QDir().mkpath(programDir + "language");
    QFile file(programDir + "language/" + name);
    // A failed QVERIFY returns from this helper only; the test is marked as failed but the caller
    // runs on. Truncate matters because names are reused: a shorter text must not keep the tail of
    // a longer one.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The QFile destructor flushes and closes on return, so the loader finds the whole text on
    // disk.
    file.write(text);
}

bool allTextsEmpty()
{
    // The entries point at the live text variables, so this looks at what the last load left in
    // them and stops at the first text that is not empty.
    for (const LngTexts::Section& section : LngTexts::sections())
        for (const LngTexts::Entry& entry : section.entries)
            if (!entry.text->isEmpty())
                return false;
    return true;
}

} // namespace

class TestLanguageLoader : public QObject {
    Q_OBJECT

private:
    // Deletes the folder and all files in it when the test object is destroyed.
    QTemporaryDir m_dir;
    // Ends with a slash, because the paths are made by plain concatenation, as in programDir +
    // "language/".
    QString m_programDir;

private slots:
    void initTestCase();
    void countryFromLocale_data();
    void countryFromLocale();
    void countryPicksFileAndFont_data();
    void countryPicksFileAndFont();
    void displayName_data();
    void displayName();
    void appNameReplacedButNotInBorderTexts();
    void loadsFromProgramFolder();
    void generalSectionNeedsPercentHeading();
    void quotedCommaTextLoadsWhole();
    void keyOnlyFoundInItsOwnSection();
    void missingSectionLeavesOnlyItsTextsEmpty();
    void noLanguageFolderEmptiesEverythingWithOneLogLine();
    void unusableFilesAreReported_data();
    void unusableFilesAreReported();
    void traditionalChineseGetsTaiwaneseGlyphs();
};

void TestLanguageLoader::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_programDir = m_dir.path() + "/";
}

void TestLanguageLoader::countryFromLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("country");
    QTest::newRow("mainland") << "zh_CN" << "CN";
    QTest::newRow("taiwan") << "zh_TW" << "TW";
    QTest::newRow("hong kong") << "zh_HK" << "HK";
    QTest::newRow("us") << "en_US" << "US";
    // The C locale belongs to no country, and the empty code it gives is the "unknown" row of the
    // next test.
    QTest::newRow("C locale") << "C" << "";
}

void TestLanguageLoader::countryFromLocale()
{
    QFETCH(QString, locale);
    QFETCH(QString, country);
    QCOMPARE(countryCodeOf(QLocale(locale)), country);
}

void TestLanguageLoader::countryPicksFileAndFont_data()
{
    QTest::addColumn<QString>("country");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("font");
    QTest::addColumn<QString>("face");
    // Qt's own file dialog label in that language.
    QTest::addColumn<QString>("lookIn");
    // The family serves two checks: it is the expected application font, and it is the name under
    // which the substitute face is looked up.
    const QString yahei = QStringLiteral("微软雅黑");
    // The English rows come after a Chinese one, so they also show that the
    // earlier language's Qt catalogue is taken out again.
    QTest::newRow("CN") << "CN" << "language_CN.ini" << yahei << "Noto Sans CJK SC" << "查找范围：";
    QTest::newRow("TW") << "TW" << "language_TW.ini" << yahei << "Noto Sans CJK TC" << "尋找於：";
    // Hong Kong and Macau get the English file; only the exact codes CN and TW select a Chinese
    // one.
    QTest::newRow("HK") << "HK" << "language_EN.ini" << "Helvetica" << "" << "Look in:";
    QTest::newRow("MO") << "MO" << "language_EN.ini" << "Helvetica" << "" << "Look in:";
    // The code is compared with its case, so "cn" is treated like an unlisted country.
    QTest::newRow("lower-case cn") << "cn" << "language_EN.ini" << "Helvetica" << "" << "Look in:";
    QTest::newRow("US") << "US" << "language_EN.ini" << "Helvetica" << "" << "Look in:";
    QTest::newRow("unknown") << "" << "language_EN.ini" << "Helvetica" << "" << "Look in:";
}

void TestLanguageLoader::countryPicksFileAndFont()
{
    QFETCH(QString, country);
    QFETCH(QString, file);
    QFETCH(QString, font);
    QFETCH(QString, face);
    QFETCH(QString, lookIn);

    // Each file names itself, so the loaded text shows which one was read.
    for (const char* name : {"language_CN.ini", "language_TW.ini", "language_EN.ini"})
        writeLanguageFile(m_programDir, name,
                          QByteArray("[meeting_basic_info]\nlng_mainwidget_title=") + name
                              + " %appName%\n");

    // No product name is passed, so the display name comes from the built-in default.
    initLanguage(country, m_programDir);

    // For the CN row the file holds "language_CN.ini %appName%", which must arrive as
    // "language_CN.ini 泰沃". One comparison thus proves both which file was read and that the name
    // was filled in.
    QCOMPARE(LngTexts::lng_mainwidget_title, file + QStringLiteral(" 泰沃"));
    QCOMPARE(lngAppName, QStringLiteral("泰沃"));
    QCOMPARE(QApplication::font().family(), font);
    // value(0) gives an empty string when the family has no substitute, which is what the
    // Helvetica rows expect. Both sides are lower-cased so that the case in which Qt keeps the
    // face does not matter.
    QCOMPARE(QFont::substitutes(font).value(0).toLower(), face.toLower());
    QCOMPARE(chooseLanguage(country).fileName, file);
    // translate() returns its source text when no installed catalogue knows it, so "Look in:" is
    // the right answer for the English rows.
    QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), lookIn);
}

void TestLanguageLoader::displayName_data()
{
    QTest::addColumn<QString>("productName");
    QTest::addColumn<QString>("country");
    QTest::addColumn<QString>("expected");
    const QString shipped = WebApi::kProductName;
    QTest::newRow("shipped CN") << shipped << "CN" << QStringLiteral("泰沃");
    QTest::newRow("shipped TW") << shipped << "TW" << QStringLiteral("泰沃");
    QTest::newRow("shipped other") << shipped << "FR" << QStringLiteral("泰沃");
    // With three different parts the rows show which one is taken: the first for CN, the second
    // for TW and the third for other countries.
    QTest::newRow("three CN") << "Alpha,Beta,Gamma" << "CN" << "Alpha";
    QTest::newRow("three TW") << "Alpha,Beta,Gamma" << "TW" << "Beta";
    QTest::newRow("three other") << "Alpha,Beta,Gamma" << "HK" << "Gamma";
    // The empty middle part must keep its place. If empty parts were dropped, "Alpha,,Gamma" would
    // give TW the text "Gamma".
    QTest::newRow("empty part kept") << "Alpha,,Gamma" << "TW" << "";
    // US needs the third part and there are only two, so the name is empty and does not fall back
    // to "Beta".
    QTest::newRow("too few parts") << "Alpha,Beta" << "US" << "";
}

void TestLanguageLoader::displayName()
{
    QFETCH(QString, productName);
    QFETCH(QString, country);
    QFETCH(QString, expected);
    // Checks the splitting by itself first; the call below then checks that initLanguage() stores
    // the same result in lngAppName.
    QCOMPARE(displayNameFor(productName, chooseLanguage(country).namePart), expected);

    initLanguage(country, m_programDir, productName);
    QCOMPARE(lngAppName, expected);
}

void TestLanguageLoader::appNameReplacedButNotInBorderTexts()
{
    writeLanguageFile(m_programDir, "language_EN.ini",
                      "[%general]\n"
                      "lng_ixomeeting_msgbox_ok=OK in %appName%\n"
                      "[system_tip_msg]\n"
                      "sys_tip_filetoobig=%appName% and %appName% but not %APPNAME%\n"
                      "[settingVideo_widget]\n"
                      "lng_border_label=%appName% label\n"
                      "lng_border_width=%appName% width\n"
                      "lng_border_color=%appName% color\n"
                      "lng_banner_set=%appName% banner\n");

    // The name holds the placeholder itself to show that inserted text is not searched again: "OK
    // in %appName%" becomes "OK in Talvo %appName%", where a second pass would give "OK in Talvo
    // Talvo %appName%".
    initLanguage("US", m_programDir, "Talvo %appName%");

    QCOMPARE(LngTexts::lng_ixomeeting_msgbox_ok, QString("OK in Talvo %appName%"));
    // Each occurrence is replaced, but the search respects case, so %APPNAME% stays as written.
    QCOMPARE(LngTexts::sys_tip_filetoobig,
             QString("Talvo %appName% and Talvo %appName% but not %APPNAME%"));
    // The banner text shares its section with the three border texts, so the exception is tied to
    // those keys and not to the section.
    QCOMPARE(LngTexts::lng_banner_set, QString("Talvo %appName% banner"));
    QCOMPARE(LngTexts::lng_border_label, QString("%appName% label"));
    QCOMPARE(LngTexts::lng_border_width, QString("%appName% width"));
    QCOMPARE(LngTexts::lng_border_color, QString("%appName% color"));
}

void TestLanguageLoader::loadsFromProgramFolder()
{
    writeLanguageFile(m_programDir, "program_folder.ini",
                      "[tip_info]\nlng_ixomeeting_existed_tip=running\n");
    // Called without a folder, loadLanguage() reads from the global appDirPath. The old value goes
    // back before the comparison, because a failing QCOMPARE returns at once and would leave the
    // path changed for the later tests.
    const QString saved = appDirPath;
    appDirPath = m_programDir;
    loadLanguage("program_folder.ini");
    appDirPath = saved;
    QCOMPARE(LngTexts::lng_ixomeeting_existed_tip, QString("running"));
}

void TestLanguageLoader::generalSectionNeedsPercentHeading()
{
    writeLanguageFile(m_programDir, "with_percent.ini",
                      "[%general]\nlng_ixomeeting_msgbox_surebtn=Confirm\n"
                      "lng_ixomeeting_msgbox_handsup=Raise your hand\n");
    loadLanguage("with_percent.ini", m_programDir);
    QCOMPARE(LngTexts::lng_ixomeeting_msgbox_surebtn, QString("Confirm"));
    QCOMPARE(LngTexts::lng_ixomeeting_msgbox_handsup, QString("Raise your hand"));

    // The reader takes a plain "general" heading as the file's top level.
    writeLanguageFile(m_programDir, "plain_general.ini",
                      "[general]\nlng_ixomeeting_msgbox_surebtn=Confirm\n"
                      "lng_ixomeeting_msgbox_handsup=Raise your hand\n");
    loadLanguage("plain_general.ini", m_programDir);
    // Both texts were filled by the load above, so finding them empty also shows that a load
    // clears what its file does not supply.
    QVERIFY(LngTexts::lng_ixomeeting_msgbox_surebtn.isEmpty());
    QVERIFY(LngTexts::lng_ixomeeting_msgbox_handsup.isEmpty());
}

void TestLanguageLoader::quotedCommaTextLoadsWhole()
{
    // In an ini file QSettings treats a bare comma as a list separator, and double quotes keep the
    // value in one piece. The comma in the Chinese text is a different, full-width character.
    writeLanguageFile(m_programDir, "commas.ini",
                      "[mask_widget]\n"
                      "lng_mask_checknetorsetting=\"Check your network, then try again.\"\n"
                      "lng_mask_meetingend=Meeting ended, bye\n"
                      "[chat_widget]\n"
                      "lng_chat_usertouser=\"%1 to %2: %3\"\n"
                      "lng_chat_title=\"聊天，中文逗号\"\n");
    loadLanguage("commas.ini", m_programDir);
    QCOMPARE(LngTexts::lng_mask_checknetorsetting, QString("Check your network, then try again."));
    QCOMPARE(LngTexts::lng_chat_usertouser, QString("%1 to %2: %3"));
    QCOMPARE(LngTexts::lng_chat_title, QStringLiteral("聊天，中文逗号"));
    // Unquoted, the reader splits the text into a list, which is no text.
    QVERIFY(LngTexts::lng_mask_meetingend.isEmpty());
}

void TestLanguageLoader::keyOnlyFoundInItsOwnSection()
{
    // The first key exists but stands under a foreign heading. The second differs from the listed
    // key in one letter, "bottomm" against "bottonm". Neither may be found, so a language file has
    // to copy heading and key letter for letter.
    writeLanguageFile(m_programDir, "sections.ini",
                      "[chat_widget]\n"
                      "lng_mainwidget_title=misplaced\n"
                      "[function_widget]\n"
                      "lng_bottommarea_audiotip=regular spelling\n"
                      "lng_bottonmarea_webtip=listed spelling\n");
    loadLanguage("sections.ini", m_programDir);
    QVERIFY(LngTexts::lng_mainwidget_title.isEmpty());
    QVERIFY(LngTexts::lng_bottonmarea_audiotip.isEmpty());
    QCOMPARE(LngTexts::lng_bottonmarea_webtip, QString("listed spelling"));
}

void TestLanguageLoader::missingSectionLeavesOnlyItsTextsEmpty()
{
    // Every key with a text of its own, except the whole chat section.
    QByteArray text;
    // The file is built from the same table the loader is checked against, so a new entry is
    // covered without touching this loop.
    for (const LngTexts::Section& section : LngTexts::sections()) {
        if (qstrcmp(section.name, "chat_widget") == 0)
            continue;
        const QByteArray name = section.name;
        // The table's name "general" has to be written as "[%general]" to be read as a section;
        // the other names go in unchanged.
        text += "[" + (name == "general" ? "%general" : name) + "]\n";
        for (const LngTexts::Entry& entry : section.entries)
            text += QByteArray(entry.key) + "=text of " + entry.key + "\n";
    }
    writeLanguageFile(m_programDir, "no_chat.ini", text);
    loadLanguage("no_chat.ini", m_programDir);

    int loaded = 0;
    for (const LngTexts::Section& section : LngTexts::sections()) {
        const bool chat = qstrcmp(section.name, "chat_widget") == 0;
        for (const LngTexts::Entry& entry : section.entries) {
            // Each value carries its own key, so a text stored in the wrong variable would show
            // up. QCOMPARE takes a null and an empty QString as equal, which lets QString() stand
            // for a cleared text.
            const QString expected = chat ? QString() : "text of " + QString(entry.key);
            QCOMPARE(*entry.text, expected);
            loaded += chat ? 0 : 1;
        }
    }
    // 478 entries less the 15 chat texts leaves 463. The fixed numbers catch an entry lost from
    // the table, which the loops alone would not notice; adapt them when texts are added or
    // removed.
    QCOMPARE(loaded, 478 - 15);
}

void TestLanguageLoader::noLanguageFolderEmptiesEverythingWithOneLogLine()
{
    writeLanguageFile(m_programDir, "language_CN.ini",
                      "[meeting_basic_info]\nlng_mainwidget_title=title\n");
    initLanguage("CN", m_programDir);
    // Makes sure there is something to empty before the second load.
    QVERIFY(!allTextsEmpty());

    QTemporaryDir bare;
    QVERIFY(bare.isValid());
    messagesSeen = 0;
    const QtMessageHandler previous = qInstallMessageHandler(countingHandler);
    initLanguage("CN", bare.path() + "/");
    // Put back before the checks, so that later messages reach the previous handler again and are
    // not counted.
    qInstallMessageHandler(previous);

    QVERIFY(allTextsEmpty());
    QCOMPARE(messagesSeen, 1);
    QCOMPARE(lastMessage, "language file " + bare.path() + "/language/language_CN.ini"
                              " cannot be read or holds no text; the texts stay empty");
    // The font follows the country even when no text could be loaded.
    QCOMPARE(QApplication::font().family(), QStringLiteral("微软雅黑"));
}

void TestLanguageLoader::unusableFilesAreReported_data()
{
    QTest::addColumn<QByteArray>("text"); // "<pipe>" for a pipe, "<none>" for no file
    QTest::addColumn<bool>("usable");
    QTest::newRow("one known text") << QByteArray("[tip_info]\nlng_ixomeeting_existed_tip=running\n") << true;
    QTest::newRow("only unknown keys") << QByteArray("[tip_info]\nlng_no_such_text=x\n") << false;
    static const char junk[] = "\x00\x01\xff\xfe[[[\n=\n";
    // The length is given explicitly because the data starts with a zero byte, where a plain C
    // string would end; the subtraction drops only the terminator.
    QTest::newRow("binary junk") << QByteArray(junk, sizeof junk - 1) << false;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("no file") << QByteArray("<none>") << false;
    // A pipe would block a reader; it is not even opened.
    QTest::newRow("pipe") << QByteArray("<pipe>") << false;
}

void TestLanguageLoader::unusableFilesAreReported()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, usable);
    // Gives each row a file of its own without blanks in the name: "binary junk" becomes
    // report_binary_junk.ini.
    const QString name = QStringLiteral("report_%1.ini").arg(QTest::currentDataTag()).replace(' ', '_');
    const QString path = m_programDir + "language/" + name;
    QFile::remove(path);
    if (text == "<pipe>")
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (text != "<none>")
        writeLanguageFile(m_programDir, name, text);
    QCOMPARE(loadLanguage(name, m_programDir), usable);
    // The first row leaves "running" in this text, so the row after it also proves that a rejected
    // file clears the old value.
    QCOMPARE(LngTexts::lng_ixomeeting_existed_tip, usable ? QString("running") : QString());
}

// Renders once only: the font cache would keep an earlier resolution of the
// same family.
void TestLanguageLoader::traditionalChineseGetsTaiwaneseGlyphs()
{
    initLanguage("TW", m_programDir);
    QTextLayout layout(QStringLiteral("會議"), QApplication::font());
    // glyphRuns() has nothing to return until a line has been laid out between these two calls.
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    // Characters drawn from different fonts end up in separate runs, so one run means both came
    // from the same face. The check also guards the first() calls below against an empty list.
    QCOMPARE(runs.size(), 1);
    QCOMPARE(runs.first().rawFont().familyName().toLower(), QString("noto sans cjk tc"));
    // Glyph index 0 is a font's placeholder for a character it lacks.
    QVERIFY(!runs.first().glyphIndexes().contains(0));
}

QTEST_MAIN(TestLanguageLoader)
#include "tst_languageloader.moc"
