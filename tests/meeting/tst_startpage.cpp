// The start page of the video area, the title strip of the side panel and
// the audio/video control bar of the "01" edition.

#include <QClipboard>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

#include "AppAccessors.h"
#include "Application.h"
#include "AudioDevice.h"
#include "CMeetingSession.h"
#include "LaunchParams.h"
#include "MeetingFixture.h"
#include "MeetingInfo.h"
#include "MeetingTestMain.h"
#include "PanelTestHelpers.h"
#include "ScaleFactor.h"
#include "UserProperties.h"
#include "Utilities.h"
#include "gui/LanguageLoader.h"
#include "gui/LngTexts.h"
#include "meeting/AVControlWidget.h"
#include "meeting/IxoMeeting.h"
#include "meeting/SpkrSliderWidget.h"
#include "meeting/StartWidget.h"
#include "meeting/WindowTitleLogo.h"
#include "meeting/menuArea.h"
#include "tlui/themeloader.h"
#include "tlui/tlbutton.h"
#include "video/videoareawidget.h"

// Opens a meeting window through the shared fixture and checks the start page, the title strip and
// the audio/video bar against it. A test joins with a role, switches and a meeting type, changes
// global state such as launchParams() or meetingInfo() where it needs to, then triggers a refresh
// by a direct call, a click or an emitted signal. What follows is read back from labels, icon
// names, signal spies, the clipboard or the fixture's recorded calls. The bar tests choose the
// "01" edition before they join, because the window is asked for its bar afterwards. Table-driven
// tests take their rows from the matching _data slot.
class TestStartPage : public QObject
{
    Q_OBJECT

private:
    // The accessors below go through f.window afresh on every call, so a test holds no page, strip
    // or bar pointer that a reset could leave behind.
    MeetingFixture f;

    StartWidget* page() const { return f.window->getVideoAreaWidget()->startPage(); }
    WindowTitleLogo* logo() const { return f.window->getMenuArea()->getTitleLogo(); }
    AVControlWidget* bar() const { return f.window->getAVControlWidget(); }

private slots:
    // Qt Test runs this before every test function and every data row. A tip left over could
    // satisfy shownTip() in a later test, and an address left on the clipboard could make the next
    // row's comparison pass without any copying.
    void init()
    {
        f.reset();
        hideTip();
        QGuiApplication::clipboard()->clear();
    }

    // --- start page ---------------------------------------------------------

    void joinAddressOnTheClipboard_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("address");
        QTest::newRow("no attendee password") << QString() << "http://127.0.0.1:8080/123456";
        // The blank in the password shows that it is appended as it stands: "p w" gives
        // ".../123456/p w", with no percent-encoding.
        QTest::newRow("attendee password") << "p w" << "http://127.0.0.1:8080/123456/p w";
    }

    void joinAddressOnTheClipboard()
    {
        QFETCH(QString, password);
        QFETCH(QString, address);
        f.join(0);
        // The named array keeps the bytes alive while TLString reads them through the raw pointer.
        // The null password of the first row becomes an empty array with size 0.
        const QByteArray bytes = password.toUtf8();
        meetingInfo()["confuserpwd"] = TLString(bytes.constData(), bytes.size());
        // The password was changed behind the page's back after the join, so the page is told by
        // hand.
        page()->onMeetingInfo();
        QCOMPARE(page()->joinAddress(), address);
        // The page shows the address, never the password.
        QCOMPARE(page()->addressLabel()->text(),
                 QString(LngTexts::lng_ixomeeting_shareurl).replace("%1", "http://127.0.0.1:8080/123456"));
        QVERIFY(!page()->copyButton()->isChecked());
        press(page()->copyButton());
        QCOMPARE(QGuiApplication::clipboard()->text(), address);
        // The mark may follow the clipboard's change notice through the event loop, so it is
        // polled. Once it is set, the caption can be compared at once.
        QTRY_VERIFY(page()->copyButton()->isChecked());
        QCOMPARE(page()->copyButton()->text(), LngTexts::lng_ixomeeting_copymeetinginfobtn);
        // Anything else copied afterwards takes the mark back.
        QGuiApplication::clipboard()->setText(QStringLiteral("other"));
        QTRY_VERIFY(!page()->copyButton()->isChecked());
        QCOMPARE(page()->copyButton()->text(), LngTexts::lng_ixomeeting_copymeetinginformation);
    }

    // The last four columns are expectations: address and copy button shown, waiting label shown
    // in place of the state label, click hint painted, and the text of the state label.
    void whatThePageShows_data()
    {
        QTest::addColumn<QString>("featureText");
        QTest::addColumn<int>("role");
        QTest::addColumn<int>("meetingType");
        QTest::addColumn<bool>("notCreator");
        QTest::addColumn<bool>("address");
        QTest::addColumn<bool>("waiting");
        QTest::addColumn<bool>("clickHint");
        QTest::addColumn<QString>("state");

        // The meeting ID and the user count fill the two places of the language text, here 123456
        // and 1.
        const QString online = QString(LngTexts::lng_ixomeeting_statetip).arg("123456", "1");
        QTest::newRow("attendee") << QString() << 0 << 0 << false << true << false << true << online;
        // The switch list names 0 and 1 but not 4. Just the address and its copy button go; the
        // online line and the click hint stay as for the attendee above.
        QTest::newRow("switch 4 off") << features({0, 1}) << 0 << 0 << false << false << false << true << online;
        // For role 2 the waiting label replaces the state label, so the empty state text of this
        // row is not compared.
        QTest::newRow("listener") << QString() << 2 << 0 << false << false << true << false << QString();
        QTest::newRow("broadcast audience")
            << QString() << 0 << 12 << true << true << false << false
            << QString(LngTexts::lng_ixomeeting_broadcastnostart);
        // This differs from the audience row in notCreator alone: the state label is shown, but
        // with no text in it.
        QTest::newRow("broadcast creator") << QString() << 0 << 12 << false << true << false << false << QString();
    }

    void whatThePageShows()
    {
        QFETCH(QString, featureText);
        QFETCH(int, role);
        QFETCH(int, meetingType);
        QFETCH(bool, notCreator);
        QFETCH(bool, address);
        QFETCH(bool, waiting);
        QFETCH(bool, clickHint);
        QFETCH(QString, state);

        f.join(role, featureText, meetingType);
        // The fixture's user created the meeting; the audience did not.
        launchParams().notCreator = notCreator;
        // The join ran before notCreator was set, so both updates are made again. The 1 is the
        // user count that appears in the online text.
        page()->onMeetingInfo();
        page()->onUpdateMeetingInfo(1);
        // isHidden() reports the widget's own hide state, whereas isVisible() would also be false
        // when a parent is not on screen.
        QCOMPARE(!page()->addressLabel()->isHidden(), address);
        QCOMPARE(!page()->copyButton()->isHidden(), address);
        QCOMPARE(!page()->waitingLabel()->isHidden(), waiting);
        QCOMPARE(!page()->stateLabel()->isHidden(), !waiting);
        QCOMPARE(StartWidget::paintsClickHint(), clickHint);
        if (!waiting)
            QCOMPARE(page()->stateLabel()->text(), state);
        // For the audience, a broadcast reported as running keeps the "not started" text in this
        // label; the following report of its end replaces it.
        if (meetingType == 12 && notCreator) {
            page()->onBroadCast(true);
            QCOMPARE(page()->stateLabel()->text(), state);
            page()->onBroadCast(false);
            QCOMPARE(page()->stateLabel()->text(), LngTexts::lng_ixomeeting_broadcastend);
        }
    }

    void countShownWhenPresenceCompletes()
    {
        f.join(0);
        // Emptied first, so that any text found afterwards must come from the signal.
        page()->stateLabel()->setText(QString());
        emit f.window->sig_OnPresentComplete();
        QCOMPARE(page()->stateLabel()->text(),
                 QString(LngTexts::lng_ixomeeting_statetip).arg(getMeetingId(), QString::number(getOnlineUserCount())));
        // If the language text were empty, the comparison above would hold between two empty
        // strings; this check rules that out.
        QVERIFY(!page()->stateLabel()->text().isEmpty());
    }

    // Without its language text the online line stays empty, and nothing is
    // filled into a text that is not there.
    void stateLineWithoutText_data()
    {
        QTest::addColumn<QString>("tip");
        QTest::newRow("missing") << QString();
        QTest::newRow("present") << QStringLiteral("ID %1, %2 online");
    }

    void stateLineWithoutText()
    {
        QFETCH(QString, tip);
        // Static because the message handler must be a plain function pointer, so its lambda
        // cannot capture a local. It outlives a data row and is therefore cleared at the start.
        static QStringList warnings;
        warnings.clear();
        // A failing QCOMPARE returns from the function at once, so the global text and the message
        // handler are put back by a destructor. Until a handler has been saved, the null pointer
        // stands for Qt's default one.
        struct Restore
        {
            QString text = LngTexts::lng_ixomeeting_statetip;
            QtMessageHandler handler = nullptr;
            ~Restore()
            {
                LngTexts::lng_ixomeeting_statetip = text;
                qInstallMessageHandler(handler);
            }
        } restore;
        f.join(0);
        // Swapped after the join, so the window is set up with the real text and the update below
        // meets the changed one.
        LngTexts::lng_ixomeeting_statetip = tip;
        // QString::arg() prints a warning when the text has no place left to fill. Collecting the
        // messages makes such a call on the missing text visible, although the label would look
        // right.
        restore.handler = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& message) { warnings << message; });
        page()->onUpdateMeetingInfo(1);
        qInstallMessageHandler(restore.handler);
        QCOMPARE(warnings, QStringList());
        // The "present" row gives the meeting ID and then the count, as in "ID 123456, 1 online"
        // for that ID.
        QCOMPARE(page()->stateLabel()->text(), tip.isEmpty() ? QString() : tip.arg(getMeetingId(), QStringLiteral("1")));
    }

    void markupInTheAddressStaysText()
    {
        f.join(0);
        // The ID holds both markup and a place marker. Filling "ID %1, %2 online" by two chained
        // arg() calls would first insert the ID and then replace its own "%2" by the count;
        // filling both places in one call leaves the ID whole.
        launchParams().meetingid = QStringLiteral("<b>1</b>%2");
        page()->onMeetingInfo();
        page()->onUpdateMeetingInfo(1);
        QCOMPARE(page()->addressLabel()->textFormat(), Qt::PlainText);
        QVERIFY(page()->addressLabel()->text().contains(QLatin1String("<b>1</b>%2")));
        QVERIFY(page()->stateLabel()->text().contains(QLatin1String("<b>1</b>%2")));
    }

    // --- title strip --------------------------------------------------------

    void titleLines_data()
    {
        // lineHeight is the expected height of the title label in pixels, 20 for one line and 40
        // for two; sixty digits are enough to force the second line.
        QTest::addColumn<QString>("meetingId");
        QTest::addColumn<int>("lineHeight");
        QTest::newRow("fits in one line") << "1" << 20;
        QTest::newRow("wraps into two") << QString(60, QLatin1Char('9')) << 40;
    }

    void titleLines()
    {
        QFETCH(QString, meetingId);
        QFETCH(int, lineHeight);
        f.join(0);
        launchParams().meetingid = meetingId;
        // The ID is changed after the join, so the strip is hidden and shown again to take up the
        // new title and lay it out.
        logo()->hide();
        logo()->show();
        QCOMPARE(logo()->titleLabel()->text(), WindowTitleLogo::titleText());
        QVERIFY(logo()->titleLabel()->text().endsWith(meetingId));
        QCOMPARE(logo()->titleLabel()->textFormat(), Qt::PlainText);
        QCOMPARE(logo()->titleLabel()->height(), lineHeight);
        // The label is centred by halving both heights separately in whole pixels: a 40-pixel
        // label starts 20 above the middle of the strip, a 20-pixel one 10 above.
        QCOMPARE(logo()->titleLabel()->y(), logo()->height() / 2 - lineHeight / 2);
    }

    void onlineLine_data()
    {
        QTest::addColumn<int>("meetingType");
        QTest::addColumn<bool>("shown");
        QTest::newRow("ordinary") << 0 << false;
        // Types 11 to 14 have the online line; 15 tests the upper end of that range from outside.
        for (int type = 11; type <= 14; ++type)
            QTest::addRow("type %d", type) << type << true;
        QTest::newRow("type 15") << 15 << false;
    }

    void onlineLine()
    {
        QFETCH(int, meetingType);
        QFETCH(bool, shown);
        f.join(0, QString(), meetingType);
        QCOMPARE(!logo()->onlineLabel()->isHidden(), shown);
        if (!shown)
            return;
        QCOMPARE(logo()->onlineLabel()->text(), QString(LngTexts::lng_mainwidget_onlinenum).replace("%1", "1"));
        // The count in the signal replaces the joined count of 1 and is written as plain digits,
        // without a thousands separator.
        emit f.window->sig_getOnlineNumACK(1500);
        QCOMPARE(logo()->onlineLabel()->text(), QString(LngTexts::lng_mainwidget_onlinenum).replace("%1", "1500"));
        // Title above, online line below, around the middle.
        QCOMPARE(logo()->onlineLabel()->y(), logo()->titleLabel()->y() + logo()->titleLabel()->height());
    }

    void doubleClickMaximisesButNotInFullScreen()
    {
        f.join(0);
        // The test starts from a window that is not maximised, because a double click toggles that
        // state.
        f.window->showNormal();
        QTest::mouseDClick(logo(), Qt::LeftButton);
        // The window system may apply the change later, so the state is polled.
        QTRY_VERIFY(f.window->isMaximized());
        QTest::mouseDClick(logo(), Qt::LeftButton);
        QTRY_VERIFY(!f.window->isMaximized());
        // The window's own full screen is its full-screen button's state.
        f.window->getFullScreenButton()->setChecked(true);
        QVERIFY(f.window->isFullScreen());
        QTest::mouseDClick(logo(), Qt::LeftButton);
        // Polling cannot show that nothing happens. The pause gives a wrongly triggered change
        // time to arrive before the check.
        QTest::qWait(50);
        QVERIFY(!f.window->isMaximized());
        f.window->getFullScreenButton()->setChecked(false);
    }

    // --- audio/video control bar ---------------------------------------------

    void cameraSwitchRule_data()
    {
        // Expected rule: mode 0 lets an attendee switch, mode 1 leaves it to the chairman, and
        // mode 2 also admits an attendee who has no camera. The chairman rows are true in both
        // modes.
        QTest::addColumn<int>("syncMode");
        QTest::addColumn<bool>("chairman");
        QTest::addColumn<bool>("hasCamera");
        QTest::addColumn<bool>("switches");
        QTest::newRow("free, attendee with camera") << 0 << false << true << true;
        QTest::newRow("mode 1, attendee with camera") << 1 << false << true << false;
        QTest::newRow("mode 1, attendee without camera") << 1 << false << false << false;
        QTest::newRow("mode 1, chairman with camera") << 1 << true << true << true;
        QTest::newRow("mode 2, attendee with camera") << 2 << false << true << false;
        QTest::newRow("mode 2, attendee without camera") << 2 << false << false << true;
        QTest::newRow("mode 2, chairman with camera") << 2 << true << true << true;
    }

    void cameraSwitchRule()
    {
        QFETCH(int, syncMode);
        QFETCH(bool, chairman);
        QFETCH(bool, hasCamera);
        QFETCH(bool, switches);
        QCOMPARE(AVControlWidget::cameraSwitches(syncMode, chairman, hasCamera), switches);
    }

    // These rows repeat the rule through a real click, for a user who has a camera; role 1 is the
    // chairman. That is why the attendee in mode 2 is expected not to switch.
    void cameraButtonInSyncModes_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<int>("syncMode");
        QTest::addColumn<bool>("switched");
        QTest::newRow("attendee, free") << 0 << 0 << true;
        QTest::newRow("attendee, mode 1") << 0 << 1 << false;
        QTest::newRow("attendee, mode 2") << 0 << 2 << false;
        QTest::newRow("chairman, mode 1") << 1 << 1 << true;
        QTest::newRow("chairman, mode 2") << 1 << 2 << true;
    }

    void cameraButtonInSyncModes()
    {
        QFETCH(int, role);
        QFETCH(int, syncMode);
        QFETCH(bool, switched);
        setVersionType01(true);
        f.join(role);
        QVERIFY(bar());
        f.session()->SetSyncVideoMode(syncMode);
        // The spy is created right before the click, so signals from joining or from the mode
        // change are not counted.
        QSignalSpy control(f.window.data(), &IxoMeeting::signal_controlVideo);
        bar()->cameraButton()->click();
        QCOMPARE(control.count(), switched ? 1 : 0);
        if (switched)
            QCOMPARE(control.first().value(0).toInt(), getMyUserId());
    }

    void cameraWithoutDeviceTips()
    {
        // Set before the join, so that the user enters without a camera. The click must then end
        // in a tip, with no control signal sent.
        f.ownVideo = false;
        setVersionType01(true);
        f.join(0);
        QSignalSpy control(f.window.data(), &IxoMeeting::signal_controlVideo);
        bar()->cameraButton()->click();
        QCOMPARE(control.count(), 0);
        QCOMPARE(shownTip(), LngTexts::lng_camera_tip_selfnodev);
        QCOMPARE(bar()->cameraIconName(), QStringLiteral("#avctrlbar_cam_off"));
    }

    void microphoneAsksAndCancels()
    {
        setVersionType01(true);
        f.join(0);
        bar()->microphoneButton()->click();
        QCOMPARE(f.calls(QStringLiteral("PubMsg(RequestSpeak")).size(), 1);
        // The change of speaking state is emitted by hand here, and the icon has to follow it.
        emit f.window->sig_OnSpeakChange(getMyUserId(), 1);
        QCOMPARE(bar()->microphoneIconName(), QStringLiteral("#avctrlbar_mic_on"));
        // The signal and the stored status are set separately in this test. With the user's own
        // status at 1, the second click withdraws the request instead of publishing another.
        setAudioStatus(getSelfUser(), 1);
        bar()->microphoneButton()->click();
        QCOMPARE(f.calls(QStringLiteral("DelMsg(RequestSpeak")).size(), 1);
        emit f.window->sig_OnSpeakChange(getMyUserId(), 0);
        QCOMPARE(bar()->microphoneIconName(), QStringLiteral("#avctrlbar_mic_off"));
        // Somebody else's change leaves the own icon alone.
        emit f.window->sig_OnSpeakChange(getMyUserId() + 1, 1);
        QCOMPARE(bar()->microphoneIconName(), QStringLiteral("#avctrlbar_mic_off"));
    }

    void volumePopupReadsAndSetsTheEngine()
    {
        FakeAudioDevice device;
        // A value that is neither 0 nor 255 shows that the slider took it from the device and is
        // not resting at one of its ends.
        device.volume = 200;
        f.engine->audioDevice = &device;
        setVersionType01(true);
        f.join(0);
        bar()->speakerButton()->click();
        SpkrSliderWidget* popup = bar()->volumePopup();
        QVERIFY(popup && popup->isVisible());
        QCOMPARE(popup->slider()->minimum(), 0);
        QCOMPARE(popup->slider()->maximum(), 255);
        QCOMPARE(popup->slider()->value(), 200);
        QCOMPARE(device.sets, 0); // reading is no setting
        // Slider and device share the range 0 to 255, so 30 arrives as 30 without conversion.
        popup->slider()->setValue(30);
        QCOMPARE(device.volume, 30);
        bar()->speakerButton()->click();
        QVERIFY(popup->isHidden());
        // The next opening reads the engine again.
        device.volume = 255;
        bar()->speakerButton()->click();
        QCOMPARE(popup->slider()->value(), 255);
        // The device is a local variable; the engine's pointer would otherwise outlive it.
        f.engine->audioDevice = nullptr;
    }
};

// titleLines() compares fixed pixel heights, so the scale factor is pinned to 1.0 before the tests
// run.
TALVO_MEETING_TEST_MAIN_PREPARED(TestStartPage, scaleFactor = 1.0; loadThemeDatabase(QStringLiteral(TALVO_PROGRAM_DIR "/skins.db")))

#include "tst_startpage.moc"
