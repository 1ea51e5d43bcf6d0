// The live streaming page: presets, custom values and what it stores.

#include "VideoTestSupport.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QSignalSpy>

#include "video/settinglivewidget.h"

namespace {

// Gives an empty text for an entry without a value. Where a missing entry has to be told from an
// empty one, the test asks setting() for isValid() instead.
QString live(const char* key)
{
    return setting(QStringLiteral("Live"), QString::fromLatin1(key)).toString();
}

} // namespace

// The levels are the button ids: 0 high, 1 medium, 2 low and 3 custom. The tests choose a level
// through groupBtnClicked() and store it with onBtnClickSure(); until then the choice lives in the
// page alone.
class TestSettingLiveWidget : public QObject
{
    Q_OBJECT

private:
    MeetingFixture m_fixture;

private slots:
    // Needed because a level left over from another test would replace the default that several
    // tests count on.
    void init() { m_fixture.reset(); }

    void withoutStoredValuesTheMediumPresetIsChosen()
    {
        settinglivewidget page(nullptr);
        QCOMPARE(page.levelGroup()->checkedId(), 1);
        // The lists show the values of a preset but can be changed only at level 3.
        QVERIFY(!page.resolutionList()->isEnabled());
        QCOMPARE(page.resolutionList()->currentText(), QStringLiteral("1280x720"));
        QCOMPARE(page.fpsList()->currentText(), QStringLiteral("25"));
        QCOMPARE(page.bitrateList()->currentText(), QStringLiteral("2500k"));
        // The spy has to exist before the confirm, as it records only what is emitted after its
        // creation.
        QSignalSpy clicks(&page, &settinglivewidget::sig_click);
        page.onBtnClickSure();
        QCOMPARE(live("level"), QStringLiteral("1"));
        QCOMPARE(live("resolution"), QStringLiteral("1280x720"));
        QCOMPARE(live("fps"), QStringLiteral("25"));
        QCOMPARE(live("bitrate"), QStringLiteral("2500k"));
        QCOMPARE(clicks.count(), 1);
    }

    void presets_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("resolution");
        QTest::addColumn<QString>("fps");
        QTest::addColumn<QString>("bitrate");
        QTest::newRow("high") << 0 << "1920x1080" << "30" << "4000k";
        QTest::newRow("medium") << 1 << "1280x720" << "25" << "2500k";
        QTest::newRow("low") << 2 << "900x640" << "24" << "1300k";
    }

    // The page starts at medium because no level is stored. For that row the stored 60 must not
    // replace the preset's 25, neither in the list nor in what is written back.
    void presets()
    {
        QFETCH(int, level);
        QFETCH(QString, resolution);
        QFETCH(QString, fps);
        QFETCH(QString, bitrate);
        // Stored custom values do not count for a preset.
        Utilities::SetConfigValue(QStringLiteral("Live"), QStringLiteral("fps"), QStringLiteral("60"));
        settinglivewidget page(nullptr);
        page.groupBtnClicked(level);
        QCOMPARE(page.resolution(), resolution);
        QCOMPARE(page.fpsList()->currentText(), fps);
        page.onBtnClickSure();
        QCOMPARE(live("level").toInt(), level);
        QCOMPARE(live("resolution"), resolution);
        QCOMPARE(live("fps"), fps);
        QCOMPARE(live("bitrate"), bitrate);
    }

    // Custom starts from the values of the preset chosen before: after level 0 these are
    // 1920x1080, 30 and 4000k. Only the frame rate is changed, so the bitrate stored at the end is
    // still the one of the high preset.
    void switchingToCustomKeepsThePresetValues()
    {
        settinglivewidget page(nullptr);
        page.groupBtnClicked(0);
        page.groupBtnClicked(3);
        QVERIFY(page.resolutionList()->isEnabled());
        QCOMPARE(page.resolution(), QStringLiteral("1920x1080"));
        // findText() gives -1 for a missing entry, which would clear the selection, so this step
        // also needs 60 to be in the list.
        page.fpsList()->setCurrentIndex(page.fpsList()->findText(QStringLiteral("60")));
        page.onBtnClickSure();
        QCOMPARE(live("level"), QStringLiteral("3"));
        QCOMPARE(live("fps"), QStringLiteral("60"));
        QCOMPARE(live("bitrate"), QStringLiteral("4000k"));
    }

    // 2560x1440 is not in the resolution list, so nothing is selected there. The page still has to
    // remember the text and write it back, otherwise a confirm without any edit would lose the
    // user's value.
    void customValuesAreKeptEvenWhenNotListed()
    {
        Utilities::SetConfigValue(QStringLiteral("Live"), QStringLiteral("level"), 3);
        Utilities::SetConfigValue(QStringLiteral("Live"), QStringLiteral("resolution"), QStringLiteral("2560x1440"));
        Utilities::SetConfigValue(QStringLiteral("Live"), QStringLiteral("fps"), QStringLiteral("30"));
        Utilities::SetConfigValue(QStringLiteral("Live"), QStringLiteral("bitrate"), QStringLiteral("1600k"));
        settinglivewidget page(nullptr);
        QCOMPARE(page.levelGroup()->checkedId(), 3);
        QVERIFY(page.resolutionList()->isEnabled());
        QCOMPARE(page.resolutionList()->currentIndex(), -1);
        QCOMPARE(page.fpsList()->currentText(), QStringLiteral("30"));
        QCOMPARE(page.bitrateList()->currentText(), QStringLiteral("1600k"));
        page.onBtnClickSure();
        QCOMPARE(live("resolution"), QStringLiteral("2560x1440"));
        QCOMPARE(live("fps"), QStringLiteral("30"));
    }

    // The choice of low is dropped: nothing is written, and once shown again the page is back at
    // medium, the default for an empty store, instead of level 2.
    void cancelStoresNothingAndShowingReloads()
    {
        settinglivewidget page(nullptr);
        page.groupBtnClicked(2);
        page.onBtnClickCannel();
        QVERIFY(!setting(QStringLiteral("Live"), QStringLiteral("level")).isValid());
        page.show();
        QCOMPARE(page.levelGroup()->checkedId(), 1);
        QCOMPARE(page.resolution(), QStringLiteral("1280x720"));
    }

    // There is no button with id 8, so the group reports -1 and the lists stay disabled.
    // Confirming must write the 8 back, not the -1 of the group or the default level.
    void unknownLevelChecksNothing()
    {
        Utilities::SetConfigValue(QStringLiteral("Live"), QStringLiteral("level"), 8);
        settinglivewidget page(nullptr);
        QCOMPARE(page.levelGroup()->checkedId(), -1);
        QVERIFY(!page.resolutionList()->isEnabled());
        page.onBtnClickSure();
        QCOMPARE(live("level"), QStringLiteral("8"));
    }
};

TALVO_MEETING_TEST_MAIN(TestSettingLiveWidget)
#include "tst_settinglivewidget.moc"
