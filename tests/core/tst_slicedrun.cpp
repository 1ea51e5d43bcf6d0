#include <QtTest>

#include "SlicedRun.h"

#include <vector>

class TestSlicedRun : public QObject
{
    Q_OBJECT

private slots:
    // With no time to spare, every step has a turn of its own, in order,
    // none of them inside start().
    void oneStepPerTurn()
    {
        SlicedRun run(0, this);
        std::vector<int> done;
        run.start({3, 1, 2}, [&](int id) {
            done.push_back(id);
            return true;
        });
        QVERIFY(done.empty());
        QVERIFY(run.isRunning());
        QCoreApplication::processEvents();
        QCOMPARE(done, std::vector<int>{3});
        QTRY_VERIFY(!run.isRunning());
        QCOMPARE(done, (std::vector<int>{3, 1, 2}));
    }

    // A slice long enough for everything runs it all on one turn.
    void aLongSliceRunsEverythingAtOnce()
    {
        SlicedRun run(60000, this);
        std::vector<int> done;
        run.start({1, 2, 3, 4}, [&](int id) {
            done.push_back(id);
            return true;
        });
        QCoreApplication::processEvents();
        QCOMPARE(done, (std::vector<int>{1, 2, 3, 4}));
        QVERIFY(!run.isRunning());
    }

    void stepsEndCancelAndRestartTheRun()
    {
        SlicedRun run(60000, this);
        std::vector<int> done;
        run.start({1, 2, 3}, [&](int id) {
            done.push_back(id);
            return id != 2;
        });
        QTRY_VERIFY(!run.isRunning());
        QCOMPARE(done, (std::vector<int>{1, 2}));

        done.clear();
        run.start({1, 2}, [&](int id) {
            done.push_back(id);
            return true;
        });
        run.cancel();
        QVERIFY(!run.isRunning());
        QCoreApplication::processEvents();
        QVERIFY(done.empty());

        run.start({1, 2}, [&](int id) {
            done.push_back(id);
            if (id == 1)
                run.start({7, 8}, [&](int next) {
                    done.push_back(next);
                    return true;
                });
            return true;
        });
        QTRY_VERIFY(!run.isRunning());
        QCOMPARE(done, (std::vector<int>{1, 7, 8}));
    }
};

QTEST_GUILESS_MAIN(TestSlicedRun)
#include "tst_slicedrun.moc"
