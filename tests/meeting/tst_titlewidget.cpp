// The title bar in a meeting window on the scripted engine: which items show
// for which user, edition and switches, the enabling that follows the
// connection, tips, the badge, the pop-ups, and behind the hidden record
// button the live push (with a stand-in ffmpeg beside the program) and the
// server recording.

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include "AppAccessors.h"
#include "AudioDevice.h"
#include "CMeetingSession.h"
#include "HttpRecorder.h"
#include "MeetingTestMain.h"
#include "LaunchParams.h"
#include "MeetingFixture.h"
#include "MeetingInfo.h"
#include "Utilities.h"
#include "collab/userlistwidget.h"
#include "gui/LngTexts.h"
#include "gui/PopUpWindow.h"
#include "meeting/IxoMeeting.h"
#include "meeting/TitleWidget.h"
#include "network/FileCabinetWidget.h"
#include "network/QueryLiveParamDlg.h"

namespace {

// Runs the title bar of a meeting window on a scripted engine and checks what it shows, enables
// and starts. The usual path is reset, open, connect with a role and switches, then a direct call
// of a slot or an emitted window signal, with the result read from the bar's widgets or the
// engine's list of calls. For a live push, a shell script is placed beside the program as ffmpeg,
// the dialog's script object hands over the addresses, and the script leaves its arguments in a
// file for the test to read. The script and the fake device's counts must be in place before
// publishing starts.
class FakeAudio : public AudioDevice
{
public:
    // Tests set these two counts to choose the sound inputs of a push: none leaves the screen as
    // the sole input, while microphones and speakers together bring it to three.
    int mics = 0;
    int speakers = 0;
    int GetMicCount() override { return mics; }
    // The caller passes a buffer without its size, so the name is kept short: index 1 gives
    // "mic-1".
    void GetMicName(int index, char* name) override { qstrcpy(name, QByteArray("mic-" + QByteArray::number(index)).constData()); }
    void SelectMic(int) override {}
    int GetSpeakerCount() override { return speakers; }
    // Writes the terminator alone, which the caller reads as an empty name.
    void GetSpeakerName(int, char* name) override { *name = 0; }
    void SelectSpeaker(int) override {}
    int SetSpeakerVolume(int) override { return 0; }
    int GetSpeakerVolume() override { return 0; }
    void PlayTestSound(const char*, int) override {}
};

// A stand-in ffmpeg: writes its arguments one a line, then does what the
// file "mode" beside it says.
const char* const kFakeFfmpeg = R"SH(#!/bin/sh
dir=$(dirname "$0")
: > "$dir/args"
for a in "$@"; do printf '%s\n' "$a" >> "$dir/args"; done
mode=$(cat "$dir/mode" 2>/dev/null)
case "$mode" in
  exit) exit 0 ;;
  error) echo "frame=    1 fps=0.0" >&2; sleep 0.3; echo "Error <b>writing</b> header" >&2; sleep 30 ;;
  *) echo "frame=    1 fps=0.0" >&2; sleep 0.3; echo "frame=    2 fps=0.0" >&2; sleep 30 ;;
esac
)SH";

} // namespace

class TestTitleWidget : public QObject
{
    Q_OBJECT

private:
    MeetingFixture f;
    FakeAudio audio;

    TitleWidget* title() const { return f.window->getTitleWidget(); }

    // The mode chooses the script's behaviour: "exit" ends at once, "error" prints an error line
    // after a first frame, and any other word, such as "run", falls to the default branch with two
    // frame lines and a long sleep.
    void installFfmpeg(const QString& mode)
    {
        // The name is appended without a slash, so appDirPath has to end with one. The script
        // looks for "mode" and writes "args" in its own directory, which is why all three files
        // share this path.
        QFile script(appDirPath + QStringLiteral("ffmpeg"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(kFakeFfmpeg);
        script.close();
        // A newly written file is not executable, and without this bit the script could not be
        // started as a program.
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile modeFile(appDirPath + QStringLiteral("mode"));
        QVERIFY(modeFile.open(QIODevice::WriteOnly));
        modeFile.write(mode.toUtf8());
    }

    // Returns an empty list when the file cannot be opened, so callers can poll it until the
    // script has written. Skipping empty parts drops the piece after the last line break, and
    // would also drop an empty argument.
    QStringList ffmpegArguments() const
    {
        QFile file(appDirPath + QStringLiteral("args"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Presses record and then searches the top-level windows for the dialog, since the slot's call
    // hands nothing back here. Hidden dialogs are passed over, as one closed earlier may still
    // exist. Null means that the click opened none.
    QueryLiveParamDlg* openLiveDialog()
    {
        title()->onBtnClickRecord(false);
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QueryLiveParamDlg*>(top))
                if (dialog->isVisible())
                    return dialog;
        return nullptr;
    }

    // Opens the dialog and lets its page hand back the three texts.
    void publish(const QString& url, const QString& rtmp, const QString& param = QStringLiteral("{\"a\":1}"))
    {
        QueryLiveParamDlg* dialog = openLiveDialog();
        QVERIFY(dialog);
        dialog->scriptObject().startPublish(url, rtmp, param);
    }

    // Starts again from a reset fixture and plugs the audio device in afterwards, in the same
    // order as init(). The microphone and speaker counts are left as they are. The later tests
    // treat 1 as the own user's ID.
    void join(int role = 0, const QString& switches = QString())
    {
        f.reset();
        f.engine->audioDevice = &audio;
        f.open();
        f.connect(1, role, switches);
    }

private slots:
    void init()
    {
        // The device is a member shared by the tests, so its counts return to zero here; otherwise
        // the "screen only" row could inherit inputs from another row.
        f.reset();
        f.engine->audioDevice = &audio;
        audio.mics = 0;
        audio.speakers = 0;
    }

    void cleanup()
    {
        // Qt Test calls cleanup() after a failed test as well. A push that is still running is
        // stopped here, so its sleeping script does not reach into the next test; the window may
        // be missing, so it is checked first.
        if (f.window && title()->isPushing())
            title()->stopLivePush();
        // The frame rate is a stored setting and the hardware mode a global flag; both would
        // change later tests if they stayed.
        Utilities::RemoveConfigValue(QStringLiteral("Live"), QStringLiteral("fps"));
        launchParams().hardware = false;
    }

    // "shown" names the items expected to be visible; any item of the test's list that is not
    // named must be hidden.
    void itemsShownByUserAndSwitches_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("switches");
        QTest::addColumn<bool>("edition01");
        QTest::addColumn<QStringList>("shown");
        const QString none;
        QTest::newRow("attendee, no switches") << 0 << features({}) << false << QStringList{"settings"};
        QTest::newRow("listener") << 2 << features({}) << false << QStringList{"layout", "chat", "title"};
        QTest::newRow("switches 4, 9, 32") << 0 << features({4, 9, 32}) << false
                                           << QStringList{"settings", "invite", "cabinet", "summary"};
        // Switch 32 shows the summary button to the attendee above but not to a listener, whose
        // items stay the same as without it.
        QTest::newRow("listener with 32") << 2 << features({32}) << false << QStringList{"layout", "chat", "title"};
        // In this edition the summary button, the title and the board label appear without any
        // switch.
        QTest::newRow("01 edition") << 0 << features({}) << true << QStringList{"settings", "title", "board", "summary"};
    }

    void itemsShownByUserAndSwitches()
    {
        QFETCH(int, role);
        QFETCH(QString, switches);
        QFETCH(bool, edition01);
        QFETCH(QStringList, shown);
        setVersionType01(edition01);
        f.open();
        f.connect(1, role, switches);
        TitleWidget* bar = title();
        // The names link the widgets to the "shown" column. "record", "sign" and "spare" occur in
        // no row, so they are expected to be hidden throughout.
        const QList<QPair<QString, QWidget*>> items{
            {"settings", bar->settingsButton()}, {"layout", bar->layoutButton()},  {"chat", bar->chatButton()},
            {"title", &bar->titleLabel()},       {"invite", bar->inviteButton()},  {"cabinet", bar->fileCabinetButton()},
            {"summary", bar->summaryButton()},   {"board", &bar->boardLabel()},    {"record", bar->recordButton()},
            {"sign", bar->signButton()},         {"spare", bar->spareButton()}};
        // Name and state are compared as a pair, which ties a mismatch to its item rather than to
        // a bare true or false.
        for (const auto& item : items)
            QCOMPARE(qMakePair(item.first, !item.second->isHidden()), qMakePair(item.first, shown.contains(item.first)));
        if (edition01)
            QCOMPARE(bar->titleLabel().text(), getMeetingId());
        // The edition is global, so it is set back for the tests that follow.
        setVersionType01(false);
    }

    void hardwareBarHasNoWindowButtonsAndStays()
    {
        // Set before the window opens, so that the bar is built in this mode; cleanup() takes it
        // back.
        launchParams().hardware = true;
        f.open();
        TitleWidget* bar = title();
        QVERIFY(bar->minimiseButton()->isHidden());
        QVERIFY(bar->maximiseButton()->isHidden());
        // Lets the window come to rest first; a late placement by the window system would
        // otherwise look like a drag.
        QTest::qWait(100);
        const QPoint before = f.window->pos();
        // The drag goes 100 pixels right and 30 down from a point on the bar, which would move a
        // window that can be dragged. The pause after the release lets a late move show itself.
        QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(200, 10));
        QTest::mouseMove(bar, QPoint(300, 40));
        QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(300, 40));
        QTest::qWait(100);
        QCOMPARE(f.window->pos(), before);
    }

    // Follows the buttons through a whole connection: disabled after opening, still disabled after
    // a failed attempt, enabled once connected, and disabled again when the window clears its
    // data.
    void buttonsFollowTheConnection()
    {
        f.open();
        for (TLButton* button : title()->captionedButtons())
            QVERIFY(!button->isEnabled());
        f.result("NetConnection.Connect.Failed");
        QVERIFY(!title()->fileCabinetButton()->isEnabled());
        f.connect();
        for (TLButton* button : title()->captionedButtons())
            QVERIFY(button->isEnabled());
        emit f.window->sig_clearData();
        for (TLButton* button : title()->captionedButtons())
            QVERIFY(!button->isEnabled());
    }

    void unreadBadge_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("shown"); // empty: hidden
        // Role 2 is used because its bar shows the chat button. A count of 150 is shown as "99",
        // without a plus sign.
        QTest::newRow("150 caps at 99") << 2 << 150 << "99";
        QTest::newRow("7") << 2 << 7 << "7";
        QTest::newRow("0 hides") << 2 << 0 << "";
        QTest::newRow("negative hides") << 2 << -3 << "";
        // For role 0 the chat button is hidden, so even a count of 5 leaves the badge hidden and
        // its text empty.
        QTest::newRow("chat button hidden") << 0 << 5 << "";
    }

    void unreadBadge()
    {
        QFETCH(int, role);
        QFETCH(int, count);
        QFETCH(QString, shown);
        f.open();
        f.connect(1, role);
        title()->setUnReadCount(count);
        QCOMPARE(title()->unreadBadge().isHidden(), shown.isEmpty());
        QCOMPARE(title()->unreadBadge().text(), shown);
    }

    void tipWidthAndRestart_data()
    {
        QTest::addColumn<QString>("tip");
        QTest::addColumn<int>("width");
        // The rows test the two ends of the width: a single character still gets 170 pixels, and
        // two hundred wide letters get no more than 400.
        QTest::newRow("one character") << "x" << 170;
        QTest::newRow("wider than 380") << QString(200, QLatin1Char('W')) << 400;
    }

    void tipWidthAndRestart()
    {
        QFETCH(QString, tip);
        QFETCH(int, width);
        f.open();
        f.window->resize(1300, 800);
        TitleWidget* bar = title();
        emit f.window->sig_addSysTipMsg(tip);
        QCOMPARE(bar->tipLabel()->width(), width);
        // The tip sits 45 pixels left of the centre. In a bar 1300 wide, a tip of 170 starts at
        // (1300 - 170) / 2 - 45 = 520.
        QCOMPARE(bar->tipLabel()->x(), (bar->width() - width) / 2 - 45);
        QTRY_COMPARE(bar->tipLabel()->y(), 0);
        QTest::qWait(1000);
        // After a second on show the timer must have run down below 2200 ms. The second message
        // has to lift it above 2800 again; a timer left running could not pass both checks.
        QVERIFY(bar->tipTimer().remainingTime() < 2200);
        emit f.window->sig_addSysTipMsg(tip);
        QVERIFY(bar->tipTimer().remainingTime() > 2800);
        // The second message also restarts the movement, from a full bar height above the visible
        // area.
        QCOMPARE(bar->tipLabel()->y(), -bar->height());
        QTRY_COMPARE_WITH_TIMEOUT(bar->tipLabel()->y(), -bar->height(), 5000);
    }

    // The click slots toggle: both calls pass true, and the second closes what the first opened.
    // The signal sig_showFileCabinet, in contrast, sets the state given in its argument.
    void popUpsToggle()
    {
        f.open();
        f.connect(1, 0, features({4, 9}));
        FileCabinetWidget* cabinet = title()->getFileCabinet();
        title()->onBtnClickFileCabinet(true);
        QVERIFY(cabinet->isVisible());
        title()->onBtnClickFileCabinet(true);
        QVERIFY(!cabinet->isVisible());
        emit f.window->sig_showFileCabinet(true);
        QVERIFY(cabinet->isVisible());
        emit f.window->sig_showFileCabinet(false);
        QVERIFY(!cabinet->isVisible());
        title()->onBtnClickInvite(true);
        QVERIFY(reinterpret_cast<QWidget*>(title()->getInviteWidget())->isVisible());
        title()->onBtnClickInvite(true);
        QVERIFY(!reinterpret_cast<QWidget*>(title()->getInviteWidget())->isVisible());
    }

    void onePopUpAtATimeAndOnTheScreen()
    {
        f.open();
        f.connect(1, 0, features({4, 9}));
        QScreen* screen = QGuiApplication::primaryScreen();
        // With the window filling the available area, a pop-up that reaches past the window's edge
        // also leaves the screen.
        f.window->setGeometry(screen->availableGeometry());
        f.window->show();
        // The window must really be on screen before pop-ups are placed, or their positions could
        // be worked out from a place it does not have yet.
        QVERIFY(QTest::qWaitForWindowExposed(f.window));
        FileCabinetWidget* cabinet = title()->getFileCabinet();
        auto* invite = reinterpret_cast<QWidget*>(title()->getInviteWidget());
        // The two pop-ups are opened in turn in both directions, so that each is seen closing the
        // other.
        title()->onBtnClickFileCabinet(true);
        title()->onBtnClickInvite(true);
        QVERIFY(invite->isVisible());
        QVERIFY(!cabinet->isVisible());
        title()->onBtnClickFileCabinet(true);
        QVERIFY(cabinet->isVisible());
        QVERIFY(!invite->isVisible());
        const QRect room = screen->availableGeometry();
        QVERIFY2(room.contains(QRect(cabinet->pos(), cabinet->size())),
                 qPrintable(QStringLiteral("cabinet %1 px wide at x %2 on a screen %3 px wide")
                                .arg(cabinet->width()).arg(cabinet->x()).arg(room.width())));
        title()->onBtnClickInvite(true);
        QVERIFY(room.contains(QRect(invite->pos(), invite->size())));
    }

    // --- live push ---------------------------------------------------------

    void noLoginShowsTheBoxAndNoDialog()
    {
        join();
        // A thirdid of 0 counts as not logged in here.
        launchParams().thirdid = 0;
        // The answer is arranged in advance because the question comes up during the click itself.
        MeetingFixture::answerNextQuestion(true);
        QVERIFY(!openLiveDialog());
        QVERIFY(!title()->isPushing());
    }

    void pushRunsFfmpegWithTheMappedList_data()
    {
        QTest::addColumn<int>("mics");
        QTest::addColumn<int>("speakers");
        QTest::addColumn<int>("inputs");
        QTest::addColumn<bool>("amix");
        QTest::newRow("screen only") << 0 << 0 << 1 << false;
        QTest::newRow("speakers, no microphone") << 0 << 1 << 2 << false;
        // Two microphones still make one input: screen, microphone and speakers give 3. Mixing is
        // expected in this row alone, where there are two sound sources.
        QTest::newRow("microphone and speakers") << 2 << 1 << 3 << true;
    }

    void pushRunsFfmpegWithTheMappedList()
    {
        QFETCH(int, mics);
        QFETCH(int, speakers);
        QFETCH(int, inputs);
        QFETCH(bool, amix);
        join();
        // Set after the join and before publishing, when the list of inputs is put together.
        audio.mics = mics;
        audio.speakers = speakers;
        installFfmpeg(QStringLiteral("run"));
        publish(getWebBaseUrl() + QStringLiteral("/Video/startReport"), QStringLiteral("rtmp://live.example/app/1"));
        QVERIFY(title()->isPushing());
        QVERIFY(title()->recordButton()->isChecked());
        QCOMPARE(title()->recordButton()->text(), LngTexts::lng_title_serverrecording);
        // The push counts as running as soon as it is started, but the script needs a moment to
        // write its arguments.
        QTRY_VERIFY_WITH_TIMEOUT(!ffmpegArguments().isEmpty(), kPatienceMs);
        const QStringList args = ffmpegArguments();
        QCOMPARE(args.count(QStringLiteral("-i")), inputs);
        QCOMPARE(args.contains(QStringLiteral("-filter_complex")), amix);
        QCOMPARE(args.last(), QStringLiteral("rtmp://live.example/app/1"));
        // Takes the four entries from the first "-s" on, so size and frame rate must stand next to
        // each other in this order. 25 is the rate used with no stored setting.
        QCOMPARE(args.mid(args.indexOf(QStringLiteral("-s")), 4),
                 (QStringList{"-s", "1280x720", "-framerate", "25"}));
        // A second click stops the push without a dialog.
        title()->onBtnClickRecord(false);
        QVERIFY(!title()->isPushing());
        QVERIFY(!title()->recordButton()->isChecked());
    }

    void hostileSettingsAndAddresses_data()
    {
        QTest::addColumn<QString>("fps");
        QTest::addColumn<QString>("rtmp");
        QTest::addColumn<bool>("started");
        // The stored rate is text. From "25 -y" just the 25 may reach the command line, and the
        // push still starts.
        QTest::newRow("fps with an option") << "25 -y" << "rtmp://h/a" << true;
        // This and the next two rows are refused before anything is started: an address that
        // begins like an option, one that is not an rtmp address, and one that contains a quote.
        QTest::newRow("address is an option") << "25" << "-f" << false;
        QTest::newRow("file address") << "25" << "file:///x" << false;
        QTest::newRow("address with a quote") << "25" << "rtmp://h/a\"b" << false;
    }

    void hostileSettingsAndAddresses()
    {
        QFETCH(QString, fps);
        QFETCH(QString, rtmp);
        QFETCH(bool, started);
        join();
        Utilities::SetConfigValue(QStringLiteral("Live"), QStringLiteral("fps"), fps);
        installFfmpeg(QStringLiteral("run"));
        // A refused address brings up a box, so its answer has to be ready before publishing.
        if (!started)
            MeetingFixture::answerNextQuestion(true);
        publish(QString(), rtmp);
        QCOMPARE(title()->isPushing(), started);
        if (!started)
            return;
        QTRY_VERIFY_WITH_TIMEOUT(!ffmpegArguments().isEmpty(), kPatienceMs);
        const QStringList args = ffmpegArguments();
        QVERIFY(!args.contains(QStringLiteral("-y")));
        QCOMPARE(args.last(), rtmp);
        // Looks for "-framerate" from "-s" onwards and takes the entry after it, which is the
        // value given for the screen input.
        QCOMPARE(args.at(args.indexOf(QStringLiteral("-framerate"), args.indexOf(QStringLiteral("-s"))) + 1),
                 QStringLiteral("25"));
    }

    void firstFrameReportsOnceToTheWebServer()
    {
        HttpRecorder server;
        f.reset();
        // The port is set between reset and open, so that getWebBaseUrl() below leads to the
        // recorder.
        launchParams().port = QString::number(server.serverPort());
        f.open();
        f.connect();
        installFfmpeg(QStringLiteral("run"));
        // The text contains an ampersand, a plus, a percent sign and an equals sign, which would
        // change or split a form body if they were sent unescaped.
        publish(getWebBaseUrl() + QStringLiteral("/Video/startReport"), QStringLiteral("rtmp://h/a"),
                QStringLiteral("{\"meeting\":\"1 & 2 + 3%41=\"}"));
        // Other requests of the window may reach the same server, so only those for the report
        // path are counted.
        auto reports = [&server] {
            QList<HttpRecorder::Request> found;
            for (const HttpRecorder::Request& request : server.requests)
                if (request.path() == "/Video/startReport")
                    found << request;
            return found;
        };
        QTRY_COMPARE_WITH_TIMEOUT(reports().size(), 1, kPatienceMs);
        const QByteArray body = reports().first().body;
        QVERIFY(body.startsWith("data="));
        // Skips the five characters of "data=". Plus signs become blanks before the percent codes
        // are decoded; in the other order a real plus, sent as %2B, would turn into a blank too.
        QCOMPARE(QString::fromUtf8(QByteArray::fromPercentEncoding(body.mid(5).replace('+', ' '))),
                 QStringLiteral("{\"meeting\":\"1 & 2 + 3%41=\"}"));
        QTest::qWait(600);
        QCOMPARE(reports().size(), 1);
        QVERIFY(title()->isStartReported());
    }

    void reportGoesOnlyToTheWebServer()
    {
        HttpRecorder elsewhere;
        join();
        installFfmpeg(QStringLiteral("run"));
        // The address has the right host but a different port from the web server's. The start
        // still counts as reported, while the recorder behind this address must receive nothing.
        publish(QStringLiteral("http://127.0.0.1:%1/steal").arg(elsewhere.serverPort()), QStringLiteral("rtmp://h/a"));
        QTRY_VERIFY_WITH_TIMEOUT(title()->isStartReported(), kPatienceMs);
        QTest::qWait(300);
        QVERIFY(elsewhere.requests.isEmpty());
    }

    void errorTextStopsThePushAndIsEscaped()
    {
        join();
        installFfmpeg(QStringLiteral("error"));
        publish(QString(), QStringLiteral("rtmp://h/a"));
        QVERIFY(title()->isPushing());
        // The script stays asleep after its error line, so the push has to end because of the text
        // and not because the process has gone.
        QTRY_VERIFY_WITH_TIMEOUT(!title()->isPushing(), kPatienceMs);
        QVERIFY(!title()->recordButton()->isChecked());
        QVERIFY(title()->pushErrorBox().isVisible());
        // The box wraps long text by inserting blanks.
        const QString shown = title()->pushErrorBox().text().remove(QLatin1Char(' '));
        // Blanks were removed from the shown text, so the expected pieces contain none. The tags
        // written by the script must appear as entities, while the box's own line breaks remain
        // markup.
        QVERIFY(shown.contains(QStringLiteral("<br>==============================<br>")));
        QVERIFY(shown.contains(QStringLiteral("&lt;b&gt;writing&lt;/b&gt;")));
        title()->pushErrorBox().hide();
    }

    // In "exit" mode the script ends with code 0 and prints no frame. The bar must notice the end
    // by itself and give the button back its unchecked state and its first caption.
    void ffmpegEndingByItselfTurnsOff()
    {
        join();
        installFfmpeg(QStringLiteral("exit"));
        publish(QString(), QStringLiteral("rtmp://h/a"));
        QTRY_VERIFY_WITH_TIMEOUT(!title()->isPushing(), kPatienceMs);
        QVERIFY(!title()->recordButton()->isChecked());
        QCOMPARE(title()->recordButton()->text(), LngTexts::lng_title_serverrecord);
    }

    void closingThePageStartsNothing()
    {
        join();
        installFfmpeg(QStringLiteral("run"));
        QueryLiveParamDlg* dialog = openLiveDialog();
        QVERIFY(dialog);
        // The guarded pointer turns null when the dialog is deleted. That may wait for the event
        // loop, hence the polling at the end.
        QPointer<QueryLiveParamDlg> guard(dialog);
        dialog->scriptObject().closeWindow();
        QVERIFY(!title()->isPushing());
        QTRY_VERIFY(!guard);
    }

    // --- server recording ----------------------------------------------------

    void chairmanChange_data()
    {
        QTest::addColumn<QString>("switches");
        QTest::addColumn<bool>("focus");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("switch 30 off") << features({31}) << false << QStringList{};
        // Without a focus video, the new chairman first makes the own video, user 1 and camera 0,
        // the focus and then records it. The list also fixes the order of the two calls.
        QTest::newRow("30 and 31, no focus") << features({30, 31}) << false
                                             << QStringList{"SetFocusVideo(1,0,true)", "StartServerRecord(1,0)"};
        // An existing focus video is recorded as it is, user 7 and camera 2, and the focus is not
        // set again.
        QTest::newRow("30 and 31, a focus video") << features({30, 31}) << true << QStringList{"StartServerRecord(7,2)"};
        // Together with the first row, this shows that both switches are needed: neither 30 nor 31
        // alone starts a recording.
        QTest::newRow("30 without 31") << features({30}) << false << QStringList{};
    }

    void chairmanChange()
    {
        QFETCH(QString, switches);
        QFETCH(bool, focus);
        QFETCH(QStringList, calls);
        join(0, switches);
        if (focus)
            f.window->OnFocusUserChange(true, 7, 2);
        // Drops the calls made by joining and by the focus change, so that just those caused by
        // the new chairman remain.
        f.engine->calls.clear();
        title()->OnChairManChange(0, 1);
        QStringList made;
        // Keeps the two kinds of call under test in the order they were made and passes over any
        // others.
        for (const QString& call : f.engine->calls)
            if (call.startsWith(QLatin1String("StartServerRecord")) || call.startsWith(QLatin1String("SetFocusVideo")))
                made << call;
        QCOMPARE(made, calls);
        // The button then shows the push, which is not running.
        QVERIFY(!title()->recordButton()->isChecked());
    }

    void losingTheChairAsksToStopThePush()
    {
        // The user joins as chairman with switch 30 but without 31, the combination that starts no
        // recording in chairmanChange(), so the push is the one thing running.
        join(1, features({30}));
        installFfmpeg(QStringLiteral("run"));
        publish(QString(), QStringLiteral("rtmp://h/a"));
        QVERIFY(title()->isPushing());
        // The question about stopping comes up inside OnChairManChange(), so the yes has to be
        // prepared before the call.
        MeetingFixture::answerNextQuestion(true);
        title()->OnChairManChange(1, 5);
        QVERIFY(!title()->isPushing());
        QVERIFY(!title()->recordButton()->isChecked());
    }

    void recordMenuAndUserPicker()
    {
        join();
        // The two users differ in the last argument: Bob has no camera and Carol has one, which
        // decides what choosing them does.
        f.userIn(new MeetingUser(5, "Bob", 0, 0, 1, false));
        f.userIn(new MeetingUser(6, "Carol", 0, 0, 1, true));
        f.engine->calls.clear();
        title()->onRecordMenu(0);
        userlistwidget* picker = title()->userPicker();
        QVERIFY(picker);
        // The picker is shown inside a separate pop-up window, so its visibility is checked on
        // that window.
        PopUpWindow* popUp = PopUpWindow::findFor(picker);
        QVERIFY(popUp && popUp->isVisible());
        emit picker->sig_selectUser(5, 0); // no camera: a hint, nothing else
        QVERIFY(title()->userPicker());
        QVERIFY(!f.engine->calls.contains(QStringLiteral("StartServerRecord(5,0)")));
        // The chosen user and camera number are passed on unchanged as 6 and 1, and the picker
        // closes.
        emit picker->sig_selectUser(6, 1);
        QVERIFY(!title()->userPicker());
        QVERIFY(f.engine->calls.contains(QStringLiteral("StartServerRecord(6,1)")));
        QVERIFY(title()->recordButton()->isChecked());
        title()->onRecordMenu(1);
        QVERIFY(f.engine->calls.contains(QStringLiteral("StopServerRecord")));
        QVERIFY(!title()->recordButton()->isChecked());
        // With a focus video the menu records it at once.
        title()->onRecordMenu(2);
        QVERIFY(!title()->userPicker());
        // The first of these calls came from the picker, so a count of 2 shows that the menu entry
        // recorded the same video again.
        QCOMPARE(f.engine->calls.count(QStringLiteral("StartServerRecord(6,1)")), 2);
    }

    // The picker belongs to a running meeting, so a failed connection must remove it, although
    // nobody has chosen a user.
    void failedConnectClosesThePicker()
    {
        join();
        title()->onRecordMenu(0);
        QVERIFY(title()->userPicker());
        f.result("NetConnection.Connect.Failed");
        QVERIFY(!title()->userPicker());
    }
};

TALVO_MEETING_TEST_MAIN(TestTitleWidget)
#include "tst_titlewidget.moc"
