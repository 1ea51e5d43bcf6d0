#include <QtTest>

#include "SlicedRun.h"

#include <deque>
#include <vector>

Q_DECLARE_METATYPE(std::vector<int>)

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

    // The completion callback: once when the run ends by itself or is
    // finished now, on a turn after start(); never after cancel() or a
    // replacing start().
    void doneCallsOnceWhenTheRunEnds_data()
    {
        QTest::addColumn<int>("ending");
        QTest::addColumn<int>("dones");
        QTest::addColumn<std::vector<int>>("steps");
        QTest::newRow("every step ran") << 0 << 1 << std::vector<int>{1, 2, 3};
        QTest::newRow("a step ended it") << 1 << 1 << std::vector<int>{1, 2};
        QTest::newRow("cancelled") << 2 << 0 << std::vector<int>{};
        QTest::newRow("replaced") << 3 << 0 << std::vector<int>{9};
        QTest::newRow("finished now") << 4 << 1 << std::vector<int>{1, 2, 3};
        QTest::newRow("no ids") << 5 << 1 << std::vector<int>{};
    }

    void doneCallsOnceWhenTheRunEnds()
    {
        QFETCH(int, ending);
        QFETCH(int, dones);
        QFETCH(std::vector<int>, steps);
        SlicedRun run(0, this);
        std::vector<int> done;
        int doneCalls = 0;
        const auto step = [&](int id) {
            done.push_back(id);
            return !(ending == 1 && id == 2);
        };
        run.start(ending == 5 ? std::deque<int>{} : std::deque<int>{1, 2, 3}, step, [&] { ++doneCalls; });
        QVERIFY(run.isRunning());
        if (ending == 2)
            run.cancel();
        if (ending == 3)
            run.start({9}, step);
        if (ending == 4)
            run.finishNow();
        QCOMPARE(doneCalls, ending == 4 ? 1 : 0);
        QTRY_VERIFY(!run.isRunning());
        for (int turn = 0; turn < 5; ++turn)
            QCoreApplication::processEvents();
        QCOMPARE(doneCalls, dones);
        QCOMPARE(done, steps);
    }

    // Finishing now runs what is left in order, after the steps already
    // taken; a run restarted by its own callback goes on in slices.
    void finishNowAndSliceNow()
    {
        SlicedRun run(0, this);
        std::vector<int> done;
        int afterSlices = 0;
        run.setAfterSlice([&] { ++afterSlices; });
        const auto step = [&](int id) {
            done.push_back(id);
            return true;
        };
        run.start({1, 2, 3, 4}, step, [&] { run.start({5, 6}, step); });
        run.sliceNow();
        QCOMPARE(done, std::vector<int>{1});
        QCOMPARE(afterSlices, 1);
        QCoreApplication::processEvents();
        QCOMPARE(done, (std::vector<int>{1, 2}));
        run.finishNow();
        QCOMPARE(done, (std::vector<int>{1, 2, 3, 4}));
        QCOMPARE(afterSlices, 3);
        QVERIFY(run.isRunning());
        QTRY_VERIFY(!run.isRunning());
        QCOMPARE(done, (std::vector<int>{1, 2, 3, 4, 5, 6}));
        QCOMPARE(afterSlices, 5);

        // Nothing is left to finish or slice.
        run.finishNow();
        run.sliceNow();
        QCOMPARE(done.size(), size_t(6));
    }
};

QTEST_GUILESS_MAIN(TestSlicedRun)
#include "tst_slicedrun.moc"
