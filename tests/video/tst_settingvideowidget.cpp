// The device page over the engine stand-in's devices: resolution entries,
// capture formats, stored indexes, volume, camera control and the
// microphone property.

#include "VideoTestSupport.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QSlider>

#include "AppAccessors.h"
#include "CMeetingSession.h"
#include "FeatureSwitches.h"
#include "gui/LngTexts.h"
#include "meeting/IxoMeeting.h"
#include "tlui/tllabel.h"
#include "video/SettingVideoWidget.h"

namespace {

// An own user whom the others still know without a microphone.
class SilentUser : public MeetingUser
{
public:
    using MeetingUser::MeetingUser;
    // Fixed to false, so the user keeps differing from a device with a microphone, whatever the
    // page announces.
    bool HasAudio() override { return false; }
};

} // namespace

class TestSettingVideoWidget : public QObject
{
    Q_OBJECT

private:
    MeetingFixture m_fixture;
    // Built anew for each test, so its log starts empty and its cameras are complete again after a
    // test has unplugged one.
    std::unique_ptr<StandInDevices> m_devices;

    MeetingEngine& engine() { return *m_fixture.engine; }

    // Has to run before set(), because it resets the fixture. The window is opened on request
    // only, for tests that watch its signals. Clearing the calls comes last, so that connecting
    // does not show up in what a test expects of the page.
    void join(const QString& featureText = QString(), bool openWindow = false)
    {
        m_fixture.reset();
        m_devices = std::make_unique<StandInDevices>();
        m_devices->attachTo(engine());
        if (openWindow)
            m_fixture.open();
        m_fixture.connect(1, 0, featureText);
        // Without a feature text 32 zeros are applied, which turns all those switches off.
        applyFeatureSwitches(featureText.isEmpty() ? QString(32, QLatin1Char('0')) : featureText);
        engine().calls.clear();
    }

    // Writes to the section from which the page takes its stored indexes.
    static void set(const char* key, const QVariant& value)
    {
        Utilities::SetConfigValue(QStringLiteral("devOption"), QString::fromLatin1(key), value);
    }

    // The numbers in such a call are camera, width, height and frame rate: "1,320,240,10" is
    // camera 1 with 320 x 240 at 10 frames.
    QStringList captures() { return m_devices->calls(QStringLiteral("VideoDevice::SetCaptureFormat")); }

private slots:
    // Camera 0 goes up to 1280 x 720, camera 1 up to 1920 x 1080 and camera 2 up to 640 x 480.
    // With switch 10 on, the list ends at what the camera offers: 3, 4 and 2 entries. With it off,
    // even camera 1 gets only 2. "lowDefinition" adds one entry in either case.
    void resolutionEntries_data()
    {
        QTest::addColumn<int>("low");
        QTest::addColumn<QString>("features");
        QTest::addColumn<int>("camera");
        QTest::addColumn<int>("entries");
        QTest::newRow("switch 10 off") << 0 << features({}) << 1 << 2;
        QTest::newRow("switch 10 off, low") << 1 << features({}) << 1 << 3;
        QTest::newRow("1920 x 1080") << 0 << features({10}) << 1 << 4;
        QTest::newRow("1280 x 720") << 0 << features({10}) << 0 << 3;
        QTest::newRow("only 640 x 480") << 0 << features({10}) << 2 << 2;
        QTest::newRow("only 640 x 480, low") << 1 << features({10}) << 2 << 3;
    }

    void resolutionEntries()
    {
        QFETCH(int, low);
        QFETCH(QString, features);
        QFETCH(int, camera);
        QFETCH(int, entries);
        join(features);
        set("lowDefinition", low);
        set("videoIndex", camera);
        SettingVideoWidget page(nullptr);
        page.onInitResolution();
        page.show();
        QCOMPARE(page.cameraList()->currentIndex(), camera);
        QCOMPARE(page.resolutionList()->count(), entries);
        // The low entry is put in front, so it moves the index of all others by one.
        QCOMPARE(page.resolutionList()->itemText(0), low ? LngTexts::lng_ixomeeting_definition_low
                                                         : LngTexts::lng_ixomeeting_definition_fluent);
    }

    // The stored size is an index in the list, so its meaning depends on "lowDefinition": index 0
    // is 176 x 144 with it and 320 x 240 without. Index 3 asks for 1920 x 1080 but is cut to the
    // best size of the camera, 640 x 480 on camera 2 and 1280 x 720 on camera 0. Camera 9 does not
    // exist, so camera 0 is used.
    void captureSizes_data()
    {
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("camera");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("capture");
        QTest::newRow("low: the low entry") << 1 << 1 << 0 << "1,176,144,10";
        QTest::newRow("low: fluent") << 1 << 1 << 1 << "1,320,240,10";
        QTest::newRow("fluent") << 0 << 1 << 0 << "1,320,240,10";
        QTest::newRow("very high") << 0 << 1 << 3 << "1,1920,1080,10";
        QTest::newRow("limited to what the camera offers") << 0 << 2 << 3 << "2,640,480,10";
        QTest::newRow("720 lines at most") << 0 << 0 << 3 << "0,1280,720,10";
        QTest::newRow("camera index out of range") << 0 << 9 << 0 << "0,320,240,10";
    }

    // The size is kept per camera, so the key carries the index, such as "videoSize2" for camera
    // 2.
    void captureSizes()
    {
        QFETCH(int, low);
        QFETCH(int, camera);
        QFETCH(int, stored);
        QFETCH(QString, capture);
        join(features({10}));
        set("lowDefinition", low);
        set("videoIndex", camera);
        set(qPrintable(QStringLiteral("videoSize%1").arg(camera)), stored);
        SettingVideoWidget page(nullptr);
        page.onInitResolution();
        // Compares the whole list: exactly one capture format is set, for the chosen camera only.
        QCOMPARE(captures(), QStringList{QStringLiteral("VideoDevice::SetCaptureFormat(%1)").arg(capture)});
    }

    // There are two microphones, so the stored 5 is out of range and becomes 0, while speaker 1
    // exists and is kept. The devices must be selected by onInitResolution() already, before the
    // page is shown.
    void storedAudioIndexesOutOfRangeFallBack()
    {
        join();
        set("micIndex", 5);
        set("speakerIndex", 1);
        SettingVideoWidget page(nullptr);
        page.onInitResolution();
        QVERIFY(m_devices->calls(QStringLiteral("AudioDevice::SelectMic")).contains("AudioDevice::SelectMic(0)"));
        QVERIFY(m_devices->calls(QStringLiteral("AudioDevice::SelectSpeaker"))
                    .contains("AudioDevice::SelectSpeaker(1)"));
        page.show();
        QCOMPARE(page.micList()->currentIndex(), 0);
        QCOMPARE(page.speakerList()->currentIndex(), 1);
        QCOMPARE(page.micList()->count(), 2);
    }

    // The label is the volume as a percentage of 255, cut to a whole number: 127 * 100 / 255 is
    // 49.8 and gives 49. The device refuses 300; the label still shows 117, but the window gets no
    // update.
    void volumeLabelAndFailedVolume_data()
    {
        QTest::addColumn<int>("volume");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("updates");
        QTest::newRow("255") << 255 << "100" << 1;
        QTest::newRow("127") << 127 << "49" << 1;
        QTest::newRow("0") << 0 << "0" << 1;
        QTest::newRow("refused by the device") << 300 << "117" << 0;
    }

    void volumeLabelAndFailedVolume()
    {
        QFETCH(int, volume);
        QFETCH(QString, label);
        QFETCH(int, updates);
        // Opens the window as well, because the signal watched below belongs to it.
        join(QString(), true);
        SettingVideoWidget page(nullptr);
        QSignalSpy guiUpdates(m_fixture.window.data(), &IxoMeeting::sig_OnGuiUpdate);
        page.setsoundspeaker(volume);
        QCOMPARE(page.volumeLabel()->text(), label);
        QCOMPARE(guiUpdates.count(), updates);
        QVERIFY(m_devices->calls(QStringLiteral("AudioDevice::SetSpeakerVolume"))
                    .contains(QStringLiteral("AudioDevice::SetSpeakerVolume(%1)").arg(volume)));
    }

    void showingReadsTheVolume()
    {
        join();
        // Set on the device and not through the page, so slider and label can be right only if
        // showing the page reads the value.
        m_devices->audio.SetSpeakerVolume(127);
        SettingVideoWidget page(nullptr);
        page.show();
        QCOMPARE(page.volumeSlider()->value(), 127);
        QCOMPARE(page.volumeLabel()->text(), QStringLiteral("49"));
    }

    // The steps build on each other, as each confirm is compared with the one before. Opening port
    // 2 is announced, repeating it is not, and moving to port 3 announces and opens again. Going
    // back to type 0 closes the control and also resets the port list to 0.
    void cameraControlIsAnnouncedOnlyOnAChange()
    {
        join();
        SettingVideoWidget page(nullptr);
        page.show();
        auto confirm = [&](int type, int port) {
            page.controlTypeList()->setCurrentIndex(type);
            page.controlPortList()->setCurrentIndex(port);
            // Cleared after the lists are set, so the result holds only what the confirm itself
            // calls.
            engine().calls.clear();
            page.onBtnClickSure();
            // Joined by name and not by time: the expected lists start with SetUserProperty
            // because of this order, which says nothing about the order of the calls.
            QStringList seen = callsOf(engine(), QStringLiteral("SetUserProperty"))
                               + callsOf(engine(), QStringLiteral("OpenCameraControl"))
                               + callsOf(engine(), QStringLiteral("CloseCameraControl"));
            return seen;
        };
        QCOMPARE(confirm(0, 0), QStringList());
        QCOMPARE(confirm(1, 2), (QStringList{"SetUserProperty({\"m_HasVideoControl\":true},1)",
                                             "OpenCameraControl(1,2)"}));
        QCOMPARE(confirm(1, 2), QStringList());
        QCOMPARE(confirm(1, 3), (QStringList{"SetUserProperty({\"m_HasVideoControl\":true},1)",
                                             "OpenCameraControl(1,3)"}));
        QCOMPARE(confirm(0, 3), (QStringList{"SetUserProperty({\"m_HasVideoControl\":false},1)",
                                             "CloseCameraControl"}));
        QCOMPARE(page.controlPortList()->currentIndex(), 0);
        QCOMPARE(confirm(0, 0), QStringList());
    }

    // Does by hand what join() does, because the own user has to be a SilentUser. The device has a
    // microphone while the user still reports none, and this difference is what makes the page
    // send the property.
    void microphonePropertyFollowsTheDevice()
    {
        m_fixture.reset();
        m_devices = std::make_unique<StandInDevices>();
        m_devices->attachTo(engine());
        m_fixture.open();
        engine().users.add(new SilentUser(1, "Alice", 100));
        engine().myId = 1;
        engine().calls.clear();
        QSignalSpy updates(m_fixture.window.data(), &IxoMeeting::peerUpdated);
        SettingVideoWidget page(nullptr);
        page.applyDeviceSettings();
        QCOMPARE(callsOf(engine(), QStringLiteral("SetUserProperty")),
                 QStringList{"SetUserProperty({\"m_HasAudio\":true},1)"});
        QCOMPARE(updates.count(), 1);
        // The spy keeps the arguments as QVariants, so all three are compared at once; the first
        // is the own user's id.
        QCOMPARE(updates.at(0), (QList<QVariant>{1, 0, false}));
    }

    // Size and frame rate are stored under keys with the index of the new camera, 1. Entry 2 is
    // 1280 x 720 and frame entry 4 is 25 frames, as the last capture call shows.
    void confirmStoresChangedChoices()
    {
        join(features({10}));
        SettingVideoWidget page(nullptr);
        page.onInitResolution();
        page.show();
        QSignalSpy ratios(&page, &SettingVideoWidget::sig_ratioChange);
        QSignalSpy clicks(&page, &SettingVideoWidget::sig_click);
        page.cameraList()->setCurrentIndex(1);
        // Chosen after the camera, because the number of entries depends on the camera.
        page.resolutionList()->setCurrentIndex(2);
        page.frameList()->setCurrentIndex(4);
        page.onBtnClickSure();
        QCOMPARE(setting(QStringLiteral("devOption"), QStringLiteral("videoIndex")).toInt(), 1);
        QCOMPARE(setting(QStringLiteral("devOption"), QStringLiteral("videoSize1")).toInt(), 2);
        QCOMPARE(setting(QStringLiteral("devOption"), QStringLiteral("frameIndex1")).toInt(), 4);
        // One signal for the whole confirm, although camera, size and frame rate all changed.
        QCOMPARE(ratios.count(), 1);
        QCOMPARE(clicks.count(), 1);
        // Looks at the last call, as onInitResolution() has already set a format before.
        QCOMPARE(captures().last(), QStringLiteral("VideoDevice::SetCaptureFormat(1,1280,720,25)"));
    }

    // The choice has to follow the camera, not the number. With cameras 0 to 2 and 2 chosen,
    // unplugging 0 moves the choice to 1, and plugging one in at 0 moves choice 1 to 2. Changes
    // behind the chosen camera leave it alone. If the chosen last camera itself goes, the one
    // before it is taken.
    void deviceChangesMoveTheChoice_data()
    {
        QTest::addColumn<int>("chosen");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("added");
        QTest::addColumn<int>("after");
        QTest::newRow("the chosen last camera unplugged") << 2 << 2 << false << 1;
        QTest::newRow("a camera before it unplugged") << 2 << 0 << false << 1;
        QTest::newRow("a camera behind it unplugged") << 0 << 1 << false << 0;
        QTest::newRow("plugged in before it") << 1 << 0 << true << 2;
        QTest::newRow("plugged in behind it") << 1 << 3 << true << 1;
    }

    void deviceChangesMoveTheChoice()
    {
        QFETCH(int, chosen);
        QFETCH(int, index);
        QFETCH(bool, added);
        QFETCH(int, after);
        join();
        set("videoIndex", chosen);
        SettingVideoWidget page(nullptr);
        page.onInitResolution();
        if (added)
            m_devices->video.plug(index, QStringLiteral("New"));
        else
            m_devices->video.unplug(index);
        page.onVideoDeviceChanged(index, added);
        QCOMPARE(page.cameraIndex(), after);
        QCOMPARE(page.cameraList()->currentIndex(), after);
    }
};

TALVO_MEETING_TEST_MAIN(TestSettingVideoWidget)
#include "tst_settingvideowidget.moc"
