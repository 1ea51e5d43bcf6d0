/*
 * Drives the chairman's control panel through its boxes, buttons and setters, and checks what each
 * change sends to the room. Before each test a new window is joined as user 1 and its panel
 * opened, and the engine's log of calls is emptied. A test then changes something, lets the
 * delayed apply run or forces it, and compares the log, the shown boxes and the session. The
 * hands-up and rotation tests emit the window's signals themselves, in place of the messages other
 * clients would cause. The log is shared by all steps of a test, so it is cleared wherever earlier
 * calls would disturb a count.
 */
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include "CMeetingSession.h"
#include "CollabFixture.h"
#include "collab/moderatorCtlWidget.h"
#include "gui/BubbleWidget.h"
#include "gui/LngTexts.h"
#include "tlui/tlbutton.h"
#include "tlui/tlcheckbox.h"
#include "video/VideoLoopWidget.h"

namespace {

// The values are array indexes: kSetters, the array in boxOf() and the list filled by getStates()
// must keep this same order. Global is 4, for example, and the "global sync" row expects true at
// position 4 of its states.
enum Box { Lock, Free, MainSpeak, Record, Global, Manual };

using Setter = void (moderatorCtlWidget::*)(bool);
// Member pointers let one loop call any mode's setter on whichever panel is current. The entries
// follow Box, so a new mode needs its setter here and its box in boxOf() at the same position.
const Setter kSetters[] = {&moderatorCtlWidget::setLockState,      &moderatorCtlWidget::setFreeState,
                           &moderatorCtlWidget::setMainSpeakState, &moderatorCtlWidget::setRecordState,
                           &moderatorCtlWidget::setGlobalState,    &moderatorCtlWidget::setManualState};

// The index is not checked, so it must be a Box value from 0 to 5. The array is built on each call
// because the boxes belong to the panel passed in.
TLCheckBox* boxOf(moderatorCtlWidget* panel, int box)
{
    TLCheckBox* boxes[] = {panel->lockBox(),   panel->freeBox(),   panel->mainSpeakBox(),
                           panel->recordBox(), panel->globalBox(), panel->manualBox()};
    return boxes[box];
}

} // namespace

class TestModeratorPanel : public QObject
{
    Q_OBJECT

    CollabFixture f;

    // Asked of the window each time, so that no panel pointer is kept across f.reset().
    moderatorCtlWidget* panel() const { return f.window->getMenuArea()->getModeratorCtlWidget(); }

    // Room messages and client functions the panel caused, with the pending
    // synchronisation applied.
    QStringList effects()
    {
        // A change of the sync boxes is sent after a delay, so without this the log would still
        // lack its messages. The check for a pending apply keeps the test from forcing one that
        // the panel did not ask for itself.
        if (panel()->isApplyPending())
            panel()->applySync();
        QStringList out;
        // The calls keep their order, which the expected lists rely on. The log is read but not
        // emptied: a caller that wants the effects of one step has to clear it before the next.
        for (const QString& call : f.engine->calls) {
            if (call.startsWith(QLatin1String("PubMsg")) || call.startsWith(QLatin1String("DelMsg"))
                || call.startsWith(QLatin1String("CallClientFunction")))
                out << call;
        }
        return out;
    }

    // A fresh chairman's window whose panel is open.
    void openAsChairman()
    {
        // The order matters. showPopupWidget() hides a panel that is already shown, so it needs
        // the fresh state after the reset, and the log is cleared last so that calls made by
        // joining and opening are not taken for effects of the test.
        f.reset();
        f.join(1);
        f.window->getMenuArea()->showPopupWidget(panel());
        f.engine->calls.clear();
    }

private slots:
    // Qt Test runs this before each test function and again before each data row.
    void init() { openAsChairman(); }

    // Each box reaches the room as the session call its mode asks for, and
    // the remote control's setter does exactly what a click does.
    void boxesAndSetters_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QStringList>("presses"); // each press toggles the box once
        // Compared with startsWith(), so a row fixes the kind and order of the messages but not
        // their remaining arguments.
        QTest::addColumn<QStringList>("expected"); // prefixes of the effects, in order
        QTest::addColumn<QList<bool>>("states"); // the shown panel allows recording, as the room does

        // The rows show the starting point: free speaking, main speaker and recording are on,
        // while lock, global and manual are off. One press therefore turns the lock on but free
        // speaking off, and each row's states differ from the start just by what its presses
        // changed.
        QTest::newRow("lock on") << int(Lock) << QStringList{"on"} << QStringList{"PubMsg(LockRoom"}
                                 << QList<bool>{true, true, true, true, false, false};
        // The lock is set by publishing a message and lifted by deleting it, so two presses give
        // two effects and end in the starting states.
        QTest::newRow("lock on and off") << int(Lock) << QStringList{"on", "off"}
                                         << QStringList{"PubMsg(LockRoom", "DelMsg(LockRoom"}
                                         << QList<bool>{false, true, true, true, false, false};
        QTest::newRow("free speaking off") << int(Free) << QStringList{"off"} << QStringList{"PubMsg(SpeakMode"}
                                           << QList<bool>{false, false, true, true, false, false};
        QTest::newRow("main speaker off") << int(MainSpeak) << QStringList{"off"}
                                          << QStringList{"PubMsg(ControlMode"}
                                          << QList<bool>{false, true, false, true, false, false};
        QTest::newRow("recording forbidden") << int(Record) << QStringList{"off"}
                                             << QStringList{"PubMsg(AllowRecord"}
                                             << QList<bool>{false, true, true, false, false, false};
        // Global sync: both follow boxes, synchronised video 1 and the layout.
        QTest::newRow("global sync") << int(Global) << QStringList{"on"}
                                     << QStringList{"PubMsg(SyncVideoMode", "DelMsg(SyncWatchVideo", "PubMsg(LayoutMode"}
                                     << QList<bool>{false, true, true, true, true, false};
        // Manual sync: mode 2, the side bars hidden once, layout follows.
        QTest::newRow("manual sync") << int(Manual) << QStringList{"on"}
                                     << QStringList{"PubMsg(SyncVideoMode", "PubMsg(HideSidebar", "PubMsg(LayoutMode"}
                                     << QList<bool>{false, true, true, true, false, true};
        // Switching on sends three messages and switching off two: the mode and the layout are
        // deleted, but nothing is sent to bring the side bars back. That makes five entries, not
        // six.
        QTest::newRow("manual sync off again") << int(Manual) << QStringList{"on", "off"}
                                               << QStringList{"PubMsg(SyncVideoMode", "PubMsg(HideSidebar",
                                                              "PubMsg(LayoutMode", "DelMsg(SyncVideoMode",
                                                              "DelMsg(LayoutMode"}
                                               << QList<bool>{false, true, true, true, false, false};
    }

    void boxesAndSetters()
    {
        QFETCH(int, box);
        QFETCH(QStringList, presses);
        QFETCH(QStringList, expected);
        QFETCH(QList<bool>, states);

        QStringList byClick, bySetter;
        QList<bool> clickStates, setterStates;
        // The click pass and the setter pass each get a newly opened panel, so the second does not
        // start from states the first left behind.
        for (const bool click : {true, false}) {
            openAsChairman();
            QStringList seen;
            for (const QString& press : presses) {
                // A click toggles and ignores the text of the press, while the setter takes its
                // value from it. The presses must therefore alternate, beginning with the opposite
                // of the starting state, or the two passes would do different things.
                if (click)
                    QTest::mouseClick(boxOf(panel(), box), Qt::LeftButton);
                else
                    (panel()->*kSetters[box])(press == QLatin1String("on"));
                // Taking the effects after each press applies that press on its own. If "on" and
                // "off" ran together, the delayed apply would see just the final state and the
                // messages of the first press would be lost.
                seen << effects();
                f.engine->calls.clear();
            }
            QList<bool> now;
            panel()->getStates(now);
            (click ? byClick : bySetter) = seen;
            (click ? clickStates : setterStates) = now;
        }
        // Whole messages are compared here, not prefixes. Once both passes are known to agree,
        // checking the setter's results against the table covers the clicks too.
        QCOMPARE(bySetter, byClick);
        QCOMPARE(setterStates, clickStates);
        QCOMPARE(setterStates, states);
        // The size comes first because at(i) must not go past the end of a shorter list, and
        // because a surplus message would slip through the prefix loop.
        QVERIFY2(bySetter.size() == expected.size(), qPrintable(bySetter.join(QLatin1Char('\n'))));
        for (int i = 0; i < expected.size(); ++i)
            QVERIFY2(bySetter.at(i).startsWith(expected.at(i)), qPrintable(bySetter.join(QLatin1Char('\n'))));
    }

    void globalSyncFollowsAndExcludesManual()
    {
        panel()->setGlobalState(true);
        QVERIFY(panel()->layoutFollowBox()->isChecked());
        QVERIFY(panel()->videoFollowBox()->isChecked());
        QVERIFY(!panel()->manualBox()->isEnabled());
        // The boxes have already changed at this point, but the room has not been told. The
        // session takes on the layout and sync mode 1 in applySync().
        QVERIFY(panel()->isApplyPending());
        panel()->applySync();
        QVERIFY(f.session()->HasLayoutMode());
        QCOMPARE(f.session()->GetSyncVideoMode(), 1);

        // The remote control turns manual on although its box is disabled.
        f.engine->calls.clear();
        panel()->setManualState(true);
        // This call also applies the pending change, so it must come before the session's mode is
        // read below. Mode 1 becomes 2, the layout goes on following, and the video box is
        // released and disabled.
        const QStringList seen = effects();
        QVERIFY(!panel()->globalBox()->isChecked());
        QVERIFY(panel()->layoutFollowBox()->isChecked());
        QVERIFY(!panel()->videoFollowBox()->isChecked());
        QVERIFY(!panel()->globalBox()->isEnabled());
        QVERIFY(!panel()->videoFollowBox()->isEnabled());
        QCOMPARE(f.session()->GetSyncVideoMode(), 2);
        QCOMPARE(seen.filter(QStringLiteral("PubMsg(HideSidebar")).size(), 1);
    }

    // Changes within 100 ms end in one apply with the final states.
    void oneApplyAfterTheLastChange()
    {
        // The event loop gets no turn between these three calls, so nothing can be sent yet. They
        // end in "on", which must give one publish and no delete; applying each change by itself
        // would leave more messages in the log.
        panel()->setGlobalState(true);
        panel()->setGlobalState(false);
        panel()->setGlobalState(true);
        QVERIFY(panel()->isApplyPending());
        QVERIFY(f.calls(QStringLiteral("PubMsg(SyncVideoMode")).isEmpty());
        // This wait runs the event loop, which lets the delay expire. The 2000 ms are an upper
        // limit; the test goes on as soon as nothing is pending.
        QTRY_VERIFY_WITH_TIMEOUT(!panel()->isApplyPending(), 2000);
        QCOMPARE(f.calls(QStringLiteral("PubMsg(SyncVideoMode")).size(), 1);
        QCOMPARE(f.calls(QStringLiteral("DelMsg(SyncVideoMode")).size(), 0);
    }

    // Applied at once (as the remote control's setters and a test do), a
    // change is not applied again when its 100 ms would have ended.
    void anApplyDoneAtOnceIsNotRepeated()
    {
        panel()->setGlobalState(true);
        panel()->applySync();
        QCOMPARE(f.calls(QStringLiteral("PubMsg(SyncVideoMode")).size(), 1);
        f.engine->calls.clear();
        // Its 100 ms pass before the event loop gets a turn, as they may
        // on a busy machine.
        QThread::msleep(150);
        // The sleep blocked the event loop, so a timer still running is overdue by now and would
        // fire in this turn. applySync() must therefore have ended the delay as well as sent the
        // message.
        QCoreApplication::processEvents();
        // Other timers (a tile's bitrate, say) may ask the engine meanwhile;
        // what must not come again is anything sent to the room.
        const QStringList roomCalls = f.calls(QStringLiteral("PubMsg(")) + f.calls(QStringLiteral("DelMsg("));
        QVERIFY2(roomCalls.isEmpty(), qPrintable(roomCalls.join(QLatin1Char('\n'))));
    }

    // Showing reads the room; nothing goes back to it.
    void showingWritesTheBoxesOnly()
    {
        f.window->getMenuArea()->showPopupWidget(panel()); // hides it
        // The session is changed while the panel is hidden, so the boxes can learn of it just by
        // being shown. The values do not all run the same way: speak mode 1 leaves the free box
        // unchecked, while record mode 0 checks the record box.
        f.session()->SetLockRoom(true);
        f.session()->SetSpeakMode(1);
        f.session()->SetRecordMode(0);
        f.engine->calls.clear();
        f.window->getMenuArea()->showPopupWidget(panel());
        QVERIFY(panel()->isVisible());
        QVERIFY(panel()->lockBox()->isChecked());
        QVERIFY(!panel()->freeBox()->isChecked());
        QVERIFY(panel()->recordBox()->isChecked());
        // Writing the boxes on show must not take the path of a user's change, or opening the
        // panel would send the room's own state back to it.
        QVERIFY(!panel()->isApplyPending());
        QVERIFY(f.engine->calls.isEmpty());
        QVERIFY(panel()->layoutFollowBox()->isHidden());
        QVERIFY(panel()->videoFollowBox()->isHidden());
        // The exit button hides it again.
        QTest::mouseClick(panel()->exitButton(), Qt::LeftButton);
        QVERIFY(!panel()->isVisible());
    }

    void handsUpPollCountsAnswers()
    {
        // The first click starts the poll and the second ends it, and the button's checked state
        // and text follow.
        QTest::mouseClick(panel()->handsUpButton(), Qt::LeftButton);
        QVERIFY(panel()->handsUpButton()->isChecked());
        QCOMPARE(f.calls(QStringLiteral("CallClientFunction(ClientFunc_HandsUp,-1,")).size(), 1);
        QCOMPARE(panel()->handsUpButton()->text(), LngTexts::lng_moderatorctl_stophandsup);
        // Three raised hands and one refusal: the bubble must count them apart, giving 3 for %1
        // and 1 for %2.
        for (bool answer : {true, true, false, true})
            emit f.window->signal_HandsUp(answer);
        const QString result = QString(LngTexts::lng_moderatorctl_handsresult)
                                   .replace(QLatin1String("%1"), QLatin1String("3"))
                                   .replace(QLatin1String("%2"), QLatin1String("1"));
        QCOMPARE(panel()->resultBubble()->label().text(), result);
        QTest::mouseClick(panel()->handsUpButton(), Qt::LeftButton);
        QCOMPARE(f.calls(QStringLiteral("CallClientFunction(ClientFunc_StopHands,-1,")).size(), 1);
        // Late answers after the poll count no more.
        emit f.window->signal_HandsUp(true);
        QCOMPARE(panel()->resultBubble()->label().text(), result);
    }

    void losingTheChairEndsPollAndRotation()
    {
        QTest::mouseClick(panel()->handsUpButton(), Qt::LeftButton);
        emit f.window->signal_StartLoopVideo(10, 1);
        QVERIFY(panel()->rotationButton()->isChecked());
        // Created after the rotation has started, so it counts the stops caused by the change of
        // chair alone.
        QSignalSpy stopped(f.window.data(), &IxoMeeting::signal_StopLoopVideo);
        f.engine->calls.clear();
        emit f.window->sig_OnChairManChange(2, 1); // someone else's chair: nothing
        QVERIFY(f.calls(QStringLiteral("CallClientFunction(ClientFunc_StopHands")).isEmpty());
        // This client is user 1. The change (2, 1) above left the poll running, while (1, 2) ends
        // both the poll and the rotation, so it is the first id that decides.
        emit f.window->sig_OnChairManChange(1, 2);
        QCOMPARE(f.calls(QStringLiteral("CallClientFunction(ClientFunc_StopHands,-1,")).size(), 1);
        QVERIFY(!panel()->handsUpButton()->isChecked());
        QCOMPARE(panel()->handsUpButton()->text(), LngTexts::lng_moderatorctl_starthandsup);
        QCOMPARE(stopped.size(), 1);
        QVERIFY(!panel()->rotationButton()->isChecked());
        QCOMPARE(panel()->rotationButton()->text(), LngTexts::lng_ixomeeting_videoloop);
    }

    void rotationButtonOpensTheDialogOrStops()
    {
        // The click just opens the dialog. The button stays unchecked until a rotation really
        // starts, which the signal below reports without any input in the dialog.
        QTest::mouseClick(panel()->rotationButton(), Qt::LeftButton);
        QVERIFY(panel()->rotationDialog()->isVisible());
        QVERIFY(!panel()->rotationButton()->isChecked());
        panel()->rotationDialog()->hide();
        emit f.window->signal_StartLoopVideo(5, 2);
        QCOMPARE(panel()->rotationButton()->text(), LngTexts::lng_ixomeeting_stoploop);
        QSignalSpy stopped(f.window.data(), &IxoMeeting::signal_StopLoopVideo);
        // While a rotation runs, the same button stops it, and its text goes back to the starting
        // one.
        QTest::mouseClick(panel()->rotationButton(), Qt::LeftButton);
        QCOMPARE(stopped.size(), 1);
        QCOMPARE(panel()->rotationButton()->text(), LngTexts::lng_ixomeeting_videoloop);
    }
};

int main(int argc, char** argv)
{
    return runCollabTest<TestModeratorPanel>(argc, argv);
}

#include "tst_moderatorpanel.moc"
