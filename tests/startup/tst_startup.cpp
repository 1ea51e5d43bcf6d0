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
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A complete address for the runs that start no server.
const char kAddress[] = "talvo://start?ip=127.0.0.1&port=1&meetingid=1001&nickname=ann";
// Separates the items within one command-line argument: the address comes first, then words such
// as "updater".
const QChar kItemSeparator(0x02);

// Recurses into subfolders and stops at the first failure, leaving what was copied so far.
// QFile::copy does not overwrite, so the target must not already hold the files.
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

} // namespace

// Before each test, init() builds a new program folder. Tests that expect the client to end use
// runClient() and examine its log; those that need it alive call prepare(), start their own
// process and follow its error output with waitForOutput().
class tst_Startup : public QObject
{
    Q_OBJECT

private:
    struct Run
    {
        // Stays -1 until the process has ended and its real code is read.
        int exitCode = -1;
        QProcess::ExitStatus status = QProcess::NormalExit;
        // The whole meeting.log of the folder, including what earlier or parallel runs wrote
        // there.
        QByteArray log;
    };

    // Holds all the program folders and also serves as the client's home; removed with the test
    // object.
    QTemporaryDir m_root;
    QString m_folder;

    // A fresh program folder with the client, its library, language files
    // and theme, and nothing else unless a test adds it.
    void makeFolder()
    {
        // Static, so the number keeps rising and the folders become prog1, prog2 and so on, never
        // reused.
        static int count = 0;
        m_folder = m_root.path() + QString("/prog%1").arg(++count);
        QVERIFY(QDir().mkpath(m_folder + "/language"));
        // libproxy.so is left out on purpose: the row "no engine library" depends on its absence,
        // and tests that need an engine copy one in.
        for (const char* file : {"TalvoClient", "libtlutils.so", "skins.db"})
            QVERIFY(QFile::copy(QString(TALVO_PROGRAM_DIR "/") + file, m_folder + "/" + file));
        QVERIFY(copyTree(TALVO_PROGRAM_DIR "/language", m_folder + "/language"));
    }

    // Sets up environment, folder and program; the caller still has to set the arguments and start
    // the process.
    void prepare(QProcess& process, const QProcessEnvironment& extra = QProcessEnvironment())
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("LC_ALL", "C");
        env.insert("LANG", "C");
        env.insert("HOME", m_root.path());
        env.insert("XDG_RUNTIME_DIR", m_root.path());
        // Nobody can close an error box here, and runClient() waits for the process to end.
        env.insert("TALVO_DISMISS_ERROR_BOX", "1");
        // Inserted last, so a test's own values win over the defaults above.
        for (const QString& key : extra.keys())
            env.insert(key, extra.value(key));
        process.setProcessEnvironment(env);
        // Started from elsewhere: the client must still use its own folder.
        process.setWorkingDirectory(m_root.path());
        process.setProgram(m_folder + "/TalvoClient");
    }

    Run runClient(const QStringList& arguments, const QProcessEnvironment& extra = QProcessEnvironment())
    {
        QProcess process;
        prepare(process, extra);
        process.setArguments(arguments);
        process.start();
        Run run;
        // After a minute the client is killed and waited for again, so that exit code and status
        // are final when read. A killed run counts as CrashExit and fails the tests that expect a
        // normal exit.
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
        }
        run.exitCode = process.exitCode();
        run.status = process.exitStatus();
        run.log = readLog();
        return run;
    }

    // A log that is missing or cannot be opened reads as empty.
    QByteArray readLog() const
    {
        QFile log(m_folder + "/meeting.log");
        return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
    }

    // Adds to *seen rather than replacing it, so a text split over two reads is still found and
    // the caller can search everything read so far. Gives up after 20 seconds or when the process
    // ends.
    static bool waitForOutput(QProcess& process, const QByteArray& text, QByteArray* seen)
    {
        QElapsedTimer clock;
        clock.start();
        while (!seen->contains(text) && clock.elapsed() < 20000 && process.state() != QProcess::NotRunning) {
            // Waits at most 200 ms a turn, so the time limit and the process state are checked
            // even when nothing is printed.
            process.waitForReadyRead(200);
            *seen += process.readAllStandardError();
        }
        return seen->contains(text);
    }

    static bool waitForEvent(RecordingListener& listener, const QString& prefix)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 20000) {
            // Searches the full record each time, so an event that arrived before the call counts
            // too.
            for (const QString& e : listener.events())
                if (e.startsWith(prefix))
                    return true;
            // Keeps the event loop running while it waits, which a plain sleep would not.
            QTest::qWait(20);
        }
        return false;
    }

    QString addressFor(quint16 port) const
    {
        return QStringLiteral("talvo://start?ip=127.0.0.1&port=%1&meetingid=1001&nickname=ann").arg(port);
    }

    bool startServer(ServerProcess& server)
    {
        // The same meeting number as in the addresses the clients are given.
        return server.start({"--meeting", "1001"});
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        // Loads the client's own language files into the test, so the expected texts match what
        // the client shows. The data functions read them later.
        initLanguage(QStringLiteral("US"), QStringLiteral(TALVO_PROGRAM_DIR "/"));
        // An empty text would reduce the later log checks to the bare "start-up failed: " prefix,
        // which any error would satisfy.
        QVERIFY(!LngTexts::lng_connect_getmeetingparameter_failed.isEmpty());
    }

    // Runs before every data row as well, so a library copied for one row is gone in the next.
    void init() { makeFolder(); }

    void startupErrorsEndInTheBox_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("engineFolder");
        QTest::addColumn<QString>("boxText");
        const QString noParameter = LngTexts::lng_connect_getmeetingparameter_failed;
        // An empty engine folder means that no libproxy.so is copied.
        QTest::newRow("no argument") << QStringList() << QString() << noParameter;
        QTest::newRow("blanks only") << QStringList{"  ", " "} << QString() << noParameter;
        // Has no port, meeting or nickname, and ends in the same text as no argument at all.
        QTest::newRow("refused address") << QStringList{"talvo://start?ip=1.2.3.4"} << QString() << noParameter;
        QTest::newRow("no engine library") << QStringList{kAddress} << QString()
                                           << "load proxy.dll failed..........";
        // Here the library loads but lacks the entry point, so start-up gets one step further than
        // in the row before.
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
        // Failed start-ups also exit with 0, so the logged text is what tells the cases apart.
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.log.contains(("start-up failed: " + boxText).toUtf8()), run.log.constData());
    }

    void logStartsWithTheBanner()
    {
        runClient({});
        // A second run in the same folder; its log has to hold the banners of both.
        const Run run = runClient({});
        const QList<QByteArray> lines = run.log.split('\n');
        QVERIFY(lines.size() > 2);
        // The log was split at \n, so the \r of each line ending is still there and the pattern
        // has to include it.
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
        first.setArguments({addressFor(server.port()) + kItemSeparator + "updater"});
        first.start();
        QByteArray seen;
        // The second client starts after the first has reached its join; otherwise either of the
        // two could be the one refused.
        QVERIFY2(waitForOutput(first, "IxoMeeting::JoinMeeting", &seen), seen.constData());

        // Shares the folder and therefore the log with the first client, which is still writing to
        // it.
        const Run second = runClient({addressFor(server.port())});
        QCOMPARE(second.status, QProcess::NormalExit);
        QCOMPARE(second.exitCode, 0);
        QVERIFY(second.log.contains(("start-up failed: " + LngTexts::lng_ixomeeting_existed_tip).toUtf8()));
        QCOMPARE(first.state(), QProcess::Running);
        first.terminate();
        QVERIFY(first.waitForFinished(10000));
    }

    void updaterItemSkipsLauncherAndJoins()
    {
        ServerProcess server;
        QVERIFY2(startServer(server), qPrintable(server.error()));
        QVERIFY(QFile::copy(TALVO_PROGRAM_DIR "/libproxy.so", m_folder + "/libproxy.so"));
        ProxyLibrary proxy;
        QVERIFY2(proxy.load(), qPrintable(proxy.error()));
        RecordingListener watcher;
        CClient* engine = proxy.newClient();
        engine->SetListener(&watcher);
        // The watcher joins the meeting before the client starts, so that it is there to be told
        // of the client's arrival.
        engine->JoinMeeting("127.0.0.1", server.port(), "watcher", "1001", "", 0, 0, TLVariant());
        QVERIFY(waitForEvent(watcher, "OnConnect(NetConnection.Connect.Success"));

        QProcess client;
        prepare(client);
        // The third item must not disturb the start.
        client.setArguments({addressFor(server.port()) + kItemSeparator + "updater" + kItemSeparator + "ignored"});
        client.start();
        QByteArray seen;
        QVERIFY2(waitForOutput(client, "***Talvo: showMeeting***", &seen), seen.constData());
        // The output read so far runs up to showMeeting, so this covers the stretch in which a
        // launcher would have appeared.
        QVERIFY(!seen.contains("showLauncher"));
        // Confirms the join from the other side: the watcher hears of it through the server, not
        // from the client's own output.
        QVERIFY(waitForEvent(watcher, "OnUserIn("));
        client.terminate();
        QVERIFY(client.waitForFinished(10000));
        // The engine was given a pointer to the local watcher, so it leaves and is deleted before
        // the function returns.
        engine->LeaveMeeting();
        proxy.deleteClients();
    }

    void crashLeavesNamedReport()
    {
        QProcessEnvironment env;
        env.insert("TALVO_CRASH_TEST", "segv");
        const Run run = runClient({kAddress}, env);
        // CrashExit means the process was ended by a signal: writing the report must not turn the
        // crash into a normal exit.
        QCOMPARE(run.status, QProcess::CrashExit);
        const QStringList reports = QDir(m_folder + "/tdumps").entryList({"*.rpt"}, QDir::Files);
        // The folder is new, so a single report can come from this run alone. The .dmp file does
        // not match the filter.
        QCOMPARE(reports.size(), 1);
        QVERIFY2(QRegularExpression("^TalvoClient-2019080100-\\d{8}-\\d{6}\\.rpt$").match(reports.first()).hasMatch(),
                 qPrintable(reports.first()));
        QFile report(m_folder + "/tdumps/" + reports.first());
        QVERIFY(report.open(QIODevice::ReadOnly));
        const QByteArray text = report.readAll();
        QVERIFY(text.startsWith("Module List:\r\n"));
        QVERIFY(text.contains("TalvoClient\r\n\tBaseImage 0x"));
        // The segmentation fault is reported under the Windows code for an access violation.
        QVERIFY(text.contains("Exception code: C0000005 ACCESS_VIOLATION\r\n"));
        // The dump keeps the full report name and adds its own ending, as in name.rpt.dmp.
        QVERIFY(QFile::exists(m_folder + "/tdumps/" + reports.first() + ".dmp"));
    }
};

QTEST_MAIN(tst_Startup)
#include "tst_startup.moc"
