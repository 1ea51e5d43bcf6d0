// The side panel of the meeting window: its tabs and counts, the moderator
// panel over the tabs, the speak-request dot, the chat and the attendee list
// popped out and docked back, the row of buttons with the layout chooser,
// the chairman hand-over and the local recording.

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include "AppAccessors.h"
#include "Application.h"
#include "CMeetingSession.h"
#include "LaunchParams.h"
#include "MeetingFixture.h"
#include "MeetingInfo.h"
#include "MeetingTestMain.h"
#include "PanelTestHelpers.h"
#include "ScaleFactor.h"
#include "UserProperties.h"
#include "gui/UiUtilities.h"
#include "collab/ChatWidget.h"
#include "collab/DocListWidget.h"
#include "collab/moderatorCtlWidget.h"
#include "collab/userlistwidget.h"
#include "gui/LanguageLoader.h"
#include "gui/LngTexts.h"
#include "tlui/tltabwidget.h"
#include "gui/PopUpWindow.h"
#include "meeting/FunctionWidget.h"
#include "meeting/IxoMeeting.h"
#include "meeting/LayoutWidget.h"
#include "meeting/WindowTitleLogo.h"
#include "meeting/applyChairmanWidget.h"
#include "meeting/menuArea.h"
#include "tlui/themeloader.h"

// Tests join a simulated meeting through the shared fixture, with a role, feature text or meeting
// type, then press buttons or emit the widgets' own signals and compare what the panel shows. The
// fixture's engine records the calls made on it, so a test can also prove that a message or
// recording command was or was not sent. Where a case has variants, a _data function supplies the
// rows and the function of the same name checks one row. The fixture, launch parameters, tooltip
// and drive source outlive a single row, so init and cleanup bring shared state back around each
// one. Positions and sizes are compared in pixels, which is why the scale is fixed before the
// tests run.
class TestSidePanel : public QObject
{
    Q_OBJECT

private:
    // One fixture serves the whole class; init resets it, so no test may count on a window or user
    // left by an earlier one.
    MeetingFixture f;

    // Looked up anew on each call, so the helpers follow whatever window the fixture holds now.
    // They dereference it without a check and are therefore for use after f.join().
    menuArea* side() const { return f.window->getMenuArea(); }
    TLTabWidget* tabs() const { return side()->tabWidget(); }

    // Emitting the chat's own signal sends the count along the same connections as a real change,
    // to the panel and on to the main window.
    void setUnread(int count) { emit side()->getChatWidget()->unReadCountChange(count); }
    void setAttendees(int count) { emit side()->getUserListWidget()->userCountChange(count); }

    // The user's control status and the room's record mode, as the room
    // would have set them.
    void setControl(int status) { setControlStatus(f.engine->users.GetUser(1), status); }

    QString clock() const { return side()->clockLabel()->text(); }

private slots:
    // Qt Test calls this before every test function and again before every data row.
    void init()
    {
        f.reset();
        Utilities::SetDriveSource(nullptr);
        // Tooltips belong to the application, not to a window, so one left up by an earlier row
        // could be mistaken for this row's tip.
        hideTip();
    }

    // Qt Test calls this even when a check has failed and returned early, so a panel left popped
    // out is docked again here and not at the end of the test.
    void cleanup()
    {
        // There may be no window: layoutItemsHighlightOneAtATime, for one, runs without joining a
        // meeting.
        if (f.window) {
            emit f.window->signal_OnPopChat(false);
            emit f.window->signal_OnShowUserList(false);
        }
        // Drops the drive list that the terminal test installs, also when that test ends at a
        // failed check.
        Utilities::SetDriveSource(nullptr);
    }

    // --- tabs -------------------------------------------------------------

    void tabSetUp_data()
    {
        QTest::addColumn<QString>("featureText");
        QTest::addColumn<bool>("edition01");
        QTest::addColumn<int>("role");
        // Expected positions of the three tabs, where -1 means the tab is absent. Present tabs
        // close up: with 14 and 15 but no document tab, the chat moves from 2 to 1.
        QTest::addColumn<int>("userTab");
        QTest::addColumn<int>("docTab");
        QTest::addColumn<int>("chatTab");
        QTest::addColumn<bool>("panelShown");

        QTest::newRow("default: attendees, documents, chat") << QString() << false << 0 << 0 << 1 << 2 << true;
        QTest::newRow("15: attendees") << features({0, 15}) << false << 0 << 0 << -1 << -1 << true;
        QTest::newRow("none of 15, 16+2, 14: attendees anyway") << features({0, 3}) << false << 0 << 0 << -1 << -1
                                                                 << true;
        // The attendee tab is a fallback as well as a feature: 14 alone suppresses it, while the
        // row above, with no tab feature at all, still gets it.
        QTest::newRow("14 alone: chat") << features({14}) << false << 0 << -1 << -1 << 0 << true;
        QTest::newRow("16 and 2: documents") << features({2, 16}) << false << 0 << -1 << 0 << -1 << true;
        // The document tab needs 16 and 2 together. With 16 alone it does not count, nothing else
        // is left, and the attendee fallback applies.
        QTest::newRow("16 without 2: attendees") << features({16}) << false << 0 << 0 << -1 << -1 << true;
        QTest::newRow("15 and 14") << features({14, 15}) << false << 0 << 0 << -1 << 1 << true;
        QTest::newRow("01 edition: the chat fills the panel") << QString() << true << 0 << -1 << -1 << -1 << true;
        // The tabs are still built with their usual indexes for this role; it is the panel around
        // them that is hidden.
        QTest::newRow("usertype 2: no side panel") << QString() << false << 2 << 0 << 1 << 2 << false;
    }

    void tabSetUp()
    {
        QFETCH(QString, featureText);
        QFETCH(bool, edition01);
        QFETCH(int, role);
        QFETCH(int, userTab);
        QFETCH(int, docTab);
        QFETCH(int, chatTab);
        QFETCH(bool, panelShown);

        // Set on every row, before the join whose result is checked below. The last row passes
        // false, so the edition does not carry over into the tests that follow.
        setVersionType01(edition01);
        f.join(role, featureText);
        QCOMPARE(side()->isHidden(), !panelShown);
        QCOMPARE(side()->userTabIndex(), userTab);
        QCOMPARE(side()->docTabIndex(), docTab);
        QCOMPARE(side()->chatTabIndex(), chatTab);
        // Each comparison adds 0 or 1, so user tab 0, no document tab and chat tab 1 give a count
        // of 2.
        const int count = (userTab >= 0) + (docTab >= 0) + (chatTab >= 0);
        QCOMPARE(tabs()->count(), count);
        // This edition has no tabs, so the branch must return before count is used as a divisor
        // below.
        if (edition01) {
            QVERIFY(tabs()->isHidden());
            QVERIFY(side()->getTitleLogo()->isHidden());
            QVERIFY(side()->getFunctionWidget()->isHidden());
            QVERIFY(side()->layoutButton()->isHidden() && side()->recordButton()->isHidden()
                    && side()->moderatorButton()->isHidden());
            QVERIFY(!side()->getChatWidget()->isHidden());
            // The chat is laid over the whole panel here instead of being a tab page, so its
            // rectangle equals the panel's own.
            QCOMPARE(side()->getChatWidget()->geometry(), side()->rect());
            return;
        }
        // The tabs share the panel's width; the first is current.
        QCOMPARE(tabs()->tabSize(), QSize((side()->width() - 10) / count, 40));
        QCOMPARE(tabs()->currentIndex(), 0);
        QVERIFY(!side()->moderatorButton()->isHidden());
        // Same order as indexes below, since the loop pairs the two by position.
        const QList<QWidget*> pages{side()->getUserListWidget(), side()->getDocListWidget(), side()->getChatWidget()};
        const int indexes[] = {userTab, docTab, chatTab};
        for (int i = 0; i < 3; ++i) {
            // The page widget exists even when its tab does not, so it has to be hidden explicitly
            // or it would show up outside the tabs.
            if (indexes[i] < 0)
                QVERIFY(pages[i]->isHidden());
            else
                QCOMPARE(tabs()->widget(indexes[i]), pages[i]);
        }
    }

    void fixedProfileMeetingsHaveNoButtonRow_data()
    {
        QTest::addColumn<int>("type");
        // One row for each type from 11 to 14, both ends included.
        for (int type = 11; type <= 14; ++type)
            QTest::newRow(qPrintable(QStringLiteral("type %1").arg(type))) << type;
    }

    void fixedProfileMeetingsHaveNoButtonRow()
    {
        QFETCH(int, type);
        f.join(0, QString(), type);
        // Tests the hidden flag of each button itself, so the result does not depend on whether
        // the panel around it is on screen.
        for (TLButton* button : {side()->layoutButton(), side()->recordButton(), side()->moderatorButton()})
            QVERIFY(button->isHidden());
        // The function panel reaches down to the bottom.
        QCOMPARE(side()->getFunctionWidget()->geometry().bottom(), side()->height() - 1);
        // Only the button row goes; the panel must keep at least one tab.
        QVERIFY(tabs()->count() >= 1);
    }

    void iconTipsShowInAnInactiveWindow_data()
    {
        QTest::addColumn<QString>("icon");
        QTest::newRow("layout") << "layout";
        QTest::newRow("record") << "record";
        QTest::newRow("moderator") << "moderator";
        QTest::newRow("attendees tab") << "attendees";
        QTest::newRow("documents tab") << "documents";
        QTest::newRow("chat tab") << "chat";
    }

    // The icons are bare pictures; their tips are all that names them.
    void iconTipsShowInAnInactiveWindow()
    {
        QFETCH(QString, icon);
        f.join();
        // The active window is out of the way, over no icon.
        QWidget elsewhere;
        // Two pixels in the corner are enough to hold the activation without covering an icon.
        elsewhere.setGeometry(0, 0, 2, 2);
        elsewhere.show();
        QApplication::setActiveWindow(&elsewhere);
        // Qt normally shows a tooltip only in the active window unless the window has
        // WA_AlwaysShowToolTips. Without this check the test could pass merely because the meeting
        // window was still active.
        QVERIFY(!f.window->isActiveWindow());
        // Tabs are found by their current index and must carry an exact text. The three buttons
        // are only required to have some tip.
        const QHash<QString, QPair<int, QString>> tabTips{
            {QStringLiteral("attendees"), {side()->userTabIndex(), LngTexts::lng_ixomeeting_userlist_tip}},
            {QStringLiteral("documents"), {side()->docTabIndex(), LngTexts::lng_ixomeeting_doclist_tip}},
            {QStringLiteral("chat"), {side()->chatTabIndex(), LngTexts::lng_ixomeeting_chat_tip}}};
        // The last branch catches everything not named before it, so a misspelt row name would
        // silently test the moderator button.
        QWidget* button = icon == QLatin1String("layout")   ? side()->layoutButton()
                          : icon == QLatin1String("record") ? side()->recordButton()
                          : tabTips.contains(icon)          ? tabs()->tabButton(tabTips.value(icon).first)
                                                            : side()->moderatorButton();
        QVERIFY(button && button->isVisible());
        QVERIFY(!button->toolTip().isEmpty());
        if (tabTips.contains(icon))
            QCOMPARE(button->toolTip(), tabTips.value(icon).second);
        // Clears any tip already up, so the wait below can only be satisfied by one that the mouse
        // move brings.
        QToolTip::hideText();
        QTest::mouseMove(button, button->rect().center());
        // The tip appears after a delay, so this keeps processing events until it is there or the
        // time runs out.
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), button->toolTip());
        QToolTip::hideText();
    }

    void unreadBadge_data()
    {
        QTest::addColumn<QString>("featureText");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("badge"); // empty: hidden
        // What the panel keeps, which differs from both the input and the badge in places: 150 is
        // stored as 99, and -3 stays -3 although no badge shows.
        QTest::addColumn<int>("stored");

        QTest::newRow("0") << QString() << 0 << QString() << 0;
        QTest::newRow("1") << QString() << 1 << QStringLiteral("1") << 1;
        QTest::newRow("99") << QString() << 99 << QStringLiteral("99") << 99;
        QTest::newRow("150 shows 99") << QString() << 150 << QStringLiteral("99") << 99;
        QTest::newRow("negative") << QString() << -3 << QString() << -3;
        // Without 14 there is no chat tab, so the panel keeps 0 for an incoming 5, yet the main
        // window must still be told 5.
        QTest::newRow("switch 14 off") << features({0, 15}) << 5 << QString() << 0;
    }

    void unreadBadge()
    {
        QFETCH(QString, featureText);
        QFETCH(int, count);
        QFETCH(QString, badge);
        QFETCH(int, stored);

        f.join(0, featureText);
        // Created after the join and before the count is sent, so the single signal expected below
        // is the one caused by this test.
        QSignalSpy relayed(f.window.data(), &IxoMeeting::unReadCountChange);
        setUnread(count);
        QCOMPARE(side()->unreadCount(), stored);
        QCOMPARE(side()->unreadBadge()->isHidden(), badge.isEmpty());
        if (!badge.isEmpty())
            QCOMPARE(side()->unreadBadge()->text(), badge);
        // The main window hears the chat's own count, not the capped one.
        QCOMPARE(relayed.count(), 1);
        // For the row with 150 the signal carries 150 while unreadCount() is 99.
        QCOMPARE(relayed.value(0).value(0).toInt(), count);
    }

    void attendeeCountOnTheTab()
    {
        f.join();
        setAttendees(3);
        QCOMPARE(tabs()->tabText(side()->userTabIndex()), QStringLiteral("3"));
        // Zero attendees clears the text altogether instead of showing a 0.
        setAttendees(0);
        QCOMPARE(tabs()->tabText(side()->userTabIndex()), QString());
    }

    void moderatorPanelCoversTheCounts()
    {
        // Joined as chairman, so the button opens the moderator panel directly and not the
        // application pop-up.
        f.join(1);
        setAttendees(5);
        setUnread(2);
        moderatorCtlWidget* panel = side()->getModeratorCtlWidget();
        press(side()->moderatorButton());
        QVERIFY(panel->isVisible());
        QCOMPARE(side()->currentPopup(), panel);
        // The panel starts at 50 and stops 40 above the bottom edge, leaving the button row free
        // to close it again. In a side panel 600 high it would be 600 - 40 - 50 = 510 tall.
        const int rowHeight = 16 + 24;
        QCOMPARE(panel->geometry(), QRect(0, 50, side()->width(), side()->height() - rowHeight - 50));

        // New counts while the panel lies over the tabs are kept, not shown.
        setAttendees(7);
        setUnread(3);
        // An update must not write straight to the tab while it is covered, or the number would
        // reappear with the moderator panel still open.
        QCOMPARE(tabs()->tabText(side()->userTabIndex()), QString());
        QVERIFY(side()->unreadBadge()->isHidden());

        press(side()->moderatorButton());
        QVERIFY(panel->isHidden());
        QCOMPARE(side()->currentPopup(), nullptr);
        // Closing restores the latest values, 7 and 3, not the 5 and 2 that were showing when the
        // panel opened.
        QCOMPARE(tabs()->tabText(side()->userTabIndex()), QStringLiteral("7"));
        QVERIFY(!side()->unreadBadge()->isHidden());
        QCOMPARE(side()->unreadBadge()->text(), QStringLiteral("3"));
    }

    void moderatorPanelLeavesTheBadgeWithoutChat()
    {
        f.join(1, features({0, 15}));
        press(side()->moderatorButton());
        // Closing the panel normally brings the badge back. Without a chat tab it must stay
        // hidden, or a badge with 0 would be left over the tabs.
        press(side()->moderatorButton());
        QVERIFY(side()->unreadBadge()->isHidden());
        QCOMPARE(side()->unreadBadge()->text(), QStringLiteral("0"));
    }

    void speakRequestDot_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<int>("speaker");
        // States 1 and 2 both raise the dot, 0 does not.
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("chatInFront");
        QTest::addColumn<bool>("shown");

        QTest::newRow("chairman, attendee waits, chat in front") << 1 << 2 << 2 << true << true;
        QTest::newRow("granted counts too") << 1 << 2 << 1 << true << true;
        QTest::newRow("own speak change") << 1 << 1 << 2 << true << false;
        QTest::newRow("state 0") << 1 << 2 << 0 << true << false;
        QTest::newRow("not the chairman") << 0 << 2 << 2 << true << false;
        // With the attendee list already in front there is nothing to point to, so the dot stays
        // away.
        QTest::newRow("attendee list in front") << 1 << 2 << 2 << false << false;
    }

    void speakRequestDot()
    {
        QFETCH(int, role);
        QFETCH(int, speaker);
        QFETCH(int, state);
        QFETCH(bool, chatInFront);
        QFETCH(bool, shown);

        f.join(role);
        // Puts speaker 2 in the meeting before a speak change names that user.
        f.userIn(new MeetingUser(2, "Bob"));
        // Otherwise the attendee tab stays in front, as it is the current one after joining.
        if (chatInFront)
            tabs()->setCurrentIndex(side()->chatTabIndex());
        emit f.window->sig_OnSpeakChange(speaker, state);
        QCOMPARE(!side()->speakDot()->isHidden(), shown);
        // Looking at the attendee list takes the dot away.
        tabs()->setCurrentIndex(0);
        // In the rows that expect no dot this only confirms that changing tabs does not bring one
        // up.
        QVERIFY(side()->speakDot()->isHidden());
    }

    // --- pop-out windows ---------------------------------------------------

    void popOut_data()
    {
        QTest::addColumn<bool>("chat");
        QTest::addColumn<QRect>("geometry");
        // The two windows sit side by side at the same height: the chat covers x 0 to 479 and the
        // attendee list begins at 480.
        QTest::newRow("chat") << true << QRect(0, 45, 480, 525);
        QTest::newRow("attendee list") << false << QRect(480, 45, 280, 525);
    }

    void popOut()
    {
        QFETCH(bool, chat);
        QFETCH(QRect, geometry);

        f.join();
        QWidget* panel = chat ? static_cast<QWidget*>(side()->getChatWidget()) : side()->getUserListWidget();
        // Both panels go through the same steps; only the signal that pops them out differs.
        auto popUp = [&](bool pop) {
            if (chat)
                emit f.window->signal_OnPopChat(pop);
            else
                emit f.window->signal_OnShowUserList(pop);
        };
        // Index 1 is the document tab, so neither panel under test is the current page when it is
        // popped out.
        tabs()->setCurrentIndex(1);
        popUp(true);
        // The guarded pointer turns null when the window is destroyed, which the check after
        // closing relies on.
        QPointer<PopUpWindow> window = PopUpWindow::findFor(panel);
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QCOMPARE(panel->window(), window.data());
        QCOMPARE(window->geometry(), geometry);
        QVERIFY(window->windowFlags() & Qt::WindowStaysOnTopHint);
        // Switching tabs leaves the popped-out panel alone.
        tabs()->setCurrentIndex(chat ? 0 : 2);
        QVERIFY(panel->isVisible());

        // A repeated request must reuse the existing window rather than wrap the panel in a second
        // one.
        popUp(true);
        QCOMPARE(PopUpWindow::findFor(panel), window.data());

        // The window's close button docks the panel back.
        emit window->close(true);
        // No events are processed after the close signal, so the window has to be gone by the time
        // the emit returns.
        QVERIFY(!window);
        QCOMPARE(panel->parentWidget(), tabs());
        QVERIFY(!PopUpWindow::findFor(panel));
        // Tab 0 was chosen while the chat was out. Docking adds the chat tab again but must not
        // bring it to the front.
        if (chat)
            QCOMPARE(tabs()->currentIndex(), 0);
    }

    void sharedDocumentComesForward_data()
    {
        QTest::addColumn<QString>("featureText");
        QTest::addColumn<int>("tab");
        QTest::newRow("document tab") << QString() << 1;
        // 14 and 15 give two tabs and no document tab, so the request falls back to index 0.
        QTest::newRow("no document tab: the first") << features({0, 14, 15}) << 0;
    }

    void sharedDocumentComesForward()
    {
        QFETCH(QString, featureText);
        QFETCH(int, tab);
        f.join(0, featureText);
        // Starts on the last tab so that the move can be seen: from 2 to 1 with documents, from 1
        // to 0 without.
        tabs()->setCurrentIndex(tabs()->count() - 1);
        emit side()->getFunctionWidget()->shareDocument(12, QStringLiteral("plan.pdf"));
        QCOMPARE(tabs()->currentIndex(), tab);
        // Moves away again, because the document list is a second source of the same request and
        // needs its own proof.
        tabs()->setCurrentIndex(tabs()->count() - 1);
        emit side()->getDocListWidget()->shareDocument(13, QStringLiteral("notes.pdf"));
        QCOMPARE(tabs()->currentIndex(), tab);
    }

    void chatComesForwardWhenDocked()
    {
        f.join();
        emit f.window->signal_doChat(0);
        QCOMPARE(tabs()->currentIndex(), side()->chatTabIndex());
        tabs()->setCurrentIndex(0);
        // Once the chat has its own window, the same request must leave the tabs where they are.
        emit f.window->signal_OnPopChat(true);
        emit f.window->signal_doChat(0);
        QCOMPARE(tabs()->currentIndex(), 0);
    }

    // --- buttons ----------------------------------------------------------

    void moderatorButtonOfTheChairmanToggles()
    {
        f.join(1);
        press(side()->moderatorButton());
        QVERIFY(side()->getModeratorCtlWidget()->isVisible());
        press(side()->moderatorButton());
        QVERIFY(side()->getModeratorCtlWidget()->isHidden());
        // Someone who already holds the chair only opens and closes the panel; no change of
        // chairman may go out.
        QVERIFY(f.calls(QStringLiteral("PubMsg(ChairmanChange")).isEmpty());
    }

    void losingTheChairClosesTheModeratorPanel()
    {
        f.join(1);
        // The chair passes from nobody to user 1, the local user, and further down from user 1 to
        // user 2.
        emit f.window->sig_OnChairManChange(0, 1);
        QCOMPARE(side()->moderatorButton()->toolTip(), LngTexts::lng_ixomeeting_chairman_tip);
        // Opens the panel so that there is something to close when the chair is lost.
        press(side()->moderatorButton());
        emit f.window->sig_OnChairManChange(1, 2);
        QVERIFY(side()->getModeratorCtlWidget()->isHidden());
        QCOMPARE(side()->currentPopup(), nullptr);
        // The tip stays: losing the chair does not change it back.
        QCOMPARE(side()->moderatorButton()->toolTip(), LngTexts::lng_ixomeeting_chairman_tip);
    }

    void instantMeetingTakesTheChairInOneClick()
    {
        f.join(0);
        // Set after the join, so the panel has to read it when the button is pressed.
        launchParams().isinstmeeting = true;
        press(side()->moderatorButton());
        // Comparing the whole list also proves that one click sends exactly one message.
        QCOMPARE(f.calls(QStringLiteral("PubMsg(ChairmanChange")),
                 QStringList{QStringLiteral("PubMsg(ChairmanChange,-1,1,,,null)")});
        QVERIFY(side()->getModeratorCtlWidget()->isVisible());
        // The application pop-up must not even have been created on this path.
        QVERIFY(!side()->chairmanPopup());
    }

    void attendeeGetsTheChairmanApplication()
    {
        f.join(0);
        press(side()->moderatorButton());
        applyChairmanWidget* popup = side()->chairmanPopup();
        QVERIFY(popup);
        QVERIFY(popup->isVisible());
        QCOMPARE(popup->parentWidget(), f.window.data());
        // Centred over the panel, just above the moderator button.
        const QPoint at = side()->mapTo(f.window.data(), QPoint((side()->width() - popup->width()) / 2,
                                                                  side()->moderatorButton()->y() - popup->height()));
        // The pop-up is a child of the main window, so its position is in that window's
        // coordinates and the panel's point is mapped there. With a panel 280 wide and a pop-up
        // 200 wide it starts 40 from the panel's left edge.
        QCOMPARE(popup->pos(), at);
        // A second press withdraws the application: the pop-up goes and nothing is sent.
        press(side()->moderatorButton());
        QVERIFY(popup->isHidden());
        QVERIFY(f.calls(QStringLiteral("PubMsg(ChairmanChange")).isEmpty());

        // The server's yes: the pop-up goes, the chair is taken, the panel opens.
        press(side()->moderatorButton());
        // Uses the pointer from the first opening, so the pop-up must be hidden and shown again,
        // not deleted and rebuilt.
        emit popup->requestSuccess();
        QVERIFY(popup->isHidden());
        QCOMPARE(f.calls(QStringLiteral("PubMsg(ChairmanChange")),
                 QStringList{QStringLiteral("PubMsg(ChairmanChange,-1,1,,,null)")});
        QVERIFY(side()->getModeratorCtlWidget()->isVisible());
    }

    // --- layout chooser ----------------------------------------------------

    void layoutChooserApplies_data()
    {
        // Position in the items array of the test; the layout expected from it is one higher.
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("layout");
        QTest::newRow("integrated") << 0 << 1;
        QTest::newRow("video") << 1 << 2;
        QTest::newRow("data") << 2 << 3;
    }

    void layoutChooserApplies()
    {
        QFETCH(int, item);
        QFETCH(int, layout);

        f.join(1);
        // The chooser is placed in screen coordinates, so the meeting window has to be on screen
        // before positions are compared.
        QVERIFY(QTest::qWaitForWindowExposed(f.window.data()));
        QSignalSpy update(f.window.data(), &IxoMeeting::sig_OnGuiUpdate);
        for (int round = 0; round < 2; ++round) { // the second time the layout is current already
            press(side()->layoutButton());
            LayoutWidget* chooser = side()->layoutChooser();
            QVERIFY(chooser && chooser->isVisible());
            // Being a window of its own, the chooser is positioned globally, unlike the chairman
            // pop-up, which lives inside the main window.
            QVERIFY(chooser->isWindow());
            const QPoint at((side()->width() - chooser->width()) / 2, side()->layoutButton()->y() - chooser->height());
            QCOMPARE(chooser->pos(), side()->mapToGlobal(at));
            WidgetItem* items[] = {chooser->integratedItem(), chooser->videoItem(), chooser->dataItem()};
            press(items[item]);
            QCOMPARE(f.window->getLayout(), layout);
            // Choosing the current layout again still sends the update, so the count is 1 after
            // the first round and 2 after the second.
            QCOMPARE(update.count(), round + 1);
            QVERIFY(chooser->isHidden());
        }
    }

    void layoutButtonTogglesTheChooser()
    {
        f.join(1);
        press(side()->layoutButton());
        QVERIFY(side()->layoutChooser()->isVisible());
        press(side()->layoutButton());
        QVERIFY(side()->layoutChooser()->isHidden());
    }

    void imposedLayoutTipsEverybodyButTheChairman_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<bool>("tip");
        QTest::newRow("attendee") << 0 << true;
        QTest::newRow("chairman") << 1 << false;
    }

    void imposedLayoutTipsEverybodyButTheChairman()
    {
        QFETCH(int, role);
        QFETCH(bool, tip);
        f.join(role);
        // Set before the press, because a non-chairman is refused at the button and not inside the
        // chooser.
        f.session()->SetLayoutMode(2);
        press(side()->layoutButton());
        QCOMPARE(shownTip(), tip ? LngTexts::lng_bottonmarea_layouttip : QString());
        // After a refusal the chooser may not have been created, so the pointer is tested before
        // its visibility.
        QCOMPARE(side()->layoutChooser() && side()->layoutChooser()->isVisible(), !tip);
    }

    void layoutItemsHighlightOneAtATime()
    {
        // Stands alone without a meeting, since highlighting depends only on the items themselves.
        LayoutWidget chooser(nullptr);
        chooser.show();
        WidgetItem* items[] = {chooser.integratedItem(), chooser.videoItem(), chooser.dataItem()};
        QCOMPARE(items[0]->label()->x(), 60); // beside the picture
        // Items are 38 high with a gap of 2, so each row begins 40 below the previous one.
        QCOMPARE(items[1]->y(), items[0]->y() + 38 + 2);
        for (WidgetItem* hovered : items) {
            for (WidgetItem* item : items) {
                // The events are sent directly, so the result does not depend on where the real
                // pointer is.
                QEvent event(item == hovered ? QEvent::Enter : QEvent::Leave);
                QCoreApplication::sendEvent(item, &event);
            }
            for (WidgetItem* item : items) {
                QCOMPARE(item->isHovered(), item == hovered);
                // A point close to the corner shows the background fill, clear of the picture and
                // the text.
                const QColor fill = item->grab().toImage().pixelColor(2, 2);
                QCOMPARE(fill, item == hovered ? QColor(43, 178, 242) : QColor(Qt::white));
            }
        }
        // With no picture the label needs no room beside it: it starts at 20 instead of 60 and
        // centres its text.
        WidgetItem plain(nullptr);
        plain.resize(200, 30);
        plain.setItem(QString(), QString(), QStringLiteral("text"));
        QCOMPARE(plain.label()->x(), 20);
        QCOMPARE(plain.label()->alignment(), Qt::AlignCenter);
    }

    // --- local recording ----------------------------------------------------

    void recordingRefusedOrAsked_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<int>("control");
        QTest::addColumn<int>("recordMode");
        QTest::addColumn<bool>("dialog");

        QTest::newRow("attendee while only the chairman records") << 0 << 0 << 1 << false;
        // Being in control lifts the restriction for an attendee just as the chair does in the
        // next row.
        QTest::newRow("attendee in control") << 0 << 1 << 1 << true;
        QTest::newRow("chairman") << 1 << 0 << 1 << true;
        QTest::newRow("attendee, recording free") << 0 << 0 << 0 << true;
    }

    void recordingRefusedOrAsked()
    {
        QFETCH(int, role);
        QFETCH(int, control);
        QFETCH(int, recordMode);
        QFETCH(bool, dialog);

        f.join(role);
        setControl(control);
        f.session()->SetRecordMode(recordMode);
        // An empty answer cancels the dialog. It has to be in place before the press that opens
        // it.
        FileDialogAnswer cancel(f.folder.path(), {});
        press(side()->recordButton());
        QCOMPARE(cancel.opened(), dialog);
        QCOMPARE(shownTip(), dialog ? QString() : LngTexts::lng_bottonmarea_chairmancontroltip);
        // Refused or cancelled: back to idle without the engine.
        QVERIFY(!side()->recordButton()->isChecked());
        // Both ways out must leave the same idle state, so these checks apply to every row.
        QVERIFY(side()->clockLabel()->isHidden());
        QVERIFY(!side()->recordTimer()->isActive());
        QVERIFY(!side()->OnRecording());
        QVERIFY(f.calls(QStringLiteral("StartLocalRecord")).isEmpty());
        if (dialog) {
            QCOMPARE(cancel.caption(), LngTexts::lng_ixomeeting_record);
            // The proposed name is a date and time written with dashes throughout, as Windows does
            // not allow colons in file names.
            QVERIFY(QRegularExpression(QStringLiteral("/\\d{4}-\\d\\d-\\d\\d \\d\\d-\\d\\d-\\d\\d\\.flv$"))
                        .match(cancel.proposed())
                        .hasMatch());
        }
    }

    void recordingOnATerminalNeedsARemovableDisk_data()
    {
        QTest::addColumn<QStringList>("drives");
        QTest::addColumn<bool>("dialog");
        // Two fixed drives alone are refused, even for the chairman; a further entry in the list
        // opens the dialog.
        QTest::newRow("only C: and D:") << QStringList{"C:/", "D:/"} << false;
        QTest::newRow("a removable disk") << QStringList{"C:/", "D:/", "/"} << true;
    }

    void recordingOnATerminalNeedsARemovableDisk()
    {
        QFETCH(QStringList, drives);
        QFETCH(bool, dialog);
        f.join(1);
        launchParams().hardware = true;
        // The list is captured by value, because the function stays installed until cleanup, after
        // this test's own variables are gone.
        Utilities::SetDriveSource([drives] { return drives; });
        FileDialogAnswer cancel(f.folder.path(), {});
        press(side()->recordButton());
        QCOMPARE(cancel.opened(), dialog);
        QCOMPARE(shownTip(), dialog ? QString() : LngTexts::lng_ixomeeting_insertmovingdisk);
        QVERIFY(!side()->recordButton()->isChecked());
        QVERIFY(f.calls(QStringLiteral("StartLocalRecord")).isEmpty());
        launchParams().hardware = false;
    }

    void recordingRunsTheClockUntilStopped()
    {
        f.join(1);
        // Spaces, an umlaut and Chinese characters show whether the path survives the conversion
        // to bytes.
        const QString name = QStringLiteral("Sitzung \u00fc \u4f1a\u8bae.flv");
        const QString path = f.folder.path() + QLatin1Char('/') + name;
        {
            // The block ends this answer before another is set up for the second recording.
            FileDialogAnswer choose(f.folder.path(), {name});
            press(side()->recordButton());
            QVERIFY(choose.opened());
        }
        // The engine gets the platform's bytes of the chosen path.
        QCOMPARE(f.engine->localRecordPath, QFile::encodeName(path));
        QVERIFY(side()->recordButton()->isChecked());
        QVERIFY(side()->OnRecording());
        QVERIFY(side()->clockLabel()->isVisible());
        // The clock shows the first second at once, without waiting for the timer.
        QCOMPARE(clock(), QStringLiteral("00:00:01"));
        QVERIFY(side()->recordTimer()->isActive());
        QCOMPARE(side()->recordTimer()->interval(), 1000);
        QCOMPARE(side()->recordButton()->toolTip(), LngTexts::lng_ixomeeting_stoprecord_tip);
        const QRect button = side()->recordButton()->geometry();
        // Centred under the button, 43 being half of 86. bottom() is y + height - 1, so adding 1
        // gives the true lower edge, which the clock overlaps by 6. A button at x 100, 24 wide,
        // puts the clock at 100 + 12 - 43 = 69.
        QCOMPARE(side()->clockLabel()->geometry(),
                 QRect(button.x() + button.width() / 2 - 43, button.bottom() + 1 - 6, 86, 15));

        // Calls the timer's slot directly to save the wait. The clock stands at 1, so 59 more
        // steps make 60 seconds, and the 3540 after that make 3600. No events run inside the
        // loops, so a real tick cannot slip in.
        for (int i = 0; i < 59; ++i)
            side()->OnShowRecordTime();
        QCOMPARE(clock(), QStringLiteral("00:01:00"));
        for (int i = 0; i < 3540; ++i)
            side()->OnShowRecordTime();
        QCOMPARE(clock(), QStringLiteral("01:00:00"));

        // Emptied so that the comparison covers the stop alone and proves that nothing else was
        // called.
        f.engine->calls.clear();
        press(side()->recordButton());
        QCOMPARE(f.engine->calls, QStringList{QStringLiteral("StopLocalRecord")});
        QVERIFY(!side()->recordButton()->isChecked());
        QVERIFY(!side()->OnRecording());
        QVERIFY(side()->clockLabel()->isHidden());
        QVERIFY(!side()->recordTimer()->isActive());
        QCOMPARE(side()->recordButton()->toolTip(), LngTexts::lng_ixomeeting_startrecord_tip);

        // The next recording counts from the start again.
        FileDialogAnswer again(f.folder.path(), {QStringLiteral("second.flv")});
        press(side()->recordButton());
        // Had the counter been kept, the clock would go on from over an hour here.
        QCOMPARE(clock(), QStringLiteral("00:00:01"));
    }

    void clearingStopsTheClockButNotTheRecording()
    {
        f.join(1);
        {
            FileDialogAnswer choose(f.folder.path(), {QStringLiteral("meeting.flv")});
            press(side()->recordButton());
        }
        // Both counts and the moderator panel are set up first, so that the resets below have
        // something to undo.
        setAttendees(4);
        setUnread(2);
        press(side()->moderatorButton());
        f.engine->calls.clear();
        // The clearing signal is what the panel reacts to; the recording started above is still
        // running at this point.
        emit f.window->sig_clearData();
        QVERIFY(side()->clockLabel()->isHidden());
        QVERIFY(!side()->recordTimer()->isActive());
        QVERIFY(side()->getModeratorCtlWidget()->isHidden());
        QCOMPARE(side()->currentPopup(), nullptr);
        QCOMPARE(side()->userCount(), 0);
        QCOMPARE(side()->unreadCount(), 0);
        // The recording itself goes on: button, flag and engine are left alone.
        QVERIFY(side()->recordButton()->isChecked());
        QVERIFY(side()->OnRecording());
        QVERIFY(f.calls(QStringLiteral("StopLocalRecord")).isEmpty());
        // Called by hand because the timer is stopped. Showing one second proves that clearing set
        // the counter back to zero.
        side()->OnShowRecordTime();
        QCOMPARE(clock(), QStringLiteral("00:00:01"));
    }
};

// The extra argument fixes the scale at 1.0, which the pixel values in the tests assume, and loads
// the theme database from the program directory. The moc output is included below because the
// class with Q_OBJECT is defined in a source file, not a header.
TALVO_MEETING_TEST_MAIN_PREPARED(TestSidePanel, scaleFactor = 1.0; loadThemeDatabase(QStringLiteral(TALVO_PROGRAM_DIR "/skins.db")))

#include "tst_sidepanel.moc"
