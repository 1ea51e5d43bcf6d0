/*
 * Checks the updater's log file and error box from the outside, by reading back the bytes on disk
 * and the boxes that ScriptedMessageBox recorded. The log tests share one fixed time, so the file
 * name is known beforehand and the path can be spelled out. A log is created from a base folder
 * and a time, written, closed and only then read. The error box tests skip the log and call
 * showErrorBox directly.
 */
#include "ErrorBox.h"
#include "UpdaterLog.h"
#include "UpdaterTestSupport.h"

#include <QtTest>

#include <cerrno>

using namespace updater;
using namespace updatertest;

class TestUpdaterLog : public QObject
{
    Q_OBJECT

private slots:
    void fileName();
    void entriesAreUtf16LittleEndianLines_data();
    void entriesAreUtf16LittleEndianLines();
    void existingFileIsReplaced();
    void uncreatableLogShowsErrorAndRunGoesOn();
    void errorBoxText_data();
    void errorBoxText();

private:
    static std::tm fixedTime();
};

std::tm TestUpdaterLog::fixedTime()
{
    std::tm t = {};
    // tm_year counts from 1900 and tm_mon from 0, so the fields mean 2 January 2026, 03:04:05. The
    // single digits make missing zero padding show up in the name.
    t.tm_year = 2026 - 1900;
    t.tm_mon = 0;
    t.tm_mday = 2;
    t.tm_hour = 3;
    t.tm_min = 4;
    t.tm_sec = 5;
    return t;
}

void TestUpdaterLog::fileName()
{
    QCOMPARE(QString::fromStdString(UpdaterLog::fileName(fixedTime())),
             QStringLiteral("20260102_030405_upd.txt"));
}

void TestUpdaterLog::entriesAreUtf16LittleEndianLines_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QByteArray>("bytes");

    // The length is given because the literal holds zero bytes, at which a plain C string would
    // end. Twelve bytes are four characters plus carriage return and line feed, two bytes each.
    QTest::newRow("ascii") << QByteArray("Ok..")
                           << QByteArray("O\0k\0.\0.\0\r\0\n\0", 12);
    QTest::newRow("two-byte and three-byte") << QByteArray("\xC3\x9C\xE2\x82\xAC")
                                             << QByteArray("\xDC\x00\xAC\x20\r\0\n\0", 8);
    // U+1F600 less 0x10000 is 0xF600; its upper ten bits give D83D, its lower ten DE00, and each
    // unit is stored low byte first.
    QTest::newRow("outside the basic plane is a surrogate pair") << QByteArray("\xF0\x9F\x98\x80")
                                                                 << QByteArray("\x3D\xD8\x00\xDE\r\0\n\0", 8);
    // The byte FF cannot occur in UTF-8. U+FFFD takes its place, and the letter before it
    // survives.
    QTest::newRow("malformed byte") << QByteArray("a\xFF")
                                    << QByteArray("a\0\xFD\xFF\r\0\n\0", 8);
    QTest::newRow("empty entry") << QByteArray() << QByteArray("\r\0\n\0", 4);
}

void TestUpdaterLog::entriesAreUtf16LittleEndianLines()
{
    QFETCH(QByteArray, entry);
    QFETCH(QByteArray, bytes);

    QTemporaryDir dir;
    ScriptedMessageBox box;
    UpdaterLog log(box);
    QVERIFY(log.create(str(dir.path()), fixedTime()));
    log.write("Updaters started..");
    log.write(entry.toStdString());
    log.close();

    const QByteArray file = readFile(dir.path() + "/Logs/20260102_030405_upd.txt");
    const QByteArray first("U\0p\0d\0a\0t\0e\0r\0s\0 \0s\0t\0a\0r\0t\0e\0d\0.\0.\0\r\0\n\0", 40);
    // Comparing the whole file also proves that no byte order mark precedes the first line and
    // that the second entry is appended to it.
    QCOMPARE(file, first + bytes);
    QVERIFY(box.shown.empty());
}

void TestUpdaterLog::existingFileIsReplaced()
{
    QTemporaryDir dir;
    // The old content is longer than the six new bytes, so a file that was opened without being
    // emptied would keep a visible tail.
    writeFile(dir.path() + "/Logs/20260102_030405_upd.txt", QByteArray(100, 'x'));
    ScriptedMessageBox box;
    UpdaterLog log(box);
    QVERIFY(log.create(str(dir.path()), fixedTime()));
    log.write("a");
    log.close();
    QCOMPARE(readFile(dir.path() + "/Logs/20260102_030405_upd.txt"), QByteArray("a\0\r\0\n\0", 6));
}

void TestUpdaterLog::uncreatableLogShowsErrorAndRunGoesOn()
{
    QTemporaryDir dir;
    writeFile(dir.path() + "/Logs", "a file where the folder belongs");
    ScriptedMessageBox box;
    UpdaterLog log(box);
    QVERIFY(!log.create(str(dir.path()), fixedTime()));
    QVERIFY(!log.isOpen());
    // The log never opened, so this write must neither fail nor raise a second box; the count
    // below stays at one.
    log.write("dropped silently");

    QCOMPARE(box.shown.size(), size_t(1));
    QCOMPARE(QString::fromStdString(box.shown[0].title), QStringLiteral("Update error!"));
    QCOMPARE(QString::fromStdString(box.shown[0].text),
             QStringLiteral("Failed to create log file, error code: %1\nError message: Not a directory")
                 .arg(ENOTDIR));
}

void TestUpdaterLog::errorBoxText_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");

    QTest::newRow("known code") << ENOENT
                                << QStringLiteral("Failed, error code: %1\nError message: No such file or directory").arg(ENOENT);
    QTest::newRow("code without system text") << 99999
                                              << QStringLiteral("Failed, error code: 99999\nError message: (Unknown error)");
    QTest::newRow("negative code") << -3
                                   << QStringLiteral("Failed, error code: -3\nError message: (Unknown error)");
}

void TestUpdaterLog::errorBoxText()
{
    QFETCH(int, code);
    QFETCH(QString, text);

    ScriptedMessageBox box;
    showErrorBox(box, "Failed", code);
    QCOMPARE(box.shown.size(), size_t(1));
    QCOMPARE(QString::fromStdString(box.shown[0].title), QStringLiteral("Update error!"));
    QCOMPARE(QString::fromStdString(box.shown[0].text), text);
    QVERIFY(!box.shown[0].question);
}

QTEST_GUILESS_MAIN(TestUpdaterLog)
#include "tst_updaterlog.moc"
