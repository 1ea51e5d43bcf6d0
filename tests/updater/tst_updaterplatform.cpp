/*
 * Runs the POSIX parts of the updater against real processes, signals and files. Programs to be
 * ended are copies of system tools under temporary paths, so that two processes can share a name
 * and differ only in their folder. The crash tests fork, let the child die and then judge its exit
 * status and the report it left on disk. The last test starts the built updater itself from a
 * foreign working directory.
 */
#include "CrashHandler.h"
#include "UpdaterTestSupport.h"
#include "platform/PosixProcessEnder.h"
#include "platform/PosixSpawner.h"

#include <QtTest>

#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace updater;
using namespace updatertest;

class TestUpdaterPlatform : public QObject
{
    Q_OBJECT

private slots:
    void endsOnlyTheProgramAtThatPath();
    void forcesAProgramThatIgnoresTermination();
    void spawnPassesArgumentsUnchanged();
    void spawnReportsMissingProgram();
    void dumpFilePath();
    void crashWritesReport_data();
    void crashWritesReport();
    void logGoesBesideTheProgramStartedElsewhere();

private:
    static void startCopyOf(QProcess& process, const QString& original, const QString& path,
                            const QStringList& args);
};

// The copy gives the process an executable path of its own, such as /bin/sleep running as
// prog/TalvoClient. A check that fails in here returns from this helper only, and the calling test
// carries on. QFile::copy does not overwrite, so the path must be unused.
void TestUpdaterPlatform::startCopyOf(QProcess& process, const QString& original,
                                      const QString& path, const QStringList& args)
{
    QDir().mkpath(QFileInfo(path).path());
    QVERIFY(QFile::copy(original, path));
    process.start(path, args);
    QVERIFY(process.waitForStarted());
}

void TestUpdaterPlatform::endsOnlyTheProgramAtThatPath()
{
    QTemporaryDir tmp;
    QProcess ours;
    QProcess sameNameElsewhere;
    // The 30 second sleep outlasts the waits below, so an early finish can only come from being
    // ended.
    startCopyOf(ours, "/bin/sleep", tmp.path() + "/prog/TalvoClient", {"30"});
    startCopyOf(sameNameElsewhere, "/bin/sleep", tmp.path() + "/other/TalvoClient", {"30"});

    PosixProcessEnder(5000).endProcess(str(tmp.path() + "/prog/TalvoClient"));

    QVERIFY(ours.waitForFinished(5000));
    // QProcess reports CrashExit for a process that a signal ended, which tells this from sleep
    // returning by itself.
    QCOMPARE(ours.exitStatus(), QProcess::CrashExit);
    QCOMPARE(sameNameElsewhere.state(), QProcess::Running);
    sameNameElsewhere.kill();
    sameNameElsewhere.waitForFinished();

    // Nothing running there: nothing happens.
    PosixProcessEnder(100).endProcess(str(tmp.path() + "/prog/TalvoClient"));
    PosixProcessEnder(100).endProcess(str(tmp.path() + "/missing/TalvoClient"));
}

void TestUpdaterPlatform::forcesAProgramThatIgnoresTermination()
{
    QTemporaryDir tmp;
    QProcess stubborn;
    // The shell ignores SIGTERM and then blocks on its input. It prints "ready" after the trap is
    // set, so waiting for that output guarantees that the signal cannot arrive too early.
    startCopyOf(stubborn, "/bin/sh", tmp.path() + "/prog/TalvoClient",
                {"-c", "trap '' TERM; echo ready; read line"});
    QVERIFY(stubborn.waitForReadyRead(5000));

    // The 200 ms limit keeps the wait for a polite exit short; only a signal that cannot be
    // ignored ends this process.
    PosixProcessEnder(200).endProcess(str(tmp.path() + "/prog/TalvoClient"));

    QVERIFY(stubborn.waitForFinished(5000));
    QCOMPARE(stubborn.exitStatus(), QProcess::CrashExit);
}

void TestUpdaterPlatform::spawnPassesArgumentsUnchanged()
{
    QTemporaryDir tmp;
    const QString out = tmp.path() + "/args.txt";
    const QString injected = tmp.path() + "/injected";
    // After -c and the script, the output path becomes $0 and the last three strings become "$@",
    // printed one per line. The script writes to a temporary name and renames it, so the file is
    // complete as soon as it exists under its final name.
    const std::vector<std::string> argv{
        "sh", "-c", "printf '%s\\n' \"$@\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0\"", str(out),
        "talvo://start?n=\"a b\" c\x02updater", "$(touch " + str(injected) + ")", "; touch " + str(injected)};

    QCOMPARE(PosixSpawner().spawn("/bin/sh", argv), 0);

    QTRY_VERIFY(QFileInfo::exists(out));
    QCOMPARE(readFile(out), "talvo://start?n=\"a b\" c\x02updater\n$(touch " + injected.toUtf8()
                                + ")\n; touch " + injected.toUtf8() + "\n");
    // The output file is already there, so a shell that had evaluated either touch text would have
    // created this file by now.
    QVERIFY(!QFileInfo::exists(injected));
}

void TestUpdaterPlatform::spawnReportsMissingProgram()
{
    QTemporaryDir tmp;
    const std::string path = str(tmp.path() + "/TalvoClient");
    QCOMPARE(PosixSpawner().spawn(path, {path}), ENOENT);
}

void TestUpdaterPlatform::dumpFilePath()
{
    std::tm t = {};
    t.tm_year = 2026 - 1900;
    // Month 11 is December, since tm_mon starts at 0. The two trailing ids differ so that swapping
    // them would be noticed.
    t.tm_mon = 11;
    t.tm_mday = 7;
    t.tm_hour = 8;
    t.tm_min = 9;
    t.tm_sec = 10;
    QCOMPARE(QString::fromStdString(CrashHandler::dumpFilePath("/opt/talvo/", t, 4242, 4243)),
             QStringLiteral("/opt/talvo/tdumps/Updater-0.1.0-20261207-080910-4242-4243.dmp"));
}

void TestUpdaterPlatform::crashWritesReport_data()
{
    QTest::addColumn<bool>("programFolderWritable");
    QTest::addColumn<bool>("previousHandler");

    QTest::newRow("beside the program") << true << false;
    QTest::newRow("in the user's data folder") << false << false;
    QTest::newRow("handed on to the previous handler") << true << true;
}

namespace {

// The exit status 42 marks that this handler ran. _exit may be called inside a signal handler,
// whereas exit may not.
void previousHandler(int)
{
    _exit(42);
}

} // namespace

void TestUpdaterPlatform::crashWritesReport()
{
    QFETCH(bool, programFolderWritable);
    QFETCH(bool, previousHandler);

    QTemporaryDir tmp;
    const QString programFolder = tmp.path() + (programFolderWritable ? "/prog/" : "/missing/prog/");
    const QString fallback = tmp.path() + "/data/Talvo Desktop/";
    // The tdumps folder is created in neither place, so a report found there means the folder was
    // made along with it. "/missing/prog/" is left out on purpose to force the fallback.
    QDir().mkpath(tmp.path() + "/prog");
    QDir().mkpath(fallback);

    // The crash happens in a child so that the test process survives it. The child must leave
    // through _exit or the signal, never by returning into the test framework.
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        const struct rlimit noCore = {0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        // The test framework's own crash handler is not part of the picture.
        signal(SIGSEGV, previousHandler ? &::previousHandler : SIG_DFL);
        // The earlier handler has to be in place before this call; setting it afterwards would
        // replace whatever was installed here.
        CrashHandler::install(nullptr, str(programFolder), str(fallback));
        raise(SIGSEGV);
        // Reached only if the signal did not end the child, and status 0 then fails both branches
        // below.
        _exit(0);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    // Once the report is written the crash takes its normal course.
    if (previousHandler) {
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 42);
    } else {
        QVERIFY(WIFSIGNALED(status));
        QCOMPARE(WTERMSIG(status), SIGSEGV);
    }

    const QDir dumps((programFolderWritable ? programFolder : fallback) + "tdumps");
    const QStringList files = dumps.entryList(QDir::Files);
    QCOMPARE(files.size(), 1);
    // Both %1 are replaced by the child's pid. A forked child has a single thread, whose id on
    // Linux equals the pid, so child 4242 gives "-4242-4242.dmp".
    const QRegularExpression name(QStringLiteral("^Updater-0\\.1\\.0-\\d{8}-\\d{6}-%1-%1\\.dmp$").arg(child));
    QVERIFY2(name.match(files[0]).hasMatch(), qPrintable(files[0]));
    QVERIFY(readFile(dumps.filePath(files[0])).contains("signal: 11"));
}

void TestUpdaterPlatform::logGoesBesideTheProgramStartedElsewhere()
{
    QTemporaryDir dir;
    const QString program = dir.path() + QStringLiteral("/program/Updater");
    const QString elsewhere = dir.path() + QStringLiteral("/elsewhere");
    QVERIFY(QDir().mkpath(elsewhere));
    QProcess updater;
    // The working directory differs from the program's folder, so a log placed relative to the
    // current folder would appear under "elsewhere".
    updater.setWorkingDirectory(elsewhere);
    startCopyOf(updater, QStringLiteral(TALVO_UPDATER_PATH), program, {});
    QVERIFY(updater.waitForFinished(30000));
    QCOMPARE(updater.exitCode(), 0);
    const QStringList logs = QDir(dir.path() + QStringLiteral("/program/Logs")).entryList({"*_upd.txt"}, QDir::Files);
    QCOMPARE(logs.size(), 1);
    const QByteArray text = readFile(dir.path() + QStringLiteral("/program/Logs/") + logs.first());
    // Sixteen bytes are the eight letters of "Updaters" in UTF-16, with the length given because
    // of the zero bytes.
    QVERIFY(text.contains(QByteArray("U\0p\0d\0a\0t\0e\0r\0s\0", 16)));
    QVERIFY(!QFileInfo::exists(elsewhere + QStringLiteral("/Logs")));
}

QTEST_GUILESS_MAIN(TestUpdaterPlatform)
#include "tst_updaterplatform.moc"
