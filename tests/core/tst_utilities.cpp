/*
 * Checks the helpers for INI settings, the program folder, conversions between TLVariant,
 * TLString, std::string and QString, and MD5. init() makes a temporary folder and saves the
 * globals appDirPath and rememberedDir; tests then point appDirPath into that folder, and
 * cleanup() puts both globals back. The test on links and pipes takes describe() snapshots around
 * the calls to prove that nothing was replaced. The variant tests turn their data rows into inputs
 * with makeVariant().
 */
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include "Utilities.h"

#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What is at path, without following a link: its kind, and for a link where
// it leads.
QString describe(const QString& path)
{
    // lstat() reports the link itself, where stat() would follow it. A link that leads nowhere is
    // thus still seen as a link and not as nothing.
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("nothing");
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("link to ") + QFile::symLinkTarget(path);
    // Must be settled before anything is opened: opening a pipe for reading can block until a
    // writer appears.
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("pipe");
    // The entries are part of the text, so a file newly written into the folder changes the
    // description.
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("folder of %1").arg(QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(','));
    if (S_ISREG(st.st_mode)) {
        // The content is included, so a comparison also notices a file that was overwritten in
        // place.
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return QStringLiteral("file ") + QString::fromUtf8(file.readAll());
    }
    return QStringLiteral("device");
}

} // namespace

class TestUtilities : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void settingsRoundTripOnNamedFile();
    void settingsRoundTripBesideProgram();
    void missingFileReadsDefaultsAndFirstWriteCreatesIt();
    void emptyKeyReadsDefaultAndWritesNothing();
    void noProgramFolderTouchesNoFile();
    void setDefaultDirWritesOnlyChanges();
    void programFolderIsTheExecutablesNotTheCurrentDirectory();
    void settingsAreSavedOnlyToARegularFile_data();
    void settingsAreSavedOnlyToARegularFile();

    void variantToInt_data();
    void variantToInt();
    void variantToQString_data();
    void variantToQString();
    void utf8Conversions();
    void md5();

private:
    // Made by init() and deleted by cleanup(); the destructor removes the folder with its content.
    QTemporaryDir* m_dir = nullptr;
    QString m_savedAppDir;
    QString m_savedRemembered;
};

void TestUtilities::init()
{
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    m_savedAppDir = appDirPath;
    m_savedRemembered = rememberedDir;
}

void TestUtilities::cleanup()
{
    // Both globals outlive the test. Left alone, appDirPath could name the folder that is deleted
    // next.
    appDirPath = m_savedAppDir;
    rememberedDir = m_savedRemembered;
    delete m_dir;
    m_dir = nullptr;
}

void TestUtilities::settingsRoundTripOnNamedFile()
{
    const QString file = m_dir->filePath(QStringLiteral("meeting_datas.ini"));
    const QString group = QStringLiteral("FileCabinetDataSection");

    // The value mixes a space, a Latin-1 letter and characters beyond Latin-1, to try the escaping
    // as well as the storage.
    Utilities::SetConfigValue(file, group, QStringLiteral("17"), QStringLiteral("/home/u/Doc ü 会议.pdf"));
    Utilities::SetConfigValue(file, group, QStringLiteral("18"), 42);
    // The same key in a second group: the removal of 17 below must stay within its own group.
    Utilities::SetConfigValue(file, QStringLiteral("other"), QStringLiteral("17"), QStringLiteral("kept"));

    QCOMPARE(Utilities::GetConfigValue(file, group, QStringLiteral("17"), QString()).toString(),
             QStringLiteral("/home/u/Doc ü 会议.pdf"));
    QCOMPARE(Utilities::GetConfigValue(file, group, QStringLiteral("18"), 0).toInt(), 42);
    QCOMPARE(Utilities::GetConfigValue(file, group, QStringLiteral("19"), QStringLiteral("none")).toString(),
             QStringLiteral("none"));

    Utilities::RemoveConfigValue(file, group, QStringLiteral("17"));
    // Removing a key that isn't there must leave the rest of the file as it is.
    Utilities::RemoveConfigValue(file, group, QStringLiteral("absent"));
    QCOMPARE(Utilities::GetConfigValue(file, group, QStringLiteral("17"), QStringLiteral("gone")).toString(),
             QStringLiteral("gone"));
    QCOMPARE(Utilities::GetConfigValue(file, group, QStringLiteral("18"), 0).toInt(), 42);
    QCOMPARE(Utilities::GetConfigValue(file, QStringLiteral("other"), QStringLiteral("17"), QString()).toString(),
             QStringLiteral("kept"));

    // Text outside Latin-1 is kept in Qt's escaped form, readable by any INI reader.
    QFile raw(file);
    QVERIFY(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    // The cast is needed where char is signed: the byte 0xC3 would be -61 there and pass as
    // smaller than 0x80.
    for (char c : bytes)
        QVERIFY(static_cast<unsigned char>(c) < 0x80);
}

void TestUtilities::settingsRoundTripBesideProgram()
{
    // The slash belongs to the value, because file names are appended to appDirPath directly.
    appDirPath = m_dir->path() + QLatin1Char('/');
    Utilities::SetConfigValue(QStringLiteral("multiStream"), QStringLiteral("m_MutliCameraEnable"), QStringLiteral("true"));
    QVERIFY(QFile::exists(appDirPath + QStringLiteral("settings.ini")));
    QCOMPARE(Utilities::GetConfigValue(QStringLiteral("multiStream"), QStringLiteral("m_MutliCameraEnable")).toString(),
             QStringLiteral("true"));
    // Both forms name the same file.
    QCOMPARE(Utilities::GetConfigValue(appDirPath + QStringLiteral("settings.ini"), QStringLiteral("multiStream"),
                                       QStringLiteral("m_MutliCameraEnable"), QVariant()).toString(),
             QStringLiteral("true"));
    Utilities::RemoveConfigValue(QStringLiteral("multiStream"), QStringLiteral("m_MutliCameraEnable"));
    // The form without a default returns an invalid QVariant for a missing key, so a missing value
    // can be told from an empty one.
    QVERIFY(!Utilities::GetConfigValue(QStringLiteral("multiStream"), QStringLiteral("m_MutliCameraEnable")).isValid());
}

void TestUtilities::missingFileReadsDefaultsAndFirstWriteCreatesIt()
{
    // The folder sub doesn't exist either, so the first write has to create the folder as well as
    // the file.
    const QString file = m_dir->filePath(QStringLiteral("sub/none.ini"));
    QCOMPARE(Utilities::GetConfigValue(file, QStringLiteral("g"), QStringLiteral("k"), 7).toInt(), 7);
    // Checked between the read and the write: asking for a value must not create the file.
    QVERIFY(!QFile::exists(file));
    Utilities::SetConfigValue(file, QStringLiteral("g"), QStringLiteral("k"), 8);
    QVERIFY(QFile::exists(file));
    QCOMPARE(Utilities::GetConfigValue(file, QStringLiteral("g"), QStringLiteral("k"), 7).toInt(), 8);
}

void TestUtilities::emptyKeyReadsDefaultAndWritesNothing()
{
    const QString file = m_dir->filePath(QStringLiteral("s.ini"));
    Utilities::SetConfigValue(file, QStringLiteral("g"), QString(), 1);
    // The write must be dropped before the file is touched, or an empty settings file could be
    // left behind.
    QVERIFY(!QFile::exists(file));
    QCOMPARE(Utilities::GetConfigValue(file, QStringLiteral("g"), QString(), 5).toInt(), 5);
}

void TestUtilities::noProgramFolderTouchesNoFile()
{
    // Without a program folder nothing may fall back to the current directory.
    const QString cwd = QDir::currentPath();
    // The temporary folder is empty, so a settings file that strayed into the current directory
    // would be found by the listing below.
    QVERIFY(QDir::setCurrent(m_dir->path()));
    appDirPath.clear();
    Utilities::SetConfigValue(QStringLiteral("g"), QStringLiteral("k"), 1);
    QCOMPARE(Utilities::GetConfigValue(QStringLiteral("g"), QStringLiteral("k"), 3).toInt(), 3);
    QVERIFY(QDir(m_dir->path()).entryList(QDir::Files).isEmpty());
    // The current directory belongs to the whole process, so it has to be put back for the tests
    // that follow.
    QDir::setCurrent(cwd);
}

void TestUtilities::setDefaultDirWritesOnlyChanges()
{
    appDirPath = m_dir->path() + QLatin1Char('/');
    // Starts with nothing remembered, so the first call below counts as a change and is written.
    rememberedDir.clear();
    const QString ini = appDirPath + QStringLiteral("settings.ini");

    Utilities::SetDefaultDir(QStringLiteral("/home/u/Documents/"));
    QCOMPARE(rememberedDir, QStringLiteral("/home/u/Documents/"));
    QCOMPARE(Utilities::GetConfigValue(QStringLiteral("devOption"), QStringLiteral("defaultDir")).toString(),
             QStringLiteral("/home/u/Documents/"));

    // The same folder again writes nothing: a file edited meanwhile stays as it is.
    Utilities::SetConfigValue(QStringLiteral("devOption"), QStringLiteral("defaultDir"), QStringLiteral("/elsewhere/"));
    // The comparison is with rememberedDir, not with the file. Memory already holds this folder,
    // so the differing value in the file survives.
    Utilities::SetDefaultDir(QStringLiteral("/home/u/Documents/"));
    QCOMPARE(Utilities::GetConfigValue(QStringLiteral("devOption"), QStringLiteral("defaultDir")).toString(),
             QStringLiteral("/elsewhere/"));
    QVERIFY(QFile::exists(ini));
}

void TestUtilities::programFolderIsTheExecutablesNotTheCurrentDirectory()
{
    const QString cwd = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir->path()));
    const QString dir = Utilities::ExecutableDirPath();
    // Put back before the checks, because a failing one returns at once and would leave the
    // process in the temporary folder.
    QDir::setCurrent(cwd);

    QVERIFY(dir.endsWith(QLatin1Char('/')));
    // Compared in canonical form, so that the trailing slash or a link in the path makes no
    // difference.
    QCOMPARE(QFileInfo(dir).canonicalFilePath(), QFileInfo(QCoreApplication::applicationDirPath()).canonicalFilePath());
    QVERIFY(QFileInfo(dir).canonicalFilePath() != QFileInfo(m_dir->path()).canonicalFilePath());
    QCOMPARE(Utilities::InitAppDirPath(), dir);
    // InitAppDirPath() returns the folder and also stores it in the global, which cleanup()
    // resets.
    QCOMPARE(appDirPath, dir);
}

// settings.ini is rewritten by moving a new file into its place: through a
// link that would replace the link's target, whatever it is. Only a regular
// file of its own is written; anything else stays as it is, and the client
// goes on without saving. Every target is in the test's own folder: a link
// to a real device would let a regression replace that device when the
// tests run as root.
void TestUtilities::settingsAreSavedOnlyToARegularFile_data()
{
    // The words of kind select the setup in the test, and "folder" in them also selects the
    // target's name.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("saved");
    QTest::newRow("nothing yet") << "none" << true;
    QTest::newRow("regular file") << "file" << true;
    QTest::newRow("link to a file") << "link file" << false;
    QTest::newRow("link to a pipe") << "link pipe" << false;
    QTest::newRow("link to a folder") << "link folder" << false;
    QTest::newRow("link that leads nowhere") << "link nowhere" << false;
    QTest::newRow("link to a link to a file") << "link link" << false;
    QTest::newRow("pipe") << "pipe" << false;
    QTest::newRow("folder") << "folder" << false;
}

void TestUtilities::settingsAreSavedOnlyToARegularFile()
{
    QFETCH(QString, kind);
    QFETCH(bool, saved);
    const QDir dir(m_dir->path());
    QVERIFY(dir.mkdir("program") && dir.mkdir("elsewhere"));
    appDirPath = dir.filePath("program/");
    // Asked only after appDirPath is set, since the path depends on it.
    const QString settings = Utilities::SettingsFilePath();
    // Rows without a link never create this target. It is then described as "nothing" before and
    // after, so the same comparison serves every row.
    const QString target = dir.filePath(kind.contains("folder") ? "elsewhere/folder" : "elsewhere/target");
    // Holds the key the test reads back: "old" shows that an existing file was read, "default"
    // that it was not.
    const QByteArray before = "[g]\nk=old\n";
    const auto writeTarget = [&](const QString& path) {
        QFile file(path);
        // The file is closed when the lambda returns, so the bytes are on disk before describe()
        // reads them.
        return file.open(QIODevice::WriteOnly) && file.write(before) == before.size();
    };
    // A pipe is held open both ways, so that a reader or writer of it would
    // not wait for the other end: a client that read or wrote it would
    // not hang the test before it fails.
    int pipeEnd = -1;
    const auto makePipe = [&](const QString& path) {
        if (::mkfifo(QFile::encodeName(path).constData(), 0600) != 0)
            return false;
        // Opened for both directions, the descriptor is itself reader and writer of the pipe, so
        // this call doesn't wait for another process.
        pipeEnd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK);
        return pipeEnd >= 0;
    };
    // The kind "none" matches no branch, which leaves the settings path empty for the client to
    // create.
    if (kind == "file")
        QVERIFY(writeTarget(settings));
    else if (kind == "link file")
        QVERIFY(writeTarget(target) && QFile::link(target, settings));
    else if (kind == "link pipe")
        QVERIFY(makePipe(target) && QFile::link(target, settings));
    else if (kind == "link folder")
        QVERIFY(QDir().mkdir(target) && QFile::link(target, settings));
    else if (kind == "link nowhere")
        QVERIFY(QFile::link(target, settings));
    else if (kind == "link link")
        QVERIFY(writeTarget(target) && QFile::link(target, dir.filePath("elsewhere/via"))
                && QFile::link(dir.filePath("elsewhere/via"), settings));
    else if (kind == "pipe")
        QVERIFY(makePipe(settings));
    else if (kind == "folder")
        QVERIFY(QDir().mkdir(settings));
    // A failing QCOMPARE returns early, so a guard closes the pipe on each way out from here.
    const auto closePipe = qScopeGuard([&] {
        if (pipeEnd >= 0)
            ::close(pipeEnd);
    });
    // Taken after the setup and before the first call, so any later difference comes from the
    // calls under test.
    const QString settingsBefore = describe(settings);
    const QString targetBefore = describe(target);

    // Has to be registered before the call that warns. It covers one message, and the test fails
    // if that message never comes.
    if (!saved)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^settings: .*settings.ini is .*, not a regular "
                                                              "file; nothing is saved to it$"));
    Utilities::SetConfigValue(QStringLiteral("g"), QStringLiteral("k"), QStringLiteral("new"));
    // Removal is a second way to write the file, so it too must leave links and pipes alone. In a
    // regular file the absent key changes nothing.
    Utilities::RemoveConfigValue(QStringLiteral("g"), QStringLiteral("gone"));
    const QString read = Utilities::GetConfigValue(QStringLiteral("g"), QStringLiteral("k"), "default").toString();

    QCOMPARE(describe(target), targetBefore);
    if (saved) {
        // The whole content is compared: "old" was replaced and nothing else was added.
        QCOMPARE(describe(settings), QStringLiteral("file [g]\nk=new\n"));
        // A newly created file must be open to its owner alone. The mask drops Qt's User bits,
        // 0x0700, which speak of whoever runs the test; what remains must be 0x4000 for reading
        // plus 0x2000 for writing.
        if (kind == "none")
            QCOMPARE(QFile::permissions(settings) & 0xF0FF, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(read, QStringLiteral("new"));
        return;
    }
    // The path itself must still be the same link, pipe or folder, not a regular file moved into
    // its place.
    QCOMPARE(describe(settings), settingsBefore);
    // A link to a regular file is still read; nothing else is.
    QCOMPARE(read, kind == "link file" || kind == "link link" ? QStringLiteral("old") : QStringLiteral("default"));
}

void TestUtilities::variantToInt_data()
{
    // Says which kind of variant makeVariant() builds. number is used for kinds 0 and 4 and text
    // for kind 1; otherwise they are fillers.
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");

    // kind 0 = double, 1 = string, 2 = object, 3 = bool, 4 = Int64, 5 = null
    QTest::newRow("2.9") << 0 << 2.9 << QString() << 2;
    // Fractions are cut off towards zero: -2.9 gives -2, where rounding down would give -3.
    QTest::newRow("-2.9") << 0 << -2.9 << QString() << -2;
    // Converting a double outside the range of int is undefined in C++, so the limit has to be
    // applied before the cast.
    QTest::newRow("huge double stops at int max") << 0 << 1e20 << QString() << INT_MAX;
    QTest::newRow("huge negative stops at int min") << 0 << -1e20 << QString() << INT_MIN;
    QTest::newRow("\"42\"") << 1 << 0.0 << QStringLiteral("42") << 42;
    QTest::newRow("\"-7\"") << 1 << 0.0 << QStringLiteral("-7") << -7;
    // The whole text must be a number; the leading 4 alone doesn't count.
    QTest::newRow("\"4x\"") << 1 << 0.0 << QStringLiteral("4x") << 0;
    QTest::newRow("\"\"") << 1 << 0.0 << QString() << 0;
    QTest::newRow("object") << 2 << 0.0 << QString() << 0;
    QTest::newRow("bool is no number") << 3 << 0.0 << QString() << 0;
    // Plain narrowing to 32 bits would give 5000000000 - 4294967296 = 705032704, a believable but
    // wrong number.
    QTest::newRow("int64 5000000000 stops at int max") << 4 << 5e9 << QString() << INT_MAX;
    QTest::newRow("null") << 5 << 0.0 << QString() << 0;
}

// Builds the variant inside the test, so that the data tables need only plain column types. Kind
// 5, like any number without a case, gives a null variant.
static TLVariant makeVariant(int kind, double number, const QString& text)
{
    switch (kind) {
    case 0:
        return TLVariant(number);
    case 1:
        // String rows pass through QStringToTLString() first, so a fault there, which
        // utf8Conversions() tests directly, can make these rows fail too.
        return TLVariant(Utilities::QStringToTLString(text));
    case 2: {
        TLVariant object;
        object["a"] = 5;
        return object;
    }
    case 3:
        return TLVariant(true);
    case 4:
        return TLVariant(static_cast<long long>(number));
    default:
        return TLVariant();
    }
}

void TestUtilities::variantToInt()
{
    QFETCH(int, kind);
    QFETCH(double, number);
    QFETCH(QString, text);
    QFETCH(int, expected);
    QCOMPARE(Utilities::VariantToInt(makeVariant(kind, number, text)), expected);
}

void TestUtilities::variantToQString_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // Numbers become the text of their integer part, cut off as in VariantToInt(): 3.7 gives "3",
    // not "4" or "3.7".
    QTest::newRow("3.7") << 0 << 3.7 << QString() << QStringLiteral("3");
    QTest::newRow("-3.7") << 0 << -3.7 << QString() << QStringLiteral("-3");
    QTest::newRow("utf-8 text") << 1 << 0.0 << QStringLiteral("会议 ü") << QStringLiteral("会议 ü");
    // Objects, bools and null have no text form here and give an empty string. QCOMPARE treats a
    // null QString and an empty one as equal.
    QTest::newRow("object") << 2 << 0.0 << QString() << QString();
    QTest::newRow("bool") << 3 << 0.0 << QString() << QString();
    QTest::newRow("null") << 5 << 0.0 << QString() << QString();
}

void TestUtilities::variantToQString()
{
    QFETCH(int, kind);
    QFETCH(double, number);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(Utilities::VariantToQString(makeVariant(kind, number, text)), expected);
}

void TestUtilities::utf8Conversions()
{
    const QString text = QStringLiteral("Zoë 会议");
    const TLString tl = Utilities::QStringToTLString(text);
    // The length counts bytes, not characters: these 6 characters take 1+1+2+1+3+3 = 11 bytes in
    // UTF-8.
    QCOMPARE(tl.length(), static_cast<unsigned>(text.toUtf8().size()));
    QCOMPARE(QByteArray(tl.c_str(), static_cast<int>(tl.length())), text.toUtf8());
    QCOMPARE(Utilities::TLStringToQString(tl), text);

    // Read up to the first NUL, as the engine's C strings are.
    QCOMPARE(Utilities::TLStringToQString(TLString("ab\0cd", 5)), QStringLiteral("ab"));

    // The std::string pair is tested in both directions; unlike the TLString form above, it goes
    // by the stored length and doesn't stop at a NUL.
    const std::string bytes = qStringToStdString(text);
    QCOMPARE(QByteArray::fromStdString(bytes), text.toUtf8());
    QCOMPARE(stdStringToQString(bytes), text);
    // All bytes count, NUL included.
    QCOMPARE(stdStringToQString(std::string("a\0b", 3)).size(), 3);
}

void TestUtilities::md5()
{
    // The digest is returned as lower-case hex, 32 digits for MD5's 16 bytes, and the comparison
    // is case-sensitive.
    QCOMPARE(Utilities::GetMd5(QString()), QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));
    QCOMPARE(Utilities::GetMd5(QStringLiteral("abc")), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
    // The UTF-8 bytes are hashed, not Latin-1 or UTF-16.
    QCOMPARE(Utilities::GetMd5(QStringLiteral("ü")),
             QString::fromLatin1(QCryptographicHash::hash(QByteArray("\xc3\xbc"), QCryptographicHash::Md5).toHex()));
}

// Creates the QCoreApplication that applicationDirPath() needs in the program folder test, without
// requiring a display.
QTEST_GUILESS_MAIN(TestUtilities)
#include "tst_utilities.moc"
