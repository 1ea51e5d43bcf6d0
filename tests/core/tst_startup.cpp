// Runs the real client program in a program folder of its own.

#include "CClient.h"
#include "ProxyLibrary.h"
#include "RecordingListener.h"
#include "ServerProcess.h"
#include "gui/LanguageLoader.h"
#include "gui/LngTexts.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A well-formed address for the tests whose client ends before it needs a server. Port 1 is never
// contacted on purpose: tests that do join take the port from the running ServerProcess and build
// their address with addressFor().
const char kAddress[] = "talvo://start?ip=127.0.0.1&port=1&meetingid=1001&nickname=ann";
const QChar kItemSeparator(0x02);

// Recurses into subfolders and stops at the first failure, which leaves a partial copy behind.
// QFile::copy() does not overwrite, so a file already present under the target makes the whole
// call fail; callers pass a fresh folder. Hidden entries are not listed by this filter and so are
// not copied.
bool copyTree(const QString& from, const QString& to)
{
    QDir source(from);
    if (!QDir().mkpath(to))
        return false;
    for (const QFileInfo& entry : source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = to + "/" + entry.fileName();
        if (entry.isDir() ? !copyTree(entry.filePath(), target) : !QFile::copy(entry.filePath(), target))
            return false;
    }
    return true;
}

// A theme database that opens and reads but holds nothing usable.
bool writeEmptyTheme(const QString& path)
{
    bool ok = false;
    {
        // The inner scope ends the life of both the query and the connection handle before
        // removeDatabase(). Qt warns that the connection is still in use, and queries on it stop
        // working, if either is still alive at that point.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("emptytheme"));
        db.setDatabaseName(path);
        QSqlQuery query(db);
        // The chain stops at the first statement that fails, and that failure is what the function
        // returns. On success the pixmap table has no rows and the xml table has one row with a
        // bare root element, so the file is valid SQLite throughout.
        ok = db.open() && query.exec("CREATE TABLE pixmap (filename TEXT, data BLOB)")
             && query.exec("CREATE TABLE xml (data BLOB)") && query.exec("INSERT INTO xml VALUES ('<theme/>')");
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("emptytheme"));
    return ok;
}

// Puts something that is not a regular file at path: "pipe", "folder",
// "dangling link" (to a file beside it that does not exist), "garbage"
// (a regular file of junk), "empty theme", or "missing".
bool replaceWith(const QString& path, const QString& kind)
{
    // The result is ignored because the path may not exist yet, as with meeting.log in a fresh
    // folder. If something did stay behind, mkfifo(), mkdir() and link() below would fail and
    // report it.
    QFile::remove(path);
    if (kind == QLatin1String("pipe"))
        return mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    if (kind == QLatin1String("folder"))
        return QDir().mkdir(path);
    // The target beside the link is never created here, so a test can look for it afterwards to
    // see whether a program wrote through the link.
    if (kind == QLatin1String("dangling link"))
        return QFile::link(path + ".target", path);
    if (kind == QLatin1String("empty theme"))
        return writeEmptyTheme(path);
    if (kind == QLatin1String("garbage")) {
        // The junk begins with a zero byte, so its length has to come from sizeof, less one for
        // the terminating zero; strlen() would give 0.
        static const char junk[] = "\x00\x01garbage\xff\xfe[[[";
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(junk, sizeof junk - 1) == qint64(sizeof junk - 1);
    }
    // For "missing" the removal above was the whole job. A kind that matches no branch gives
    // false, so a misspelt data row fails in the caller's QVERIFY instead of testing an ordinary
    // missing file.
    return kind == QLatin1String("missing");
}

// Counts lines, not occurrences: a line that holds the needle twice adds one. For "a\nab\nb" and
// the needle "a" the result is 2.
int countLines(const QByteArray& text, const QByteArray& needle)
{
    int count = 0;
    for (const QByteArray& line : text.split('\n'))
        count += line.contains(needle) ? 1 : 0;
    return count;
}

} // namespace

// Two ways to run the client are used. runClient() serves runs that end by themselves and collects
// everything afterwards; tests that need a live client call prepare(), start the process
// themselves, follow it with waitForOutput() or readLog(), and terminate it at the end.
class tst_Startup : public QObject
{
    Q_OBJECT

private:
    // What one finished run left behind. The log is the whole meeting.log of the folder, so it
    // also holds the lines of earlier or parallel clients started from the same folder.
    struct Run
    {
        int exitCode = -1;
        QProcess::ExitStatus status = QProcess::NormalExit;
        QByteArray log;
        QByteArray errors;
    };

    // Parent of all program folders, and also the home and runtime directory given to the client,
    // so those files stay out of the real user's account. It is removed with the test object.
    QTemporaryDir m_root;
    // The folder of the current test. prepare(), readLog() and the tests' own paths all depend on
    // it, so makeFolder() has to come first.
    QString m_folder;

    // A fresh program folder with the client, its library, language files
    // and theme, and nothing else unless a test adds it.
    void makeFolder()
    {
        // The counter gives prog1, prog2 and so on, so no folder is used twice and the copies
        // below never meet an existing file.
        static int count = 0;
        m_folder = m_root.path() + QString("/prog%1").arg(++count);
        QVERIFY(QDir().mkpath(m_folder + "/language"));
        // The engine library libproxy.so is left out, because its absence is one of the tested
        // cases; tests that need it copy it in themselves.
        for (const char* file : {"TalvoClient", "libtlutils.so", "skins.db"})
            QVERIFY(QFile::copy(QString(TALVO_PROGRAM_DIR "/") + file, m_folder + "/" + file));
        QVERIFY(copyTree(TALVO_PROGRAM_DIR "/language", m_folder + "/language"));
    }

    // Sets up the process but does not start it, so that a caller can still set arguments.
    void prepare(QProcess& process, const QProcessEnvironment& extra = QProcessEnvironment())
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the client open its windows on a machine without a display.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("LC_ALL", "C");
        env.insert("LANG", "C");
        env.insert("HOME", m_root.path());
        env.insert("XDG_RUNTIME_DIR", m_root.path());
        env.insert("TALVO_DISMISS_ERROR_BOX", "1");
        // Applied last, so a value from the test wins over both the inherited environment and the
        // defaults above.
        for (const QString& key : extra.keys())
            env.insert(key, extra.value(key));
        process.setProcessEnvironment(env);
        // Started from elsewhere: the client must still use its own folder.
        process.setWorkingDirectory(m_root.path());
        process.setProgram(m_folder + "/TalvoClient");
    }

    // Blocks until the client has ended. One that hangs is killed after 60 seconds and then
    // reports CrashExit, so a caller that compares the status with NormalExit also catches the
    // time-out.
    Run runClient(const QStringList& arguments, const QProcessEnvironment& extra = QProcessEnvironment())
    {
        QProcess process;
        prepare(process, extra);
        process.setArguments(arguments);
        process.start();
        Run run;
        if (!process.waitForFinished(60000)) {
            process.kill();
            // Waits for the killed process to be reaped; only then do the exit code and status
            // read below describe this run.
            process.waitForFinished();
        }
        run.exitCode = process.exitCode();
        run.status = process.exitStatus();
        run.log = readLog();
        run.errors = process.readAllStandardError();
        return run;
    }

    // Reads the file afresh on each call and gives an empty array when it cannot be opened, so it
    // can be polled before the client has created its log.
    QByteArray readLog() const
    {
        QFile log(m_folder + "/meeting.log");
        return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
    }

    // Follows standard error only and appends it to *seen, which keeps the earlier output for
    // later checks and finds a text that arrives split over two reads. Gives up after 20 seconds,
    // or sooner when the process is gone, so a client that dies early does not cost the full wait.
    static bool waitForOutput(QProcess& process, const QByteArray& text, QByteArray* seen)
    {
        QElapsedTimer clock;
        clock.start();
        while (!seen->contains(text) && clock.elapsed() < 20000 && process.state() != QProcess::NotRunning) {
            process.waitForReadyRead(200);
            *seen += process.readAllStandardError();
        }
        return seen->contains(text);
    }

    // Searches all events recorded so far, so one that came before the call counts too. The match
    // is on the prefix because the arguments follow the name. qWait() keeps this process's event
    // loop turning between looks, for up to 20 seconds.
    static bool waitForEvent(RecordingListener& listener, const QString& prefix)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 20000) {
            for (const QString& e : listener.events())
                if (e.startsWith(prefix))
                    return true;
            QTest::qWait(20);
        }
        return false;
    }

    // The meeting id has to match the one startServer() opens; tests that want an unknown meeting
    // replace it in the result.
    QString addressFor(quint16 port) const
    {
        return QStringLiteral("talvo://start?ip=127.0.0.1&port=%1&meetingid=1001&nickname=ann").arg(port);
    }

    // Another attendee in meeting 1001, to see the client come and go.
    static void joinWatcher(ProxyLibrary& proxy, RecordingListener& watcher, quint16 port, CClient** engine)
    {
        // A failed check here returns from this helper only, not from the test. *engine is written
        // on the last line, so it stays null after any failure and callers can tell by that.
        QVERIFY2(proxy.load(), qPrintable(proxy.error()));
        CClient* client = proxy.newClient();
        // The listener goes in before the join, so that the connect event waited for below cannot
        // be missed.
        client->SetListener(&watcher);
        client->JoinMeeting("127.0.0.1", port, "watcher", "1001", "", 0, 0, TLVariant());
        QVERIFY(waitForEvent(watcher, "OnConnect(NetConnection.Connect.Success"));
        *engine = client;
    }

    bool startServer(ServerProcess& server)
    {
        return server.start({"--meeting", "1001"});
    }

    // Meeting 1001 on a stand-in server, the engine beside the client and
    // another attendee in it; the attendee leaves when the meeting goes.
    struct WatchedMeeting
    {
        // Members are destroyed in reverse order and after the destructor's body. The engine
        // therefore leaves while the listener, the library and, unless a test stopped it, the
        // server are all still there.
        ServerProcess server;
        ProxyLibrary proxy;
        RecordingListener watcher;
        CClient* engine = nullptr;
        ~WatchedMeeting()
        {
            if (!engine)
                return;
            // Leaving comes before deletion, as the client object has to exist for the call.
            engine->LeaveMeeting();
            proxy.deleteClients();
        }
    };

    // The steps depend on each other: the watcher can join only once the server runs and its port
    // is known. Since a failed QVERIFY ends only this function, callers check meeting.engine
    // before they go on.
    void openWatchedMeeting(WatchedMeeting& meeting)
    {
        QVERIFY2(startServer(meeting.server), qPrintable(meeting.server.error()));
        QVERIFY(QFile::copy(TALVO_PROGRAM_DIR "/libproxy.so", m_folder + "/libproxy.so"));
        joinWatcher(meeting.proxy, meeting.watcher, meeting.server.port(), &meeting.engine);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        // The texts are loaded into the test process too, because the expected messages are taken
        // from LngTexts and compared with what the client logs.
        initLanguage(QStringLiteral("US"), QStringLiteral(TALVO_PROGRAM_DIR "/"));
        // An empty text would weaken the tests: "start-up failed: " followed by nothing matches
        // any start-up failure.
        QVERIFY(!LngTexts::lng_connect_getmeetingparameter_failed.isEmpty());
    }

    // Qt Test calls this before every test function and every data row, so each row starts with an
    // untouched folder and no log.
    void init() { makeFolder(); }

    // An empty engineFolder means that the client gets no libproxy.so at all. The rows with the
    // fixture folder give it a library that is present but lacks GetClient, which separates a
    // failed load from a failed lookup.
    void startupErrorsEndInTheBox_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("engineFolder");
        QTest::addColumn<QString>("boxText");
        const QString noParameter = LngTexts::lng_connect_getmeetingparameter_failed;
        QTest::newRow("no argument") << QStringList() << QString() << noParameter;
        QTest::newRow("blanks only") << QStringList{"  ", " "} << QString() << noParameter;
        QTest::newRow("refused address") << QStringList{"talvo://start?ip=1.2.3.4"} << QString() << noParameter;
        QTest::newRow("no engine library") << QStringList{kAddress} << QString()
                                           << "load proxy.dll failed..........";
        QTest::newRow("engine without GetClient") << QStringList{kAddress} << QString(TALVO_FIXTURE_NOEXPORT_DIR)
                                                  << "resolve GetClient failed..........";
        // The parameter is refused before the engine is touched at all.
        QTest::newRow("engine not loaded for a bad address")
            << QStringList() << QString(TALVO_FIXTURE_NOEXPORT_DIR) << noParameter;
    }

    void startupErrorsEndInTheBox()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, engineFolder);
        QFETCH(QString, boxText);
        if (!engineFolder.isEmpty())
            QVERIFY(QFile::copy(engineFolder + "/libproxy.so", m_folder + "/libproxy.so"));
        const Run run = runClient(arguments);
        QCOMPARE(run.status, QProcess::NormalExit);
        QCOMPARE(run.exitCode, 0);
        // Start-up failures still exit with 0, so the logged text is the only thing that tells one
        // row from another.
        QVERIFY2(run.log.contains(("start-up failed: " + boxText).toUtf8()), run.log.constData());
    }

    void logStartsWithTheBanner()
    {
        // The first run is there only to leave a log behind; the second must add to it, which
        // gives the two banners counted below.
        runClient({});
        const Run run = runClient({});
        const QList<QByteArray> lines = run.log.split('\n');
        // The log ends with a line break, so the split yields an empty last part: more than two
        // parts means at least two complete lines.
        QVERIFY(lines.size() > 2);
        // The pattern ends in a carriage return because the split above removes only the line feed
        // of each "\r\n".
        const QRegularExpression banner(
            "^Debug: File:\\(.*main\\.cpp\\) Line:\\(\\d+\\) \\*{26}TLMeeting start\\*{25} "
            "\\(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d \\w+\\)\r$");
        QVERIFY2(banner.match(QString::fromUtf8(lines.first())).hasMatch(), lines.first().constData());
        // Appended across runs, never truncated.
        QCOMPARE(run.log.count("TLMeeting start"), 2);
        QVERIFY(run.log.endsWith("\r\n"));
    }

    void secondInstanceIsRefusedAndFirstKeepsRunning()
    {
        ServerProcess server;
        QVERIFY2(startServer(server), qPrintable(server.error()));
        QVERIFY(QFile::copy(TALVO_PROGRAM_DIR "/libproxy.so", m_folder + "/libproxy.so"));
        QProcess first;
        prepare(first);
        // The address and the items after it travel in one argument, joined by the separator, not
        // as separate arguments.
        first.setArguments({addressFor(server.port()) + kItemSeparator + "updater"});
        first.start();
        QByteArray seen;
        // The second client may start only when the first is well under way; otherwise the two
        // would race and either could be the one refused.
        QVERIFY2(waitForOutput(first, "IxoMeeting::JoinMeeting", &seen), seen.constData());

        const Run second = runClient({addressFor(server.port())});
        QCOMPARE(second.status, QProcess::NormalExit);
        QCOMPARE(second.exitCode, 0);
        // Both clients run from the same folder and share one meeting.log, so this looks for the
        // refusal anywhere in it.
        QVERIFY(second.log.contains(("start-up failed: " + LngTexts::lng_ixomeeting_existed_tip).toUtf8()));
        QCOMPARE(first.state(), QProcess::Running);
        first.terminate();
        QVERIFY(first.waitForFinished(10000));
    }

    // The argument carries a third item after "updater", which must change nothing.
    void updaterItemSkipsLauncherAndJoins()
    {
        WatchedMeeting meeting;
        openWatchedMeeting(meeting);
        QVERIFY(meeting.engine);
        ServerProcess& server = meeting.server;
        RecordingListener& watcher = meeting.watcher;

        QProcess client;
        prepare(client);
        client.setArguments({addressFor(server.port()) + kItemSeparator + "updater" + kItemSeparator + "ignored"});
        client.start();
        QByteArray seen;
        QVERIFY2(waitForOutput(client, "***Talvo: showMeeting***", &seen), seen.constData());
        // Standard error has been collected from the start up to the meeting window, so a launcher
        // shown before it would be in here.
        QVERIFY(!seen.contains("showLauncher"));
        // The window alone does not prove a join; the other attendee has to see a user come in.
        QVERIFY(waitForEvent(watcher, "OnUserIn("));
        client.terminate();
        QVERIFY(client.waitForFinished(10000));
    }

    // The client comes up to its meeting window whatever sits where its log
    // would be, and leaves that thing as it was.
    void unusableLogIsSkipped_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("pipe") << "pipe" << "a pipe";
        QTest::newRow("folder") << "folder" << "a folder";
        QTest::newRow("dangling link") << "dangling link" << "a link that leads nowhere";
    }

    void unusableLogIsSkipped()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const QString log = m_folder + "/meeting.log";
        QVERIFY(replaceWith(log, kind));
        ServerProcess server;
        QVERIFY2(startServer(server), qPrintable(server.error()));
        QVERIFY(QFile::copy(TALVO_PROGRAM_DIR "/libproxy.so", m_folder + "/libproxy.so"));

        QProcess client;
        prepare(client);
        client.setArguments({addressFor(server.port()) + kItemSeparator + "updater"});
        // Opening a pipe for writing blocks until there is a reader, and here there is none. The
        // 10 second limit is tighter than the 20 seconds of waitForOutput(), so a slow start fails
        // even if the window does appear.
        QElapsedTimer clock;
        clock.start();
        client.start();
        QByteArray seen;
        QVERIFY2(waitForOutput(client, "***Talvo: showMeeting***", &seen), seen.constData());
        QVERIFY2(clock.elapsed() < 10000, "start-up took too long");
        // The notice is looked for on standard error, as there is no log to hold it, and must
        // appear on exactly one line.
        QCOMPARE(countLines(seen, "meeting.log: " + QFile::encodeName(log) + " is not used (" + reason.toUtf8()
                                      + "); the client runs without a log"),
                 1);
        client.terminate();
        QVERIFY(client.waitForFinished(10000));

        const QFileInfo after(log);
        QCOMPARE(after.isSymLink(), kind == "dangling link");
        QCOMPARE(after.isDir(), kind == "folder");
        // Opening the dangling link for writing would have created its target.
        QVERIFY(!QFileInfo::exists(log + ".target"));
        if (kind == "folder")
            QVERIFY(QDir(log).isEmpty());
    }

    // A settings file that is not a regular file of its own is left alone,
    // and the log says so, after its first line, as standard error does.
    void refusedSettingsFileIsLogged_data()
    {
        // Reading follows a link and saving does not. A link to a file is therefore read and only
        // the saving is refused, while a link to a pipe gives two lines: the read notice names the
        // pipe behind it, the save notice the link itself.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("logged");
        const QString notRead = QStringLiteral("%1, not a regular file; its values are not read");
        const QString notSaved = QStringLiteral("%1, not a regular file; nothing is saved to it");
        QTest::newRow("link to a file") << "link to a file" << QStringList{notSaved.arg("a link")};
        QTest::newRow("link to a pipe") << "link to a pipe"
                                        << QStringList{notRead.arg("a pipe"), notSaved.arg("a link")};
        QTest::newRow("folder") << "folder" << QStringList{notRead.arg("a folder"), notSaved.arg("a folder")};
        QTest::newRow("pipe") << "pipe" << QStringList{notRead.arg("a pipe"), notSaved.arg("a pipe")};
    }

    void refusedSettingsFileIsLogged()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, logged);
        const QString settings = m_folder + "/settings.ini";
        // Lies beside the program folder, not in it, for example prog7.settings-target next to
        // prog7, and is as unique as the folder.
        const QString target = m_folder + ".settings-target";
        const QByteArray content = "[devOption]\ndefaultDir=/kept/\n";
        if (kind == "link to a file") {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
        }
        // "link to a pipe" passes through two branches: the pipe is made at the target here, and
        // the link to it further down. Plain "pipe" puts it straight at the settings path.
        if (kind.endsWith("pipe"))
            QVERIFY(replaceWith(kind == "pipe" ? settings : target, "pipe"));
        if (kind == "folder")
            QVERIFY(replaceWith(settings, "folder"));
        if (kind.startsWith("link"))
            QVERIFY(QFile::link(target, settings));
        // Held open both ways: a client that opened the pipe would not wait.
        const int pipeEnd = kind.endsWith("pipe")
                                ? ::open(QFile::encodeName(kind == "pipe" ? settings : target).constData(),
                                         O_RDWR | O_NONBLOCK)
                                : -1;
        // Closes the descriptor on every way out, as a failed check returns from the middle of the
        // test.
        const auto closePipe = qScopeGuard([pipeEnd] {
            if (pipeEnd >= 0)
                ::close(pipeEnd);
        });

        const Run run = runClient({});
        QCOMPARE(run.status, QProcess::NormalExit);
        QVERIFY2(run.log.startsWith("Debug: "), run.log.constData());
        QVERIFY(run.log.left(run.log.indexOf('\n')).contains("TLMeeting start"));
        for (const QString& what : logged) {
            const QByteArray line = ("settings: " + settings + " is " + what).toUtf8();
            QVERIFY2(countLines(run.log, line) == 1, run.log.constData());
            QVERIFY2(countLines(run.errors, line) == 1, run.errors.constData());
        }
        // Together with the loop this proves that there are no other settings lines: one for a
        // link to a file, two for the other kinds.
        QCOMPARE(countLines(run.log, "settings: "), logged.size());
        // Left as it was.
        const QFileInfo after(settings);
        // isSymLink() looks at the link itself, while isDir() follows it, so the two checks tell a
        // replaced link from an untouched one.
        QCOMPARE(after.isSymLink(), kind.startsWith("link"));
        QCOMPARE(after.isDir(), kind == "folder");
        if (kind == "link to a file") {
            QFile file(target);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), content);
        }
        if (kind == "folder")
            QVERIFY(QDir(settings).isEmpty());
    }

    // A damaged theme database or language file costs the looks or the
    // texts, never the start, and says so once in the log.
    void damagedThemeOrLanguageIsLoggedOnce_data()
    {
        // The %1 stays in the expected text because the path is known only once the row has its
        // program folder; the test fills it in.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("logged");
        const QByteArray theme = "theme database ";
        const QByteArray theTheme = " cannot be read or holds no usable entry";
        const QByteArray language = "language file ";
        const QByteArray theLanguage = " cannot be read or holds no text";
        QTest::newRow("theme: junk") << "skins.db" << "garbage" << theme + "%1" + theTheme;
        QTest::newRow("theme: no entries") << "skins.db" << "empty theme" << theme + "%1" + theTheme;
        QTest::newRow("theme: pipe") << "skins.db" << "pipe" << theme + "%1" + theTheme;
        QTest::newRow("theme: missing") << "skins.db" << "missing" << theme + "%1" + theTheme;
        QTest::newRow("language: junk") << "language/language_EN.ini" << "garbage" << language + "%1" + theLanguage;
        QTest::newRow("language: pipe") << "language/language_EN.ini" << "pipe" << language + "%1" + theLanguage;
        QTest::newRow("language: folder") << "language/language_EN.ini" << "folder" << language + "%1" + theLanguage;
    }

    void damagedThemeOrLanguageIsLoggedOnce()
    {
        QFETCH(QString, file);
        QFETCH(QString, kind);
        QFETCH(QByteArray, logged);
        const QString path = m_folder + "/" + file;
        QVERIFY(replaceWith(path, kind));

        const Run run = runClient({});
        QCOMPARE(run.status, QProcess::NormalExit);
        QCOMPARE(run.exitCode, 0);
        const QByteArray line = QString::fromUtf8(logged).arg(path).toUtf8();
        // Both messages contain "cannot be read". One line with this path and one such line in
        // total mean that the undamaged file was not reported.
        QVERIFY2(countLines(run.log, line) == 1, run.log.constData());
        // The other file is fine and says nothing.
        QCOMPARE(countLines(run.log, "cannot be read"), 1);
        if (kind == "missing")
            QVERIFY(!QFileInfo::exists(path));
    }

    // A connection that ends leaves its result in the log, one line each.
    void endingConnectResultsAreLogged_data()
    {
        QTest::addColumn<QString>("meeting");
        QTest::addColumn<bool>("stopServer");
        QTest::addColumn<QByteArray>("logged");
        // The space at the end closes the result, so a longer code that merely begins with the
        // same digits does not match.
        QTest::newRow("refused: no such meeting") << "4711" << false << QByteArray("connect result 4007 ");
        QTest::newRow("server goes away") << "1001" << true
                                          << QByteArray("connect result NetConnection.Connect.Exception ");
    }

    void endingConnectResultsAreLogged()
    {
        QFETCH(QString, meeting);
        QFETCH(bool, stopServer);
        QFETCH(QByteArray, logged);
        // Another attendee sees the client arrive before the server goes.
        WatchedMeeting watched;
        openWatchedMeeting(watched);
        QVERIFY(watched.engine);
        ServerProcess& server = watched.server;
        RecordingListener& watcher = watched.watcher;

        QProcess client;
        prepare(client);
        // For the row with meeting 1001 the replacement changes nothing.
        client.setArguments({addressFor(server.port()).replace("meetingid=1001", "meetingid=" + meeting)
                             + kItemSeparator + "updater"});
        client.start();
        if (stopServer) {
            // Stopping the server earlier would test a connection that was never made instead of
            // one that is lost.
            QVERIFY(waitForEvent(watcher, "OnUserIn("));
            server.stop();
        }
        // The client keeps running after the connection ends, so the log is polled from disk while
        // it is still being written.
        QVERIFY2(QTest::qWaitFor([&] { return readLog().contains(logged); }, 20000), readLog().constData());
        // Nothing else may follow for the same event.
        QTest::qWait(500);
        QCOMPARE(countLines(readLog(), "connect result"), 1);
        client.terminate();
        QVERIFY(client.waitForFinished(10000));
    }

    // The extra environment holds just the crash switch; prepare() merges it into the usual one.
    void crashLeavesNamedReport()
    {
        QProcessEnvironment env;
        env.insert("TALVO_CRASH_TEST", "segv");
        const Run run = runClient({kAddress}, env);
        QCOMPARE(run.status, QProcess::CrashExit);
        // The filter takes names that end in .rpt, so the dump, named after the report with .dmp
        // added, is not counted as a second report.
        const QStringList reports = QDir(m_folder + "/tdumps").entryList({"*.rpt"}, QDir::Files);
        QCOMPARE(reports.size(), 1);
        QVERIFY2(QRegularExpression("^TalvoClient-2019080100-\\d{8}-\\d{6}\\.rpt$").match(reports.first()).hasMatch(),
                 qPrintable(reports.first()));
        QFile report(m_folder + "/tdumps/" + reports.first());
        QVERIFY(report.open(QIODevice::ReadOnly));
        const QByteArray text = report.readAll();
        QVERIFY(text.startsWith("Module List:\r\n"));
        QVERIFY(text.contains("TalvoClient\r\n\tBaseImage 0x"));
        QVERIFY(text.contains("Exception code: C0000005 ACCESS_VIOLATION\r\n"));
        QVERIFY(QFile::exists(m_folder + "/tdumps/" + reports.first() + ".dmp"));
    }
};

QTEST_MAIN(tst_Startup)
#include "tst_startup.moc"
