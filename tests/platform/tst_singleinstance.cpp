/*
 * Tests a lock file that admits one holder at a time, with the competing holder played first by a
 * second descriptor and then by a child process. The lock path and the held lock are process-wide,
 * so each test sets the path first and releases the lock afterwards.
 */
#include "platform/SingleInstance.h"

#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

class tst_SingleInstance : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QByteArray m_path;

private slots:
    void init()
    {
        m_path = (m_dir.path() + "/lock").toLocal8Bit();
        setSingleInstanceLockPath(m_path.constData());
    }

    void cleanup() { releaseSingleInstance(); }

    void refusedWhileAnotherHolderLives()
    {
        const int other = ::open(m_path.constData(), O_RDWR | O_CREAT, 0600);
        QVERIFY(other >= 0);
        // flock belongs to the open file description, so this descriptor conflicts with a later
        // open even within the same process.
        QCOMPARE(::flock(other, LOCK_EX | LOCK_NB), 0);
        QVERIFY(!acquireSingleInstance());
        ::close(other);
        QVERIFY(acquireSingleInstance());
    }

    void crashedHolderDoesNotBlock()
    {
        const pid_t child = ::fork();
        if (child == 0) {
            setSingleInstanceLockPath(m_path.constData());
            // Dies holding the lock, without any clean-up.
            ::_exit(acquireSingleInstance() ? 0 : 1);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        // Exit status 0 proves that the child really held the lock; the kernel dropped it when the
        // process ended.
        QCOMPARE(WEXITSTATUS(status), 0);
        QVERIFY(acquireSingleInstance());
    }

    void releaseTwiceIsHarmless()
    {
        QVERIFY(acquireSingleInstance());
        releaseSingleInstance();
        releaseSingleInstance();
        QVERIFY(acquireSingleInstance());
    }
};

QTEST_GUILESS_MAIN(tst_SingleInstance)
#include "tst_singleinstance.moc"
