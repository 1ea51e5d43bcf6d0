// The chat menu bar and its target picker: which attendees can be chosen,
// the picker's size, choosing, renaming and closing, the buttons each kind
// of meeting shows, and the chat record address handed to the desktop.

#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include "CollabFixture.h"
#include "LaunchParams.h"
#include "MeetingInfo.h"
#include "collab/AttendeeArea.h"
#include "collab/AttendeeItem.h"
#include "collab/AttendeeWidget.h"
#include "collab/ChatRecordAddress.h"
#include "collab/TranslateWidget.h"
#include "collab/chatMenuBar.h"
#include "gui/LngTexts.h"
#include "tlui/tllabel.h"
#include "tlui/tlradiobutton.h"

// Most tests drive the bar through the fixture's meeting: users join or leave, the window emits
// its signals, and the bar's target, captions and picker are read back. The tests of buttons,
// captions and record addresses build a bar of their own after setting the launch parameters,
// edition or language, because those must differ from row to row. A target id of 0 means everyone.
class TestChatMenuBar : public QObject
{
    Q_OBJECT

private:
    CollabFixture f;

    // Asked of the fixture on every use instead of being kept, so no pointer to a bar outlives a
    // reset of the fixture.
    chatMenuBar* bar() const { return f.chat()->menuBar(); }

private slots:
    // Qt Test calls this before every test function and again for each data row, so no row starts
    // with the users of the one before.
    void init() { f.reset(); }
    // Runs after each row, even one that failed. Edition and language are set through global
    // functions, so without this a row that changed them would decide the captions and buttons of
    // the tests that follow.
    void cleanup()
    {
        setVersionType01(false);
        loadLanguage(QStringLiteral("language_EN.ini"), QStringLiteral(TALVO_TEST_DATA_DIR "/../"));
    }

    void privateButtonFollowsTheSelectableAttendees()
    {
        f.join();
        QVERIFY(!bar()->privateButton()->isEnabled());
        // A stream, an invited person and a user made with 4 as last argument are all present, yet
        // none counts as selectable or gets a picker row. Only amy, who joins next, enables the
        // button.
        f.stream(2000000001, "stage");
        f.invite(7, "gus");
        f.userIn(new ListUser(5, "tel", 0, 4));
        QCOMPARE(bar()->selectableCount(), 0);
        QCOMPARE(bar()->picker()->count(), 0);
        f.userIn(new ListUser(2, "amy"));
        QVERIFY(bar()->privateButton()->isEnabled());
        // Asks for a chat with user 2 without the picker being opened. The bar must take over both
        // the caption and the checked state.
        emit f.window->signal_doChat(2);
        QCOMPARE(bar()->privateButton()->text(), QStringLiteral("amy"));
        QVERIFY(bar()->privateButton()->isChecked());
        QVERIFY(!bar()->allButton()->isChecked());
        // Placeholders leaving change nothing; the last attendee leaving
        // disables the button and returns to everyone.
        f.userOut(5);
        // The stream's id goes out through the window's signal. Amy is still the target here, so
        // the count must stay at 1.
        emit f.window->sig_OnUserOut(2000000001);
        QCOMPARE(bar()->selectableCount(), 1);
        f.userOut(2);
        QCOMPARE(bar()->selectableCount(), 0);
        QVERIFY(!bar()->privateButton()->isEnabled());
        QCOMPARE(bar()->targetId(), 0);
        QVERIFY(bar()->allButton()->isChecked());
        QCOMPARE(bar()->privateButton()->text(), LngTexts::lng_chat_selattendee);
    }

    // Rows are 40 high. Five make 200, and the expected height is 207; six by the same sum would
    // need 247, but the picker stops at 220 and the list inside has to scroll.
    void pickerSize_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QSize>("size");
        QTest::newRow("five rows") << 5 << QSize(220, 207);
        QTest::newRow("six rows") << 6 << QSize(220, 220);
        QTest::newRow("nine rows") << 9 << QSize(220, 220);
    }

    void pickerSize()
    {
        QFETCH(int, rows);
        QFETCH(QSize, size);
        AttendeeWidget picker;
        for (int i = 0; i < rows; ++i)
            picker.addItem(10 + i, QStringLiteral("user %1").arg(i), QPixmap());
        QCOMPARE(picker.size(), size);
        // The list keeps every row reachable, also beyond the picker's size.
        QCOMPARE(picker.area()->height(), rows * 40);
        QCOMPARE(picker.area()->items().last()->geometry(), QRect(0, (rows - 1) * 40, 218, 40));
        // Id 10 is the first row added. Once it is gone the next row has to move up to the top and
        // leave no gap.
        picker.removeItem(10);
        QCOMPARE(picker.area()->items().first()->geometry().top(), 0);
    }

    // The steps build on each other: Esc is tried first without a target and later with bea
    // chosen, since closing the picker falls back to everyone only in the first case.
    void choosingRenamingAndClosingThePicker()
    {
        f.join();
        f.userIn(new ListUser(2, "amy"));
        f.userIn(new ListUser(3, "bea"));
        // Opened and closed with Esc, nothing chosen: back to everyone.
        bar()->onClickSingleBtn(true);
        QVERIFY(bar()->picker()->isVisible());
        QTest::keyClick(bar()->picker(), Qt::Key_Escape);
        QVERIFY(!bar()->picker()->isVisible());
        QVERIFY(bar()->allButton()->isChecked());
        QVERIFY(!bar()->privateButton()->isChecked());

        bar()->onClickSingleBtn(true);
        QTest::mouseClick(bar()->picker()->findItem(3), Qt::LeftButton);
        QVERIFY(!bar()->picker()->isVisible());
        QCOMPARE(bar()->targetId(), 3);
        QCOMPARE(bar()->privateButton()->text(), QStringLiteral("bea"));
        // With a target set, closing the picker keeps it.
        bar()->onClickSingleBtn(true);
        QTest::keyClick(bar()->picker(), Qt::Key_Escape);
        QVERIFY(bar()->privateButton()->isChecked());
        QCOMPARE(bar()->targetId(), 3);

        // The rename alone changes just the user object. The signal that follows carries the id
        // and no name, so the bar has to look the new name up, and the order of the two lines
        // matters.
        f.user<ListUser>(3)->rename("Beatrice");
        emit f.window->peerUpdated(3, 0, false);
        QCOMPARE(bar()->privateButton()->text(), QStringLiteral("Beatrice"));
        // Attendees choose their own names, so markup in one must appear as typed.
        QCOMPARE(bar()->picker()->findItem(3)->label()->textFormat(), Qt::PlainText);
        bar()->onClickSingleAll(true);
        QCOMPARE(bar()->targetId(), 0);
        emit f.window->sig_clearData();
        QCOMPARE(bar()->picker()->count(), 0);
        QVERIFY(!bar()->privateButton()->isEnabled());
    }

    void buttonsByKindOfMeeting_data()
    {
        QTest::addColumn<QString>("userType");
        QTest::addColumn<bool>("edition01");
        QTest::addColumn<bool>("targets");
        QTest::addColumn<bool>("record");
        QTest::addColumn<bool>("translate");
        QTest::newRow("attendee") << "0" << false << true << true << false;
        QTest::newRow("user type 2") << "2" << false << false << false << false;
        QTest::newRow("01 edition") << "0" << true << false << false << true;
    }

    // Edition and user type are set before the bar is built and initialised, so whichever of those
    // steps reads them finds this row's values.
    void buttonsByKindOfMeeting()
    {
        QFETCH(QString, userType);
        QFETCH(bool, edition01);
        QFETCH(bool, targets);
        QFETCH(bool, record);
        QFETCH(bool, translate);
        launchParams().usertype = userType;
        setVersionType01(edition01);
        chatMenuBar menu(nullptr);
        menu.resize(400, 36);
        menu.onInitModule();
        menu.show();
        QCOMPARE(!menu.privateButton()->isHidden(), targets);
        // User type 2 keeps the button for everyone although it cannot pick a target: false ||
        // !false is true. Only the 01 edition hides it.
        QCOMPARE(!menu.allButton()->isHidden(), targets || !edition01);
        QCOMPARE(!menu.historyButton()->isHidden(), record);
        QCOMPARE(!menu.translateButton()->isHidden(), translate);
    }

    // Captions whole in every language, the usual sizes where they fit; the
    // record button on a row of its own where the row is too narrow.
    void captionsShowWhole_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("stacked");
        QTest::newRow("English 400") << "language_EN.ini" << 400 << false;
        QTest::newRow("English 250") << "language_EN.ini" << 250 << true;
        QTest::newRow("simplified Chinese 250") << "language_CN.ini" << 250 << false;
        QTest::newRow("traditional Chinese 250") << "language_TW.ini" << 250 << false;
    }

    void captionsShowWhole()
    {
        QFETCH(QString, language);
        QFETCH(int, width);
        QFETCH(bool, stacked);
        loadLanguage(language, QStringLiteral(TALVO_TEST_DATA_DIR "/../"));
        chatMenuBar menu(nullptr);
        menu.onInitModule();
        // The height is asked for before the bar is resized, because it depends on the width: 36
        // for a single row, 66 when the record button moves below.
        QCOMPARE(menu.barHeight(width), stacked ? 66 : 36);
        menu.resize(width, menu.barHeight(width));
        menu.show();
        // Only the sizes of these rectangles are compared further down; their positions are not
        // checked against the buttons.
        const struct {
            TLButton* button;
            QRect usual;
        } buttons[] = {{menu.allButton(), QRect(15, 3, 60, 30)},
                       {menu.privateButton(), QRect(100, 3, 85, 30)},
                       {menu.historyButton(), QRect(width - 60, 6, 60, 25)}};
        // Holds the places of the buttons already visited, so each pair is tested for overlap
        // once.
        QList<QRect> taken;
        for (const auto& entry : buttons) {
            const QRect place = entry.button->geometry();
            QVERIFY2(place.width() >= entry.button->widthForWholeText(), qPrintable(entry.button->text()));
            // A caption that needs more than the usual width may widen its button; one that fits
            // must leave the usual size alone.
            if (entry.button->widthForWholeText() <= entry.usual.width())
                QCOMPARE(place.size(), entry.usual.size());
            QVERIFY(menu.rect().contains(place));
            for (const QRect& other : qAsConst(taken))
                QVERIFY2(!place.intersects(other), qPrintable(entry.button->text()));
            taken << place;
        }
        // As far inside the right edge as the target buttons start inside
        // the left one.
        QCOMPARE(menu.historyButton()->geometry().right(), width - 1 - menu.allButton()->x());
        QCOMPARE(menu.historyButton()->y() > menu.privateButton()->geometry().bottom(), stacked);
        if (!stacked)
            QCOMPARE(menu.historyButton()->y(), 6);

        setVersionType01(true);
        menu.onClickTranslate(true);
        TranslateWidget* popup = menu.translatePopup();
        for (TLButton* button : {static_cast<TLButton*>(popup->zhToEnButton()),
                                 static_cast<TLButton*>(popup->enToZhButton()), popup->startButton()})
            QVERIFY2(button->width() >= button->widthForWholeText(), qPrintable(button->text()));
        // The fixed size is expected only if both captions fit in 100 pixels; longer ones may make
        // the pop-up larger.
        if (popup->zhToEnButton()->widthForWholeText() <= 100 && popup->enToZhButton()->widthForWholeText() <= 100)
            QCOMPARE(popup->size(), QSize(220, 200));
        QVERIFY(popup->zhToEnButton()->geometry().right() < popup->enToZhButton()->geometry().left());
        popup->hide();
        // With the bar at the screen's right edge the pop-up stays on it.
        const QRect screen = menu.screen()->availableGeometry();
        // From here a pop-up of 220 by 200 opening at the bar's corner would cross the right and
        // the bottom edge, so it has to be shifted. The pointer from the first opening is used
        // again for the check.
        menu.move(screen.right() - 60, screen.bottom() - 100);
        menu.onClickTranslate(true);
        QVERIFY(screen.contains(popup->geometry()));
        popup->hide();
    }

    // An empty address means that nothing may be opened. The meeting id has to stay one path
    // segment, so characters that would end or split it are percent-encoded: the slash in
    // "10/../01" becomes %2F and the dots remain.
    void recordAddress_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("meeting");
        QTest::addColumn<QString>("address");
        const QString base = QStringLiteral("http://127.0.0.1:8080/ClientWeb/viewchat/id/");
        QTest::newRow("plain") << "127.0.0.1" << "8080" << "1001" << base + "1001/type/0";
        QTest::newRow("slash") << "127.0.0.1" << "8080" << "10/../01" << base + "10%2F..%2F01/type/0";
        QTest::newRow("question mark") << "127.0.0.1" << "8080" << "1?x=1" << base + "1%3Fx%3D1/type/0";
        QTest::newRow("hash") << "127.0.0.1" << "8080" << "1#top" << base + "1%23top/type/0";
        QTest::newRow("quote") << "127.0.0.1" << "8080" << "1\" & calc" << base + "1%22%20%26%20calc/type/0";
        QTest::newRow("blank") << "127.0.0.1" << "8080" << "10 01" << base + "10%2001/type/0";
        QTest::newRow("no port") << "meet.example" << "" << "7" << "http://meet.example/ClientWeb/viewchat/id/7/type/0";
        // QUrl reads 127.1 as an IPv4 address and writes it as 127.0.0.1. The host would no longer
        // equal the launch parameter, so no address is expected.
        QTest::newRow("host rewritten") << "127.1" << "8080" << "1001" << "";
        QTest::newRow("host with a path") << "evil.example/x" << "8080" << "1001" << "";
        QTest::newRow("host with a user") << "me@evil.example" << "8080" << "1001" << "";
        QTest::newRow("port not a number") << "127.0.0.1" << "80x" << "1001" << "";
        QTest::newRow("no meeting") << "127.0.0.1" << "8080" << "" << "";
    }

    void recordAddress()
    {
        QFETCH(QString, host);
        QFETCH(QString, port);
        QFETCH(QString, meeting);
        QFETCH(QString, address);
        // Created before the click, so that it is there to collect the addresses the bar hands
        // over.
        RecordingOpener opener;
        launchParams().ip = host;
        launchParams().port = port;
        launchParams().meetingid = meeting;
        chatMenuBar menu(nullptr);
        menu.resize(400, 36);
        menu.show();
        QTest::mouseClick(menu.historyButton(), Qt::LeftButton);
        if (address.isEmpty()) {
            QVERIFY(opener.opened.isEmpty());
            return;
        }
        QCOMPARE(opener.opened.size(), 1);
        // Compared in fully encoded form, since a decoded one could show %20 as a blank and hide a
        // difference in the escaping.
        QCOMPARE(opener.opened.at(0).toString(QUrl::FullyEncoded), address);
        QCOMPARE(opener.opened.at(0).host(), host);
    }
};

int main(int argc, char** argv)
{
    return runCollabTest<TestChatMenuBar>(argc, argv);
}

#include "tst_chatmenubar.moc"
