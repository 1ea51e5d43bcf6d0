/*
 * Runs UnpackBudget through the life of one archive: the declared size of each entry is admitted
 * in order, then one block of the last entry is written. Each row gives the sizes, the block and
 * the expected refusal text, under limits of 100 bytes and 3 entries. A new budget serves each
 * row, since a refusal is permanent.
 */
#include <QtTest>

#include <limits>

#include "launcher/UnpackBudget.h"

class UnpackBudgetTest : public QObject
{
    Q_OBJECT

private slots:
    void account_data();
    void account();
};

void UnpackBudgetTest::account_data()
{
    QTest::addColumn<QList<qint64>>("declared"); // sizes of the entries, in order
    QTest::addColumn<qint64>("offset");          // one block of the last entry
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("refusal");        // empty: everything admitted

    const qint64 huge = std::numeric_limits<qint64>::max();
    // Both limits are inclusive: three entries, and 40 + 0 + 60 = 100 bytes. The empty entry still
    // counts as one.
    QTest::newRow("at the limits") << QList<qint64>{40, 0, 60} << qint64(0) << qint64(60) << QString();
    QTest::newRow("last block ends at the declared size") << QList<qint64>{10} << qint64(4) << qint64(6) << QString();
    // Sizes of zero keep the byte total at 0, so the count alone can refuse the fourth entry.
    QTest::newRow("one entry too many") << QList<qint64>{0, 0, 0, 0} << qint64(0) << qint64(0)
                                        << "more than 3 entries";
    QTest::newRow("declared sizes add up past the limit") << QList<qint64>{60, 41} << qint64(0) << qint64(0)
                                                          << "more than 100 bytes unpacked";
    // 1 + huge does not fit in a qint64, so the limit has to be tested without forming that sum.
    QTest::newRow("a huge size cannot wrap the sum") << QList<qint64>{1, huge} << qint64(0) << qint64(0)
                                                     << "more than 100 bytes unpacked";
    QTest::newRow("unknown size") << QList<qint64>{-1} << qint64(0) << qint64(0) << "an entry of unknown size";
    QTest::newRow("writes past its size") << QList<qint64>{10} << qint64(0) << qint64(11)
                                          << "an entry writes more than the 10 bytes it declares";
    QTest::newRow("block placed past its size") << QList<qint64>{10} << qint64(8) << qint64(4)
                                                << "an entry writes more than the 10 bytes it declares";
    // As with the sizes, offset + size would overflow here.
    QTest::newRow("block at a huge offset") << QList<qint64>{10} << huge << qint64(1)
                                            << "an entry writes more than the 10 bytes it declares";
    QTest::newRow("negative offset") << QList<qint64>{10} << qint64(-1) << qint64(1)
                                     << "an entry writes more than the 10 bytes it declares";
}

void UnpackBudgetTest::account()
{
    QFETCH(QList<qint64>, declared);
    QFETCH(qint64, offset);
    QFETCH(qint64, size);
    QFETCH(QString, refusal);

    UnpackBudget budget(UnpackLimits{100, 3});
    bool admitted = true;
    for (qint64 entry : declared)
        admitted = admitted && budget.admitEntry(entry);
    // The && skips further calls after the first refusal, so the text compared below is that of
    // the first failure.
    admitted = admitted && budget.admitBlock(offset, size);
    QCOMPARE(admitted, refusal.isEmpty());
    QCOMPARE(budget.refusal(), refusal);
    // A refusal sticks.
    if (!refusal.isEmpty()) {
        // Neither call asks for any bytes, so the earlier refusal is what turns them down.
        QVERIFY(!budget.admitEntry(0));
        QVERIFY(!budget.admitBlock(0, 0));
    }
}

QTEST_GUILESS_MAIN(UnpackBudgetTest)
#include "tst_unpackbudget.moc"
