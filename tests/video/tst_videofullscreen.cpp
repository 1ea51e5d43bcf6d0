// Full screen of the video area and of single tiles, the room's
// "VideoFullScreen", the pop-out height and the one-screen context menu; in
// a joined meeting window on the scripted engine.

#include <QContextMenuEvent>
#include <QMainWindow>
#include <QTest>

#include "AppAccessors.h"
#include "FakeWhiteBroad.h"
#include "MeetingFixture.h"
#include "MeetingTestMain.h"
#include "Utilities.h"
#include "meeting/IxoMeeting.h"
#include "meeting/StartWidget.h"
#include "meeting/dataareawidget.h"
#include "meeting/dockfullwidget.h"
#include "tlui/tlbutton.h"
#include "video/VideoBtnWidget.h"
#include "video/uservideowidget.h"
#include "video/videoareawidget.h"

namespace {

TLVariant fullScreenBody(int userId, int index, bool on)
{
    TLVariant body(TLVariantType_Object);
    body["userId"] = userId;
    body["index"] = index;
    body["fullScreen"] = on;
    return body;
}

} // namespace

class TestVideoFullScreen : public QObject
{
    Q_OBJECT

private:
    MeetingFixture f;
    FakeWhiteBroad* board = nullptr;

    videoareawidget* area() const { return f.window->getVideoAreaWidget(); }

    // User 1 in the given window layout with the videos of Bob (2) and
    // Carol (3) open.
    void joined(int role, int layout)
    {
        f.join(role);
        f.window->resize(1200, 800);
        f.window->slotOnLayoutChange(layout);
        f.userIn(new MeetingUser(2, "Bob"));
        f.userIn(new MeetingUser(3, "Carol"));
        emit f.window->signal_controlVideo(2, 0, true);
        emit f.window->signal_controlVideo(3, 0, true);
        f.engine->calls.clear();
    }

    uservideowidget* tile(int userId) const { return area()->getVideoWidget(userId, 0); }

private slots:
    void init()
    {
        f.reset();
        FakeWhiteBroad::reinstall(&f.engine->calls, &board);
    }

    void cleanupTestCase() { dataareawidget::setBoardFactory(nullptr); }

    // Every press of the area's button in the video-only layout goes in or
    // out, and the button's state follows.
    void buttonStateOverRepeatedPresses()
    {
        joined(0, 2);
        TLButton* button = area()->fullScreenButton();
        QMainWindow* pop = area()->popWindow();
        for (int press = 1; press <= 4; ++press) {
            const bool on = press % 2 == 1;
            if (on) {
                QTest::mouseClick(button, Qt::LeftButton);
            } else {
                // The button is hidden in full screen: the floating bar's
                // exit and Escape are the ways out.
                QTest::keyClick(area(), Qt::Key_Escape);
            }
            QCOMPARE(area()->isFullScreen(), on);
            QCOMPARE(button->isChecked(), on);
            QCOMPARE(area()->parentWidget(), on ? static_cast<QWidget*>(pop) : f.window.data());
            QCOMPARE(pop->isVisible(), on);
            QCOMPARE(f.window->isVisible(), !on);
            QCOMPARE(button->isHidden(), on);
        }
        // A press through the button's own toggling both ways.
        area()->fullScreenClicked(true);
        QVERIFY(area()->isFullScreen());
        // The floating bar carries the layout buttons.
        QVERIFY(f.window->getFullScreenBar()->isVisible());
        QCOMPARE(f.window->getFullScreenBar()->videoWidget(), static_cast<QWidget*>(area()->getVideoBtnWidget()));
        area()->fullScreenClicked(false);
        QVERIFY(!area()->isFullScreen());
        QVERIFY(!button->isChecked());
        QVERIFY(f.window->getFullScreenBar()->isHidden());
    }

    // Once the floating bar has been clicked it holds the keyboard; Esc
    // there still leaves the area's full screen, not just the window's.
    void escapeInTheFloatingBarLeavesTheArea()
    {
        joined(0, 2);
        area()->fullScreenClicked(true);
        QWidget* bar = f.window->getFullScreenBar();
        QVERIFY(bar->isVisible());
        bar->activateWindow();
        // The bar is tied to the videos' window, and counts as active while
        // that window is: the keyboard is the bar's once it has the focus.
        QTRY_COMPARE(QGuiApplication::focusWindow(), bar->windowHandle());
        QTest::keyClick(bar, Qt::Key_Escape);
        QVERIFY(!area()->isFullScreen());
        QVERIFY(!area()->fullScreenButton()->isChecked());
        QCOMPARE(area()->parentWidget(), static_cast<QWidget*>(f.window.data()));
        QVERIFY(f.window->isVisible());
        QVERIFY(bar->isHidden());
    }

    // In the integrated layout the button only takes the state.
    void integratedLayoutOnlySetsTheState()
    {
        joined(0, 1);
        area()->fullScreenClicked(true);
        QVERIFY(area()->fullScreenButton()->isChecked());
        QVERIFY(!area()->isFullScreen());
        QCOMPARE(area()->parentWidget(), static_cast<QWidget*>(f.window.data()));
        area()->fullScreenClicked(false);
        QVERIFY(!area()->fullScreenButton()->isChecked());
    }

    // A tile alone on the screen, titled with the meeting id, and back in
    // its place.
    void tileGoesFullScreenAndBack()
    {
        joined(0, 2);
        uservideowidget* bob = tile(2);
        const QRect before = bob->geometry();
        const WId surface = bob->renderWidget()->winId();
        bob->fullScreen();
        QVERIFY(bob->isFullScreen());
        QVERIFY(bob->isListFullScreen());
        QWidget* screenWindow = bob->window();
        QVERIFY(screenWindow != f.window && screenWindow->isVisible());
        QCOMPARE(screenWindow->windowTitle(), QStringLiteral("TalvoClient-123456"));
        QVERIFY(screenWindow->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(area()->fullScreenVideo(), bob);
        QVERIFY(!f.window->isVisible());

        QTest::keyClick(bob, Qt::Key_Escape);
        QVERIFY(!bob->isFullScreen());
        QCOMPARE(bob->parentWidget(), static_cast<QWidget*>(area()));
        QCOMPARE(bob->geometry(), before);
        QVERIFY(!area()->fullScreenVideo());
        QVERIFY(f.window->isVisible());
        // The engine draws into the window it was handed: the same one.
        QCOMPARE(bob->renderWidget()->winId(), surface);
    }

    // "VideoFullScreen": on for a tile already full screen changes nothing,
    // on for another tile moves the full screen, off brings every tile back.
    void roomFullScreen()
    {
        joined(0, 2);
        f.publish("VideoFullScreen", 0, fullScreenBody(2, 0, true), "VideoFullScreen");
        QVERIFY(tile(2)->isFullScreen());
        f.publish("VideoFullScreen", 0, fullScreenBody(2, 0, true), "VideoFullScreen");
        QVERIFY(tile(2)->isFullScreen());
        QVERIFY(tile(2)->window() != f.window);
        f.publish("VideoFullScreen", 0, fullScreenBody(3, 0, true), "VideoFullScreen");
        QVERIFY(!tile(2)->isFullScreen());
        QVERIFY(tile(3)->isFullScreen());
        f.publish("VideoFullScreen", 0, fullScreenBody(9, 0, false), "VideoFullScreen");
        QVERIFY(tile(3)->isFullScreen());
        f.publish("VideoFullScreen", 0, fullScreenBody(3, 0, false), "VideoFullScreen");
        QVERIFY(!tile(3)->isFullScreen());
        QCOMPARE(tile(3)->parentWidget(), static_cast<QWidget*>(area()));
        // An attendee sends nothing.
        QVERIFY(f.calls(QStringLiteral("PubMsg(VideoFullScreen")).isEmpty());
    }

    // The chairman of a room with an imposed layout publishes its tile's
    // full screen, both ways.
    void chairmanPublishes()
    {
        joined(1, 2);
        f.publish("LayoutMode", 1, TLVariant(2), "LayoutMode");
        f.engine->calls.clear();
        tile(2)->fullScreen();
        tile(2)->fullScreen();
        QCOMPARE(f.calls(QStringLiteral("PubMsg(VideoFullScreen")),
                 (QStringList{"PubMsg(VideoFullScreen,0,0,VideoFullScreen,,{\"fullScreen\":true,\"index\":0,\"userId\":2})",
                              "PubMsg(VideoFullScreen,0,0,VideoFullScreen,,{\"fullScreen\":false,\"index\":0,\"userId\":2})"}));
    }

    // A tile full screen from the data area goes back to the data area.
    void tileFromTheDataAreaReturnsThere()
    {
        joined(0, 1);
        uservideowidget* bob = tile(2);
        bob->changeBordVideo();
        dataareawidget* data = f.window->getDataAreaWidget();
        QCOMPARE(bob->parentWidget(), static_cast<QWidget*>(data));
        f.publish("VideoFullScreen", 0, fullScreenBody(2, 0, true), "VideoFullScreen");
        QVERIFY(bob->isFullScreen());
        QVERIFY(bob->window() != f.window);
        QVERIFY(!bob->isListFullScreen());
        f.publish("VideoFullScreen", 0, fullScreenBody(2, 0, false), "VideoFullScreen");
        QVERIFY(!bob->isFullScreen());
        QCOMPARE(bob->parentWidget(), static_cast<QWidget*>(data));
        QCOMPARE(data->getCurrentWidget(), static_cast<QWidget*>(bob));
        QVERIFY(!area()->videoList().contains(bob));
    }

    void popOutHeight_data()
    {
        QTest::addColumn<int>("tiles");
        QTest::addColumn<int>("height");
        // 16 : 9 tiles fitted into 300 x 530.
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("one") << 1 << 173;
        QTest::newRow("two") << 2 << 342;
    }

    void popOutHeight()
    {
        QFETCH(int, tiles);
        QFETCH(int, height);
        joined(0, 2);
        emit f.window->signal_controlVideo(2, 0, false);
        emit f.window->signal_controlVideo(3, 0, false);
        for (int i = 0; i < tiles; ++i)
            emit f.window->signal_controlVideo(2 + i, 0, true);
        QCOMPARE(area()->getVideoAreaHeight(300), height);
        area()->setPopVideoArea(true);
        QVERIFY(area()->fullScreenButton()->isHidden());
        QVERIFY(area()->startPage()->isHidden());
        area()->setPopVideoArea(false);
        QVERIFY(!area()->fullScreenButton()->isHidden());
        QCOMPARE(area()->startPage()->isHidden(), tiles != 0);
    }

    // With one screen the area's context menu does not open.
    void oneScreenNoScreenMenu()
    {
        joined(0, 2);
        QCOMPARE(QGuiApplication::screens().size(), 1);
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), area()->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(area(), &event);
        QVERIFY(!area()->screenMenu());
        QCOMPARE(area()->getScreenMode(), 0);
    }
};

TALVO_MEETING_TEST_MAIN(TestVideoFullScreen)

#include "tst_videofullscreen.moc"
