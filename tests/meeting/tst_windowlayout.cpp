// The meeting window's layouts and their geometry, full screen with its
// floating bar, the shadow frames, the side-bar toggle and the pop-out
// video area.

#include <QEnterEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>

#include "AppAccessors.h"
#include "Application.h"
#include "CMeetingSession.h"
#include "FakeWhiteBroad.h"
#include "FeatureSwitches.h"
#include "LaunchParams.h"
#include "MeetingFixture.h"
#include "MeetingTestMain.h"
#include "ScaleFactor.h"
#include "UserProperties.h"
#include "Utilities.h"
#include "gui/LanguageLoader.h"
#include "gui/PopUpWindow.h"
#include "meeting/DataBtnWidget.h"
#include "video/VideoBtnWidget.h"
#include "meeting/Frame.h"
#include "meeting/HideActionWidget.h"
#include "meeting/IxoMeeting.h"
#include "meeting/MenuWidget.h"
#include "meeting/TitleWidget.h"
#include "meeting/WindowLayout.h"
#include "meeting/WindowPlacement.h"
#include "meeting/dataareawidget.h"
#include "meeting/dockWidget.h"
#include "meeting/dockfullwidget.h"
#include "meeting/menuArea.h"
#include "tlui/tlbutton.h"
#include "video/videoareawidget.h"

// Checks how the meeting window arranges its parts, on three levels: the pure calculations of
// WindowLayout, WindowPlacement and Frame with tables of numbers, single widgets such as the
// floating bar on their own, and the whole window joined to a room through the fixture. In the
// window tests, messages go in with f.publish or direct slot calls, and outgoing ones are read
// back from the call log in f.engine->calls. The log is cleared right before the step under test,
// so that counts cover that step alone. Declaring the metatype lets a whole Input travel as one
// test column.
Q_DECLARE_METATYPE(WindowLayout::Input)

namespace {

// The base case of the geometry rows: a 1200 x 800 window with video tiles. Fields not set here
// keep the defaults of Input, and each row then changes just what it is about.
WindowLayout::Input input(int layout)
{
    WindowLayout::Input in;
    in.width = 1200;
    in.height = 800;
    in.layout = layout;
    in.videoHasTiles = true;
    return in;
}

} // namespace

class TestWindowLayout : public QObject
{
    Q_OBJECT

private:
    MeetingFixture f;
    // Set through the address handed to install() in init(), so it may be used only once the
    // window has its board. The test class does not delete it.
    FakeWhiteBroad* board = nullptr;

    QStringList calls(const QString& prefix) const { return f.calls(prefix); }
    void joined(int role = 0, const QString& features = QString()) { f.join(role, features); }

private slots:
    void init()
    {
        // The reset comes before install(), which takes the address of the engine's call log and
        // so has to see the one this test will use. The data area keeps state for the whole
        // process, which would otherwise carry over from the test before.
        f.reset();
        dataareawidget::resetProcessState();
        FakeWhiteBroad::install(&f.engine->calls, &board);
    }

    // The factory is static and was set up with pointers into this object, so it is removed before
    // the object goes away.
    void cleanupTestCase() { dataareawidget::setBoardFactory(nullptr); }

    // --- the layout decision and the geometry -------------------------------

    void chooseLayout_data()
    {
        // For non-members (member false) the requested layout 1 or 3 holds while documents, an app
        // share, a web share or a link give it something to show, else it becomes 2. For members
        // the meeting type decides instead while somebody broadcasts: 13 gives 2, 12 gives 1, 11
        // and 14 give 3. Without a broadcaster a member gets 2.
        QTest::addColumn<int>("requested");
        QTest::addColumn<bool>("member");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("broadcaster");
        QTest::addColumn<bool>("documents");
        QTest::addColumn<bool>("appShare");
        QTest::addColumn<bool>("webShare");
        QTest::addColumn<bool>("link");
        QTest::addColumn<int>("expected");
        QTest::newRow("1 with documents") << 1 << false << 0 << false << true << false << false << false << 1;
        QTest::newRow("1, nothing to show") << 1 << false << 0 << false << false << false << false << false << 2;
        QTest::newRow("3, nothing to show") << 3 << false << 0 << false << false << false << false << false << 2;
        QTest::newRow("3 with a web share") << 3 << false << 0 << false << false << false << true << false << 3;
        QTest::newRow("1 with an app share") << 1 << false << 0 << false << false << true << false << false << 1;
        QTest::newRow("1 with a link") << 1 << false << 0 << false << false << false << false << true << 1;
        QTest::newRow("2 stays") << 2 << false << 0 << false << true << false << false << false << 2;
        QTest::newRow("type 13 broadcasting") << 1 << true << 13 << true << true << false << false << false << 2;
        QTest::newRow("type 12 broadcasting") << 3 << true << 12 << true << true << false << false << false << 1;
        QTest::newRow("type 11 broadcasting") << 2 << true << 11 << true << true << false << false << false << 3;
        QTest::newRow("type 14 broadcasting") << 2 << true << 14 << true << true << false << false << false << 3;
        QTest::newRow("no broadcaster") << 1 << true << 12 << false << true << false << false << false << 2;
        QTest::newRow("the creator chooses") << 3 << false << 13 << true << true << false << false << false << 3;
    }

    void chooseLayout()
    {
        QFETCH(int, requested);
        QFETCH(bool, member);
        QFETCH(int, type);
        QFETCH(bool, broadcaster);
        QFETCH(bool, documents);
        QFETCH(bool, appShare);
        QFETCH(bool, webShare);
        QFETCH(bool, link);
        QFETCH(int, expected);
        // The fields are set by name because five of the columns are neighbouring bools, which
        // would swap places without a compile error if they were passed by position.
        WindowLayout::Choice c;
        c.requested = requested;
        c.fixedProfileMember = member;
        c.meetingType = type;
        c.hasBroadcaster = broadcaster;
        c.documentSharing = documents;
        c.otherAppShare = appShare;
        c.webShare = webShare;
        c.hasLink = link;
        QCOMPARE(WindowLayout::chooseLayout(c), expected);
    }

    void geometry_data()
    {
        QTest::addColumn<WindowLayout::Input>("in");
        QTest::addColumn<QRect>("data");
        QTest::addColumn<QRect>("video");
        QTest::addColumn<QRect>("button");
        // The expected value follows from what is placed: 0 when data and video share the window,
        // 1 when the data area has it alone, -1 when no data area is placed. A null QRect in the
        // other columns means the part is not placed or not visible.
        QTest::addColumn<int>("dataControl");

        // The data area covers x 266 to 910, one pixel stays free, and the video takes 912 to
        // 1199, which is 288 wide. The button ends 15 pixels before the right edge, 1155 + 30 =
        // 1185, and sits 10 below the top of the video.
        QTest::newRow("1 with tiles") << input(1) << QRect(266, 50, 645, 750) << QRect(912, 50, 288, 750)
                                      << QRect(1155, 60, 30, 30) << 0;
        WindowLayout::Input in = input(1);
        in.videoHasTiles = false;
        in.videoVisible = false;
        // Without the video the data area runs on to x 1198, since 266 + 933 = 1199, so one pixel
        // column stays free at the right edge.
        QTest::newRow("1 without tiles") << in << QRect(266, 50, 933, 750) << QRect() << QRect() << 1;
        in = input(1);
        in.fullScreenChecked = true;
        in.sidePanelVisible = in.titleVisible = in.toggleVisible = false;
        // With side panel and title gone the data starts at 0, 0. Its 899 and the video's 300
        // again add up to 1199, here without a gap between the two.
        QTest::newRow("1 in full screen") << in << QRect(0, 0, 899, 800) << QRect(899, 0, 300, 800) << QRect() << 0;
        in = input(1);
        in.titleVisible = false;
        QTest::newRow("1, title hidden") << in << QRect(266, 0, 645, 800) << QRect(912, 0, 288, 800)
                                         << QRect(1155, 10, 30, 30) << 0;
        QTest::newRow("3") << input(3) << QRect(266, 50, 933, 750) << QRect() << QRect() << 1;
        QTest::newRow("2") << input(2) << QRect() << QRect(266, 50, 933, 750) << QRect() << -1;
        in = input(1);
        in.dataInWindow = false;
        // With the data area gone from this window the video takes over its whole room, yet the
        // button keeps the place it has in the plain layout 1.
        QTest::newRow("1, data on the second screen") << in << QRect() << QRect(266, 50, 933, 750)
                                                      << QRect(1155, 60, 30, 30) << -1;
        in = input(1);
        in.videoInWindow = false;
        QTest::newRow("1, video popped out") << in << QRect(266, 50, 933, 750) << QRect() << QRect() << 1;
        in = input(2);
        in.scale = 1.5;
        // The offsets grow with the scale, 266 * 1.5 = 399 and 50 * 1.5 = 75, while the window's
        // own size stays, so the video keeps 1199 - 399 = 800 by 800 - 75 = 725.
        QTest::newRow("2 at 1.5") << in << QRect() << QRect(399, 75, 800, 725) << QRect() << -1;
        in = input(1);
        in.scale = 1.5;
        in.titleVisible = false;
        // The video width scales, 288 * 1.5 = 432, and starts at 1200 - 432 = 768. The button
        // stays at the place and size of the row with a hidden title at scale 1.
        QTest::newRow("button unscaled without title") << in << QRect(399, 0, 368, 800) << QRect(768, 0, 432, 800)
                                                       << QRect(1155, 10, 30, 30) << 0;
    }

    void geometry()
    {
        QFETCH(WindowLayout::Input, in);
        QFETCH(QRect, data);
        QFETCH(QRect, video);
        QFETCH(QRect, button);
        QFETCH(int, dataControl);
        const WindowLayout::Result r = WindowLayout::compute(in);
        // A part the result does not place is compared as a null QRect, so whatever rectangle the
        // result still holds for it has no influence.
        QCOMPARE(r.placeData ? r.data : QRect(), data);
        QCOMPARE(r.placeVideo ? r.video : QRect(), video);
        QCOMPARE(r.fullScreenButtonVisible ? r.fullScreenButton : QRect(), button);
        QCOMPARE(r.dataFullScreenControl, dataControl);
        const int s50 = int(50 * in.scale);
        // The mask begins one pixel below the title height and reaches the lower edge: at scale 1
        // it is 0, 51, 1200 x 749, at 1.5 it is 0, 76, 1200 x 724. It is checked for rows with a
        // hidden title too, so it must not depend on the title being shown.
        QCOMPARE(r.mask, QRect(0, int(50 * in.scale + 1), in.width, int(in.height - 1 - 50 * in.scale)));
        if (in.titleVisible)
            QCOMPARE(r.title.height(), s50);
    }

    // The window on a screen's free room: its own minimum where the room
    // has it, never larger than the room, its title bar on it.
    void placementOnTheRoom_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("room");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<QRect>("placed");
        const QSize own(1239, 771);
        QTest::newRow("room enough, on it") << QRect(180, 64, 1239, 771) << QRect(0, 0, 1600, 900) << own
                                            << QRect(180, 64, 1239, 771);
        // Moved back by just what sticks out: x becomes 1600 - 1239 = 361 and y becomes 900 - 771
        // = 129. The size stays, since the room is large enough.
        QTest::newRow("room enough, past its corner") << QRect(1000, 500, 1239, 771) << QRect(0, 0, 1600, 900) << own
                                                      << QRect(361, 129, 1239, 771);
        QTest::newRow("lower than the window") << QRect(63, -2, 1239, 771) << QRect(0, 0, 1366, 768)
                                               << QSize(1239, 768) << QRect(63, 0, 1239, 768);
        QTest::newRow("scaled by Qt, above the top") << QRect(20, -26, 1239, 771) << QRect(0, 0, 1280, 720)
                                                     << QSize(1239, 720) << QRect(20, 0, 1239, 720);
        // Both sides are larger than the room, so the minimum shrinks to 1024 x 738 and the window
        // fills the room. The room starts at 1600, 30, which shows that positions count from its
        // corner and not from 0, 0.
        QTest::newRow("narrower and lower, with a panel, second screen")
            << QRect(0, 0, 1239, 771) << QRect(1600, 30, 1024, 738) << QSize(1024, 738) << QRect(1600, 30, 1024, 738);
        // An empty room leaves frame and minimum as they are, even at a negative position, and no
        // title bar counts as inside it.
        QTest::newRow("no room known") << QRect(-50, -50, 1239, 771) << QRect() << own << QRect(-50, -50, 1239, 771);
    }

    void placementOnTheRoom()
    {
        QFETCH(QRect, frame);
        QFETCH(QRect, room);
        QFETCH(QSize, minimum);
        QFETCH(QRect, placed);
        QCOMPARE(WindowPlacement::minimumSize(QSize(1239, 771), room.size()), minimum);
        const QRect fitted = WindowPlacement::fitted(frame, room);
        QCOMPARE(fitted, placed);
        QCOMPARE(WindowPlacement::titleBarInside(fitted, 52, room), !room.isEmpty());
        // In these rows a frame has its title bar on the room exactly when fitting changed
        // nothing. A new row has to keep to that, or this check needs a column of its own.
        QCOMPARE(WindowPlacement::titleBarInside(frame, 52, room), !room.isEmpty() && frame == placed);
    }

    void windowPlacesItsAreasAsComputed()
    {
        joined();
        f.window->slotOnLayoutChange(3);
        QCOMPARE(f.window->getLayout(), 3);
        // Only size, scale and layout are copied from the window; the other fields rely on the
        // defaults of Input matching a freshly joined window.
        WindowLayout::Input in;
        in.width = f.window->width();
        in.height = f.window->height();
        in.scale = scaleFactor;
        in.layout = 3;
        const WindowLayout::Result r = WindowLayout::compute(in);
        QCOMPARE(f.window->getDataAreaWidget()->geometry(), r.data);
        QCOMPARE(f.window->getMenuArea()->geometry(), r.sidePanel);
        QCOMPARE(f.window->getTitleWidget()->geometry(), r.title);
        QVERIFY(f.window->getVideoAreaWidget()->isHidden());
        // QCOMPARE wants both sides to have the same type, hence the cast to QWidget*. The title
        // bar carries the data tabs in layout 3 and the video buttons in layout 2.
        QCOMPARE(f.window->getTitleWidget()->leftWidget(),
                 static_cast<QWidget*>(f.window->getDataAreaWidget()->getDataBtnWidget()));
        f.window->slotOnLayoutChange(2);
        QVERIFY(f.window->getDataAreaWidget()->isHidden());
        QVERIFY(!f.window->getVideoAreaWidget()->isHidden());
        QCOMPARE(f.window->getTitleWidget()->leftWidget(), f.window->getVideoAreaWidget()->getVideoBtnWidget());
    }

    void layoutFallsBackAndWaitsForTheShareBar()
    {
        // With these switches the room has nothing to show, so requests for 1 and for 3 both end
        // in 2.
        joined(0, QStringLiteral("110000000000000000000000"));
        f.window->slotOnLayoutChange(1);
        QCOMPARE(f.window->getLayout(), 2);
        f.window->slotOnLayoutChange(3);
        QCOMPARE(f.window->getLayout(), 2);
        f.userIn(new MeetingUser(2, "Bob"));
        // The share by itself brings the window to layout 1, although the last request was 3.
        f.window->OnAppShareMsg(2, true);
        QCOMPARE(f.window->getLayout(), 1);
        // While the dock widget is visible a request for another layout is held back: asking for 2
        // leaves 1 in place.
        f.window->getDockWidget()->show();
        f.window->slotOnLayoutChange(2);
        QCOMPARE(f.window->getLayout(), 1);
        f.window->getDockWidget()->hide();
    }

    void chairmanPublishesTheSynchronisedLayoutOnce()
    {
        joined(1);
        // The chairman's window takes part in synchronising once a LayoutMode message has arrived.
        // The log is cleared after it, so that only the change to 3 is counted.
        f.publish("LayoutMode", 1, TLVariant(2), "LayoutMode");
        f.engine->calls.clear();
        f.window->slotOnLayoutChange(3);
        QCOMPARE(calls(QStringLiteral("PubMsg(LayoutMode")).size(), 1);
        // Its echo applies the layout and is not published again.
        f.publish("LayoutMode", 1, TLVariant(3), "LayoutMode");
        QCOMPARE(calls(QStringLiteral("PubMsg(LayoutMode")).size(), 1);
        QCOMPARE(f.window->getLayout(), 3);
    }

    // --- full screen and its bar ----------------------------------------------

    void fullScreenHandsTheControlsToTheBar()
    {
        // Follows one trip into full screen and back: the side controls hide, the bar takes over
        // the tabs and the board's three bars, slides away and returns, and leaving undoes all of
        // it.
        joined(1);
        f.window->slotOnLayoutChange(1);
        IxoMeeting* w = f.window;
        dockfullwidget* bar = w->getFullScreenBar();
        QVERIFY(bar);
        const bool wasMaximised = w->isMaximized();
        w->getFullScreenButton()->setChecked(true);
        // setChecked() emits no clicked signal, so the slot is called by hand after the button has
        // been given its state.
        w->onIxoFullScreen(true);
        QVERIFY(w->getMenuArea()->isHidden());
        QVERIFY(w->getTitleWidget()->isHidden());
        QVERIFY(w->getHideActionWidget()->isHidden());
        QVERIFY(w->windowState() & Qt::WindowMaximized);
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->barWidget(), static_cast<QWidget*>(w->getDataAreaWidget()->getDataBtnWidget()));
        // Laying the window out again leaves the tabs in the bar.
        QVERIFY(bar->isAncestorOf(bar->barWidget()));
        QVERIFY(bar->barWidget()->isVisible());
        QCOMPARE(bar->holder()->slotWidget(2), board->bars[2]);
        QCOMPARE(bar->holder()->slotWidget(0), board->bars[0]);
        QCOMPARE(bar->holder()->slotWidget(1), board->bars[1]);
        QCOMPARE(bar->y(), 0);
        // Two parts, the English exit caption wider than its Chinese width.
        QVERIFY(bar->width() > int(2 * int(100 * scaleFactor)));
        QVERIFY(bar->exitButton()->geometry().right() < bar->width());

        // The bar slides away leaving a strip and returns on entering it.
        QVERIFY(bar->hideTimer().isActive());
        QCOMPARE(bar->hideTimer().interval(), 3000);
        // Called directly instead of waiting out the three seconds of the timer. The slide takes
        // time, so the position is polled: at its end 5 pixels of the bar remain, for a bar 40
        // high y = -35, and these are what the pointer can enter.
        bar->slideUp();
        QTRY_COMPARE_WITH_TIMEOUT(bar->y(), -bar->height() + 5, 3000);
        QEvent enter(QEvent::Enter);
        // Enter and Leave are sent as plain events, so the test does not depend on where the real
        // pointer is. Leaving starts the hide timer again.
        QCoreApplication::sendEvent(bar, &enter);
        QTRY_COMPARE_WITH_TIMEOUT(bar->y(), 0, 3000);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(bar, &leave);
        QVERIFY(bar->hideTimer().isActive());

        // Cleared here so that the AttachBar entries compared below come from leaving full screen
        // alone. They are expected in the order 0, 1, 2.
        f.engine->calls.clear();
        bar->exitButton()->clicked(true);
        QVERIFY(!w->isFullScreen());
        QVERIFY(bar->isHidden());
        QVERIFY(!w->getMenuArea()->isHidden());
        QVERIFY(!w->getTitleWidget()->isHidden());
        // Back as it was: maximised only when it was before.
        QCOMPARE(bool(w->windowState() & Qt::WindowMaximized), wasMaximised);
        // Every bar the board lent comes back to it.
        QCOMPARE(calls(QStringLiteral("AttachBar")), (QStringList{"AttachBar(0)", "AttachBar(1)", "AttachBar(2)"}));
        QCOMPARE(board->bars[0]->parentWidget(), static_cast<QWidget*>(board));
    }

    // The board's own full screen inside the window's (the room's
    // synchronised one) does not replace the place the window returns to.
    void windowReturnsToItsPlaceAfterTheBoardsFullScreen()
    {
        joined(1);
        IxoMeeting* w = f.window;
        w->slotOnLayoutChange(1);
        // Made normal first, so that the geometry set next belongs to the normal window and not to
        // a maximised one.
        w->showNormal();
        w->setGeometry(100, 80, 1000, 700);
        // Read back instead of using the numbers above, since a minimum size or the platform may
        // have changed them.
        const QRect before = w->geometry();
        w->getFullScreenButton()->setChecked(true);
        w->onIxoFullScreen(true);
        dataareawidget* data = w->getDataAreaWidget();
        data->fullScreenClicked(true);
        data->fullScreenClicked(false);
        // Leaving the board's full screen may or may not end the window's as well; the test allows
        // both, and the place must be right either way.
        if (w->isFullScreen())
            w->getFullScreenBar()->exitButton()->clicked(true);
        QVERIFY(!w->isFullScreen());
        QVERIFY(!w->isMaximized());
        QCOMPARE(w->geometry(), before);
    }

    // In the content layout the data area's own full screen lends the bar
    // the whole tab strip, every shown tab inside the bar's holder, also one
    // a share adds meanwhile; leaving gives the strip back to the title bar.
    void dataFullScreenKeepsTheTabs()
    {
        joined(1);
        IxoMeeting* w = f.window;
        w->slotOnLayoutChange(3);
        dataareawidget* data = w->getDataAreaWidget();
        DataBtnWidget* strip = data->getDataBtnWidget();
        data->fullScreenClicked(true);
        dockfullwidget* bar = w->getFullScreenBar();
        QVERIFY(bar && bar->isVisible());
        QCOMPARE(bar->barWidget(), static_cast<QWidget*>(strip));
        // Added while the strip is already in the bar, so the bar has to make room for a tab it
        // did not have when it took the strip over.
        strip->showWebTab(true);
        for (int view : {0, 2}) {
            TLButton* tab = strip->tab(view);
            QVERIFY(!tab->isHidden());
            // The tab's corner is mapped into the bar's coordinates to compare it with the holder
            // there. contains() fails as soon as one pixel of the tab sticks out.
            const QRect inBar(tab->mapTo(bar, QPoint(0, 0)), tab->size());
            QVERIFY2(bar->barHolder()->geometry().contains(inBar), qPrintable(tab->text()));
        }
        QVERIFY(bar->barHolder()->geometry().right() < bar->exitButton()->x());
        QVERIFY(bar->exitButton()->geometry().right() < bar->width());

        bar->exitButton()->clicked(true);
        QVERIFY(!data->isFullScreen());
        QCOMPARE(strip->parentWidget(), static_cast<QWidget*>(w->getTitleWidget()));
        // isVisibleTo() asks about the strip relative to the title bar, so the answer does not
        // hinge on whether the window itself is on show.
        QVERIFY(strip->isVisibleTo(w->getTitleWidget()));
    }

    // The floating holder of the board's bars goes where the bar puts it
    // (beside the bar with the tools, at the board's top right corner with
    // the pages alone) when that lies over the board, else as little aside
    // as it takes: never over the videos beside the board or past the screen.
    void boardBarsStayOverTheBoard_data()
    {
        QTest::addColumn<bool>("tools");
        QTest::addColumn<int>("boardRight");
        QTest::addColumn<bool>("asTheBarPutsIt");
        QTest::newRow("tools, room enough") << true << 1500 << true;
        QTest::newRow("tools, videos in the way") << true << 800 << false;
        QTest::newRow("pages, room enough") << false << 1500 << true;
        QTest::newRow("pages, narrow board") << false << 150 << false;
    }

    void boardBarsStayOverTheBoard()
    {
        QFETCH(bool, tools);
        QFETCH(int, boardRight);
        QFETCH(bool, asTheBarPutsIt);
        dockfullwidget bar;
        QWidget first;
        first.resize(200, 30);
        QWidget second;
        second.resize(100, 30);
        if (tools)
            bar.setHolderWidgets(&first, &second);
        else
            bar.setHolderWidget(&first);
        bar.show();
        bar.move(500, 0);
        bar.holder()->show();
        // Built from two corners, both of them inside the rectangle: a boardRight of 1500 gives x
        // 20 to 1500, a width of 1481. That is why the expected place below uses right() + 1 as
        // the edge.
        const QRect board(QPoint(20, 0), QPoint(boardRight, 850));
        bar.placeHolder(board);
        const QRect holder = bar.holder()->geometry();
        // The place the bar would pick by itself. With tools it is the bar's lower right corner.
        // With the pages alone it is 10 scaled pixels in from the board's top right: for a holder
        // 200 wide and scale 1, x = 1501 - 200 - 10 = 1291.
        const QPoint put = tools ? QPoint(bar.x() + bar.width(), bar.height())
                                 : QPoint(board.right() + 1 - holder.width() - int(10 * scaleFactor),
                                          int(10 * scaleFactor));
        // A holder wider than the board cannot lie inside it. Then only the left edge is required
        // to stay on the board, which the next check covers.
        QVERIFY(board.contains(holder) || holder.width() > board.width());
        QVERIFY(holder.x() >= board.x());
        QCOMPARE(holder.topLeft() == put, asTheBarPutsIt);
        // The widgets live on the stack, so the bar is told to let go of them and they lose their
        // parent before they end; a parent must not be left to delete them.
        bar.setHolderWidgets(nullptr, nullptr);
        first.setParent(nullptr);
        second.setParent(nullptr);
    }

    // The holder gives the bars it carries the width they ask for, as far
    // as the board leaves room, the last bar giving way first, also when a
    // bar's tools change; it shows only while the board does, and keeps to
    // the board's room when it comes back.
    void holderFitsItsBarsAndFollowsTheBoard()
    {
        // Two real toolbars are used because their size hints follow from their buttons, and the
        // board is a plain widget whose showing and hiding the bar watches after followBoard().
        dockfullwidget bar;
        QWidget board;
        board.resize(400, 300);
        QToolBar tools;
        QToolBar pages;
        for (int i = 0; i < 6; ++i)
            tools.addWidget(new QPushButton(QStringLiteral("tool %1").arg(i)));
        pages.addWidget(new QPushButton(QStringLiteral("page")));
        pages.addWidget(new QPushButton(QStringLiteral("zoom")));
        // As the board's bar row squeezed them.
        tools.resize(60, 30);
        pages.resize(40, 30);
        bar.followBoard(&board);
        board.show();
        bar.show();
        bar.setHolderWidgets(&tools, &pages);
        const QRect room(0, 0, 1199, 900);
        bar.placeHolder(room);
        QVERIFY(bar.holder()->isVisible());
        QCOMPARE(tools.width(), tools.sizeHint().width());
        QCOMPARE(pages.width(), pages.sizeHint().width());
        QVERIFY(room.contains(bar.holder()->geometry()));
        tools.addWidget(new QPushButton(QStringLiteral("one more")));
        // The toolbar learns its new size hint only when the event loop has handled the added
        // button, so the width is polled.
        QTRY_COMPARE(tools.width(), tools.sizeHint().width());
        QVERIFY(room.contains(bar.holder()->geometry()));

        board.hide();
        QTRY_VERIFY(bar.holder()->isHidden());
        // Moved out of the room of 1199 x 900 while hidden. No placeHolder() call follows, so
        // showing the board again must fit the holder into the room given last.
        bar.holder()->move(1500, 880);
        board.show();
        QTRY_VERIFY(bar.holder()->isVisible());
        QVERIFY(room.contains(bar.holder()->geometry()));

        const int least = pages.minimumSizeHint().width();
        // Guards the check below: if the minimum equalled the hint, it could not tell a squeezed
        // bar from one at its full width.
        QVERIFY(least < pages.sizeHint().width());
        // Leaves room for the tools in full, the pages at their minimum and 2 more pixels, the
        // amount the holder adds to its bars: with 300 and 20 the room is 322 wide. The pages,
        // being last, have to give up the difference.
        bar.placeHolder(QRect(0, 0, tools.sizeHint().width() + least + 2, 900));
        QCOMPARE(tools.width(), tools.sizeHint().width());
        QCOMPARE(pages.width(), least);
        bar.setHolderWidgets(nullptr, nullptr);
        tools.setParent(nullptr);
        pages.setParent(nullptr);
    }

    void fullScreenBarParts()
    {
        // Captions that fit leave every part its own width.
        QVERIFY(loadLanguage(QStringLiteral("language_CN.ini"), QStringLiteral(TALVO_TEST_DATA_DIR "/../")));
        dockfullwidget bar;
        // The unit of the bar's width: one part with the exit button alone, two once a tab strip
        // is set, three with the video buttons. The cast to int matters, because 2 * part may
        // differ from int(200 * scaleFactor).
        const int part = int(100 * scaleFactor);
        QCOMPARE(bar.width(), part);
        QCOMPARE(bar.exitButton()->x(), 0);
        QWidget strip;
        strip.resize(200, 20);
        QWidget buttons;
        buttons.resize(150, 25);
        bar.setBarWidget(&strip);
        QCOMPARE(bar.width(), 2 * part);
        QCOMPARE(bar.barHolder()->x(), int(10 * scaleFactor));
        bar.setVideoWidget(&buttons);
        QCOMPARE(bar.width(), 3 * part);
        QVERIFY(!bar.layoutSwitch()->isHidden());
        QCOMPARE(bar.layoutSwitch()->x(), int(20 * scaleFactor));
        const int height = bar.height();
        bar.show();
        bar.onShowVideoSwitch(true);
        // Opening the switch makes the bar taller by the height of the video buttons, which were
        // resized to 25 above.
        QCOMPARE(bar.height(), height + 25);
        // A null layout bar shrinks the bar back first.
        bar.setVideoWidget(nullptr);
        QCOMPARE(bar.height(), height);
        QVERIFY(bar.layoutSwitch()->isHidden());
        // Hidden first, because the holder is not to appear without its bar even when
        // showHolder(true) asks for it.
        bar.hide();
        QWidget page;
        page.resize(40, 20);
        bar.setHolderWidget(&page);
        bar.showHolder(true);
        QVERIFY(bar.holder()->isHidden());
        bar.setBarWidget(nullptr);
        bar.setHolderWidget(nullptr);
        strip.setParent(nullptr);
        buttons.setParent(nullptr);
        page.setParent(nullptr);
        // The language applies to the whole process, so English is loaded again for the tests that
        // follow.
        loadLanguage(QStringLiteral("language_EN.ini"), QStringLiteral(TALVO_TEST_DATA_DIR "/../"));
    }

    void fullScreenBarCaptionsAreWhole_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("traditional Chinese") << "language_TW.ini";
        QTest::newRow("English") << "language_EN.ini";
    }

    void fullScreenBarCaptionsAreWhole()
    {
        QFETCH(QString, file);
        QVERIFY(loadLanguage(file, QStringLiteral(TALVO_TEST_DATA_DIR "/../")));
        dockfullwidget bar;
        QWidget strip;
        strip.resize(200, 20);
        QWidget buttons;
        buttons.resize(150, 25);
        bar.setBarWidget(&strip);
        bar.setVideoWidget(&buttons);
        // Listed from left to right, as the loop compares each part with the one before it.
        const QList<QWidget*> row{bar.layoutSwitch(), bar.barHolder(), bar.exitButton()};
        for (int i = 0; i < row.size(); ++i) {
            // A part that is not a TLButton has no caption to measure, so the cast lets it skip
            // this check but not the one on its position.
            if (auto* button = qobject_cast<TLButton*>(row[i]))
                QVERIFY2(button->width() >= button->widthForWholeText(), qPrintable(button->text()));
            // right() is the last pixel inside a rectangle, so right() + 1 is the first free one.
            // The first part has nothing before it and only has to start at 0 or later.
            QVERIFY(row[i]->x() >= (i ? row[i - 1]->geometry().right() + 1 : 0));
        }
        QVERIFY(bar.exitButton()->geometry().right() < bar.width());
        bar.setBarWidget(nullptr);
        bar.setVideoWidget(nullptr);
        strip.setParent(nullptr);
        buttons.setParent(nullptr);
        loadLanguage(QStringLiteral("language_EN.ini"), QStringLiteral(TALVO_TEST_DATA_DIR "/../"));
    }

    void floatingHolderLaysOutAndDrags()
    {
        MenuWidget holder;
        QWidget a;
        a.resize(60, 30);
        QWidget b;
        b.resize(40, 20);
        holder.setSlot(0, &a);
        holder.setSlot(2, &b);
        holder.relayout();
        // Slot 1 stays empty and takes no room. The width is 60 + 40 plus one pixel on either
        // side, the height that of the taller widget. So a starts at 1 and b at 1 + 60 = 61.
        QCOMPARE(holder.size(), QSize(102, 30));
        QCOMPARE(a.pos(), QPoint(1, 0));
        QCOMPARE(b.pos(), QPoint(61, 0));
        holder.move(100, 100);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(105, 105), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(&holder, &press);
        // The screen position goes from 105, 105 to 125, 115, so the holder moves by 20 and 10,
        // from 100, 100 to 120, 110. A move has no button of its own, but the held left button
        // must be among its buttons.
        QMouseEvent move(QEvent::MouseMove, QPointF(25, 15), QPointF(125, 115), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(&holder, &move);
        QCOMPARE(holder.pos(), QPoint(120, 110));
        a.setParent(nullptr);
        b.setParent(nullptr);
    }

    // --- shadow frames -----------------------------------------------------

    void framesStraddleTheEdgesAndHideWhenMinimised()
    {
        joined();
        IxoMeeting* w = f.window;
        w->move(100, 80);
        const QRect g = w->geometry();
        // Each frame is 20 pixels thick, 10 outside the window and 10 inside. For a window at 100,
        // 80 the top one covers y 70 to 89, and the side frames start at y 90, so they meet the
        // top and bottom ones without overlapping. Kinds 1 to 4 are top, bottom, left and right.
        QCOMPARE(w->getFrame(1)->geometry(), QRect(QPoint(g.x() - 10, g.y() - 10), QPoint(g.right() + 10, g.y() + 9)));
        QCOMPARE(w->getFrame(2)->geometry(),
                 QRect(QPoint(g.x() - 10, g.bottom() - 9), QPoint(g.right() + 10, g.bottom() + 10)));
        QCOMPARE(w->getFrame(3)->geometry(), QRect(QPoint(g.x() - 10, g.y() + 10), QPoint(g.x() + 9, g.bottom() - 10)));
        QCOMPARE(w->getFrame(4)->geometry(),
                 QRect(QPoint(g.right() - 9, g.y() + 10), QPoint(g.right() + 10, g.bottom() - 10)));
        for (int kind = 1; kind <= 4; ++kind)
            QVERIFY(w->getFrame(kind)->isVisible());
        w->showMinimized();
        for (int kind = 1; kind <= 4; ++kind)
            QVERIFY(w->getFrame(kind)->isHidden());
        w->showNormal();
        for (int kind = 1; kind <= 4; ++kind)
            QVERIFY(w->getFrame(kind)->isVisible());
    }

    void frameDragMovesOnlyItsEdges_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("zone");
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<QRect>("expected");
        // When the window's upper left corner stays put, the function returns a null rectangle and
        // hands the new size back separately. That is so for the bottom, bottom-right and right
        // rows; the others expect a whole rectangle and no size.
        QTest::addColumn<QSize>("sizeOnly");
        // Start (100, 100, 800, 600), minimum 400 x 300.
        QTest::newRow("top") << 1 << 2 << QPoint(0, 150) << QRect(100, 150, 800, 550) << QSize();
        // The lower edge is fixed at 700. The pointer at 600 would leave a height of 100, so the
        // top stops at 700 - 300 = 400.
        QTest::newRow("top past the minimum") << 1 << 2 << QPoint(0, 600) << QRect(100, 400, 800, 300) << QSize();
        QTest::newRow("top-left") << 1 << 1 << QPoint(50, 40) << QRect(50, 40, 850, 660) << QSize();
        // Both limits at once: the right edge at 900 stops x at 900 - 400 = 500, and the lower
        // edge at 700 stops y at 400.
        QTest::newRow("top-left past both") << 1 << 1 << QPoint(800, 700) << QRect(500, 400, 400, 300) << QSize();
        QTest::newRow("top-right") << 1 << 3 << QPoint(1000, 90) << QRect(100, 90, 900, 610) << QSize();
        // Here the left edge follows to x 150, so the width drops by 50 to 750, while the height
        // becomes 750 - 100 = 650 and the top stays.
        QTest::newRow("bottom-left") << 2 << 1 << QPoint(150, 750) << QRect(150, 100, 750, 650) << QSize();
        QTest::newRow("bottom") << 2 << 2 << QPoint(0, 650) << QRect() << QSize(800, 550);
        QTest::newRow("bottom-right") << 2 << 3 << QPoint(1000, 650) << QRect() << QSize(900, 550);
        QTest::newRow("left") << 3 << 0 << QPoint(60, 0) << QRect(60, 100, 840, 600) << QSize();
        QTest::newRow("right") << 4 << 0 << QPoint(950, 0) << QRect() << QSize(850, 600);
    }

    void frameDragMovesOnlyItsEdges()
    {
        QFETCH(int, kind);
        QFETCH(int, zone);
        QFETCH(QPoint, pointer);
        QFETCH(QRect, expected);
        QFETCH(QSize, sizeOnly);
        // Starts out invalid, which equals QSize(), so rows that expect a rectangle also prove
        // that the size was left alone.
        QSize size;
        const QRect r = Frame::dragGeometry(kind, zone, QRect(100, 100, 800, 600), pointer, QSize(400, 300), 800, &size);
        QCOMPARE(r, expected);
        QCOMPARE(size, sizeOnly);
    }

    void framePointerShapes_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<int>("shape");
        // The frame is 400 wide, so x 5 and x 395 lie in its corners and x 100 in its middle.
        // Opposite corners of the window share a diagonal: top left and bottom right get one
        // shape, top right and bottom left the other.
        QTest::newRow("top, left corner") << 1 << QPoint(5, 5) << int(Qt::SizeFDiagCursor);
        QTest::newRow("top, middle") << 1 << QPoint(100, 5) << int(Qt::SizeVerCursor);
        QTest::newRow("top, right corner") << 1 << QPoint(395, 5) << int(Qt::SizeBDiagCursor);
        QTest::newRow("bottom, left corner") << 2 << QPoint(5, 5) << int(Qt::SizeBDiagCursor);
        QTest::newRow("bottom, right corner") << 2 << QPoint(395, 5) << int(Qt::SizeFDiagCursor);
        QTest::newRow("left") << 3 << QPoint(5, 100) << int(Qt::SizeHorCursor);
        QTest::newRow("right") << 4 << QPoint(5, 100) << int(Qt::SizeHorCursor);
    }

    void framePointerShapes()
    {
        QFETCH(int, kind);
        QFETCH(QPoint, at);
        QFETCH(int, shape);
        QCOMPARE(int(Frame::shapeAt(kind, at, 400)), shape);
    }

    void framePressWithoutTargetDoesNothing()
    {
        // Without a target there is no window to resize, so the press must be ignored rather than
        // start a drag.
        Frame frame(1, nullptr, nullptr);
        frame.resize(400, 20);
        QTest::mousePress(&frame, Qt::LeftButton, Qt::NoModifier, QPoint(200, 5));
        QVERIFY(!frame.isDragging());
    }

    void framesDragTheWindow()
    {
        QWidget target;
        target.setMinimumSize(400, 300);
        target.setGeometry(100, 100, 800, 600);
        Frame frame(4, &target, nullptr);
        frame.resize(20, 600);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 50), QPointF(905, 150), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(&frame, &press);
        QMouseEvent move(QEvent::MouseMove, QPointF(55, 50), QPointF(955, 150), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(&frame, &move);
        // The right edge goes to the pointer itself: 955 - 100 = 855. The 5 pixels between the old
        // edge at 900 and the press at 905 are not subtracted, so the width is not 850.
        QCOMPARE(target.geometry(), QRect(100, 100, 855, 600));
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(55, 50), QPointF(955, 150), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&frame, &release);
        QVERIFY(!frame.isDragging());
    }

    // --- side bars -----------------------------------------------------

    void toggleAnnouncesEveryClick()
    {
        joined();
        HideActionWidget* toggle = f.window->getHideActionWidget();
        // Both spies must exist before the first click, since a QSignalSpy records only what is
        // emitted after it was made.
        QSignalSpy hide(toggle, &HideActionWidget::sig_hideSidebar);
        QSignalSpy gui(f.window.data(), &IxoMeeting::sig_OnGuiUpdate);
        toggle->button()->click();
        QVERIFY(f.window->getMenuArea()->isHidden());
        QCOMPARE(toggle->button()->toolTip(), QStringLiteral("显示操作栏"));
        toggle->button()->click();
        QVERIFY(!f.window->getMenuArea()->isHidden());
        QCOMPARE(hide.size(), 2);
        QCOMPARE(hide[0][0].toBool(), true);
        QCOMPARE(hide[1][0].toBool(), false);
        QCOMPARE(gui.size(), 2);
        // The second click had already left the state at false, so this sets the value it has; it
        // is announced all the same, and both counts rise to three.
        toggle->setUserListHidden(false);
        QCOMPARE(hide.size(), 3);
        QCOMPARE(gui.size(), 3);
        // A successful reconnect shows the "hide" look without a word.
        toggle->setUserListHidden(true);
        hide.clear();
        emit f.window->sig_OnConnect(QStringLiteral("NetConnection.Connect.Success"), 1);
        QVERIFY(hide.isEmpty());
        QVERIFY(!toggle->isUserListHidden());
        QCOMPARE(toggle->button()->toolTip(), QStringLiteral("隐藏操作栏"));
        // The toggle itself hides on the room's word.
        emit f.window->sig_checkhiddensidebar(true);
        QVERIFY(toggle->isHidden());
    }

    void chairmanPublishesTheSideBarOnce()
    {
        joined(1);
        f.publish("LayoutMode", 1, TLVariant(2), "LayoutMode");
        f.engine->calls.clear();
        f.window->OnHideSidebar(true);
        // The whole list is compared, so exactly one message may go out, sent by user 1 with the
        // body true.
        QCOMPARE(calls(QStringLiteral("PubMsg(HideSidebar")), QStringList{"PubMsg(HideSidebar,0,1,HideSidebar,,true)"});
        // Plays the server's echo of that message. It must apply the state to panel and toggle
        // without sending it on, or the message would go round for ever.
        f.publish("HideSidebar", 1, TLVariant(true), "HideSidebar");
        QCOMPARE(calls(QStringLiteral("PubMsg(HideSidebar")).size(), 1);
        QVERIFY(f.window->getMenuArea()->isHidden());
        QVERIFY(f.window->getHideActionWidget()->isUserListHidden());
    }

    // Manual sync publishes the side bar from the moderator panel; the
    // chairman's own client applies the message it hears back, and only a
    // click on the toggle goes out again.
    void sideBarFromTheRoomIsNotPublishedAgain()
    {
        joined(1);
        f.publish("LayoutMode", 1, TLVariant(2), "LayoutMode");
        f.engine->calls.clear();
        f.publish("HideSidebar", 1, TLVariant(true), "HideSidebar");
        QVERIFY(f.window->getMenuArea()->isHidden());
        QVERIFY(calls(QStringLiteral("PubMsg(HideSidebar")).isEmpty());
        // The message has left the panel hidden, so this click shows it, and the one message it
        // sends carries false.
        f.window->getHideActionWidget()->button()->click();
        QVERIFY(!f.window->getMenuArea()->isHidden());
        QCOMPARE(calls(QStringLiteral("PubMsg(HideSidebar")), QStringList{"PubMsg(HideSidebar,0,1,HideSidebar,,false)"});
    }

    void videoAreaPopsOutAndDocks()
    {
        joined();
        videoareawidget* video = f.window->getVideoAreaWidget();
        f.window->OnPopVedioArea(true);
        PopUpWindow* window = PopUpWindow::findFor(video);
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QCOMPARE(video->parentWidget(), static_cast<QWidget*>(window));
        // Out of the way of what is shared: the top right corner.
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        // topRight() gives the last column inside the window, so it is compared with
        // available.right() without adding one.
        QCOMPARE(window->geometry().topRight(), QPoint(available.right(), 0));
        // Here close is emitted as a signal of the pop-out window, with an argument. The checks
        // follow at once, so the video area must be back in the meeting window, and findFor() must
        // no longer find the pop-out, when the emit returns.
        emit window->close(true);
        QCOMPARE(video->parentWidget(), static_cast<QWidget*>(f.window.data()));
        QVERIFY(!PopUpWindow::findFor(video));
    }
};

TALVO_MEETING_TEST_MAIN(TestWindowLayout)

#include "tst_windowlayout.moc"
