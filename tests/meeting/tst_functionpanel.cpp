// The function panel of the side panel: which rows it offers for the
// meeting's switches and how high it is, which share is its button and what
// its menu lists, the right to share, the documents it uploads, the menu's
// screen row, and the speak, host and share states on its buttons.

#include <QSignalSpy>
#include <QTest>

#include "AppAccessors.h"
#include "Application.h"
#include "CMeetingSession.h"
#include "FakeWhiteBroad.h"
#include "FeatureSwitches.h"
#include "LaunchParams.h"
#include "MeetingFixture.h"
#include "MeetingInfo.h"
#include "MeetingTestMain.h"
#include "PanelTestHelpers.h"
#include "ScaleFactor.h"
#include "UserProperties.h"
#include "gui/UiUtilities.h"
#include "gui/LanguageLoader.h"
#include "gui/LngTexts.h"
#include "meeting/FunctionMenu.h"
#include "meeting/FunctionWidget.h"
#include "meeting/IxoMeeting.h"
#include "meeting/dataareawidget.h"
#include "meeting/menuArea.h"

namespace {

// An own user without a microphone.
class MuteUser : public MeetingUser
{
public:
    using MeetingUser::MeetingUser;
    // Overrides the answer of the base class, so the panel sees an own user who has no microphone
    // whatever devices the test machine has.
    bool HasAudio() override { return false; }
};

} // namespace

// The layout case builds a bare FunctionWidget from the launch parameters and the switches. The
// other cases join a meeting first and use the panel inside the window, reading its effect from
// tips, signals and the engine's list of calls.
class TestFunctionPanel : public QObject
{
    Q_OBJECT

private:
    MeetingFixture f;
    // Filled through its address by reinstall() in init(), so it is null until the first case is
    // prepared.
    FakeWhiteBroad* board = nullptr;

    FunctionWidget* panel() const { return f.window->getMenuArea()->getFunctionWidget(); }

    // A joined window whose panel shows the switches given.
    void joined(int role, std::initializer_list<int> on)
    {
        // The switches go in with the join, so the panel is laid out for them before a test
        // touches it.
        f.join(role, features(on));
        QVERIFY(QTest::qWaitForWindowExposed(f.window.data()));
    }

    // Names the share by comparing pointers. Document, screen and web are checked in turn and
    // whatever is left counts as media, so a new kind of share needs its own branch here.
    QString sharesIn(FunctionWidget* p) const
    {
        TLButton* shown = p->shownShareButton();
        if (!shown)
            return QStringLiteral("none");
        if (shown == p->shareDocButton())
            return QStringLiteral("document");
        if (shown == p->shareScreenButton())
            return QStringLiteral("screen");
        if (shown == p->shareWebButton())
            return QStringLiteral("web");
        return QStringLiteral("media");
    }

private slots:
    void init()
    {
        // The reset comes first so that the call list handed to the board on the next line belongs
        // to the engine this case uses.
        f.reset();
        FakeWhiteBroad::reinstall(&f.engine->calls, &board);
        // A tip left over from the case before would otherwise be read by shownTip() and spoil the
        // checks for an empty tip.
        hideTip();
    }

    // The factory is a static setting of dataareawidget and outlives the single case, so it is
    // taken back after the last one.
    void cleanupTestCase() { dataareawidget::setBoardFactory(nullptr); }

    void rowsAndHeight_data()
    {
        QTest::addColumn<QString>("featureText");
        QTest::addColumn<int>("meetingType");
        QTest::addColumn<bool>("creator");
        // The height is 10 plus 40 for each visible row: no row gives 10, one 50, two 90 and three
        // 130.
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("shown");
        // The bits are the menu's rows: 1 document, 2 screen, 4 web page, 8 media. The share that
        // sits on the panel's button is not listed again in the menu.
        QTest::addColumn<int>("menuBits"); // -1: no more button

        QTest::newRow("speak and host") << features({0}) << 0 << true << 90 << "none" << -1;
        QTest::newRow("host only") << features({}) << 0 << true << 50 << "none" << -1;
        QTest::newRow("broadcast of the creator") << features({}) << 12 << true << 50 << "none" << -1;
        QTest::newRow("broadcast audience: nothing") << features({}) << 12 << false << 10 << "none" << -1;
        QTest::newRow("screen alone") << features({3}) << 0 << true << 90 << "screen" << -1;
        // Document takes the button and media is left for the menu, hence bit 8 alone.
        QTest::newRow("document and media") << features({2, 6}) << 0 << true << 90 << "document" << 8;
        // Speak, host and one share button make three rows, 10 + 3 * 40 = 130. Document wins the
        // button, so the menu keeps screen, web and media, 2 + 4 + 8 = 14.
        QTest::newRow("all four") << features({0, 2, 3, 6, 18}) << 0 << true << 130 << "document" << (2 | 4 | 8);
        QTest::newRow("web and media") << features({6, 18}) << 0 << true << 90 << "web" << 8;
        // Without the creator's right the document share drops out. Screen moves up to the button
        // and nothing remains for a menu, so the more button goes too.
        QTest::newRow("documents only for the creator") << features({2, 3}) << 0 << false << 90 << "screen" << -1;
    }

    void rowsAndHeight()
    {
        QFETCH(QString, featureText);
        QFETCH(int, meetingType);
        QFETCH(bool, creator);
        QFETCH(int, height);
        QFETCH(QString, shown);
        QFETCH(int, menuBits);

        // The parameters and switches are set before the widget is built, because it is checked
        // right after show() and gets no later call to lay itself out again.
        launchParams().meetingtype = meetingType;
        launchParams().notCreator = !creator;
        applyFeatureSwitches(featureText);
        FunctionWidget p(nullptr);
        p.show();
        QCOMPARE(p.size(), QSize(250, height));
        QCOMPARE(sharesIn(&p), shown);
        QCOMPARE(!p.moreButton()->isHidden(), menuBits >= 0);
        // Meeting types from 11 up have a fixed profile: they replace the speak and host rows by
        // the broadcast row, which the creator alone gets.
        const bool fixedProfile = meetingType >= 11;
        QCOMPARE(!p.applySpeakButton()->isHidden(), isFeatureSwitch00() && !fixedProfile);
        QCOMPARE(!p.hostButton()->isHidden(), !fixedProfile);
        QCOMPARE(!p.broadcastButton()->isHidden(), fixedProfile && creator);
        // Rows of 30 from y 10, 40 apart; the more button over the share's right end.
        int y = 10;
        // The list is in the order of the screen, from top to bottom. A hidden row leaves no gap,
        // since y moves on just for rows that are shown; with all four shares on, speak is at 10,
        // host at 50 and the share at 90.
        for (TLButton* row : {p.applySpeakButton(), p.broadcastButton(), p.hostButton(), p.shownShareButton()}) {
            if (!row || row->isHidden())
                continue;
            QCOMPARE(row->geometry(), QRect(20, y, 210, 30));
            y += 40;
        }
        if (menuBits < 0)
            return;
        // The share row spans x 20 to 230, and the square of 30 at x 200 ends at the same edge.
        QCOMPARE(p.moreButton()->geometry(), QRect(200, p.shownShareButton()->y(), 30, 30));
        p.onClickMenu();
        FunctionMenu* menu = p.menu();
        QVERIFY(menu->isVisible());
        int rows = 0;
        // The four rows exist whether or not they are offered, so the test asks for each one and
        // checks its hidden state against the mask.
        for (int bit : {1, 2, 4, 8}) {
            QCOMPARE(!menu->row(bit)->isHidden(), bool(menuBits & bit));
            rows += bool(menuBits & bit);
        }
        // 30 for each offered row plus 18 for the frame around them: one row gives a height of 48,
        // three give 108.
        QCOMPARE(menu->size(), QSize(210, rows * 30 + 18));
        // The menu opens upwards, with its bottom edge on the top of the more button, and is
        // aligned with the rows at x 20.
        QCOMPARE(menu->pos(), p.mapToGlobal(QPoint(20, p.moreButton()->y() - menu->height())));
        // A second click closes it.
        p.onClickMenu();
        QVERIFY(menu->isHidden());
    }

    void attendeeWithoutControlMayNotShare_data()
    {
        QTest::addColumn<int>("bit");
        QTest::newRow("document") << 1;
        QTest::newRow("screen") << 2;
        QTest::newRow("web page") << 4;
        QTest::newRow("media") << 8;
    }

    void attendeeWithoutControlMayNotShare()
    {
        QFETCH(int, bit);
        joined(0, {2, 3, 6, 18});
        // An empty list of names makes the file dialog answer as if cancelled. It also records
        // whether it was opened, which is how the test tells a refusal from a share that started.
        FileDialogAnswer cancel(f.folder.path(), {});
        panel()->onSelMenu(bit);
        QCOMPARE(shownTip(), LngTexts::lng_bottonmarea_chairmancontroltip);
        // Above the document button, whichever share was asked for.
        BubbleWidget* bubble = BubbleWidget::instance();
        TLButton* document = panel()->shareDocButton();
        // The bubble starts 30 to the right of the button's left edge and ends at its top, so its
        // own height is subtracted.
        QCOMPARE(bubble->pos(), panel()->mapToGlobal(QPoint(document->x() + 30, document->y() - bubble->height())));
        QVERIFY(!cancel.opened());
        QVERIFY(f.calls(QStringLiteral("PubMsg")).isEmpty());

        // Control opens the way.
        hideTip();
        // User 1 is the own user. The status is set on the user directly, without an engine event,
        // so the panel has to look it up at the moment of the choice.
        setControlStatus(f.engine->users.GetUser(1), 1);
        panel()->onSelMenu(bit);
        QCOMPARE(shownTip(), QString());
        // Document and media need a file and open the dialog. Screen and web page start without
        // one, so for bits 2 and 4 it stays closed.
        QCOMPARE(cancel.opened(), bit == 1 || bit == 8);
    }

    void removableDiskOnATerminal_data()
    {
        QTest::addColumn<int>("bit");
        QTest::newRow("document") << 1;
        QTest::newRow("media") << 8;
    }

    void removableDiskOnATerminal()
    {
        QFETCH(int, bit);
        joined(1, {2, 6});
        launchParams().hardware = true;
        // A fixed drive list keeps the result independent of the drives of the machine that runs
        // the test.
        Utilities::SetDriveSource([] { return QStringList{"C:/", "D:/"}; });
        FileDialogAnswer cancel(f.folder.path(), {});
        panel()->onSelMenu(bit);
        QCOMPARE(shownTip(), LngTexts::lng_ixomeeting_insertmovingdisk);
        QVERIFY(!cancel.opened());
        // The drive source and the hardware flag are global, so both are put back for the cases
        // that follow.
        Utilities::SetDriveSource(nullptr);
        launchParams().hardware = false;
    }

    void documentsUpTo200MiB_data()
    {
        QTest::addColumn<QList<qint64>>("sizes");
        QTest::addColumn<QList<int>>("uploaded"); // indexes of the files uploaded
        QTest::addColumn<int>("tooBig");

        QTest::newRow("empty: skipped without a word") << QList<qint64>{0} << QList<int>{} << 0;
        // 200 * 1024 * 1024 = 209715200 bytes, and the limit itself is still accepted.
        QTest::newRow("exactly 200 MiB") << QList<qint64>{209715200} << QList<int>{0} << 0;
        QTest::newRow("one byte more") << QList<qint64>{209715201} << QList<int>{} << 1;
        // File 0 is one byte too large and gives the single tip, file 2 is empty and is dropped
        // silently, and files 1 and 3 go up in the order chosen.
        QTest::newRow("one choice, each file on its own") << QList<qint64>{209715201, 12, 0, 209715200}
                                                          << QList<int>{1, 3} << 1;
    }

    void documentsUpTo200MiB()
    {
        QFETCH(QList<qint64>, sizes);
        QFETCH(QList<int>, uploaded);
        QFETCH(int, tooBig);

        joined(1, {2});
        QStringList names;
        // The files really exist on disk with the size asked for, because the panel is given names
        // and has to find out the sizes itself.
        for (int i = 0; i < sizes.size(); ++i) {
            names << QStringLiteral("doc%1.pdf").arg(i);
            QFile file(f.folder.filePath(names.last()));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.resize(sizes[i])); // sparse: no disk is used
        }
        QSignalSpy tips(f.window.data(), &IxoMeeting::sig_addSysTipMsg);
        QSignalSpy shared(panel(), &FunctionWidget::shareDocument);
        // Drops what the join recorded, so that the uploads compared below come from the button
        // alone.
        f.engine->calls.clear();
        FileDialogAnswer choose(f.folder.path(), names);
        press(panel()->shareDocButton());
        QVERIFY(choose.opened());

        QStringList expected;
        for (int i : uploaded)
            expected << QStringLiteral("UploadFile(%1,1)").arg(f.folder.filePath(names[i]));
        QCOMPARE(f.calls(QStringLiteral("UploadFile")), expected);
        QCOMPARE(shared.count(), uploaded.size());
        for (int n = 0; n < uploaded.size(); ++n) {
            // The signal carries a document id, which must not be 0, and the bare file name
            // without its folder.
            QVERIFY(shared.at(n).at(0).toInt() != 0);
            QCOMPARE(shared.at(n).at(1).toString(), names[uploaded[n]]);
        }
        // One tip for each file above the limit; an empty file adds none.
        QCOMPARE(tips.count(), tooBig);
        if (tooBig)
            QCOMPARE(tips.value(0).value(0).toString(), LngTexts::sys_tip_filetoobig);
    }

    void screenRowClosesTheMenuFirst_data()
    {
        QTest::addColumn<int>("bit");
        // Whether the menu is still visible while signal_click is being emitted. For the screen it
        // has to be gone by then, so that it is not part of the shared picture.
        QTest::addColumn<bool>("openAtClick");
        QTest::newRow("screen") << 2 << false;
        QTest::newRow("web page") << 4 << true;
    }

    void screenRowClosesTheMenuFirst()
    {
        QFETCH(int, bit);
        QFETCH(bool, openAtClick);
        joined(1, {2, 3, 18});
        press(panel()->moreButton());
        FunctionMenu* menu = panel()->menu();
        QVERIFY(menu->isVisible());
        // Starts as the opposite of the expected value, so the test also fails when the signal
        // never comes.
        bool open = !openAtClick;
        connect(menu, &FunctionMenu::signal_click, this, [&] { open = menu->isVisible(); });
        press(menu->row(bit));
        QCOMPARE(open, openAtClick);
        QVERIFY(menu->isHidden());
        QCOMPARE(f.calls(bit == 2 ? QStringLiteral("PubMsg(StartAppShare") : QStringLiteral("PubMsg(StartWebShare")).size(),
                 1);
    }

    void sharingAWmVideoPublishesIt()
    {
        joined(1, {6});
        const QString video = f.folder.filePath(QStringLiteral("clip.wm"));
        // Creates an empty file; the temporary QFile closes it again at the end of the statement.
        QFile(video).open(QIODevice::WriteOnly);
        FileDialogAnswer choose(f.folder.path(), {QStringLiteral("clip.wm")});
        press(panel()->shareMediaButton());
        QVERIFY(choose.opened());
        // Not an audio file: the room gets it and every client plays it.
        QCOMPARE(f.calls(QStringLiteral("PubMsg(StartMediaShare")).size(), 1);
        QVERIFY(!f.window->isMediaPlaying());
    }

    void speakAndHostStates_data()
    {
        QTest::addColumn<bool>("speak");
        // State 0 is none, 1 granted and 2 waiting, with the same meaning for speaking and for
        // being host.
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tip");

        QTest::newRow("speak granted") << true << 1 << LngTexts::lng_bottomarea_cancelspeak << QString();
        QTest::newRow("speak waiting") << true << 2 << LngTexts::lng_bottomarea_freeapply
                                       << LngTexts::lng_bootonmarea_speakpendingtip;
        QTest::newRow("speak none") << true << 0 << LngTexts::lng_bottomarea_applyspeak << QString();
        QTest::newRow("host granted") << false << 1 << LngTexts::lng_bottonmarea_freemainspeak << QString();
        QTest::newRow("host waiting") << false << 2 << LngTexts::lng_bottomarea_cancelmainspeak
                                      << LngTexts::lng_bootonmarea_hostpendingtip;
        QTest::newRow("host none") << false << 0 << LngTexts::lng_bottomarea_applymainspeak << QString();
    }

    void speakAndHostStates()
    {
        QFETCH(bool, speak);
        QFETCH(int, state);
        QFETCH(QString, text);
        QFETCH(QString, tip);

        joined(0, {0});
        TLButton* button = speak ? panel()->applySpeakButton() : panel()->hostButton();
        auto change = [&](int userId, int s) {
            if (speak)
                panel()->OnSpeakChange(userId, s);
            else
                panel()->OnHostChange(userId, s);
        };
        const QString before = button->text();
        change(2, state); // another user's change is not ours
        QCOMPARE(button->text(), before);
        change(1, state);
        QCOMPARE(button->text(), text);
        // The button stays pressed while waiting as well as when granted; the text tells the two
        // apart, and the waiting state adds a tip.
        QCOMPARE(button->isChecked(), state != 0);
        QCOMPARE(shownTip(), tip);

        // Clearing the data brings both buttons back to state 0 without a change reported by the
        // engine.
        emit f.window->sig_clearData();
        QVERIFY(!button->isChecked());
        QCOMPARE(button->text(), speak ? LngTexts::lng_bottomarea_applyspeak : LngTexts::lng_bottomarea_applymainspeak);
    }

    void applySpeakNeedsAMicrophone_data()
    {
        QTest::addColumn<bool>("microphone");
        QTest::addColumn<int>("audioStatus");
        QTest::addColumn<QString>("call"); // empty: the tip instead
        QTest::newRow("with a microphone") << true << 0 << "PubMsg(RequestSpeak";
        // Audio status 1 means the user speaks already, so the same button withdraws the request
        // with DelMsg. That needs no microphone, which the last row checks.
        QTest::newRow("speaking: gives up") << true << 1 << "DelMsg(RequestSpeak";
        QTest::newRow("no microphone") << false << 0 << QString();
        QTest::newRow("no microphone but speaking") << false << 1 << "DelMsg(RequestSpeak";
    }

    void applySpeakNeedsAMicrophone()
    {
        QFETCH(bool, microphone);
        QFETCH(int, audioStatus);
        QFETCH(QString, call);

        joined(0, {0});
        if (!microphone)
            f.engine->users.add(new MuteUser(1, "Alice", launchParams().thirdid));
        // Set after the own user may have been exchanged, so that the status lands on the user the
        // panel will ask.
        setAudioStatus(getSelfUser(), audioStatus);
        f.engine->calls.clear();
        press(panel()->applySpeakButton());
        if (call.isEmpty()) {
            QCOMPARE(shownTip(), LngTexts::lng_bottonmarea_audiotip);
            // The click itself toggles a checkable button, so a refusal has to undo the pressed
            // look.
            QVERIFY(!panel()->applySpeakButton()->isChecked());
            QVERIFY(f.calls(QStringLiteral("PubMsg(RequestSpeak")).isEmpty());
        } else {
            QCOMPARE(f.calls(call).size(), 1);
        }
    }

    void shareResults()
    {
        joined(1, {3, 6, 18});
        panel()->shareWebResult(0);
        QCOMPARE(panel()->shareWebButton()->text(), LngTexts::lng_bottomarea_stopshareweb);
        panel()->shareMediaResult(0);
        QCOMPARE(panel()->shareMediaButton()->text(), LngTexts::lng_bottomarea_stopsharemedia);
        panel()->shareAppResult(0);
        QCOMPARE(shownTip(), QString());
        // Pairs of member function and expected tip let one loop try the three results. 0 means
        // success and any other code, here 7, a refusal.
        const std::pair<void (FunctionWidget::*)(int), QString> refusals[] = {
            {&FunctionWidget::shareWebResult, LngTexts::lng_bottonmarea_webtip},
            {&FunctionWidget::shareMediaResult, LngTexts::lng_bottonmarea_mediatip},
            {&FunctionWidget::shareAppResult, LngTexts::lng_bottonmarea_screentip}};
        for (const auto& refusal : refusals) {
            (panel()->*refusal.first)(7);
            QCOMPARE(shownTip(), refusal.second);
        }
        // Clearing resets the web text and keeps the media text.
        emit f.window->sig_clearData();
        QCOMPARE(panel()->shareWebButton()->text(), LngTexts::lng_bottomarea_shareweb);
        QCOMPARE(panel()->shareMediaButton()->text(), LngTexts::lng_bottomarea_stopsharemedia);
    }

    void broadcastButtonOfTheCreator()
    {
        f.open();
        f.connect(1, 0, QString(), 12);
        f.completePresence();
        launchParams().notCreator = false;
        // The creator's right was changed after the window was built, so the panel has to lay
        // itself out once more to offer the broadcast button.
        panel()->OnInitModule();
        TLButton* broadcast = panel()->broadcastButton();
        QVERIFY(!broadcast->isHidden());
        // In a broadcast meeting the share buttons stay disabled until the broadcast runs, and
        // they are disabled again when it stops.
        QVERIFY(!panel()->shareDocButton()->isEnabled());
        f.engine->calls.clear();
        press(broadcast);
        QCOMPARE(broadcast->text(), LngTexts::lng_title_stop_broadcast_tip);
        QVERIFY(panel()->shareDocButton()->isEnabled() && panel()->moreButton()->isEnabled());
        QCOMPARE(f.calls(QStringLiteral("StartBroadcast")).size(), 1);
        press(broadcast);
        QCOMPARE(broadcast->text(), LngTexts::lng_title_start_broadcast_tip);
        QVERIFY(!panel()->shareDocButton()->isEnabled());
        QCOMPARE(f.calls(QStringLiteral("StopBroadcast")).size(), 1);
    }
};

// The scale is pinned to 1.0 because the geometry checks compare plain pixel values.
TALVO_MEETING_TEST_MAIN_PREPARED(TestFunctionPanel, scaleFactor = 1.0)

#include "tst_functionpanel.moc"
