// The data area and the video area on a second screen. Runs in a virtual X
// server with two screens of different sizes (see CMakeLists.txt), so the
// screen an area moved to shows in its geometry.

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "AppAccessors.h"
#include "Application.h"
#include "FakeWhiteBroad.h"
#include "MeetingFixture.h"
#include "MeetingTestMain.h"
#include "Utilities.h"
#include "gui/LanguageLoader.h"
#include "gui/LngTexts.h"
#include "meeting/DataBtnWidget.h"
#include "meeting/IxoMeeting.h"
#include "meeting/dataareawidget.h"
#include "tlui/tlbutton.h"
#include "video/uservideowidget.h"
#include "video/videoareawidget.h"

class TestSecondScreen : public QObject
{
    Q_OBJECT

private:
    MeetingFixture f;
    FakeWhiteBroad* board = nullptr;

    dataareawidget* area() const { return f.window->getDataAreaWidget(); }

    // Opens the area's screen menu and picks its only entry when asked.
    QStringList openScreenMenu(bool pick) { return openMenuOf(area(), pick); }

    QStringList openMenuOf(QWidget* target, bool pick)
    {
        QStringList entries;
        QTimer::singleShot(0, this, [&entries, pick] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction* action : menu->actions())
                entries << action->text();
            if (pick && !menu->actions().isEmpty())
                menu->actions().first()->trigger();
            menu->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), target->mapToGlobal(QPoint(10, 10)));
        QCoreApplication::sendEvent(target, &event);
        return entries;
    }

private slots:
    void initTestCase()
    {
        if (QGuiApplication::screens().size() < 2)
            QSKIP("needs an X server with two screens");
    }

    void init()
    {
        f.reset();
        dataareawidget::resetProcessState();
        FakeWhiteBroad::install(&f.engine->calls, &board);
        // The usual switches and the meeting's clock: it ends a minute from
        // now.
        f.open();
        f.connect(1, 0, QStringLiteral("111111111101111111000000"), 0, f.now + 60);
        f.completePresence();
        f.engine->calls.clear();
        f.window->setGeometry(QGuiApplication::screens().at(0)->geometry().adjusted(50, 50, -50, -50));
        f.window->show();
        f.window->slotOnLayoutChange(1);
    }

    void cleanupTestCase() { dataareawidget::setBoardFactory(nullptr); }

    void dataAreaMovesToTheOtherScreenAndBack()
    {
        const QRect other = QGuiApplication::screens().at(1)->geometry();
        QCOMPARE(openScreenMenu(true), QStringList{LngTexts::lng_ixomeeting_tosubscreen});
        QVERIFY(area()->isSubScreen());
        // In a window of its own there, which it fills.
        QVERIFY(area()->window() != f.window.data());
        QCOMPARE(area()->window()->geometry(), other);
        QTRY_COMPARE_WITH_TIMEOUT(area()->size(), other.size(), kPatienceMs);
        // The tab strip comes along; the window shows the videos alone.
        QCOMPARE(area()->getDataBtnWidget()->parentWidget(), static_cast<QWidget*>(area()));
        QVERIFY(!f.window->getVideoAreaWidget()->isHidden());
        QVERIFY(!f.window->isIntegratedOnPrimaryScreen());

        QCOMPARE(openScreenMenu(false), QStringList{LngTexts::lng_ixomeeting_primersubscreen});
        // A double click on the second screen brings the area back.
        QTest::mouseDClick(area(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        QVERIFY(!area()->isSubScreen());
        QCOMPARE(area()->parentWidget(), static_cast<QWidget*>(f.window.data()));
        QVERIFY(!area()->isFullScreen());
        QVERIFY(f.window->isIntegratedOnPrimaryScreen());
    }

    void aNewScreenMenuReplacesTheOld()
    {
        openScreenMenu(false);
        QPointer<QMenu> first = area()->screenMenu();
        QVERIFY(first);
        openScreenMenu(false);
        QVERIFY(area()->screenMenu() != first);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!first);
        QVERIFY(area()->screenMenu());
    }

    // The video area's own menu: with two screens it offers the move, and on
    // the second screen the way back.
    void videoAreaScreenMenu()
    {
        videoareawidget* video = f.window->getVideoAreaWidget();
        f.window->slotOnLayoutChange(2);
        QCOMPARE(openMenuOf(video, true), QStringList{LngTexts::lng_ixomeeting_tosubscreen});
        QCOMPARE(video->getScreenMode(), 1);
        QVERIFY(video->window() != f.window.data());
        QCOMPARE(video->window()->geometry(), QGuiApplication::screens().at(1)->geometry());
        QTRY_COMPARE_WITH_TIMEOUT(video->size(), QGuiApplication::screens().at(1)->size(), kPatienceMs);
        QVERIFY(video->fullScreenButton()->isHidden());
        QCOMPARE(openMenuOf(video, true), QStringList{LngTexts::lng_ixomeeting_primersubscreen});
        QCOMPARE(video->getScreenMode(), 0);
        QCOMPARE(video->parentWidget(), static_cast<QWidget*>(f.window.data()));
        // Back on the primary screen the menu offers the move again.
        QCOMPARE(openMenuOf(video, false), QStringList{LngTexts::lng_ixomeeting_tosubscreen});
        QCOMPARE(video->getScreenMode(), 2);
    }

    // On the second screen a tile pressed and released over another swaps
    // places with it.
    void videoAreaDropOnTheSecondScreen()
    {
        videoareawidget* video = f.window->getVideoAreaWidget();
        f.window->slotOnLayoutChange(2);
        f.userIn(new MeetingUser(2, "Bob"));
        f.userIn(new MeetingUser(3, "Carol"));
        emit f.window->signal_controlVideo(2, 0, true);
        emit f.window->signal_controlVideo(3, 0, true);
        f.window->onShowVideoToSubScreen();
        QCOMPARE(video->getScreenMode(), 1);
        uservideowidget* bob = video->getVideoWidget(2, 0);
        uservideowidget* carol = video->getVideoWidget(3, 0);
        QCOMPARE(video->videoList().indexOf(bob), 0);
        QTest::mousePress(bob, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        const QPoint overCarol = bob->mapFrom(video, carol->geometry().center());
        QTest::mouseRelease(bob, Qt::LeftButton, Qt::NoModifier, overCarol);
        QCOMPARE(video->videoList().indexOf(carol), 0);
        QCOMPARE(video->videoList().indexOf(bob), 1);
        f.window->onShowVideoToPrimerScreen();
    }

    void videoAreaMovesToTheOtherScreenAndBack()
    {
        videoareawidget* video = f.window->getVideoAreaWidget();
        f.window->onShowVideoToSubScreen();
        QVERIFY(video->window() != f.window.data());
        QCOMPARE(video->window()->geometry(), QGuiApplication::screens().at(1)->geometry());
        QTRY_COMPARE_WITH_TIMEOUT(video->size(), QGuiApplication::screens().at(1)->size(), kPatienceMs);
        QCOMPARE(video->getScreenMode(), 1);
        QVERIFY(!f.window->isIntegratedOnPrimaryScreen());
        f.window->onShowVideoToPrimerScreen();
        QCOMPARE(video->parentWidget(), static_cast<QWidget*>(f.window.data()));
        QCOMPARE(video->getScreenMode(), 0);
    }

    // Whatever ends the meeting for this window, the area on the second
    // screen comes back into it: nothing would bring it back later. Only one
    // area at a time is on the second screen.
    void leavingBringsTheAreaBack_data()
    {
        QTest::addColumn<int>("way");
        QTest::addColumn<bool>("videos");
        const char* ways[] = {"connection break", "kick-out", "meeting end"};
        for (int way = 0; way < 3; ++way) {
            QTest::addRow("%s, data area", ways[way]) << way << false;
            QTest::addRow("%s, video area", ways[way]) << way << true;
        }
    }

    void leavingBringsTheAreaBack()
    {
        QFETCH(int, way);
        QFETCH(bool, videos);
        videoareawidget* video = f.window->getVideoAreaWidget();
        if (videos)
            f.window->onShowVideoToSubScreen();
        else
            f.window->onShowDataToSubScreen();
        QVERIFY(!f.window->isIntegratedOnPrimaryScreen());
        QSignalSpy cleared(f.window.data(), &IxoMeeting::sig_clearData);
        if (way == 0) {
            f.result("NetConnection.Connect.Exception");
        } else if (way == 1) {
            f.window->OnKickOut(0);
        } else {
            f.now += 60;
            f.window->meetingClockTick();
        }
        QTRY_COMPARE(cleared.size(), 1);
        QVERIFY(!area()->isSubScreen());
        QCOMPARE(area()->parentWidget(), static_cast<QWidget*>(f.window.data()));
        QCOMPARE(video->parentWidget(), static_cast<QWidget*>(f.window.data()));
        QVERIFY(video->getScreenMode() != 1);
    }
};

TALVO_MEETING_TEST_MAIN(TestSecondScreen)

#include "tst_secondscreen.moc"
