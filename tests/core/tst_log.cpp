/*
 * Exercises the message log from its line format up to its file handling, using real files in
 * temporary folders. The format test passes a fixed time and compares whole lines, while the
 * others open a log, send messages through the handler and read the bytes back. The open stream
 * and the installed Qt message handler are process-wide, so cleanup undoes both after each test
 * function and each data row. Tests that use Qt's own macros must open the log and install the
 * handler before they write.
 */
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <thread>

#include <sys/stat.h>

#include "Log.h"
#include "Utilities.h"

class TestLog : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this slot by its name after each test, also when a check failed and the test
    // returned early.
    void cleanup();

    void lineFormat_data();
    void lineFormat();
    void handlerAppendsCrLfLinesAndFlushes();
    void twoThreadsNeverMixLines();
    void nothingWrittenAfterClose();
    void onlyARegularFileIsOpened_data();
    void onlyARegularFileIsOpened();

private:
    // Call it at most once per test: a second call would store logMessageHandler itself as the
    // previous handler, and cleanup would then leave it installed.
    void installHandler() { m_previous = qInstallMessageHandler(logMessageHandler); }
    static QByteArray readAll(const QString& path);

    QtMessageHandler m_previous = nullptr;
};

void TestLog::cleanup()
{
    // The handler goes back first, so a message sent while the log closes no longer reaches it.
    qInstallMessageHandler(m_previous);
    closeLog();
}

// Returns the raw bytes, without text translation, so that CR LF stays visible to the callers. A
// file that can't be opened gives the same empty result as an empty file.
QByteArray TestLog::readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

void TestLog::lineFormat_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("expected");

    // The day name follows the system locale, so it is computed instead of written out. Qt counts
    // Monday as 1, which makes 3 the Wednesday that 2024-05-01 was.
    const QString time = QStringLiteral("(2024-05-01 09:30:00 %1)")
                             .arg(QLocale::system().dayName(3, QLocale::ShortFormat));
    QTest::newRow("debug with context") << int(QtDebugMsg) << QByteArray("main.cpp") << 57 << QStringLiteral("hello")
                                        << QStringLiteral("Debug: File:(main.cpp) Line:(57) hello ") + time;
    // The empty name reaches the formatter as a null file pointer, as in a message without
    // context, and must print as empty parentheses.
    QTest::newRow("warning without context") << int(QtWarningMsg) << QByteArray() << 0 << QStringLiteral("w")
                                             << QStringLiteral("Warning: File:() Line:(0) w ") + time;
    QTest::newRow("critical") << int(QtCriticalMsg) << QByteArray("a/b.cpp") << 1 << QStringLiteral("c")
                              << QStringLiteral("Critical: File:(a/b.cpp) Line:(1) c ") + time;
    QTest::newRow("fatal") << int(QtFatalMsg) << QByteArray("f.cpp") << 2 << QStringLiteral("f")
                           << QStringLiteral("Fatal: File:(f.cpp) Line:(2) f ") + time;
    // With no level text the line starts with the space that otherwise follows the level.
    QTest::newRow("info has no level text") << int(QtInfoMsg) << QByteArray("i.cpp") << 3 << QStringLiteral("i")
                                            << QStringLiteral(" File:(i.cpp) Line:(3) i ") + time;
    // A formatter that chained QString::arg calls would replace the %4 and %1 inside the message.
    // The expected text is joined with + for the same reason.
    QTest::newRow("percent digit kept") << int(QtDebugMsg) << QByteArray("p.cpp") << 4 << QStringLiteral("50%4 done %1")
                                        << QStringLiteral("Debug: File:(p.cpp) Line:(4) 50%4 done %1 ") + time;
    QTest::newRow("utf-8 file name") << int(QtDebugMsg) << QByteArray("会议.cpp") << 5 << QStringLiteral("m")
                                     << QStringLiteral("Debug: File:(会议.cpp) Line:(5) m ") + time;
}

void TestLog::lineFormat()
{
    QFETCH(int, type);
    QFETCH(QByteArray, file);
    QFETCH(int, line);
    QFETCH(QString, message);
    QFETCH(QString, expected);

    // The context stores only the pointer, so the fetched byte array has to outlive it.
    const QMessageLogContext context(file.isEmpty() ? nullptr : file.constData(), line, nullptr, nullptr);
    const QDateTime when(QDate(2024, 5, 1), QTime(9, 30, 0)); // a Wednesday
    QCOMPARE(formatLogLine(static_cast<QtMsgType>(type), context, message, when), expected);
}

void TestLog::handlerAppendsCrLfLinesAndFlushes()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("meeting.log"));
    {
        // The inner scope closes the file, which puts its bytes on disk before openLog opens the
        // same path.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("earlier run\r\n");
    }
    QVERIFY(openLog(path));
    installHandler();
    qWarning("first %d", 1);
    qDebug() << "second";

    // Flushed line by line: on disk before anything is closed.
    const QByteArray bytes = readAll(path);
    QVERIFY2(bytes.startsWith("earlier run\r\n"), "the log is appended to, never truncated");
    // The earlier text is 11 characters plus CR LF, so the new lines start at byte 13. Two lines
    // that each end in a line feed split into three parts, the last one empty.
    const QList<QByteArray> lines = bytes.mid(13).split('\n');
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines[2].isEmpty());
    QVERIFY(lines[0].startsWith("Warning: File:("));
    QVERIFY(lines[0].contains(" first 1 ("));
    QVERIFY(lines[0].endsWith(")\r"));
    QVERIFY(lines[1].startsWith("Debug: File:("));
    // One old and two new line ends: equal counts show that no line feed stands without its
    // carriage return.
    QCOMPARE(bytes.count("\r\n"), 3);
    QCOMPARE(bytes.count('\n'), 3);
}

void TestLog::twoThreadsNeverMixLines()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("meeting.log"));
    QVERIFY(openLog(path));

    const int perThread = 2000;
    // A run of 200 equal letters makes any mixing visible, since one foreign character inside it
    // breaks the pattern below.
    const QString a(200, QLatin1Char('a'));
    const QString b(200, QLatin1Char('b'));
    // Calls the handler directly, so nothing has to be installed; both threads write to the same
    // open log.
    auto writer = [perThread](const QString& text) {
        const QMessageLogContext context("t.cpp", 9, nullptr, nullptr);
        for (int i = 0; i < perThread; ++i)
            logMessageHandler(QtDebugMsg, context, text);
    };
    std::thread first(writer, a);
    std::thread second(writer, b);
    // Both threads must have ended before the log closes, or lines still to come would be lost and
    // the count below would fall short.
    first.join();
    second.join();
    closeLog();

    const QRegularExpression whole(QStringLiteral(
        "^Debug: File:\\(t\\.cpp\\) Line:\\(9\\) (a{200}|b{200}) \\(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d [^()]+\\)\r$"));
    const QList<QByteArray> lines = readAll(path).split('\n');
    // 4000 lines, each ended by a line feed, split into 4001 parts.
    QCOMPARE(lines.size(), 2 * perThread + 1);
    int as = 0;
    for (int i = 0; i < 2 * perThread; ++i) {
        const QString line = QString::fromLocal8Bit(lines[i]);
        QVERIFY2(whole.match(line).hasMatch(), qPrintable(line));
        as += line.contains(a) ? 1 : 0;
    }
    // Each line matched one of the two texts, so 2000 lines of a leave exactly 2000 of b.
    QCOMPARE(as, perThread);
}

void TestLog::nothingWrittenAfterClose()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("meeting.log"));
    QVERIFY(openLog(path));
    installHandler();
    qDebug("kept");
    closeLog();
    QCOMPARE(logStream, nullptr);

    // A late worker thread logs while the log is closed: no crash, no line.
    std::thread late([] { qWarning("late"); });
    late.join();
    qDebug("after");
    const QByteArray bytes = readAll(path);
    // Also proves that the file could be read; an empty result would satisfy the two checks after
    // it.
    QVERIFY(bytes.contains("kept"));
    QVERIFY(!bytes.contains("late"));
    QVERIFY(!bytes.contains("after"));
}

void TestLog::onlyARegularFileIsOpened_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("opened");
    QTest::newRow("new file") << "none" << true;
    QTest::newRow("regular file") << "file" << true;
    QTest::newRow("link to a regular file") << "link" << true;
    QTest::newRow("folder") << "folder" << false;
    // Without a reader, opening a pipe for writing would wait for one.
    QTest::newRow("pipe") << "pipe" << false;
    QTest::newRow("link that leads nowhere") << "dangling" << false;
    QTest::newRow("device") << "device" << false;
}

void TestLog::onlyARegularFileIsOpened()
{
    QFETCH(QString, kind);
    QFETCH(bool, opened);
    QTemporaryDir dir;
    // Not const, because the device row swaps in a path outside the temporary folder.
    QString path = dir.filePath(QStringLiteral("meeting.log"));
    const QString target = dir.filePath(QStringLiteral("elsewhere.log"));
    // In the link row the real file is the target and path only points to it; in the dangling row
    // the target is never created.
    if (kind == "file" || kind == "link") {
        QFile file(kind == "file" ? path : target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("old\r\n");
    }
    if (kind == "link" || kind == "dangling")
        QVERIFY(QFile::link(target, path));
    if (kind == "folder")
        QVERIFY(QDir().mkdir(path));
    if (kind == "pipe")
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    if (kind == "device")
        path = QStringLiteral("/dev/null");

    QCOMPARE(openLog(path), opened);
    // A stream exists even when openLog returned false, so the handler can still write to it.
    QVERIFY(logStream != nullptr);
    installHandler();
    // Neither hangs nor crashes; without a file the lines are lost.
    qWarning("written");
    closeLog();
    if (opened) {
        // Reading the target in the link row shows that the text went through the link and did not
        // replace it.
        const QByteArray content = readAll(kind == "link" ? target : path);
        QVERIFY(content.contains("written"));
        // The file and link rows must keep their old first line; the new file has none.
        QCOMPARE(content.startsWith("old\r\n"), kind != "none");
    }
    // Left as it was: no file made where the link points, nothing in place
    // of the folder or the pipe.
    QCOMPARE(QFileInfo::exists(target), kind == "link");
    if (kind == "folder" || kind == "pipe")
        QVERIFY(!QFileInfo(path).isFile() && QFileInfo::exists(path));
}

QTEST_GUILESS_MAIN(TestLog)
#include "tst_log.moc"
