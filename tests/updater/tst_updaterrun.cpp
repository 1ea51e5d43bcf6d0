/*
 * Drives complete updater runs and judges them by the files in a temporary program folder, the log
 * lines, and the recorded requests to end and start programs. RunFixture wires the recording
 * objects into an UpdaterEnvironment, and its run method expects exit code 0, even when the update
 * or the relaunch fails. Tests first lay out update folders or set a spawn result, then call run,
 * then inspect what is left. No real client is started or ended.
 */
#include "UpdaterLog.h"
#include "UpdaterRun.h"
#include "UpdaterTestSupport.h"

#include <QtTest>

#include <cerrno>

using namespace updater;
using namespace updatertest;

// A whole run against a temporary program folder "prog/", with the log in
// the temporary folder and the system replaced by recording stand-ins.
class RunFixture
{
public:
    RunFixture()
    {
        QDir().mkpath(prog());
        // The content serves as a marker, by which a test can tell whether the running updater was
        // overwritten.
        writeFile(prog() + "Updater", "running updater");
    }

    QString prog() const { return tmp.path() + "/prog/"; }

    // The environment points at the fixture's own members, so what a run records can be read from
    // them afterwards. The log goes to the temporary folder above prog(), which keeps Logs out of
    // listings of the program folder. argv includes the program path as its first element.
    void run(const QStringList& argv)
    {
        UpdaterEnvironment env;
        env.box = &box;
        env.processEnder = &ender;
        env.spawner = &spawner;
        env.selfExe = str(prog() + "Updater");
        env.logBaseDir = str(tmp.path());
        env.copySettings = {3, 1, {}};
        std::vector<std::string> args;
        for (const QString& arg : argv)
            args.push_back(str(arg));
        QCOMPARE(UpdaterRun(env).run(args), 0);
    }

    QStringList logLines() const { return readLogLines(tmp.path()); }

    QStringList spawnedArgv() const
    {
        QStringList argv;
        // Anything but exactly one start gives an empty list, so a comparison with the expected
        // arguments also fails when nothing or too much was started.
        if (spawner.calls.size() == 1) {
            for (const std::string& arg : spawner.calls[0].argv)
                argv << QString::fromStdString(arg);
        }
        return argv;
    }

    QTemporaryDir tmp;
    ScriptedMessageBox box;
    RecordingProcessEnder ender;
    RecordingSpawner spawner;
};

class TestUpdaterRun : public QObject
{
    Q_OBJECT

private slots:
    void familyEndsCopiesAndRelaunches_data();
    void familyEndsCopiesAndRelaunches();
    void exeName_data();
    void exeName();
    void noArgumentsOnlyRelaunches();
    void noUpdateFolderStillRelaunches();
    void packagedUpdaterIsRefusedAndClientRelaunched();
    void failedRelaunchIsLogged();
};

// Each row gives the arguments after the program path, the programs ended in order, the update
// folder used and the relaunch command. Names are relative to the program folder.
void TestUpdaterRun::familyEndsCopiesAndRelaunches_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("ended");
    QTest::addColumn<QString>("copiedFrom");
    QTest::addColumn<QStringList>("relaunch");

    const QString mark = QStringLiteral("\x02" "updater");
    // Both arguments reach the client as one, joined by a blank, with the mark appended at the
    // end; quotes and inner blanks stay as they are.
    QTest::newRow("client address with blanks and quotes")
        << QStringList{"talvo://start?name=\"a b\"&x=1", "\"c\" d"} << QStringList{"TalvoClient"}
        << "updates" << QStringList{"TalvoClient", "talvo://start?name=\"a b\"&x=1 \"c\" d" + mark};
    QTest::newRow("client prefix in upper case")
        << QStringList{"TALVO://START"} << QStringList{"TalvoClient"}
        << "updates" << QStringList{"TalvoClient", "TALVO://START" + mark};
    // Two programs are ended, the protector first, and the relaunch carries neither the argument
    // nor the mark.
    QTest::newRow("brindlet")
        << QStringList{"*Brindlet*"} << QStringList{"BrindletProtector", "Brindlet"}
        << "hupdates" << QStringList{"Brindlet"};
    QTest::newRow("pelvatry client")
        << QStringList{"pelvatry:go"} << QStringList{"PelvatryClient"}
        << "updates" << QStringList{"PelvatryClient", "pelvatry:go" + mark};
    // The two leading words select the family and the update and are not passed on. "-noupdate"
    // comes first in the relaunch, and the remaining argument follows it.
    QTest::newRow("pelvatry sibling with update")
        << QStringList{"imforpelvatry", "imforpelvatry-update", "-autostart"} << QStringList{}
        << "tupdates" << QStringList{"Pelvatry", "-noupdate", "-autostart"};
    QTest::newRow("talvo sibling with update")
        << QStringList{"-Update", "-debug", "-autostart"} << QStringList{}
        << "tupdates" << QStringList{"Talvo", "-noupdate", "-debug", "-autostart"};
    // An empty folder name means that nothing is copied although all three folders are filled. The
    // check then expects readFile to give an empty result for the absent from.txt.
    QTest::newRow("talvo sibling without update")
        << QStringList{"-autostart"} << QStringList{}
        << "" << QStringList{"Talvo", "-noupdate", "-autostart"};
}

void TestUpdaterRun::familyEndsCopiesAndRelaunches()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, ended);
    QFETCH(QString, copiedFrom);
    QFETCH(QStringList, relaunch);

    RunFixture f;
    // Every candidate folder is filled with a file holding the folder's own name, so the copied
    // from.txt tells which one was used.
    for (const char* folder : {"updates", "hupdates", "tupdates"})
        writeFile(f.prog() + folder + "/ready/from.txt", folder);

    f.run(QStringList{f.prog() + "Updater"} + arguments);

    QStringList endedPaths;
    for (const std::string& path : f.ender.ended)
        endedPaths << QString::fromStdString(path);
    QStringList expectedEnded;
    for (const QString& name : ended)
        expectedEnded << f.prog() + name;
    QCOMPARE(endedPaths, expectedEnded);

    QCOMPARE(readFile(f.prog() + "from.txt"), copiedFrom.toUtf8());
    if (!copiedFrom.isEmpty())
        QVERIFY(!QFileInfo::exists(f.prog() + copiedFrom));

    QCOMPARE(f.spawner.calls.size(), size_t(1));
    QCOMPARE(QString::fromStdString(f.spawner.calls[0].path), f.prog() + relaunch[0]);
    // The program is expected both as the path to start and as the first argument, in full each
    // time, while the table lists bare names.
    relaunch[0] = f.prog() + relaunch[0];
    QCOMPARE(f.spawnedArgv(), relaunch);
    QVERIFY(f.box.shown.empty());
}

void TestUpdaterRun::exeName_data()
{
    QTest::addColumn<QString>("exePath");   // "~/" stands for the program folder
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("relaunchPath");

    QTest::newRow("full path") << "~/Updater" << "" << "~/TalvoClient";
    QTest::newRow("name in other case") << "~/uPDATER" << "" << "~/TalvoClient";
    // Without a folder in front, the name is rejected and the client is relaunched by its bare
    // name.
    QTest::newRow("name alone is too short") << "Updater" << "Error: short exe name!" << "TalvoClient";
    QTest::newRow("other name") << "~/Installer" << "Error: bad exe name!" << "TalvoClient";
    QTest::newRow("relative path") << "./Updater" << "" << "./TalvoClient";
}

void TestUpdaterRun::exeName()
{
    QFETCH(QString, exePath);
    QFETCH(QString, error);
    QFETCH(QString, relaunchPath);

    RunFixture f;
    writeFile(f.prog() + "updates/ready/new.txt", "new");
    exePath.replace("~/", f.prog());
    relaunchPath.replace("~/", f.prog());

    // Without a usable name the run works in the current folder.
    const QString previous = QDir::currentPath();
    // The current folder belongs to the whole process, so it is put back right after the run and
    // before any check that could leave this function. It also makes "./Updater" refer to the
    // program folder.
    QDir::setCurrent(f.prog());
    f.run({exePath, "talvo://start"});
    QDir::setCurrent(previous);

    const QStringList lines = f.logLines();
    QCOMPARE(lines.value(1), "Exe name is: " + exePath);
    if (error.isEmpty()) {
        // "Updater" has seven letters in either case, so cutting them off leaves the folder with
        // its slash: "./Updater" becomes "./".
        QCOMPARE(lines.value(2), "Exe dir is: " + exePath.chopped(7));
        QCOMPARE(readFile(f.prog() + "new.txt"), QByteArray("new"));
    } else {
        QCOMPARE(lines.value(2), error);
        QVERIFY(!QFileInfo::exists(f.prog() + "new.txt"));
        // A rejected name must leave the prepared update untouched, neither copied nor deleted.
        QVERIFY(QFileInfo::exists(f.prog() + "updates/ready/new.txt"));
    }
    QCOMPARE(QString::fromStdString(f.spawner.calls.at(0).path), relaunchPath);
    QCOMPARE(QString::fromStdString(f.ender.ended.at(0)), relaunchPath);
}

void TestUpdaterRun::noArgumentsOnlyRelaunches()
{
    RunFixture f;
    writeFile(f.prog() + "updates/ready/new.txt", "new");

    f.run({f.prog() + "Updater"});

    // The list is the whole log, so no line about the folder or the update may appear. The message
    // says "TalvoClient.exe" although the path that is started has no suffix.
    QCOMPARE(f.logLines(), (QStringList{"Updaters started..", "Error: No command line arguments!",
                                        "Executed TalvoClient.exe, closing log and quiting.."}));
    QVERIFY(f.ender.ended.empty());
    QCOMPARE(f.spawnedArgv(), QStringList{"TalvoClient"});
    QVERIFY(QFileInfo::exists(f.prog() + "updates/ready/new.txt"));
}

void TestUpdaterRun::noUpdateFolderStillRelaunches()
{
    RunFixture f;
    writeFile(f.prog() + "TalvoClient", "client");

    f.run({f.prog() + "Updater", "talvo://start"});

    QCOMPARE(f.logLines(), (QStringList{"Updaters started..",
                                        "Exe name is: " + f.prog() + "Updater",
                                        "Exe dir is: " + f.prog(),
                                        "Update to: " + f.prog(),
                                        "Update started..",
                                        "Executed TalvoClient.exe, closing log and quiting.."}));
    // entryList sorts by name. Only the two files laid out beforehand may remain, so a run without
    // an update leaves no folder behind.
    QCOMPARE(QDir(f.prog()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             (QStringList{"TalvoClient", "Updater"}));
    QCOMPARE(f.spawnedArgv(), (QStringList{f.prog() + "TalvoClient", "talvo://start\x02updater"}));
}

void TestUpdaterRun::packagedUpdaterIsRefusedAndClientRelaunched()
{
    RunFixture f;
    writeFile(f.prog() + "updates/ready/Updater", "packaged");
    writeFile(f.prog() + "updates/ready/new.txt", "new");

    f.run({f.prog() + "Updater", "talvo://start"});

    QCOMPARE(readFile(f.prog() + "Updater"), QByteArray("running updater"));
    // One refused file rejects the whole package: new.txt is not copied either, and the updates
    // folder is removed, yet the client still starts.
    QVERIFY(!QFileInfo::exists(f.prog() + "new.txt"));
    QVERIFY(!QFileInfo::exists(f.prog() + "updates"));
    QCOMPARE(f.spawner.calls.size(), size_t(1));
    QCOMPARE(f.logLines().last(), QStringLiteral("Executed TalvoClient.exe, closing log and quiting.."));
}

void TestUpdaterRun::failedRelaunchIsLogged()
{
    RunFixture f;
    // The recording spawner hands this code back as its result, which simulates a client that
    // cannot be found.
    f.spawner.result = ENOENT;

    f.run({f.prog() + "Updater", "talvo://start"});

    // Only the last two lines count here. The closing line follows the failure line, so a failed
    // relaunch does not cut the log short.
    QCOMPARE(f.logLines().mid(f.logLines().size() - 2),
             (QStringList{"Executed TalvoClient.exe failed..",
                          "Executed TalvoClient.exe, closing log and quiting.."}));
}

QTEST_GUILESS_MAIN(TestUpdaterRun)
#include "tst_updaterrun.moc"
