// The whiteboard tile: a video swapped with the whiteboard by the tile's menu,
// by drops and by the room's "ChangeWhitebd", given back the same ways, and
// the rights that allow it; in a joined meeting window on the scripted engine
// with a recording whiteboard in the data area.

#include <QDragEnterEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>

#include "AppAccessors.h"
#include "FakeWhiteBroad.h"
#include "MeetingFixture.h"
#include "MeetingTestMain.h"
#include "Utilities.h"
#include "gui/LngTexts.h"
#include "meeting/IxoMeeting.h"
#include "meeting/dataareawidget.h"
#include "video/WhiteBordShellWidget.h"
#include "video/uservideowidget.h"
#include "video/videoareawidget.h"

namespace {

QAction* actionNamed(QMenu* menu, const QString& text)
{
    if (!menu)
        return nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

TLVariant changeBody(int userId, int videoId, bool toMain)
{
    TLVariant body(TLVariantType_Object);
    body["userId"] = userId;
    body["vid"] = videoId;
    body["toMain"] = toMain;
    return body;
}

} // namespace

class TestVideoSwap : public QObject
{
    Q_OBJECT

private:
    MeetingFixture f;
    FakeWhiteBroad* board = nullptr;
    uservideowidget* bob = nullptr;
    uservideowidget* carol = nullptr;

    videoareawidget* area() const { return f.window->getVideoAreaWidget(); }
    dataareawidget* data() const { return f.window->getDataAreaWidget(); }

    // User 1 in the integrated layout with the videos of Bob (2) and Carol (3).
    void joined(int role)
    {
        f.join(role);
        f.window->resize(1400, 900);
        f.window->slotOnLayoutChange(1);
        f.userIn(new MeetingUser(2, "Bob"));
        f.userIn(new MeetingUser(3, "Carol"));
        emit f.window->signal_controlVideo(2, 0, true);
        emit f.window->signal_controlVideo(3, 0, true);
        bob = area()->getVideoWidget(2, 0);
        carol = area()->getVideoWidget(3, 0);
        QVERIFY(bob && carol);
        f.engine->calls.clear();
    }

    // The room imposes its layout and synchronises video automatically;
    // the change closes the videos, which are opened again.
    void synchronisedRoom()
    {
        f.publish("LayoutMode", 1, TLVariant(1), "LayoutMode");
        f.publish("SyncVideoMode", 1, TLVariant(true), "SyncVideoMode");
        emit f.window->signal_controlVideo(2, 0, true);
        emit f.window->signal_controlVideo(3, 0, true);
        f.engine->calls.clear();
    }

    QStringList grid() const
    {
        QStringList keys;
        for (const uservideowidget* tile : area()->videoList())
            keys << (tile->inherits("WhiteBordShellWidget") ? QStringLiteral("board")
                                                           : QString::number(tile->getUserId()));
        return keys;
    }

    // The video in the data area, and the board in the grid.
    void verifySwapped(uservideowidget* tile)
    {
        QCOMPARE(data()->getDataVideoWidget(), tile);
        QCOMPARE(tile->parentWidget(), static_cast<QWidget*>(data()));
        QCOMPARE(data()->getCurrentWidget(), static_cast<QWidget*>(tile));
        QVERIFY(tile->isBordVideo());
        auto* shell = qobject_cast<WhiteBordShellWidget*>(area()->getBordShell());
        QVERIFY(shell);
        QCOMPARE(shell->dataWidget(), static_cast<QWidget*>(board));
        QCOMPARE(board->parentWidget(), static_cast<QWidget*>(shell));
        QVERIFY(!area()->isBordShellRemoved());
        // The video keeps its key while it is out of the grid.
        QCOMPARE(area()->getVideoWidget(tile->getUserId(), tile->getVideoId()), tile);
    }

    void verifyBoardBack()
    {
        QVERIFY(!area()->hasBordShell());
        QVERIFY(!area()->getBordShell());
        QVERIFY(area()->isBordShellRemoved());
        QCOMPARE(board->parentWidget(), static_cast<QWidget*>(data()));
        QCOMPARE(data()->getCurrentWidget(), static_cast<QWidget*>(board));
        QVERIFY(!board->isHidden());
    }

private slots:
    void init()
    {
        f.reset();
        FakeWhiteBroad::reinstall(&f.engine->calls, &board);
    }

    void cleanupTestCase() { dataareawidget::setBoardFactory(nullptr); }

    // The tile's menu swaps; a second swap first gives the first video
    // back; the menu of the video in the data area gives it back.
    void menuSwapsAndGivesBack()
    {
        joined(0);
        QAction* swap = actionNamed(bob->buildContextMenu(), LngTexts::lng_videowidget_mainvideo);
        QVERIFY(swap);
        QVERIFY(!swap->isChecked());
        swap->trigger();
        verifySwapped(bob);
        QCOMPARE(grid(), (QStringList{"board", "3"}));
        QCOMPARE(area()->getBordShell()->getIndex(), 0);
        // Not synchronised: nothing goes to the room.
        QVERIFY(f.calls(QStringLiteral("PubMsg(ChangeWhitebd")).isEmpty());

        carol->changeBordVideo();
        verifySwapped(carol);
        QCOMPARE(bob->parentWidget(), static_cast<QWidget*>(area()));
        QVERIFY(!bob->isBordVideo());
        QCOMPARE(grid(), (QStringList{"2", "board"}));

        QAction* back = actionNamed(carol->buildContextMenu(), LngTexts::lng_videowidget_reduction);
        QVERIFY(back);
        QVERIFY(back->isChecked());
        back->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        verifyBoardBack();
        QCOMPARE(grid(), (QStringList{"2", "3"}));

        // The board's own tile offers only the way back.
        carol->changeBordVideo();
        QMenu* shellMenu = area()->getBordShell()->buildContextMenu();
        QCOMPARE(shellMenu->actions().size(), 1);
        shellMenu->actions().first()->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        verifyBoardBack();
    }

    // A tile dropped on the whiteboard swaps with it; the whiteboard dropped
    // on the video in the data area gives the video back.
    void dropsSwapAndGiveBack()
    {
        joined(0);
        emit bob->sig_videoChanged(bob);  // the drag begins
        uservideowidget::setDraggedVideo(bob);
        data()->OnDropDataWidget();
        QCoreApplication::processEvents();
        verifySwapped(bob);
        QVERIFY(!uservideowidget::draggedVideo());

        QMimeData board;
        board.setText(QStringLiteral("changeDataVideo"));
        board.setData(QStringLiteral("change"), "bordTovideo");
        QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, &board, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(bob, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::MoveAction, &board, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(bob, &drop);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        verifyBoardBack();
        QCOMPARE(grid(), (QStringList{"2", "3"}));
    }

    // The chairman of a synchronised room publishes its swaps, both ways.
    void chairmanPublishesSwaps()
    {
        joined(1);
        synchronisedRoom();
        bob->changeBordVideo();
        verifySwapped(bob);
        bob->reductionBordVideo();
        QCOMPARE(f.calls(QStringLiteral("PubMsg(ChangeWhitebd")),
                 (QStringList{"PubMsg(ChangeWhitebd,0,0,ChangeWhitebd,,{\"toMain\":true,\"userId\":2,\"vid\":0})",
                              "PubMsg(ChangeWhitebd,0,0,ChangeWhitebd,,{\"toMain\":false,\"userId\":2,\"vid\":0})"}));
    }

    // Another client applies a received swap a second later; "toMain"
    // false with user 0 gives back whatever video the data area shows,
    // unless that video is full screen on its own.
    void roomSwapArrivesASecondLater()
    {
        joined(0);
        synchronisedRoom();
        f.publish("ChangeWhitebd", 0, changeBody(3, 0, true), "ChangeWhitebd");
        QTest::qWait(700);
        QVERIFY(!area()->hasBordShell());
        QTRY_VERIFY_WITH_TIMEOUT(area()->hasBordShell(), 2000);
        verifySwapped(carol);
        // An attendee publishes nothing.
        QVERIFY(f.calls(QStringLiteral("PubMsg(ChangeWhitebd")).isEmpty());

        carol->fullScreen();
        area()->applyChangeWhitebd(false, 0, 0);
        QVERIFY(area()->hasBordShell());
        carol->fullScreen();

        f.publish("ChangeWhitebd", 0, changeBody(0, 0, false), "ChangeWhitebd");
        QTRY_VERIFY_WITH_TIMEOUT(!area()->hasBordShell(), 2000);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        verifyBoardBack();
        QCOMPARE(grid(), (QStringList{"2", "3"}));
    }

    // The data area showing no video tile: the board still comes back.
    void removalWithoutAVideoTile()
    {
        joined(0);
        bob->changeBordVideo();
        verifySwapped(bob);
        // The tile goes away while it is in the data area.
        delete bob;
        bob = nullptr;
        QVERIFY(!data()->getDataVideoWidget());
        area()->removeDataWidget();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        verifyBoardBack();
        QCOMPARE(grid(), QStringList{"3"});
    }

    // Clearing the area brings the board home before the tiles go.
    void clearingGivesTheBoardBack()
    {
        joined(0);
        bob->changeBordVideo();
        area()->ClearVideo();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        verifyBoardBack();
        QCOMPARE(area()->getVideoCount(), 0);
        QCOMPARE(area()->cachedVideo(2, 0), bob);
    }

    void rearrangeRight_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<bool>("layoutMode");
        QTest::addColumn<bool>("syncVideo");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("attendee, free room") << 0 << false << false << true;
        QTest::newRow("attendee, imposed layout") << 0 << true << false << false;
        QTest::newRow("attendee, synchronised video") << 0 << false << true << false;
        QTest::newRow("chairman, synchronised room") << 1 << true << true << true;
    }

    // Without the rearrange right there is no swap in the menu and a drop
    // does nothing.
    void rearrangeRight()
    {
        QFETCH(int, role);
        QFETCH(bool, layoutMode);
        QFETCH(bool, syncVideo);
        QFETCH(bool, allowed);
        joined(role);
        if (layoutMode)
            f.publish("LayoutMode", 1, TLVariant(1), "LayoutMode");
        if (syncVideo)
            f.publish("SyncVideoMode", 1, TLVariant(false), "SyncVideoMode");
        // Synchronised video closes the tiles: open them again.
        emit f.window->signal_controlVideo(2, 0, true);
        emit f.window->signal_controlVideo(3, 0, true);
        QMenu* menu = bob->buildContextMenu();
        QCOMPARE(actionNamed(menu, LngTexts::lng_videowidget_mainvideo) != nullptr, allowed);
        QVERIFY(!actionNamed(menu, LngTexts::lng_videowidget_reduction));

        // A drop from outside the grid swaps the tile dropped on.
        QMimeData video;
        video.setText(QStringLiteral("changeDataVideo"));
        QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, &video, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(bob, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::MoveAction, &video, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(bob, &drop);
        QCOMPARE(area()->hasBordShell(), allowed);
    }
};

TALVO_MEETING_TEST_MAIN(TestVideoSwap)

#include "tst_videoswap.moc"
