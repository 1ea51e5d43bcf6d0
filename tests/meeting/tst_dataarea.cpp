// The data area: its views and the room's "DataCurSel", the tab strip, the
// desktop and media shares with the progress bar, and the whiteboard's
// set-up and reports, on a joined meeting window over the scripted engine
// with a recording whiteboard.

#include <QSignalSpy>
#include <QDragEnterEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <thread>

#include "AppAccessors.h"
#include "Application.h"
#include "CMeetingSession.h"
#include "FakeWhiteBroad.h"
#include "LaunchParams.h"
#include "MeetingFixture.h"
#include "MeetingInfo.h"
#include "MeetingTestMain.h"
#include "ScaleFactor.h"
#include "ServerConfig.h"
#include "UserProperties.h"
#include "Utilities.h"
#include "gui/BubbleWidget.h"
#include "gui/D3DWidget.h"
#include "gui/LanguageLoader.h"
#include "gui/LngTexts.h"
#include "meeting/DataAreaRules.h"
#include "meeting/DataBtnWidget.h"
#include "meeting/IxoMeeting.h"
#include "meeting/MediashareProgressWidget.h"
#include "meeting/ShareWebWidget.h"
#include "meeting/dataareawidget.h"
#include "meeting/hintsharewidget.h"
#include "tlui/tlbutton.h"

namespace {

// The length is taken with strlen, so s must be non-null and end with a zero byte.
TLVariant text(const char* s)
{
    return TLVariant(TLString(s, int(strlen(s))));
}

// Builds the record a board reports for a document. Only id, page count and name vary; the fixed
// rest comes back in documentReportsBecomeWindowSignals, which expects "/doc/url", "Bob", 1234 and
// 7 in the file signal.
wb_file document(int id, int pages, const char* name)
{
    return wb_file{id, pages, name, "/doc/url", "", "Bob", 1234, 7};
}

} // namespace

// Each test drives the window, the data area or the board's listener directly and then reads the
// outcome from the call log, from signal spies or from widget state. Engine and board write to the
// same log, so a test that compares it exactly usually clears it once its own set-up is done.
class TestDataArea : public QObject
{
    Q_OBJECT

private:
    // Shared by all tests and put back to its starting state in init(), so no test may count on
    // what an earlier one left in it.
    MeetingFixture f;
    // Filled in through the address handed to reinstall() in init(). Tests use it only after
    // f.open() or joined() has brought up the window.
    FakeWhiteBroad* board = nullptr;

    dataareawidget* area() const { return f.window->getDataAreaWidget(); }
    DataBtnWidget* strip() const { return area()->getDataBtnWidget(); }

    QStringList calls(const QString& prefix) const { return f.calls(prefix); }
    // Role 0 is a plain attendee and role 1 the chairman; meeting type 0 is an ordinary meeting
    // and 12 the one the data rows call "fixed profile".
    void joined(int role = 0, int meetingType = 0) { f.join(role, QString(), meetingType); }

    // The room's synchronised video: 0 off, 1 automatic, 2 manual.
    void syncVideo(int mode)
    {
        // Mode 0 sends nothing and so relies on init() having left no earlier message behind.
        // Modes 1 and 2 send the same message with true and false.
        if (mode != 0)
            f.publish("SyncVideoMode", 1, TLVariant(mode == 1), "SyncVideoMode");
    }

    static void click(TLButton* tab) { QTest::mouseClick(tab, Qt::LeftButton); }

private slots:
    void init()
    {
        // The reset comes first, so that the address taken on the next line is that of the call
        // list the test will really use. Handing it to the board puts board and engine calls into
        // one list, in the order they happen.
        f.reset();
        FakeWhiteBroad::reinstall(&f.engine->calls, &board);
    }

    // The factory is static and outlives the windows, so it is taken away once the last test is
    // over.
    void cleanupTestCase() { dataareawidget::setBoardFactory(nullptr); }

    // --- views and "DataCurSel" ----------------------------------------

    void tabClickSwitchesAndPublishesByRight_data()
    {
        // The rows pin down the rule for telling the room: being in control is enough alone, while
        // the chairman also needs automatic synchronisation. Manual synchronisation counts as
        // little as none.
        QTest::addColumn<int>("role");
        QTest::addColumn<int>("control");
        QTest::addColumn<int>("sync");
        QTest::addColumn<bool>("published");
        QTest::newRow("plain attendee") << 0 << 0 << 1 << false;
        QTest::newRow("chairman, no sync") << 1 << 0 << 0 << false;
        QTest::newRow("chairman, manual sync") << 1 << 0 << 2 << false;
        QTest::newRow("chairman, automatic sync") << 1 << 0 << 1 << true;
        QTest::newRow("in control") << 0 << 1 << 0 << true;
    }

    // The view switches locally in every row; only the message to the room depends on the rights.
    void tabClickSwitchesAndPublishesByRight()
    {
        QFETCH(int, role);
        QFETCH(int, control);
        QFETCH(int, sync);
        QFETCH(bool, published);
        joined(role);
        syncVideo(sync);
        if (control)
            setControlStatus(getSelfUser(), control);
        // Cleared before the web tab is shown, not just before the click, so a message sent merely
        // for showing the tab would fail the test too.
        f.engine->calls.clear();
        strip()->showWebTab(true);
        QCOMPARE(strip()->currentView(), int(DataAreaRules::WebView));
        click(strip()->tab(DataAreaRules::FileView));
        QCOMPARE(strip()->currentView(), int(DataAreaRules::FileView));
        QVERIFY(area()->webView()->isHidden());
        QVERIFY(!area()->getCurrentWidget()->isHidden());
        const QStringList sent = calls(QStringLiteral("PubMsg(DataCurSel"));
        // The 0 at the end is the view number: roomSelectionOnlyOfShownTabs sends the same value
        // from the room to bring up the file view.
        QCOMPARE(sent, published ? QStringList{"PubMsg(DataCurSel,0,1,,,0)"} : QStringList());
    }

    // The receiving side of "DataCurSel": the room can select a view only if its tab is showing
    // here.
    void roomSelectionOnlyOfShownTabs()
    {
        joined();
        // No desktop is shared: its tab is hidden and nothing changes.
        f.publish("DataCurSel", 2, TLVariant(1));
        QCOMPARE(strip()->currentView(), int(DataAreaRules::FileView));
        QVERIFY(area()->deskView()->isHidden());
        // Showing the tab makes the web view current, which gives the following 0 something to
        // change. Without this step the file view would already be current and the check would
        // prove nothing.
        strip()->showWebTab(true);
        f.publish("DataCurSel", 2, TLVariant(0));
        QCOMPARE(strip()->currentView(), int(DataAreaRules::FileView));
        QVERIFY(area()->webView()->isHidden());
        // A number that selects no view is ignored and the file view stays.
        f.publish("DataCurSel", 2, TLVariant(7));
        QCOMPARE(strip()->currentView(), int(DataAreaRules::FileView));
    }

    void hidingTheCurrentMediaTabFallsBack_data()
    {
        // Each row takes away the tab the row before it fell back to, so together they fix the
        // whole order: desktop, file, web, link.
        QTest::addColumn<bool>("desk");
        QTest::addColumn<bool>("file");
        QTest::addColumn<bool>("web");
        QTest::addColumn<bool>("link");
        QTest::addColumn<int>("expected");
        QTest::newRow("desk first") << true << true << true << true << int(DataAreaRules::DeskView);
        QTest::newRow("then file") << false << true << true << true << int(DataAreaRules::FileView);
        QTest::newRow("then web") << false << false << true << true << int(DataAreaRules::WebView);
        QTest::newRow("then link") << false << false << false << true << int(DataAreaRules::LinkView);
    }

    void hidingTheCurrentMediaTabFallsBack()
    {
        QFETCH(bool, desk);
        QFETCH(bool, file);
        QFETCH(bool, web);
        QFETCH(bool, link);
        QFETCH(int, expected);
        // A strip on its own, without a window or a room, is enough here because the fallback is
        // decided inside the strip.
        DataBtnWidget tabs(nullptr);
        if (desk)
            tabs.showDeskTab(true);
        if (web)
            tabs.showWebTab(true);
        if (link)
            tabs.showLinkTab(QStringLiteral("Agenda"));
        // The file tab shows from the start, unlike the others, so it is the one that has to be
        // hidden instead of shown.
        if (!file)
            tabs.showFileTab(false);
        // Shown after the others so that media is the current view; the fallback being tested is
        // the one for hiding the current tab.
        tabs.showMediaTab(true);
        QCOMPARE(tabs.currentView(), int(DataAreaRules::MediaView));
        tabs.showMediaTab(false);
        QCOMPARE(tabs.currentView(), expected);
        QVERIFY(tabs.tab(DataAreaRules::MediaView)->isHidden());
    }

    // The hidden desktop and web tabs must leave no hole: the shown tabs stand side by side, and
    // the strip's width still counts the gap after the last one.
    void stripPlacesOnlyShownTabs()
    {
        DataBtnWidget tabs(nullptr);
        tabs.showMediaTab(true);
        tabs.showLinkTab(QStringLiteral("Agenda"));
        // Tab width and gap are cut to whole pixels separately, and the sum must be formed the
        // same way. At a scale of 1.25 they are 125 and 6, a step of 131, so the link tab stands
        // at 262 and the strip is 393 wide.
        const int s100 = int(100 * scaleFactor);
        const int gap = int(5 * scaleFactor);
        QCOMPARE(tabs.tab(DataAreaRules::FileView)->x(), 0);
        QCOMPARE(tabs.tab(DataAreaRules::MediaView)->x(), s100 + gap);
        QCOMPARE(tabs.tab(DataAreaRules::LinkView)->x(), 2 * (s100 + gap));
        QCOMPARE(tabs.width(), 3 * (s100 + gap));
        QCOMPARE(tabs.tab(DataAreaRules::LinkView)->text(), QStringLiteral("Agenda"));
    }

    // --- shares ----------------------------------------------------------

    void deskShareShowsTheSharerAndStopsOnlyForIt_data()
    {
        // The start call differs by meeting type: an ordinary meeting names the sharer, here 7,
        // and the drawing surface, while the fixed profile names the surface alone.
        QTest::addColumn<int>("meetingType");
        QTest::addColumn<QString>("start");
        QTest::newRow("ordinary meeting") << 0 << "ShowAppShare(7,%1)";
        QTest::newRow("fixed profile") << 12 << "ShowBroadcast(%1)";
    }

    // Follows a share from start to stop, then two overlapping ones. The area remembers a single
    // sharer and acts on a stop only when it comes from that user.
    void deskShareShowsTheSharerAndStopsOnlyForIt()
    {
        QFETCH(int, meetingType);
        QFETCH(QString, start);
        joined(0, meetingType);
        f.userIn(new MeetingUser(7, "Bob"));
        f.engine->calls.clear();
        // Layout 2 is video only and layout 1 shows the data area. Starting from 2 matters,
        // because the end of the share has to lead back to it.
        QCOMPARE(f.window->getLayout(), 2);
        area()->OnAppShareMsg(7, true);
        // The surface's window number is known only at run time, so it is put into the expected
        // text here.
        const int surface = area()->deskView()->surfaceWindow();
        QVERIFY(calls(QString()).contains(start.arg(surface)));
        QCOMPARE(f.window->getLayout(), 1);
        QCOMPARE(strip()->currentView(), int(DataAreaRules::DeskView));
        // The board's own widget makes way for the shared desktop.
        QVERIFY(area()->getCurrentWidget()->isHidden());
        QCOMPARE(area()->deskView()->caption(), QStringLiteral("Bob"));
        QCOMPARE(area()->deskShareUser(), 7);

        // User 8 is not sharing, so this stop must neither forget user 7 nor close the running
        // share.
        area()->OnAppShareMsg(8, false);
        QCOMPARE(area()->deskShareUser(), 7);
        QVERIFY(calls(QStringLiteral("CloseAppShare")).isEmpty());

        // Set up after the share has started, so the first signal it holds is the one caused by
        // the stop.
        QSignalSpy layout(f.window.data(), &IxoMeeting::sig_OnLayoutChange);
        area()->OnAppShareMsg(7, false);
        QCOMPARE(area()->deskShareUser(), 0);
        // Only the ordinary meeting is expected to close the share by user number; in the fixed
        // profile no such call may appear.
        QCOMPARE(calls(QStringLiteral("CloseAppShare")),
                 meetingType == 0 ? QStringList{"CloseAppShare(7)"} : QStringList());
        QVERIFY(strip()->tab(DataAreaRules::DeskView)->isHidden());
        QCOMPARE(strip()->currentView(), int(DataAreaRules::FileView));
        // It began while the data area was hidden: back to video only.
        QCOMPARE(layout.value(0), QVariantList{2});

        // A share that begins over the shown board keeps the layout, and
        // so does every later one in this process.
        f.window->slotOnLayoutChange(1);
        area()->OnAppShareMsg(8, true);
        // User 9 takes over while 8 has not stopped. The later stop from 8 is therefore out of
        // date and must leave 9 as the sharer.
        area()->OnAppShareMsg(9, true);
        QCOMPARE(area()->deskShareUser(), 9);
        layout.clear();
        area()->OnAppShareMsg(8, false);
        QCOMPARE(area()->deskShareUser(), 9);
        area()->OnAppShareMsg(9, false);
        QVERIFY(layout.isEmpty());
    }

    // The media counterpart of the desktop case: the share lifts the window from layout 2 to 1,
    // and its end takes it back to 2.
    void shareOverAHiddenAreaReturnsToVideoOnly()
    {
        joined();
        QSignalSpy layout(f.window.data(), &IxoMeeting::sig_OnLayoutChange);
        f.window->OnMediaShareMsg(9, true);
        QVERIFY(calls(QString()).contains(
            QStringLiteral("ShowVideo(9,%1,6000,1)").arg(area()->mediaView()->surfaceWindow())));
        QCOMPARE(f.window->getLayout(), 1);
        f.window->OnMediaShareMsg(9, false);
        QVERIFY(calls(QString()).contains(QStringLiteral("CloseVideo(9,6000)")));
        QCOMPARE(layout.value(0), QVariantList{2});
        QCOMPARE(f.window->getLayout(), 2);
    }

    void mediaProgressPollsAndSeeks()
    {
        joined();
        // 3725 seconds is 1 h 2 min 5 s, the total in the label. Half of it is 1862.5 seconds,
        // shown cut to 00:31:02, and the slider, which counts in thousandths, stands at 500.
        f.engine->mediaDuration = 3725;
        f.engine->mediaFraction = 0.5;
        // Sent from user 1, the own user in these tests, so the file is played by this side
        // instead of being watched as someone else's video.
        f.publish("StartMediaShare", 1, text("/tmp/talk.mp4"), "StartMediaShare1");
        QVERIFY(f.window->isOwnMediaShare());
        QVERIFY(calls(QString()).contains(
            QStringLiteral("PlayMedia(%1,/tmp/talk.mp4)").arg(area()->mediaView()->surfaceWindow())));
        QVERIFY(!area()->mediaView()->surface()->isHidden());
        // The progress bar comes and goes with the mouse, so the test enters the area before
        // asking for it and leaves it at the end to see it hide.
        area()->onMouseInOutHint(true);
        MediashareProgressWidget* bar = area()->progressBar();
        QVERIFY(bar);
        QVERIFY(!bar->isHidden());
        QVERIFY(bar->slider()->isEnabled());
        // Makes sure the position request awaited next comes from a fresh poll and not from the
        // start of playback.
        f.engine->calls.clear();
        QTRY_VERIFY_WITH_TIMEOUT(!calls(QStringLiteral("GetMediaPosition")).isEmpty(), 2000);
        QCOMPARE(bar->slider()->value(), 500);
        QCOMPARE(bar->timeLabel()->text(), QStringLiteral("00:31:02/01:02:05"));

        // While the slider is held the poll leaves it alone.
        bar->onSliderPressed();
        // The engine still reports one half, so a poll that touched the slider would set it back
        // to 500. Letting go then seeks to 250 of 1000, that is 0.25.
        bar->slider()->setValue(250);
        bar->poll();
        QCOMPARE(bar->slider()->value(), 250);
        bar->onSliderReleased();
        QCOMPARE(calls(QStringLiteral("SeekMedia")), QStringList{"SeekMedia(0.25)"});
        area()->onMouseInOutHint(false);
        QVERIFY(bar->isHidden());

        f.window->stopOwnMediaShare();
        QVERIFY(calls(QString()).contains(QStringLiteral("StopMediaShare")));
        QVERIFY(area()->mediaView()->isHidden());
    }

    // With no picture to draw, the surface stays hidden, in contrast to talk.mp4 in the test
    // above, and the caption is the last part of the path.
    void audioOnlyMediaHasNoPicture()
    {
        joined();
        f.publish("StartMediaShare", 1, text("/tmp/voice"), "StartMediaShare1");
        QVERIFY(area()->mediaView()->surface()->isHidden());
        QCOMPARE(area()->mediaView()->caption(), QStringLiteral("voice"));
    }

    // The button alternates: the first click asks for a width of 1920, the second for 1280 again.
    // After this even number of clicks the label is back to its source-size text.
    void sourceSizeToggle()
    {
        joined();
        hintsharewidget* view = area()->deskView();
        view->sourceSizeButton()->click();
        view->sourceSizeButton()->click();
        QCOMPARE(calls(QStringLiteral("SetShareWidth")), (QStringList{"SetShareWidth(1920)", "SetShareWidth(1280)"}));
        QCOMPARE(view->sourceSizeButton()->text(), LngTexts::lng_videowidget_src_size);
    }

    // --- the whiteboard ---------------------------------------------------

    void boardIsSetUpInOrder_data()
    {
        // The look column lists the calls that differ by edition, in the order they must come
        // after the five common ones.
        QTest::addColumn<bool>("edition01");
        QTest::addColumn<QStringList>("look");
        QTest::newRow("standard") << false << QStringList{"ShowFullScreen(true)", "SetSkin(0)"};
        QTest::newRow("01 edition") << true
                                    << QStringList{"SetBkgColor(255,255,255)", "SetToolBarColor(249,249,249)",
                                                   "ShowZoomButton(false)", "ShowFullScreen(false)",
                                                   "SetToolBarTop(false)", "SetSkin(1)", "ShowProBar(false)",
                                                   "ShowFullscreenWhenPlayMedia(false)"};
    }

    void boardIsSetUpInOrder()
    {
        QFETCH(bool, edition01);
        QFETCH(QStringList, look);
        // Set before the window opens, because the board is set up during opening and picks its
        // look from the edition at that moment.
        setVersionType01(edition01);
        f.open();
        QVERIFY(board);
        const QStringList all = calls(QString());
        // Cuts out the common calls from "SetListener" on plus the edition's own: 7 entries for
        // the standard look and 13 for the other.
        QStringList setUp = all.mid(all.indexOf(QStringLiteral("SetListener")), 5 + look.size());
        // The "SetWhiteBoard" entry carries an argument that differs between runs, so it is
        // reduced to its name. If another call stands in that place it is kept as it is, and the
        // comparison then shows it.
        setUp.replace(4, setUp.value(4).startsWith(QLatin1String("SetWhiteBoard")) ? QStringLiteral("SetWhiteBoard")
                                                                                     : setUp.value(4));
        QCOMPARE(setUp, QStringList({"SetListener", "SetWorkMode(0)", "SetUserID(100)", "GetWnd", "SetWhiteBoard"}) + look);
        QCOMPARE(board->listener, static_cast<wbListener*>(area()));
        QCOMPARE(area()->getCurrentWidget(), static_cast<QWidget*>(board));
        QVERIFY(!board->isHidden());
    }

    // Every successful upload is reported as complete, but only one with pages to show brings the
    // board to the front.
    void convertedUploadSelectsTheBoard()
    {
        joined();
        // Puts another view in front, so that it can be seen whether a report switches to the file
        // view.
        strip()->showWebTab(true);
        QSignalSpy complete(f.window.data(), &IxoMeeting::sig_uploadComplete);
        int pages = -1;
        QByteArray name;
        // The record's texts live only during the call: receivers copy.
        connect(f.window.data(), &IxoMeeting::sig_uploadComplete, this,
                [&](int, int, wb_file file) {
                    pages = file.pagecount;
                    name = file.filename;
                },
                Qt::DirectConnection);
        // No pages: the signal goes out, yet the web view and the video-only layout stay.
        board->listener->OnUploadResult(-10001, 0, document(41, 0, "plain.zip"));
        QCOMPARE(strip()->currentView(), int(DataAreaRules::WebView));
        QCOMPARE(f.window->getLayout(), 2);
        QCOMPARE(complete.size(), 1);
        board->listener->OnUploadResult(-10002, 0, document(42, 3, "slides.pdf"));
        QCOMPARE(strip()->currentView(), int(DataAreaRules::FileView));
        QCOMPARE(f.window->getLayout(), 1);
        QCOMPARE(complete.size(), 2);
        QCOMPARE(pages, 3);
        QCOMPARE(name, QByteArray("slides.pdf"));

        QSignalSpy failed(f.window.data(), &IxoMeeting::sig_uploadFailed);
        // A nonzero result is a failure and passes on only the upload's number and the error code.
        // All texts in the record are null here, and no completion is counted.
        board->listener->OnUploadResult(-10003, 5, wb_file{0, 0, nullptr, nullptr, nullptr, nullptr, 0, 0});
        QCOMPARE(failed.value(0), (QVariantList{-10003, 5}));
        QCOMPARE(complete.size(), 2);
    }

    void documentReportsBecomeWindowSignals()
    {
        joined();
        QSignalSpy local(f.window.data(), &IxoMeeting::sig_OnLocalDocsChange);
        QSignalSpy remote(f.window.data(), &IxoMeeting::sig_OnRemoteDocsChange);
        QSignalSpy files(f.window.data(), &IxoMeeting::sig_OnFileChange);
        QSignalSpy progress(f.window.data(), &IxoMeeting::sig_uploadProgress);
        // A nonzero second value means the deletion did not succeed, so no change is announced
        // until the same report comes with 0.
        board->listener->OnFileDeleted(12, 1);
        QVERIFY(local.isEmpty());
        board->listener->OnFileDeleted(12, 0);
        QCOMPARE(local.size(), 1);
        QCOMPARE(local[0][0].toBool(), true);
        QCOMPARE(local[0][1].value<MeetingFile>().fileid, 12);
        // The page count decides the signal: deck.pdf with 4 pages is announced as a board
        // document, notes.txt with none as a plain file.
        board->listener->OnFileAdded(document(13, 4, "deck.pdf"));
        board->listener->OnFileAdded(document(14, 0, "notes.txt"));
        // The second remote change; its first value is true, as in the local deletion above, and
        // marks a removal. The two remote signals thus both belong to document 13.
        board->listener->OnFileRemoved(13);
        QCOMPARE(remote.size(), 2);
        const MeetingFile added = remote[0][1].value<MeetingFile>();
        QCOMPARE(added.filename, QStringLiteral("deck.pdf"));
        QCOMPARE(added.pagecount, 4);
        QCOMPARE(remote[1][0].toBool(), true);
        QCOMPARE(files.value(0), (QVariantList{14, false, "notes.txt", 1234, "/doc/url", "Bob", 7}));
        // Both sizes are above 4294967295, so they fit only in 64 bits. The check is that the
        // signal goes out once; its values are not compared.
        board->listener->OnUploadProgress(-10001, 5000000000LL, 6000000000LL);
        QCOMPARE(progress.size(), 1);
    }

    void remotePageFromAnEngineThreadArrivesInTheGuiThread()
    {
        joined();
        QThread* seen = nullptr;
        // A direct connection runs the lambda in the thread that emits. That is what shows where
        // the signal comes from; a queued one would always report the receiver's thread.
        connect(f.window.data(), &IxoMeeting::sig_OnRemotePageChange, this,
                [&](int, int, int) { seen = QThread::currentThread(); }, Qt::DirectConnection);
        wbListener* listener = board->listener;
        // Once the thread has been joined its call has returned, so an empty "seen" proves that
        // nothing was emitted in it. The report waits in the event queue until QTRY_VERIFY lets
        // events run.
        std::thread engine([listener] { listener->OnPageShown(3, 2, false); });
        engine.join();
        QVERIFY(!seen);
        QTRY_VERIFY(seen);
        QCOMPARE(seen, QThread::currentThread());
        QCOMPARE(f.window->getCurrentFileId(), 3);
        QCOMPARE(f.window->getCurrentPageId(), 2);
        QSignalSpy ack(f.window.data(), &IxoMeeting::sig_OnLocalShowPageACK);
        // With true as the last value the report is passed on as an acknowledgement. It comes from
        // the GUI thread, and the signal is there at once, with no event processing in between.
        listener->OnPageShown(4, 1, true);
        QCOMPARE(ack.value(0), (QVariantList{4, 1, 1}));
    }

    void pageChangeBubbleOncePerNewAnnouncer()
    {
        joined();
        f.userIn(new MeetingUser(5, "Bob"));
        f.userIn(new MeetingUser(6, "Cid"));
        BubbleWidget* bubble = BubbleWidget::instance();
        // The bubble is hidden first, so being visible afterwards means this very page change
        // brought it up and not the one before.
        auto announced = [&](int from) {
            bubble->hide();
            area()->OnLocalPageChange(2, 3, from);
            return bubble->isVisible();
        };
        // User 5 is new and is announced, the repeat from 5 is not, the change to 6 is, and the
        // own user 1 never is. The page itself is shown on the board regardless of the bubble.
        QVERIFY(announced(5));
        QCOMPARE(bubble->label().text(), QString(LngTexts::lng_data_pagechange).replace("%1", "Bob").replace("%2", "3"));
        QCOMPARE(f.window->getLayout(), 1);
        QVERIFY(calls(QString()).contains(QStringLiteral("ShowPage(2,3,true)")));
        QVERIFY(!announced(5));
        QVERIFY(announced(6));
        QVERIFY(!announced(1));
        // The board out of sight: remembered, not shown.
        f.window->hide();
        // User 5 was not the last announcer, so only the hidden window holds the bubble back. The
        // change still counts, which is why the same user gets no bubble once the window is
        // visible again.
        QVERIFY(!announced(5));
        f.window->show();
        QVERIFY(!announced(5));
    }

    void workModeFollowsRights_data()
    {
        // In an ordinary meeting an attendee gets mode 1. In the fixed profile this takes a
        // running broadcast; otherwise the mode is 0.
        QTest::addColumn<int>("meetingType");
        QTest::addColumn<bool>("broadcaster");
        QTest::addColumn<int>("mode");
        QTest::newRow("ordinary meeting") << 0 << false << 1;
        QTest::newRow("fixed profile, no broadcaster") << 12 << false << 0;
        QTest::newRow("fixed profile, broadcasting") << 12 << true << 1;
    }

    void workModeFollowsRights()
    {
        QFETCH(int, meetingType);
        QFETCH(bool, broadcaster);
        QFETCH(int, mode);
        joined(0, meetingType);
        if (broadcaster)
            f.publish("startbroadcast", 1, TLVariant(), "startbroadcast");
        f.engine->calls.clear();
        // Called directly to make the area work out its mode again; the log was cleared first
        // because joining may have set a mode already.
        area()->OnChairManChange(0, 1);
        QCOMPARE(calls(QStringLiteral("SetWorkMode")), QStringList{QStringLiteral("SetWorkMode(%1)").arg(mode)});
        f.engine->calls.clear();
        // A change that concerns user 2 leaves the own board alone. The same report for user 1
        // with 0 sets mode 0, even in the rows that had mode 1 a moment ago.
        area()->OnHostChange(2, 1);
        QVERIFY(calls(QStringLiteral("SetWorkMode")).isEmpty());
        area()->OnHostChange(1, 0);
        QCOMPARE(calls(QStringLiteral("SetWorkMode")), QStringList{"SetWorkMode(0)"});
    }

    void meetingStartReadsTheDocumentServer()
    {
        f.open();
        // Has to be in place before connecting, since the address is read from the board when the
        // meeting starts.
        board->docServerUrl = QStringLiteral("http://docs.example:8080");
        f.connect(1);
        QCOMPARE(getDocConvertServerAddr(), QStringLiteral("http://docs.example:8080"));
        // An address that does not fit the buffer is no address.
        setDocConvertServerAddr(QString());
        // The stored address was emptied just before, so an empty result rules out both a
        // shortened run of letters and a leftover of the first address.
        board->docServerUrl = QString(600, QLatin1Char('a'));
        area()->OnInitModule();
        QCOMPARE(getDocConvertServerAddr(), QString());
    }

    void withoutDocumentSharingTheFileTabGoes()
    {
        f.open();
        TLVariant info;
        // The meeting is entered by hand instead of through joined(), because these flags must be
        // with the engine before the connect result arrives and is acted on.
        info["chairmancontrol"] = TLString("100000000000000000000000", 24);
        f.engine->meetingInfo = info;
        f.engine->myId = 1;
        f.engine->users.add(new MeetingUser(1, "Alice", 100));
        f.result("NetConnection.Connect.Success");
        QVERIFY(strip()->tab(DataAreaRules::FileView)->isHidden());
        QVERIFY(area()->getCurrentWidget()->isHidden());
        f.engine->calls.clear();
        // Without document sharing a page change from another user is not passed to the board,
        // whereas pageChangeBubbleOncePerNewAnnouncer expects "ShowPage" for it.
        area()->OnLocalPageChange(1, 1, 2);
        QVERIFY(calls(QStringLiteral("ShowPage")).isEmpty());
    }

    void clearingEndsSharesAndResetsTheBoard()
    {
        joined();
        area()->OnAppShareMsg(7, true);
        area()->onChangeTabName(QStringLiteral("deck.pdf"));
        // Drops the calls made while the share was starting, so those found below come from the
        // clearing itself.
        f.engine->calls.clear();
        area()->OnClearDataWidget();
        QVERIFY(calls(QString()).contains(QStringLiteral("CloseAppShare(7)")));
        QVERIFY(calls(QString()).contains(QStringLiteral("SetWorkMode(0)")));
        // The board goes back to page 1 of document 0 and to mode 0, the same mode it is given at
        // set-up.
        QVERIFY(calls(QString()).contains(QStringLiteral("ShowPage(0,1,true)")));
        QVERIFY(area()->deskView()->isHidden());
        QCOMPARE(strip()->currentView(), int(DataAreaRules::FileView));
    }

    void documentsGoThroughTheBoard()
    {
        joined();
        // The number returned for an upload is negative, which fits the numbers the upload reports
        // carry in this file, such as -10001.
        QVERIFY(f.window->uploadDocument(QStringLiteral("/tmp/a.pdf"), true) < 0);
        f.window->deleteDocument(77);
        emit f.window->sig_uploadDocument(QStringLiteral("/tmp/b.doc"), 0);
        emit f.window->sig_selfNameChanged(QStringLiteral("Alicia"));
        // This compares the whole log without clearing it first, so it needs the log to be empty
        // when joined() returns. The flag true arrives at the board as 1.
        QCOMPARE(calls(QString()), (QStringList{"UploadFile(/tmp/a.pdf,1)", "DeleteFile(77)", "UploadFile(/tmp/b.doc,0)",
                                                "SetUserName(Alicia)"}));
    }

    // --- full screen of the area -------------------------------------------

    void fullScreenIsPublishedOnceByTheSynchronisingChairman()
    {
        // Publishing takes all of this: the chairman's role, the layout message, automatic
        // synchronisation and the data area on show.
        joined(1);
        f.publish("LayoutMode", 1, TLVariant(1), "LayoutMode");
        syncVideo(1);
        f.window->slotOnLayoutChange(1);
        f.engine->calls.clear();
        area()->fullScreenClicked(true);
        QVERIFY(area()->isFullScreen());
        // In full screen the area lives in a top-level window of its own and the meeting window is
        // hidden. Leaving must give the area back to the meeting window as its parent, which is
        // checked further down.
        QVERIFY(area()->window() != f.window.data());
        QVERIFY(area()->window()->isVisible());
        QVERIFY(f.window->isHidden());
        QCOMPARE(calls(QStringLiteral("PubMsg(WhitebdFullscreen")),
                 QStringList{"PubMsg(WhitebdFullscreen,0,0,WhitebdFullscreen,,true)"});
        // The room's echo of the own message changes nothing.
        f.publish("WhitebdFullscreen", 0, TLVariant(true), "WhitebdFullscreen");
        // If the echo were taken for a new request, the message would go round between this side
        // and the room. The second one may come only with leaving full screen.
        QCOMPARE(calls(QStringLiteral("PubMsg(WhitebdFullscreen")).size(), 1);
        area()->fullScreenClicked(false);
        QVERIFY(!area()->isFullScreen());
        QCOMPARE(area()->parentWidget(), static_cast<QWidget*>(f.window.data()));
        QVERIFY(f.window->isVisible());
        QCOMPARE(calls(QStringLiteral("PubMsg(WhitebdFullscreen")).size(), 2);
    }

    void escapeLeavesFullScreenOnlyOutsideTheFollowerRule()
    {
        joined();
        f.window->slotOnLayoutChange(1);
        area()->fullScreenClicked(true);
        // Sent by user 2 while this side is a mere attendee, so from here on it follows the room
        // and may not leave full screen by itself.
        f.publish("LayoutMode", 2, TLVariant(1), "LayoutMode");
        QTest::keyClick(area(), Qt::Key_Escape);
        QVERIFY(area()->isFullScreen());
        // Double clicks are refused as well.
        QTest::mouseDClick(area(), Qt::LeftButton);
        QVERIFY(area()->isFullScreen());
        // Taking the message back lifts the rule, and the same key that was refused before now
        // works.
        f.unpublish("LayoutMode", 2, "LayoutMode");
        QTest::keyClick(area(), Qt::Key_Escape);
        QVERIFY(!area()->isFullScreen());
    }

    void doubleClickTogglesFullScreenAndEditionHasNone()
    {
        joined();
        f.window->slotOnLayoutChange(1);
        // The same gesture enters and leaves. The point is given because the area changes size and
        // window in between.
        QTest::mouseDClick(area(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
        QVERIFY(area()->isFullScreen());
        QTest::mouseDClick(area(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
        QVERIFY(!area()->isFullScreen());
        setVersionType01(true);
        // In this edition the request is dropped, so the area stays in its place.
        area()->fullScreenClicked(true);
        QVERIFY(!area()->isFullScreen());
        // Put back so that the tests after this one run with the ordinary edition.
        setVersionType01(false);
    }

    void clickPausesTheOwnMedia()
    {
        joined();
        // With no media of its own playing, a click must not reach the engine at all.
        QTest::mouseClick(area(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
        QVERIFY(calls(QStringLiteral("PauseMedia")).isEmpty());
        f.publish("StartMediaShare", 1, text("/tmp/talk.mp4"), "StartMediaShare1");
        // Each click turns the pause over: the first one pauses and the second resumes.
        QTest::mouseClick(area(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
        QTest::mouseClick(area(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
        QCOMPARE(calls(QStringLiteral("PauseMedia")), (QStringList{"PauseMedia(true)", "PauseMedia(false)"}));
    }

    void dragOverTheBoard_data()
    {
        // Only the exact text is taken. The second row differs from it in letter case alone and is
        // refused.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("a video tile") << "changeDataVideo" << true;
        QTest::newRow("other text") << "changedatavideo" << false;
        QTest::newRow("no text") << "" << false;
    }

    void dragOverTheBoard()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        joined();
        QMimeData data;
        // In the last row the data holds no text at all, which is not the same as holding an empty
        // one.
        if (!text.isEmpty())
            data.setText(text);
        QDragEnterEvent event(QPoint(5, 5), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Starts out refused, so an accepted event can only be the listener's doing.
        event.setAccepted(false);
        board->listener->OnDragEnter(&event);
        QCOMPARE(event.isAccepted(), accepted);
    }

    void oneScreenHasNoScreenMenu()
    {
        // Holds where the tests run with a single screen, as there is then no other screen to
        // offer.
        joined();
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), area()->mapToGlobal(QPoint(5, 5)));
        // sendEvent delivers before it returns, so a menu would already exist at the check below.
        QCoreApplication::sendEvent(area(), &event);
        QVERIFY(!area()->screenMenu());
    }
};

TALVO_MEETING_TEST_MAIN(TestDataArea)

#include "tst_dataarea.moc"
