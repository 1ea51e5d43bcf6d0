/*
 * Checks how a signal is turned into an exception code and what a crash report holds when a
 * process really dies. The mapping is compared directly against a table, while the report tests
 * fork: the child makes a pipe its standard output, installs the handler and crashes, and the
 * parent collects the text and the signal that ended the child. Both are checked, so a full report
 * from a child that exited normally still fails.
 */
#include "platform/CrashHandler.h"

#include <QtTest>

#include <sys/wait.h>
#include <unistd.h>

class tst_CrashHandler : public QObject
{
    Q_OBJECT

private:
    // Runs a crash in a child and returns what it printed on standard output.
    static QByteArray crashInChild(const char* kind, int* signal)
    {
        int pipeFds[2];
        if (::pipe(pipeFds) != 0)
            return {};
        const pid_t child = ::fork();
        if (child == 0) {
            ::dup2(pipeFds[1], STDOUT_FILENO);
            ::close(pipeFds[0]);
            installCrashHandler();
            // If no crash happens, _exit ends the child at once, so it never runs on into the
            // remaining tests, and the parent sees signal 0.
            crashForTest(kind);
            ::_exit(0);
        }
        ::close(pipeFds[1]);
        QByteArray out;
        char buffer[4096];
        ssize_t n;
        // Reads to end of file before waiting: a report larger than the pipe holds would block the
        // child, and waitpid would then never return. End of file comes only because the parent
        // has closed its own write end.
        while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
            out.append(buffer, int(n));
        ::close(pipeFds[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        *signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        return out;
    }

private slots:
    void codes_data()
    {
        QTest::addColumn<int>("signo");
        QTest::addColumn<int>("siCode");
        QTest::addColumn<uint>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("segv") << int(SIGSEGV) << int(SEGV_MAPERR) << 0xC0000005u << "ACCESS_VIOLATION";
        QTest::newRow("int div") << int(SIGFPE) << int(FPE_INTDIV) << 0xC0000094u << "INT_DIVIDE_BY_ZERO";
        QTest::newRow("flt div") << int(SIGFPE) << int(FPE_FLTDIV) << 0xC000008Eu << "FLT_DIVIDE_BY_ZERO";
        QTest::newRow("ill") << int(SIGILL) << int(ILL_ILLOPC) << 0xC000001Du << "ILLEGAL_INSTRUCTION";
        QTest::newRow("bus align") << int(SIGBUS) << int(BUS_ADRALN) << 0x80000002u << "DATATYPE_MISALIGNMENT";
        // SIGABRT is expected as 0xE0000000 with the signal number or'ed in, 0xE0000006 on Linux,
        // and without a name.
        QTest::newRow("abort") << int(SIGABRT) << 0 << (0xE0000000u | SIGABRT) << QString();
    }

    void codes()
    {
        QFETCH(int, signo);
        QFETCH(int, siCode);
        QFETCH(uint, code);
        QFETCH(QString, name);
        const CrashCode c = crashCodeForSignal(signo, siCode);
        QCOMPARE(c.code, code);
        QCOMPARE(QString::fromLatin1(c.name), name);
    }

    // This test program is not the client, so "tdumps" cannot be made under
    // its path and the report goes to standard output.
    void reportOfForeignExecutableGoesToStdout_data()
    {
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<int>("signal");
        QTest::addColumn<QByteArray>("codeLine");
        QTest::newRow("segv") << QByteArray("segv") << int(SIGSEGV) << QByteArray("Exception code: C0000005 ACCESS_VIOLATION\r\n");
        QTest::newRow("intdiv") << QByteArray("intdiv") << int(SIGFPE) << QByteArray("Exception code: C0000094 INT_DIVIDE_BY_ZERO\r\n");
    }

    void reportOfForeignExecutableGoesToStdout()
    {
        QFETCH(QByteArray, kind);
        QFETCH(int, signal);
        QFETCH(QByteArray, codeLine);
        int ended = 0;
        const QByteArray out = crashInChild(kind.constData(), &ended);
        // The child must still die of the original signal after the report is written.
        QCOMPARE(ended, signal);
        QVERIFY2(out.startsWith("Unhandled exception: "), out.left(200).constData());
        QVERIFY(out.contains(codeLine));
        QVERIFY(out.contains("Fault address:  "));
        QVERIFY(out.contains("\nRegisters:\r\n"));
        QVERIFY(out.contains("Call stack:\r\nAddress\tFrame\r\n"));
    }

    void unknownKindDoesNothing()
    {
        // Runs in the test process itself, so a crash here would end the whole program.
        crashForTest("nothing");
        crashForTest(nullptr);
    }
};

QTEST_GUILESS_MAIN(tst_CrashHandler)
#include "tst_crashhandler.moc"
