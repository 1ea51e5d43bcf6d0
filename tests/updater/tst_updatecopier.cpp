/*
 * Runs the update copier on real files, links, pipes and running programs in a temporary folder.
 * Each test builds a CopyFixture, fills the update folder, calls copy() once and then compares the
 * files, the log lines and the recorded boxes. copy() also closes the log, so the log is read
 * after it. The answers to questions and, where set, the free space come from the test. In most
 * cases the update folder must be gone afterwards, whether the copy succeeded or not.
 */
#include "UpdateCopier.h"
#include "UpdaterLog.h"
#include "UpdaterTestSupport.h"

#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace updater;
using namespace updatertest;

// A program folder "prog/" inside a temporary folder, with room beside it
// for things that must stay untouched.
class CopyFixture
{
public:
    CopyFixture()
        : log(box)
    {
        QDir().mkpath(prog());
        // Plays the running program's own file; copy() passes its path so that the copier can
        // recognise an attempt to overwrite it.
        writeFile(prog() + "Updater", "running updater");
        // A zeroed time will do, since readLogLines() takes whatever single file it finds in the
        // log folder. That folder lies beside prog/, away from the files being copied.
        log.create(str(base()), std::tm{});
    }

    QString base() const { return tmp.path() + "/"; }
    QString prog() const { return base() + "prog/"; }
    QString ready() const { return prog() + "updates/ready/"; }

    // exeDir is the program folder as the copier is told it. A test can give another path to the
    // same folder, while the updater's own path keeps pointing into prog().
    bool copy(const QString& exeDir = QString())
    {
        UpdateCopier copier(log, box,
                            {str(exeDir.isEmpty() ? prog() : exeDir), str(prog() + "Updater"),
                             "updates/ready", "updates"},
                            {3, 1, freeSpace});
        const bool ok = copier.copyUpdateTree();
        // Closed before the test reads the log back, so that all lines are in the file.
        log.close();
        return ok;
    }

    QStringList logLines() const { return readLogLines(tmp.path()); }

    // Members are built in this order: box must come before log, whose constructor takes it, and
    // tmp is destroyed last, after the log inside it.
    QTemporaryDir tmp;
    ScriptedMessageBox box;
    UpdaterLog log;
    std::function<long long(const std::string&)> freeSpace;
};

class TestUpdateCopier : public QObject
{
    Q_OBJECT

private slots:
    void noUpdateFolderTouchesNothing();
    void foldersAreCopiedBreadthFirst();
    void packagedUpdaterIsRefusedAndFolderCleared_data();
    void packagedUpdaterIsRefusedAndFolderCleared();
    void busyTargetAsksUntilFree();
    void busyTargetCancelledClearsFolder();
    void linksDevicesAndEscapingPathsAreRefused();
    void fullFileSystemStopsBeforeTheFileThatDoesNotFit_data();
    void fullFileSystemStopsBeforeTheFileThatDoesNotFit();
    void updateFolderOutsideProgramFolderIsNotTouched();

private:
    static void startBusyClient(QProcess& process, const QString& path);
};

// A missing "ready" folder is a success with nothing to do. The empty "updates" folder stays,
// because clearing belongs to an update that was found.
void TestUpdateCopier::noUpdateFolderTouchesNothing()
{
    CopyFixture f;
    QDir().mkpath(f.prog() + "updates");
    writeFile(f.prog() + "keep.txt", "old");

    QVERIFY(f.copy());
    QVERIFY(QFileInfo(f.prog() + "updates").isDir());
    QCOMPARE(readFile(f.prog() + "keep.txt"), QByteArray("old"));
    QCOMPARE(f.logLines(), QStringList{"Update started.."});
    QVERIFY(f.box.shown.empty());
}

void TestUpdateCopier::foldersAreCopiedBreadthFirst()
{
    CopyFixture f;
    // The names are chosen to tell the orders apart: by plain sorting z.txt would come last, and
    // depth-first a/b/2.txt would come before c/3.txt.
    writeFile(f.ready() + "z.txt", "z");
    writeFile(f.ready() + "a/1.txt", "1");
    writeFile(f.ready() + "a/b/2.txt", "2");
    writeFile(f.ready() + "c/3.txt", "3");
    writeFile(f.prog() + "c/3.txt", "old 3");
    writeFile(f.prog() + "keep.txt", "keep");

    QVERIFY(f.copy());

    const QStringList lines = f.logLines();
    const QString p = f.prog();
    // The log joins folder and name with its own slash, so the expected text starts from the path
    // without one.
    const QString r = f.ready().chopped(1);
    QCOMPARE(linesStartingWith(lines, "Copying file"),
             (QStringList{"Copying file '" + r + "/z.txt' to '" + p + "z.txt'..",
                          "Copying file '" + r + "/a/1.txt' to '" + p + "a/1.txt'..",
                          "Copying file '" + r + "/c/3.txt' to '" + p + "c/3.txt'..",
                          "Copying file '" + r + "/a/b/2.txt' to '" + p + "a/b/2.txt'.."}));
    // The folder c/ is in the list although it was there before the copy.
    QCOMPARE(linesStartingWith(lines, "Forcing dir"),
             (QStringList{"Forcing dir '" + p + "a/'..", "Forcing dir '" + p + "c/'..",
                          "Forcing dir '" + p + "a/b/'.."}));
    QVERIFY(lines.contains("Already exists!"));
    // Success is logged before the clearing starts, and nothing follows the clearing.
    QCOMPARE(lines.mid(lines.size() - 2),
             (QStringList{"Update succeed! Clearing folder..", "Fully clearing path '" + r + "'.."}));

    QCOMPARE(readFile(p + "z.txt"), QByteArray("z"));
    QCOMPARE(readFile(p + "a/1.txt"), QByteArray("1"));
    QCOMPARE(readFile(p + "a/b/2.txt"), QByteArray("2"));
    QCOMPARE(readFile(p + "c/3.txt"), QByteArray("3"));
    QCOMPARE(readFile(p + "keep.txt"), QByteArray("keep"));
    // The whole "updates" folder goes, not just "ready" inside it.
    QVERIFY(!QFileInfo::exists(p + "updates"));
    QVERIFY(f.box.shown.empty());
}

void TestUpdateCopier::packagedUpdaterIsRefusedAndFolderCleared_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("throughAlias");

    QTest::newRow("same name") << "Updater" << false;
    // The name is compared without regard to case, so this is refused even where the file system
    // would keep the two names as separate files.
    QTest::newRow("other case") << "UPDATER" << false;
    // The updater was started through another path to the same folder: the
    // name alone would not show that the copy overwrites it.
    QTest::newRow("started through a linked folder") << "Updater" << true;
}

void TestUpdateCopier::packagedUpdaterIsRefusedAndFolderCleared()
{
    QFETCH(QString, name);
    QFETCH(bool, throughAlias);

    CopyFixture f;
    writeFile(f.ready() + "a.txt", "new a");
    writeFile(f.ready() + name, "packaged updater");
    QString exeDir = f.prog();
    if (throughAlias) {
        // The copier now gets ".../alias/" as its folder but ".../prog/Updater" as the updater.
        // The two match only once the link is resolved.
        QVERIFY(QFile::link(f.prog(), f.base() + "alias"));
        exeDir = f.base() + "alias/";
    }

    QVERIFY(!f.copy(exeDir));

    QCOMPARE(readFile(f.prog() + "Updater"), QByteArray("running updater"));
    // One bad file refuses the whole update: the harmless a.txt is not copied either.
    QVERIFY(!QFileInfo::exists(f.prog() + "a.txt"));
    QVERIFY(!QFileInfo::exists(f.prog() + "updates"));
    const QStringList refused = linesStartingWith(f.logLines(), "Error: bad update, has Updater.exe! '");
    QCOMPARE(refused.size(), 1);
    // The log gives the resolved path of the updater, so the expected text needs the canonical
    // path too, in case the temporary folder itself lies behind a link.
    QVERIFY(refused[0].endsWith("' equal '" + QFileInfo(f.prog() + "Updater").canonicalFilePath() + "'"));
}

void TestUpdateCopier::startBusyClient(QProcess& process, const QString& path)
{
    // QFile::copy() does not overwrite, so a file left at this path would make it fail.
    QFile::remove(path);
    QVERIFY(QFile::copy("/bin/sleep", path));
    // Long enough to stay busy for the whole test; the callers kill it when they are done.
    process.start(path, {"30"});
    // The file counts as busy only once the program really runs. A failed check here leaves just
    // this helper, and the calling test goes on.
    QVERIFY(process.waitForStarted());
}

// A running program cannot be written (ETXTBSY), as a locked file cannot.
void TestUpdateCopier::busyTargetAsksUntilFree()
{
    CopyFixture f;
    writeFile(f.ready() + "TalvoClient", "new client");
    QProcess client;
    startBusyClient(client, f.prog() + "TalvoClient");

    // The first retry meets a client that is still running. The client is killed during the second
    // question, so the third attempt succeeds.
    f.box.answers = {BoxAnswer::Retry, BoxAnswer::Retry};
    int asked = 0;
    f.box.beforeAnswer = [&] {
        if (++asked == 2) {
            client.kill();
            // The file stays busy until the process has ended, so the answer must not be given
            // before that.
            client.waitForFinished();
        }
    };

    QVERIFY(f.copy());
    QCOMPARE(asked, 2);
    QCOMPARE(readFile(f.prog() + "TalvoClient"), QByteArray("new client"));
    for (const ShownBox& shown : f.box.shown) {
        QVERIFY(shown.question);
        QCOMPARE(QString::fromStdString(shown.title), QStringLiteral("Update error!"));
        QCOMPARE(QString::fromStdString(shown.text),
                 "Failed to update talvo :(\n" + f.prog() + "TalvoClient is not accessible.");
    }
    QCOMPARE(linesStartingWith(f.logLines(), "Error: failed to copy, asking to retry..").size(), 2);
}

void TestUpdateCopier::busyTargetCancelledClearsFolder()
{
    CopyFixture f;
    writeFile(f.ready() + "TalvoClient", "new client");
    // Sorts after the client, so it shows whether copying went on after the cancel.
    writeFile(f.ready() + "z_later.txt", "later");
    QProcess client;
    startBusyClient(client, f.prog() + "TalvoClient");
    f.box.answers = {BoxAnswer::Cancel};

    QVERIFY(!f.copy());
    // Killed after copy() has returned, so the target was busy for the whole attempt.
    client.kill();
    client.waitForFinished();

    QCOMPARE(f.box.shown.size(), size_t(1));
    // The target still holds the program that was started from it, so the cancelled copy has not
    // damaged it.
    QCOMPARE(readFile(f.prog() + "TalvoClient"), readFile("/bin/sleep"));
    QVERIFY(!QFileInfo::exists(f.prog() + "z_later.txt"));
    // Cancelling gives the update up for good: the folder is cleared and a later start will not
    // find it again.
    QVERIFY(!QFileInfo::exists(f.prog() + "updates"));
    QVERIFY(!f.logLines().contains("Update succeed! Clearing folder.."));
}

// Refused entries are skipped and logged one by one. They do not fail the update, so copy()
// returns true and ok.txt arrives.
void TestUpdateCopier::linksDevicesAndEscapingPathsAreRefused()
{
    CopyFixture f;
    const QString outside = f.base() + "outside/";
    writeFile(outside + "secret.txt", "secret");
    writeFile(f.ready() + "ok.txt", "ok");
    QVERIFY(QFile::link(outside + "secret.txt", f.ready() + "filelink"));
    QVERIFY(QFile::link(outside, f.ready() + "dirlink"));
    // Opening a pipe to read blocks until someone writes to it, so a copier that opened it before
    // checking its type would hang here.
    QCOMPARE(mkfifo(str(f.ready() + "pipe").c_str(), 0600), 0);
    // Links already in the program folder must not carry a copy out of it.
    QVERIFY(QFile::link(outside, f.prog() + "plugins"));
    // In the update this is a real folder with a real file. The link is on the target side, where
    // prog/plugins leads to outside/, so a plain write would create outside/x.txt.
    writeFile(f.ready() + "plugins/x.txt", "escaped");
    // The same for a single file: writing through this link would overwrite secret.txt.
    QVERIFY(QFile::link(outside + "secret.txt", f.prog() + "lib.so"));
    writeFile(f.ready() + "lib.so", "overwritten");

    QVERIFY(f.copy());

    QCOMPARE(readFile(f.prog() + "ok.txt"), QByteArray("ok"));
    QCOMPARE(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"secret.txt"});
    QCOMPARE(readFile(outside + "secret.txt"), QByteArray("secret"));
    // exists() follows links and both link targets exist, so a link that had been copied as a link
    // would be noticed as well.
    QVERIFY(!QFileInfo(f.prog() + "filelink").exists());
    QVERIFY(!QFileInfo(f.prog() + "dirlink").exists());
    QVERIFY(!QFileInfo::exists(f.prog() + "pipe"));
    QVERIFY(QFileInfo(f.prog() + "lib.so").isSymLink());
    QVERIFY(!QFileInfo::exists(f.prog() + "updates"));

    const QString r = f.ready();
    // Within the folder the entries are handled by name, with the real folder "plugins" after
    // them. "dirlink" is refused as a link and not as a folder, so it is never entered.
    QCOMPARE(linesStartingWith(f.logLines(), "Refused"),
             (QStringList{"Refused '" + r + "dirlink': symbolic link",
                          "Refused '" + r + "filelink': symbolic link",
                          "Refused '" + r + "lib.so': its target '" + f.prog() + "lib.so' is not a regular file",
                          "Refused '" + r + "pipe': not a regular file",
                          "Refused dir '" + r + "plugins': its target '" + f.prog() + "plugins/' is outside the program folder"}));
}

void TestUpdateCopier::fullFileSystemStopsBeforeTheFileThatDoesNotFit_data()
{
    QTest::addColumn<long long>("free");
    QTest::addColumn<QByteArray>("oldBig");      // the big file's old version, if any
    QTest::addColumn<QStringList>("copied");     // in the order copied
    QTest::addColumn<QString>("stoppedAt");      // empty: no stop

    const QByteArray big(1000, 'b');
    // One byte short: 1000 needed, 999 free. The file after it in the order is not copied either.
    QTest::newRow("the big file does not fit") << 999LL << QByteArray() << QStringList{"a.txt"} << "sub/big.bin";
    QTest::newRow("it fits exactly") << 1000LL << QByteArray() << QStringList{"a.txt", "sub/big.bin", "sub/deeper/z.txt"}
                                     << QString();
    // Replacing a file frees its room first.
    QTest::newRow("its old version makes room") << 600LL << QByteArray(400, 'o')
                                                << QStringList{"a.txt", "sub/big.bin", "sub/deeper/z.txt"} << QString();
    // A negative value means the free space could not be found out, and copying goes ahead without
    // the check.
    QTest::newRow("free space unknown") << -1LL << QByteArray() << QStringList{"a.txt", "sub/big.bin", "sub/deeper/z.txt"}
                                        << QString();
}

void TestUpdateCopier::fullFileSystemStopsBeforeTheFileThatDoesNotFit()
{
    QFETCH(long long, free);
    QFETCH(QByteArray, oldBig);
    QFETCH(QStringList, copied);
    QFETCH(QString, stoppedAt);

    CopyFixture f;
    // Breadth-first: a.txt, then sub/big.bin, then sub/deeper/z.txt.
    writeFile(f.ready() + "a.txt", "aa");
    writeFile(f.ready() + "sub/big.bin", QByteArray(1000, 'b'));
    writeFile(f.ready() + "sub/deeper/z.txt", "z");
    if (!oldBig.isEmpty())
        writeFile(f.prog() + "sub/big.bin", oldBig);
    // Gives the same number at each call, so the two bytes of a.txt are not taken off and 1000
    // free is still an exact fit for the big file.
    f.freeSpace = [&](const std::string&) { return free; };

    QCOMPARE(f.copy(), stoppedAt.isEmpty());

    QStringList present;
    for (const char* name : {"a.txt", "sub/big.bin", "sub/deeper/z.txt"}) {
        const QByteArray expected = readFile(f.prog() + name);
        // A missing file reads as empty, and one that still equals its old version was not
        // replaced; neither counts as copied.
        if (!expected.isEmpty() && expected != oldBig)
            present << name;
    }
    QCOMPARE(present, copied);
    QVERIFY(!QFileInfo::exists(f.prog() + "updates"));
    if (stoppedAt.isEmpty()) {
        QVERIFY(f.box.shown.empty());
        return;
    }
    const QString target = f.prog() + stoppedAt;
    QCOMPARE(f.box.shown.size(), size_t(1));
    // 28 is ENOSPC on Linux, and the message is the system's text for it.
    QCOMPARE(QString::fromStdString(f.box.shown[0].text),
             "Not enough space to copy '" + target + "', error code: 28\nError message: No space left on device");
    QCOMPARE(linesStartingWith(f.logLines(), "Error: not enough space"),
             QStringList{"Error: not enough space for '" + target + "': 1000 more bytes needed, 999 free"});
    // The row that stops has no old version, so the target must read as empty: no part of the big
    // file was written.
    QCOMPARE(readFile(f.prog() + stoppedAt), oldBig);
}

void TestUpdateCopier::updateFolderOutsideProgramFolderIsNotTouched()
{
    CopyFixture f;
    const QString outside = f.base() + "outside/";
    writeFile(outside + "ready/f.txt", "outside file");
    // The path prog/updates/ready looks as if it were inside the program folder but resolves to
    // outside/ready.
    QVERIFY(QFile::link(outside, f.prog() + "updates"));

    QVERIFY(!f.copy());

    // The folder is neither copied from nor cleared, since clearing through the link would delete
    // files that do not belong to the program.
    QCOMPARE(readFile(outside + "ready/f.txt"), QByteArray("outside file"));
    QVERIFY(!QFileInfo::exists(f.prog() + "f.txt"));
    QVERIFY(linesStartingWith(f.logLines(), "Error: update folder '").size() == 1);
}

QTEST_GUILESS_MAIN(TestUpdateCopier)
#include "tst_updatecopier.moc"
