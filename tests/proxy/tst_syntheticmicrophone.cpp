#include <QtTest>

#include "SyntheticMicrophone.h"

// The stand-in's microphone speaks, then reports one silence and sleeps
// through it: an idle meeting must not hear a level five times a second.
class TestSyntheticMicrophone : public QObject
{
    Q_OBJECT

private slots:
    void samples_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("restartBefore");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("nextMs");
        QTest::newRow("first") << 1 << false << 26307 << 200;
        QTest::newRow("last of the speech") << 20 << false << 31849 << 200;
        QTest::newRow("silence") << 21 << false << 0 << 6000;
        QTest::newRow("speech again") << 22 << false << 26307 << 200;
        QTest::newRow("reopened in a silence") << 1 << true << 26307 << 200;
    }

    void samples()
    {
        QFETCH(int, count);
        QFETCH(bool, restartBefore);
        QFETCH(int, level);
        QFETCH(int, nextMs);
        SyntheticMicrophone microphone;
        if (restartBefore) {
            for (int i = 0; i < 21; ++i)
                microphone.next();
            microphone.restart();
        }
        SyntheticMicrophone::Sample sample {};
        for (int i = 0; i < count; ++i)
            sample = microphone.next();
        QCOMPARE(sample.level, level);
        QCOMPARE(sample.nextMs, nextMs);
    }

    // Over a few cycles: every reported level differs from the one before,
    // stays in range, and a silence costs one report.
    void reportsOnlyChanges()
    {
        SyntheticMicrophone microphone;
        int previous = -1;
        int silences = 0;
        for (int i = 0; i < 3 * (SyntheticMicrophone::kSpeechSamples + 1); ++i) {
            const SyntheticMicrophone::Sample sample = microphone.next();
            QVERIFY2(sample.level != previous, qPrintable(QString::number(i)));
            QVERIFY(sample.level >= 0 && sample.level <= 32767);
            silences += sample.nextMs == SyntheticMicrophone::kSilenceMs;
            QCOMPARE(sample.nextMs == SyntheticMicrophone::kSilenceMs, sample.level == 0);
            previous = sample.level;
        }
        QCOMPARE(silences, 3);
    }
};

QTEST_APPLESS_MAIN(TestSyntheticMicrophone)
#include "tst_syntheticmicrophone.moc"
