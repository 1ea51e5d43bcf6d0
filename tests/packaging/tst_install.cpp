// Installs the build into a temporary prefix, the way scripts/install does it
// for a user, and uses it the way a desktop does.

#include "CClient.h"
#include "ProxyLibrary.h"
#include "RecordingListener.h"
#include "ServerProcess.h"
#include "gui/LanguageLoader.h"
#include "gui/LngTexts.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// The exit code and the combined output of one program run. An exit code of -1 stands for a
// process that crashed or was killed after its time ran out.
struct Result
{
    int exitCode = -1;
    QString output;
};

// A file that is missing or cannot be opened reads as empty, so callers that must tell the two
// apart check for existence separately.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the content of an existing file. The folder must already exist, and a partial write
// counts as failure.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Every file below a folder, relative to it, sorted.
QStringList filesBelow(const QString& folder)
{
    // Hidden files are included because the install manifest's name begins with a dot. Folders are
    // not listed, so an empty folder left behind does not show up here. Sorting is needed because
    // the iterator promises no order.
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

// Looks at the entry itself and does not follow links, so a symbolic link put in place of a file
// fails the check for a regular file. A missing path gives 0, which fails it as well.
mode_t modeOf(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode : 0;
}

} // namespace

// The slots form one story and run in order: the first installation is inspected, run, reinstalled
// over and finally uninstalled. The tests after that choose prefixes of their own.
class tst_Install : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    // The prefix and the program folder below it belong together; usePrefix() sets both.
    QString m_prefix;
    QString m_folder;

    QString home() const { return m_root.path() + "/home"; }

    // Moves the home, configuration and cache folders into the temporary root, so that the scripts
    // and desktop tools leave the user's own alone. It depends on the current prefix and is
    // therefore built anew for each run: desktop entries are looked up in the prefix's share
    // folder. The C locale keeps messages the same on every machine.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home());
        env.insert("XDG_DATA_HOME", m_prefix + "/share");
        env.insert("XDG_CONFIG_HOME", home() + "/.config");
        env.insert("XDG_CACHE_HOME", home() + "/.cache");
        env.insert("XDG_DATA_DIRS", "/usr/share");
        env.insert("XDG_RUNTIME_DIR", m_root.path());
        env.insert("TALVO_BUILD_DIR", TALVO_BUILD_DIR);
        env.insert("LC_ALL", "C");
        env.insert("LANG", "C");
        env.remove("XDG_CURRENT_DESKTOP");
        return env;
    }

    // Runs a program to its end, with its error output mixed into the normal output. After a
    // timeout the process is killed and waited for once more, so that it has ended before its
    // output and status are read.
    Result run(const QString& program, const QStringList& arguments, int timeout = 120000) const
    {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        Result result;
        if (!process.waitForFinished(timeout)) {
            process.kill();
            process.waitForFinished();
        }
        result.output = QString::fromUtf8(process.readAll());
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        return result;
    }

    Result script(const QString& name, const QStringList& arguments) const
    {
        return run("bash", QStringList{TALVO_SOURCE_DIR "/scripts/" + name} + arguments);
    }

    // Chooses where the following scripts work; it creates nothing on disk.
    void usePrefix(const QString& name)
    {
        m_prefix = m_root.path() + "/" + name;
        m_folder = m_prefix + "/lib/talvo";
    }

    // Looks through everything recorded so far every 50 ms for up to 30 seconds, so an event that
    // came before the call counts too. Waiting with qWait keeps the event loop running in the
    // meantime.
    static bool waitForEvent(RecordingListener& listener, const QString& prefix)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 30000) {
            for (const QString& e : listener.events())
                if (e.startsWith(prefix))
                    return true;
            QTest::qWait(50);
        }
        return false;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        QVERIFY(QDir().mkpath(home()));
        // Loads the same texts into this process that the client uses, because a later test
        // searches the client's log for one of them.
        initLanguage(QStringLiteral("US"), QStringLiteral(TALVO_PROGRAM_DIR "/"));
        QVERIFY(!LngTexts::lng_connect_getmeetingparameter_failed.isEmpty());
        usePrefix("prefix");
        const Result install = script("install", {m_prefix});
        QVERIFY2(install.exitCode == 0, qPrintable(install.output));
    }

    void programFolderHoldsTheProgram()
    {
        // The complete content, in the order in which filesBelow() sorts: the dot first, then
        // capitals, then small letters. A file added to the installation has to be added here at
        // its sorted place.
        const QStringList expected{".install-manifest", "TalvoClient", "Updater", "language/language_CN.ini",
                                   "language/language_EN.ini", "language/language_TW.ini",
                                   "libDigitNoteController.so", "libproxy.so", "libtalvocore.so", "libtalvohttpd.so",
                                   "libtalvomedia.so", "libtalvopdf.so", "libtalvoui.so", "libtalvowebkit.so",
                                   "libtlutils.so", "skins.db"};
        QCOMPARE(filesBelow(m_folder), expected);
        for (const QString& file : expected) {
            const mode_t mode = modeOf(m_folder + "/" + file);
            const bool program = file == "TalvoClient" || file == "Updater";
            QVERIFY2(S_ISREG(mode), qPrintable(file));
            // Only the two programs are executable; the libraries are not. The mask includes the
            // set-id and sticky bits, so those must be off as well.
            QCOMPARE(int(mode & 07777), program ? 0755 : 0644);
        }
        QCOMPARE(int(modeOf(m_folder) & 07777), 0755);
    }

    // scripts/install builds the target "installable" alone: every file the
    // install copies out of the build must be among what it builds.
    void installableTargetBuildsEveryInstalledFile()
    {
        if (QStringLiteral(TALVO_GENERATOR) != QLatin1String("Ninja"))
            QSKIP("reads the build graph of a Ninja build");
        // Everything the target builds, order-only dependencies included.
        const Result graph = run(TALVO_MAKE_PROGRAM, {"-C", TALVO_BUILD_DIR, "-t", "graph", "installable"});
        QCOMPARE(graph.exitCode, 0);
        // The labels name files relative to the build folder, so the program folder is needed in
        // that form.
        const QString program = QDir(TALVO_BUILD_DIR).relativeFilePath(TALVO_PROGRAM_DIR);
        // The program folder is laid out as the build's; the desktop entry
        // and its icon are not built.
        int checked = 0;
        for (const QString& line : QString::fromUtf8(readFile(m_folder + "/.install-manifest")).split('\n')) {
            // Leaves out what lies outside the program folder and the manifest itself, which the
            // installation writes and the build does not.
            if (!line.startsWith(m_folder + "/") || line.endsWith("/.install-manifest"))
                continue;
            // Swaps the installed folder for the build's: the line for skins.db in the program
            // folder becomes the label of skins.db in the build. The closing quote prevents a
            // match with a longer name.
            QVERIFY2(graph.output.contains("label=\"" + program + line.mid(m_folder.size()) + "\""), qPrintable(line));
            ++checked;
        }
        // Guards against a manifest that is empty or has another format, with which the loop would
        // pass without checking anything. The expected list above has fifteen files besides the
        // manifest.
        QVERIFY(checked >= 10);
    }

    // Starts the client without a meeting link from a foreign working folder, so it has to find
    // its libraries and texts by its own location. The start-up is meant to fail for lack of
    // meeting parameters, yet end normally with exit code 0; the log line shows that it got that
    // far.
    void installedClientRunsFromItsFolder()
    {
        QProcessEnvironment env = environment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("TALVO_DISMISS_ERROR_BOX", "1");
        QProcess client;
        client.setProcessEnvironment(env);
        client.setWorkingDirectory(m_root.path());
        client.start(m_folder + "/TalvoClient", QStringList());
        QVERIFY(client.waitForFinished(60000));
        QCOMPARE(client.exitStatus(), QProcess::NormalExit);
        QCOMPARE(client.exitCode(), 0);
        const QByteArray log = readFile(m_folder + "/meeting.log");
        QVERIFY2(log.contains(("start-up failed: " + LngTexts::lng_connect_getmeetingparameter_failed).toUtf8()),
                 log.constData());
        // The client need not have written settings, but if it did, they must be readable by their
        // owner alone.
        if (QFile::exists(m_folder + "/settings.ini"))
            QCOMPARE(int(modeOf(m_folder + "/settings.ini") & 0777), 0600);
    }

    void desktopEntryClaimsTalvoAddresses()
    {
        const QString entry = m_prefix + "/share/applications/talvo.desktop";
        const Result validate = run("desktop-file-validate", {entry});
        QVERIFY2(validate.exitCode == 0 && validate.output.trimmed().isEmpty(), qPrintable(validate.output));
        const QByteArray text = readFile(entry);
        QVERIFY(text.contains("\nName=Talvo Meeting\n"));
        // The full path is required because the program folder is not on the search path; %u is
        // where the desktop puts the clicked address.
        QVERIFY(text.contains(("\nExec=" + m_folder + "/TalvoClient %u\n").toUtf8()));
        QVERIFY(text.contains("\nMimeType=x-scheme-handler/talvo;\n"));
        QVERIFY(text.contains("\nNoDisplay=true\n"));
        QVERIFY(QFile::exists(m_prefix + "/share/icons/hicolor/scalable/apps/talvo.svg"));

        // Asks the desktop's own tool, which shows that the entry was registered as the default
        // handler and not merely copied.
        const Result query = run("xdg-mime", {"query", "default", "x-scheme-handler/talvo"});
        QCOMPARE(query.output.trimmed(), QString("talvo.desktop"));
    }

    // What a browser does with a meeting link.
    void linkOpenedByTheDesktopJoinsTheMeeting()
    {
        ServerProcess server;
        QVERIFY2(server.start({"--meeting", "1001"}), qPrintable(server.error()));
        ProxyLibrary proxy;
        QVERIFY2(proxy.load(), qPrintable(proxy.error()));
        RecordingListener watcher;
        CClient* engine = proxy.newClient();
        engine->SetListener(&watcher);
        engine->JoinMeeting("127.0.0.1", server.port(), "watcher", "1001", "", 0, 0, TLVariant());
        // The watcher has to be in the meeting before the link is opened, since it is the one who
        // sees the guest arrive.
        QVERIFY(waitForEvent(watcher, "OnConnect(NetConnection.Connect.Success"));

        const QString address =
            QString("talvo://start?ip=127.0.0.1&port=%1&meetingid=1001&nickname=guest&usertype=1").arg(server.port());
        QProcess opener;
        opener.setProcessEnvironment(environment());
        // Gives the client a virtual screen; -a picks a free display number, so parallel runs do
        // not collide.
        opener.start("xvfb-run", {"-a", "-s", "-screen 0 1280x800x24", "xdg-open", address});
        // Kept in a variable and checked only after the client has been stopped: a failing check
        // returns at once and would leave the client running.
        const bool joined = waitForEvent(watcher, "OnUserIn(");
        // The client runs until it is closed; the desktop's opener waits for it.
        run("pkill", {"-TERM", "-f", "^" + m_folder + "/TalvoClient "});
        QVERIFY(opener.waitForFinished(20000));
        QVERIFY2(joined, qPrintable(QString::fromUtf8(readFile(m_folder + "/meeting.log")).right(2000)));
        engine->LeaveMeeting();
        proxy.deleteClients();
    }

    // Replaces the engine and the settings with recognisable content and installs again over them.
    // The settings file stays behind and is expected again by the uninstall test.
    void reinstallKeepsEngineAndSettings()
    {
        const QByteArray engine = "a deployment's own engine";
        const QByteArray settings = "[devOption]\ndefaultDir=/somewhere/\n";
        QVERIFY(QFile::remove(m_folder + "/libproxy.so"));
        QVERIFY(writeFile(m_folder + "/libproxy.so", engine));
        QVERIFY(writeFile(m_folder + "/settings.ini", settings));
        const Result install = script("install", {m_prefix});
        QVERIFY2(install.exitCode == 0, qPrintable(install.output));
        QCOMPARE(readFile(m_folder + "/libproxy.so"), engine);
        QCOMPARE(readFile(m_folder + "/settings.ini"), settings);
        QVERIFY(QFile::exists(m_folder + "/TalvoClient"));
    }

    // What the client makes for itself goes with it; what the user made or
    // received stays.
    void uninstallLeavesOnlyTheUsersData()
    {
        // Samples of what the client creates for itself, which must disappear, followed by samples
        // of the user's own data, which must stay.
        const QStringList made{"talvo/12/1.png", "audioCache/talk.mp3", "updates/ready/TalvoClient"};
        const QStringList users{"tdumps/report.rpt", "download/1001/report.bin", "meeting_datas.ini",
                                "LocalRecord/1001/take.flv"};
        for (const QString& file : made + users) {
            QVERIFY(QDir().mkpath(QFileInfo(m_folder + "/" + file).absolutePath()));
            QVERIFY(writeFile(m_folder + "/" + file, "x"));
        }
        const QString themeCache = home() + "/.cache/Talvo/theme";
        QVERIFY(QDir().mkpath(themeCache));
        QVERIFY(writeFile(themeCache + "/setting_slider_block.png", "png"));
        // Written when the installation registered the link handler. It has to exist beforehand,
        // or finding it gone at the end would prove nothing.
        const QString mimeList = home() + "/.config/mimeapps.list";
        QVERIFY(QFile::exists(mimeList));

        const Result uninstall = script("uninstall", {m_prefix});
        QVERIFY2(uninstall.exitCode == 0, qPrintable(uninstall.output));
        // Neither file is made in this test: the log comes from the earlier client runs and the
        // settings from the reinstallation.
        QStringList kept{"lib/talvo/meeting.log", "lib/talvo/settings.ini"};
        for (const QString& file : users)
            kept << "lib/talvo/" + file;
        kept.sort();
        // Compares the whole prefix and not just the program folder, so a forgotten desktop entry
        // would show up too.
        QCOMPARE(filesBelow(m_prefix), kept);
        // Checked separately because the list of files says nothing about empty folders.
        QVERIFY(!QFile::exists(m_prefix + "/share/icons"));
        QVERIFY2(!QFile::exists(home() + "/.cache/Talvo"), qPrintable(filesBelow(home() + "/.cache").join(' ')));
        QVERIFY2(!QFile::exists(mimeList), readFile(mimeList).constData());
        const Result query = run("xdg-mime", {"query", "default", "x-scheme-handler/talvo"});
        QCOMPARE(query.output.trimmed(), QString());

        // The user's files are still there, but without an installation even a purge has to report
        // failure.
        const Result purge = script("uninstall", {"--purge", m_prefix});
        QVERIFY2(purge.exitCode != 0, "nothing is installed any more");
    }

    // A deployment that put its engine in place before the first install.
    void engineAlreadyThereIsNeitherReplacedNorRemoved()
    {
        usePrefix("deployed");
        QVERIFY(QDir().mkpath(m_folder));
        QVERIFY(writeFile(m_folder + "/libproxy.so", "real engine"));
        const Result install = script("install", {m_prefix});
        QVERIFY2(install.exitCode == 0, qPrintable(install.output));
        QCOMPARE(readFile(m_folder + "/libproxy.so"), QByteArray("real engine"));
        const Result uninstall = script("uninstall", {m_prefix});
        QVERIFY2(uninstall.exitCode == 0, qPrintable(uninstall.output));
        // The engine was there before any installation, so it survives, unlike in the uninstall
        // test above, where the first installation had supplied one. Nothing else may remain.
        const QStringList left = filesBelow(m_prefix);
        QCOMPARE(left, QStringList{"lib/talvo/libproxy.so"});
    }

    void purgeRemovesTheProgramFolder()
    {
        usePrefix("purged");
        QVERIFY2(script("install", {m_prefix}).exitCode == 0, "install");
        // A plain uninstall keeps the settings, so their file makes the difference to a purge
        // visible.
        QVERIFY(writeFile(m_folder + "/settings.ini", "[x]\n"));
        const Result purge = script("uninstall", {"--purge", m_prefix});
        QVERIFY2(purge.exitCode == 0, qPrintable(purge.output));
        QVERIFY(!QFile::exists(m_folder));
    }

    void unwritablePrefixIsRefused()
    {
        // A path below a regular file cannot be created by anyone, whereas a folder without write
        // permission would not stop a test run as root.
        QVERIFY(writeFile(m_root.path() + "/plainfile", "x"));
        const Result install = script("install", {m_root.path() + "/plainfile/prefix"});
        QCOMPARE(install.exitCode, 1);
        // The message has to give both the reason and a place that would work.
        QVERIFY2(install.output.contains("not writable") && install.output.contains("~/.local"),
                 qPrintable(install.output));
    }
};

QTEST_MAIN(tst_Install)
#include "tst_install.moc"
