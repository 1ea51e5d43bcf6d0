#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <thread>

#include "Log.h"
#include "Utilities.h"

class TestLog : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void lineFormat_data();
    void lineFormat();
    void handlerAppendsCrLfLinesAndFlushes();
    void twoThreadsNeverMixLines();
    void nothingWrittenAfterClose();
    void unopenableFileIsSilent();

private:
    void installHandler() { m_previous = qInstallMessageHandler(logMessageHandler); }
    static QByteArray readAll(const QString& path);

    QtMessageHandler m_previous = nullptr;
};

void TestLog::cleanup()
{
    qInstallMessageHandler(m_previous);
    closeLog();
}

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

    const QString time = QStringLiteral("(2024-05-01 09:30:00 %1)")
                             .arg(QLocale::system().dayName(3, QLocale::ShortFormat));
    QTest::newRow("debug with context") << int(QtDebugMsg) << QByteArray("main.cpp") << 57 << QStringLiteral("hello")
                                        << QStringLiteral("Debug: File:(main.cpp) Line:(57) hello ") + time;
    QTest::newRow("warning without context") << int(QtWarningMsg) << QByteArray() << 0 << QStringLiteral("w")
                                             << QStringLiteral("Warning: File:() Line:(0) w ") + time;
    QTest::newRow("critical") << int(QtCriticalMsg) << QByteArray("a/b.cpp") << 1 << QStringLiteral("c")
                              << QStringLiteral("Critical: File:(a/b.cpp) Line:(1) c ") + time;
    QTest::newRow("fatal") << int(QtFatalMsg) << QByteArray("f.cpp") << 2 << QStringLiteral("f")
                           << QStringLiteral("Fatal: File:(f.cpp) Line:(2) f ") + time;
    QTest::newRow("info has no level text") << int(QtInfoMsg) << QByteArray("i.cpp") << 3 << QStringLiteral("i")
                                            << QStringLiteral(" File:(i.cpp) Line:(3) i ") + time;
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

    const QMessageLogContext context(file.isEmpty() ? nullptr : file.constData(), line, nullptr, nullptr);
    const QDateTime when(QDate(2024, 5, 1), QTime(9, 30, 0)); // a Wednesday
    QCOMPARE(formatLogLine(static_cast<QtMsgType>(type), context, message, when), expected);
}

void TestLog::handlerAppendsCrLfLinesAndFlushes()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("meeting.log"));
    {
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
    const QList<QByteArray> lines = bytes.mid(13).split('\n');
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines[2].isEmpty());
    QVERIFY(lines[0].startsWith("Warning: File:("));
    QVERIFY(lines[0].contains(" first 1 ("));
    QVERIFY(lines[0].endsWith(")\r"));
    QVERIFY(lines[1].startsWith("Debug: File:("));
    QCOMPARE(bytes.count("\r\n"), 3);
    QCOMPARE(bytes.count('\n'), 3);
}

void TestLog::twoThreadsNeverMixLines()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("meeting.log"));
    QVERIFY(openLog(path));

    const int perThread = 2000;
    const QString a(200, QLatin1Char('a'));
    const QString b(200, QLatin1Char('b'));
    auto writer = [perThread](const QString& text) {
        const QMessageLogContext context("t.cpp", 9, nullptr, nullptr);
        for (int i = 0; i < perThread; ++i)
            logMessageHandler(QtDebugMsg, context, text);
    };
    std::thread first(writer, a);
    std::thread second(writer, b);
    first.join();
    second.join();
    closeLog();

    const QRegularExpression whole(QStringLiteral(
        "^Debug: File:\\(t\\.cpp\\) Line:\\(9\\) (a{200}|b{200}) \\(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d [^()]+\\)\r$"));
    const QList<QByteArray> lines = readAll(path).split('\n');
    QCOMPARE(lines.size(), 2 * perThread + 1);
    int as = 0;
    for (int i = 0; i < 2 * perThread; ++i) {
        const QString line = QString::fromLocal8Bit(lines[i]);
        QVERIFY2(whole.match(line).hasMatch(), qPrintable(line));
        as += line.contains(a) ? 1 : 0;
    }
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
    QVERIFY(bytes.contains("kept"));
    QVERIFY(!bytes.contains("late"));
    QVERIFY(!bytes.contains("after"));
}

void TestLog::unopenableFileIsSilent()
{
    QTemporaryDir dir;
    // A folder cannot be opened as a file.
    QVERIFY(!openLog(dir.path()));
    QVERIFY(logStream != nullptr);
    installHandler();
    // Neither hangs nor crashes; the lines are lost.
    qWarning("lost");
    qDebug("lost too");
    QVERIFY(true);
}

QTEST_GUILESS_MAIN(TestLog)
#include "tst_log.moc"
