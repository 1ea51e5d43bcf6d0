// The multi-camera page over the engine stand-in's cameras: the rules of the
// send and default columns, plugging and unplugging, confirm, and the
// single-camera mode's capture formats.

#include "VideoTestSupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableWidget>

#include "AppAccessors.h"
#include "CMeetingSession.h"
#include "FeatureSwitches.h"
#include "UserProperties.h"
#include "meeting/IxoMeeting.h"
#include "tlui/tlcheckbox.h"
#include "video/Border.h"
#include "video/MultiVideoWidget.h"
#include "video/uservideowidget.h"
#include "video/videoareawidget.h"
#include "video/VideoBorderInfo.h"

namespace {

// Filled by position in the brace lists below: name, sent or not, default or not.
struct Camera
{
    const char* name;
    bool enabled;
    bool isDefault;
};

// Builds the list a user publishes. The place in the braces becomes the camera index, so the
// indexes run from 0 without gaps, which the page must restore after a camera is plugged or
// unplugged.
TLVariant cameraList(std::initializer_list<Camera> cameras)
{
    TLVariant list(TLVariantType_Array);
    unsigned i = 0;
    for (const Camera& c : cameras) {
        TLVariant camera(TLVariantType_Object);
        camera[UserProp::CameraIndex] = int(i);
        camera[UserProp::CameraName] = TLString(c.name, int(strlen(c.name)));
        camera[UserProp::CameraEnable] = c.enabled;
        camera[UserProp::DefaultCamera] = c.isDefault;
        // The index moves on only here, after CameraIndex has used it.
        list[i++] = camera;
    }
    return list;
}

// Writes the table as one short text: x for a checked row, o for an unchecked one, - for a row
// without a check box, and a * after the row whose default radio is on. "xx*o" means two cameras
// sent, the second of them the default, and the third off.
QString states(MultiVideoWidget& page)
{
    QString text;
    for (int row = 0; row < page.table()->rowCount(); ++row) {
        TLCheckBox* box = page.rowCheckBox(row);
        text += !box ? QLatin1Char('-') : box->isChecked() ? QLatin1Char('x') : QLatin1Char('o');
        if (QRadioButton* radio = page.rowDefaultButton(row); radio && radio->isChecked())
            text += QLatin1Char('*');
    }
    return text;
}

} // namespace

// There is no init(); each test calls join() itself with the camera list it needs, and that call
// also discards the devices and calls of the test before.
class TestMultiVideoWidget : public QObject
{
    Q_OBJECT

private:
    MeetingFixture m_fixture;
    std::unique_ptr<StandInDevices> m_devices;

    MeetingEngine& engine() { return *m_fixture.engine; }

    // A joined meeting with several cameras sent, the own camera list as given.
    void join(const TLVariant& cameras)
    {
        m_fixture.reset();
        m_devices = std::make_unique<StandInDevices>();
        m_devices->attachTo(engine());
        setMultiStreamEnabled(true);
        m_fixture.open();
        m_fixture.connect(1);
        m_fixture.completePresence();
        getMeetingSession()->SetUserCameraList(1, cameras, 0);
        engine().calls.clear();
    }

    // The device list changes first and the listeners are told afterwards, because the page looks
    // at the devices while handling the change. deliver() comes last, so the callers can check the
    // outcome at once.
    void changeDevice(int index, bool added, const char* name = "Plugged")
    {
        if (added)
            m_devices->video.plug(index, QString::fromUtf8(name));
        else
            m_devices->video.unplug(index);
        engine().fire([=](IClientListener* l) { l->OnVideoDeviceChange(index, added); });
        MeetingFixture::deliver();
    }

    // The click lands in the middle of the widget, which is why the tests that click first give
    // the page a size and show it.
    static void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }

private slots:
    void tableShowsTheCamerasAndTheOwnList()
    {
        join(cameraList({{"Front", true, false}, {"Side", true, true}, {"Top", false, false}}));
        MultiVideoWidget page(nullptr);
        page.resize(600, 450);
        page.show();
        QCOMPARE(page.table()->rowCount(), 3);
        QCOMPARE(states(page), QStringLiteral("xx*o"));
        QCOMPARE(page.rowNameEdit(0)->text(), QStringLiteral("Front"));
        // An unchecked row does not show the listed name "Top" but one made of the own name and
        // the camera index.
        QCOMPARE(page.rowNameEdit(2)->text(), QStringLiteral("Alice_2"));
        QCOMPARE(page.cameraList()->count(), 3);
        // This list shows the names of the devices, not the names given in the table.
        QCOMPARE(page.cameraList()->itemText(2), QStringLiteral("Synthetic Camera 3"));
        page.hide();
        // Hiding the page removes the row widgets, so rowCheckBox() can return null and callers
        // have to allow for it.
        QVERIFY(!page.rowCheckBox(0));
    }

    void sendAndDefaultRules_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("result");
        // At least one camera has to stay sent, so the click on the last checked box has no
        // effect.
        QTest::newRow("the only sending camera stays checked") << "x*oo" << "box" << 0 << "x*oo";
        // The default must be a camera that is sent. When row 1 drops out, the first row still
        // checked, row 0, takes over.
        QTest::newRow("unchecking the default moves it") << "xx*x" << "box" << 1 << "x*ox";
        QTest::newRow("unchecking another keeps the default") << "x*xo" << "box" << 1 << "x*oo";
        // Row 2 is the default and gets unchecked, so the default goes back to the first checked
        // row.
        QTest::newRow("the first checked one becomes default") << "xox*" << "box" << 2 << "x*oo";
        QTest::newRow("checking a second keeps the default") << "x*oo" << "box" << 2 << "x*ox";
        // The former default keeps its check and just loses the mark, so two cameras are sent
        // afterwards.
        QTest::newRow("default radio on an unchecked row checks it") << "x*oo" << "radio" << 2 << "xox*";
    }

    void sendAndDefaultRules()
    {
        QFETCH(QString, start);
        QFETCH(QString, action);
        QFETCH(int, row);
        QFETCH(QString, result);
        const QString plain = QString(start).remove(QLatin1Char('*'));
        // The star follows the letter of its row and no other star comes before it, so the row is
        // the star's position less one: in "xx*x" it stands at 2, which gives row 1.
        const int defaultRow = start.indexOf(QLatin1Char('*')) - 1;
        auto camera = [&](int i) {
            return Camera{"Cam", plain[i] == QLatin1Char('x'), i == defaultRow};
        };
        join(cameraList({camera(0), camera(1), camera(2)}));
        MultiVideoWidget page(nullptr);
        page.resize(600, 450);
        page.show();
        // Makes sure the page shows the given state before the click, so a wrong result can be put
        // down to the click.
        QCOMPARE(states(page), start);
        if (action == QLatin1String("box"))
            click(page.rowCheckBox(row));
        else
            click(page.rowDefaultButton(row));
        QCOMPARE(states(page), result);
    }

    void checkingWhenNoneSendsMakesTheDefault()
    {
        join(cameraList({{"A", false, false}, {"B", false, false}, {"C", false, false}}));
        MultiVideoWidget page(nullptr);
        page.resize(600, 450);
        page.show();
        // With no camera sent, where the default mark stands is left open, so it is taken out
        // before comparing.
        QCOMPARE(states(page).remove(QLatin1Char('*')), QStringLiteral("ooo"));
        click(page.rowCheckBox(2));
        QCOMPARE(states(page), QStringLiteral("oox*"));
    }

    void unpluggedCameraShiftsTheOthers_data()
    {
        QTest::addColumn<int>("removed");
        QTest::addColumn<QString>("cameras");
        QTest::addColumn<int>("defaultCamera");
        QTest::newRow("middle camera") << 1 << QStringLiteral("Front+,Top-") << 0;
        // When the default camera goes, "Side" moves from 1 to 0 and becomes the default, so the
        // default index is 0 in both rows for different reasons.
        QTest::newRow("the default camera") << 0 << QStringLiteral("Side+,Top-") << 0;
    }

    void unpluggedCameraShiftsTheOthers()
    {
        QFETCH(int, removed);
        QFETCH(QString, cameras);
        QFETCH(int, defaultCamera);
        join(cameraList({{"Front", true, true}, {"Side", true, false}, {"Top", false, false}}));
        MultiVideoWidget page(nullptr);
        // The page is created here on its own, so the test connects it to the window's signal. It
        // is never shown in this test: the change must be handled while it is hidden.
        QObject::connect(m_fixture.window, &IxoMeeting::sig_OnVideoDeviceChanged, &page,
                         &MultiVideoWidget::onVideoDeviceChanged);
        QSignalSpy cameraChanges(m_fixture.window.data(), &IxoMeeting::sig_OnCameraChange);
        changeDevice(removed, false);

        const QStringList sent = callsOf(engine(), QStringLiteral("SetUserProperty"));
        // The whole change goes out as one property update, not as one for each camera that moved.
        QCOMPARE(sent.size(), 1);
        QString described;
        TLVariant list;
        unsigned position = 0;
        // The recorded call is plain text. The JSON is cut out from its first opening to its last
        // closing brace.
        const QString json = sent[0].mid(sent[0].indexOf(QLatin1Char('{')));
        TLVariant::DeserializeFromJSON(Utilities::QStringToTLString(json.left(json.lastIndexOf(QLatin1Char('}')) + 1)),
                                       list, position);
        TLVariant array = list[UserProp::MultiCamera];
        QCOMPARE(int(array.Size()), 2);
        for (unsigned i = 0; i < array.Size(); ++i) {
            TLVariant camera = array[i];
            // The remaining cameras are numbered anew from 0, so the index matches the place in
            // the list again.
            QCOMPARE(int(camera[UserProp::CameraIndex]), int(i));
            described += (i ? QStringLiteral(",") : QString())
                         + QString::fromUtf8(static_cast<const char*>(camera[UserProp::CameraName]))
                         + (bool(camera[UserProp::CameraEnable]) ? QLatin1Char('+') : QLatin1Char('-'));
            QCOMPARE(bool(camera[UserProp::DefaultCamera]), int(i) == defaultCamera);
        }
        QCOMPARE(described, cameras);
        // Camera 1 is now "Top", which is not sent, and the name stored for such a camera is
        // empty.
        QCOMPARE(setting(QStringLiteral("multiStream"), QStringLiteral("videoIndex1")).toString(), QString());
        QCOMPARE(setting(QStringLiteral("multiStream"), QStringLiteral("m_DefaultCamera")).toInt(), defaultCamera);
        QCOMPARE(setting(QStringLiteral("multiStreamCount"), QStringLiteral("videoCount")).toInt(), 2);
        QCOMPARE(cameraChanges.count(), 1);
    }

    void pluggedCameraStartsUnchecked()
    {
        join(cameraList({{"Front", true, true}, {"Side", true, false}, {"Top", false, false}}));
        MultiVideoWidget page(nullptr);
        page.resize(600, 450);
        page.show();
        QObject::connect(m_fixture.window, &IxoMeeting::sig_OnVideoDeviceChanged, &page,
                         &MultiVideoWidget::onVideoDeviceChanged);
        // The new camera goes in at index 1, so "Side" moves from 1 to 2 and "Top" from 2 to 3,
        // keeping their settings. The new one is neither sent nor the default until the user picks
        // it.
        changeDevice(1, true, "USB cam");
        const QString sent = callsOf(engine(), QStringLiteral("SetUserProperty")).value(0);
        // The members stand in alphabetical order in the JSON, so one piece of text can check all
        // four of the new camera.
        QVERIFY2(sent.contains(QLatin1String("\"m_CameraEnable\":false,\"m_CameraIndex\":1,\"m_CameraName\":\"USB cam\",\"m_DefaultCamera\":false")),
                 qPrintable(sent));
        QVERIFY(sent.contains(QLatin1String("\"m_CameraIndex\":2,\"m_CameraName\":\"Side\"")));
        QCOMPARE(setting(QStringLiteral("multiStream"), QStringLiteral("videoIndex2")).toString(), QStringLiteral("Side"));
        // The page on show rebuilds its table for the four cameras.
        QCOMPARE(page.table()->rowCount(), 4);
        QCOMPARE(page.cameraList()->itemText(1), QStringLiteral("USB cam"));
    }

    void unpluggedWatchedCameraClosesItsTile()
    {
        join(cameraList({{"Front", true, true}, {"Side", true, false}, {"Top", false, false}}));
        // Marks the own camera 1 as on show, without which unplugging it would have no tile to
        // close.
        setCameraWatched(getSelfUser(), true, 1);
        MultiVideoWidget page(nullptr);
        QObject::connect(m_fixture.window, &IxoMeeting::sig_OnVideoDeviceChanged, &page,
                         &MultiVideoWidget::onVideoDeviceChanged);
        QSignalSpy closes(m_fixture.window.data(), &IxoMeeting::signal_controlVideo);
        changeDevice(1, false);
        QCOMPARE(closes.count(), 1);
        // User 1, camera 1, and false for closing. The camera is named by the index it had before
        // the others moved up.
        QCOMPARE(closes.at(0), (QList<QVariant>{1, 1, false}));
        changeDevice(0, false); // not watched: no tile to close
        QCOMPARE(closes.count(), 1);
    }

    void confirmStoresAndPublishes()
    {
        join(cameraList({{"Front", true, true}, {"Side", false, false}, {"Top", false, false}}));
        // Written before the page is made, so that confirming finds quality 3 for camera 2.
        Utilities::SetConfigValue(QStringLiteral("devOption"), QStringLiteral("videoSize2"), 3);
        MultiVideoWidget page(nullptr);
        page.resize(600, 450);
        page.show();
        QSignalSpy clicks(&page, &MultiVideoWidget::sig_click);
        QSignalSpy formats(&page, &MultiVideoWidget::sig_resolutionChange);
        click(page.rowCheckBox(2));
        page.rowNameEdit(2)->setText(QStringLiteral("Overhead"));
        click(page.rowDefaultButton(2));
        // Type and port belong to the camera chosen in the camera list, which is camera 0 here,
        // not to the table row clicked above.
        page.controlTypeList()->setCurrentIndex(2);
        page.controlPortList()->setCurrentIndex(3);
        page.borderWidthList()->setCurrentIndex(4);
        page.ratioList()->setCurrentIndex(1);
        // The colour is just held by the page for now; confirming applies and stores it.
        page.setPendingColor(QColor(10, 20, 30));
        // A tile on show takes the new border and ratio at once.
        m_fixture.userIn(new MeetingUser(2, "Bob"));
        emit m_fixture.window->signal_controlVideo(2, 0, true);
        videoareawidget* area = m_fixture.window->getVideoAreaWidget();
        // The border is fetched before confirming and checked afterwards through the same pointer,
        // so the tile on show must be changed in place, not built again.
        const Border* border = area->getVideoWidget(2, 0)->border();
        // Opening the tile makes engine calls of its own; they are dropped so that the rest comes
        // from confirming.
        engine().calls.clear();
        page.onBtnClickSure();
        QCOMPARE(border->getWidth(), 4);
        QCOMPARE(border->getColor(), QColor(10, 20, 30));
        QCOMPARE(area->getVideoRatio().text, QStringLiteral("4 : 3"));

        QCOMPARE(setting(QStringLiteral("multiStream"), QStringLiteral("videoIndex0")).toString(), QStringLiteral("Front"));
        QCOMPARE(setting(QStringLiteral("multiStream"), QStringLiteral("videoIndex1")).toString(), QString());
        QCOMPARE(setting(QStringLiteral("multiStream"), QStringLiteral("videoIndex2")).toString(),
                 QStringLiteral("Overhead"));
        QCOMPARE(setting(QStringLiteral("multiStream"), QStringLiteral("m_DefaultCamera")).toInt(), 2);
        QCOMPARE(setting(QStringLiteral("multiStreamCount"), QStringLiteral("videoCount")).toInt(), 3);
        // Control settings only for the camera shown in the list (camera 0).
        QCOMPARE(setting(QStringLiteral("devOption"), QStringLiteral("comType0")).toInt(), 2);
        QCOMPARE(setting(QStringLiteral("devOption"), QStringLiteral("comPort0")).toInt(), 3);
        QVERIFY(!setting(QStringLiteral("devOption"), QStringLiteral("comType2")).isValid());
        const QStringList sent = callsOf(engine(), QStringLiteral("SetUserProperty"));
        QCOMPARE(sent.size(), 1);
        QVERIFY(sent[0].contains(QLatin1String("\"m_CameraName\":\"Overhead\",\"m_DefaultCamera\":true")));
        QVERIFY(isDefaultCamera(getSelfUser(), 2));
        // Camera 3 of the stand-in offers only 640 x 480: quality 3 captures there.
        QVERIFY(m_devices->calls(QStringLiteral("VideoDevice::SetCaptureFormat(2,"))
                    .contains(QStringLiteral("VideoDevice::SetCaptureFormat(2,640,480,10)")));
        // Cameras 0 and 2 are sent and camera 1 is not, and two changes of format are announced.
        QCOMPARE(formats.count(), 2);
        // The controls of both sending cameras are reset now and set a second later.
        QCOMPARE(callsOf(engine(), QStringLiteral("SetControlCamera")),
                 (QStringList{"SetControlCamera(0)", "SetControlCamera(2)"}));
        // Tries again for up to five seconds, which covers the delay. Camera 0 gets the type 2 and
        // port 3 chosen above; camera 2 has nothing stored and gets 1 and 1.
        QTRY_COMPARE(callsOf(engine(), QStringLiteral("OpenCameraControlFor")),
                     (QStringList{"OpenCameraControlFor(0,2,3)", "OpenCameraControlFor(2,1,1)"}));
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(setting(QStringLiteral("VideoBorder"), QStringLiteral("ratio")).toString(), QStringLiteral("4 : 3"));
        // The colour is stored as decimal red, green and blue with commas between them.
        QCOMPARE(setting(QStringLiteral("VideoBorder"), QStringLiteral("color")).toString(), QStringLiteral("10,20,30"));
        QCOMPARE(getVideoBorderInfo().width, 4);
    }

    void emptyTablePublishesNothing()
    {
        join(cameraList({{"Front", true, true}}));
        // The cameras behind a removed one move up, so unplugging index 0 three times removes all
        // three.
        m_devices->video.unplug(0);
        m_devices->video.unplug(0);
        m_devices->video.unplug(0);
        // A number that no list here would give, so the check at the end shows that confirming
        // left the stored count alone.
        Utilities::SetConfigValue(QStringLiteral("multiStreamCount"), QStringLiteral("videoCount"), 7);
        MultiVideoWidget page(nullptr);
        page.resize(600, 450);
        page.show();
        QCOMPARE(page.table()->rowCount(), 0);
        page.onBtnClickSure();
        QVERIFY(callsOf(engine(), QStringLiteral("SetUserProperty")).isEmpty());
        QCOMPARE(setting(QStringLiteral("multiStreamCount"), QStringLiteral("videoCount")).toInt(), 7);
    }

    void frameRatePositions_data()
    {
        QTest::addColumn<int>("frame");
        QTest::addColumn<int>("fps");
        // Positions 0 to 5 are valid, with 8 frames a second at the first and 30 at the last.
        // Position 6 is past the end and falls back to 10.
        QTest::newRow("0") << 0 << 8;
        QTest::newRow("5") << 5 << 30;
        QTest::newRow("6 is outside") << 6 << 10;
    }

    void frameRatePositions()
    {
        QFETCH(int, frame);
        QFETCH(int, fps);
        join(cameraList({{"Front", true, true}}));
        Utilities::SetConfigValue(QStringLiteral("devOption"), QStringLiteral("frameIndex1"), frame);
        // Camera 1 can do 1920 x 1080, so quality 3 is captured in full and only the frame rate
        // differs between the rows.
        Utilities::SetConfigValue(QStringLiteral("devOption"), QStringLiteral("videoSize1"), 3);
        MultiVideoWidget page(nullptr);
        // Called directly on a page that is not shown, because the format comes from the stored
        // settings and not from the lists on the page.
        page.applyVideoFormat(1);
        QCOMPARE(m_devices->calls(QStringLiteral("VideoDevice::SetCaptureFormat")),
                 QStringList{QStringLiteral("VideoDevice::SetCaptureFormat(1,1920,1080,%1)").arg(fps)});
    }

    void qualityListFollowsTheCamera_data()
    {
        QTest::addColumn<QString>("features");
        QTest::addColumn<int>("camera");
        QTest::addColumn<int>("entries");
        const QString on10 = features({10});
        // Camera 1 can do 1920 x 1080, yet with the switch off it is offered just two entries.
        // With the switch on, the count follows the camera: two entries for 640 x 480, three up to
        // 1280 x 720 and four up to 1920 x 1080.
        QTest::newRow("switch 10 off") << features({}) << 1 << 2;
        QTest::newRow("up to 1280 x 720") << on10 << 0 << 3;
        QTest::newRow("up to 1920 x 1080") << on10 << 1 << 4;
        QTest::newRow("only 640 x 480") << on10 << 2 << 2;
    }

    void qualityListFollowsTheCamera()
    {
        QFETCH(QString, features);
        QFETCH(int, camera);
        QFETCH(int, entries);
        join(cameraList({{"A", true, true}, {"B", true, false}, {"C", true, false}}));
        // The switches are set before the page is made, so the page fills its quality list under
        // them.
        applyFeatureSwitches(features);
        MultiVideoWidget page(nullptr);
        page.resize(600, 450);
        page.show();
        // If camera 0 is already chosen, this changes nothing and Qt sends no signal, so the list
        // must have been right since the page was shown.
        page.cameraList()->setCurrentIndex(camera);
        QCOMPARE(page.qualityList()->count(), entries);
    }
};

TALVO_MEETING_TEST_MAIN(TestMultiVideoWidget)
#include "tst_multivideowidget.moc"
