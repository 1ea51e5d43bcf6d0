/*
 * Tests the keypad from typing a number to the end of the call, with the engine's calls recorded
 * as text. A direct number is called at once, while others first open a list to pick whose video
 * is sent, unless one has been chosen before. The called number is held from the press of the call
 * button until the call connects, ends or is given up, and the same button hangs up while a call
 * is under way. The engine's answers are played by emitting the window's status signal.
 */
#include <QSignalSpy>
#include <QTest>

#include "CMeetingSession.h"
#include "CollabFixture.h"
#include "collab/TelNumber.h"
#include "collab/moderatorCtlWidget.h"
#include "collab/telephonekey.h"
#include "gui/BubbleWidget.h"
#include "gui/LngTexts.h"
#include "gui/PopUpWindow.h"
#include "tlui/tlbutton.h"
#include "tlui/tllabel.h"
#include "tlui/tllineedit.h"

class TestTelephoneKey : public QObject
{
    Q_OBJECT

    CollabFixture f;

    telephonekey* keypad() const { return f.window->getMenuArea()->getModeratorCtlWidget()->keypad(); }

    // Sets both fields, so a call without a name also clears one typed earlier in the test.
    void type(const QString& number, const QString& name = QString())
    {
        keypad()->numberField()->setText(number);
        keypad()->nameField()->setText(name);
    }
    QStringList telCalls() const { return f.calls(QStringLiteral("CallTel(")); }

private slots:
    // User 2 has a camera and user 3 has none, which the pick list test relies on. The log is
    // cleared last, so calls made while joining do not count.
    void init()
    {
        f.reset();
        f.join(1);
        f.userIn(new ListUser(2, "Camera", 0, 1, true));
        f.userIn(new ListUser(3, "NoCamera", 0, 1, false));
        f.engine->calls.clear();
    }
    // Closes popups that a test left open, so that the next one does not find them.
    void cleanup() { PopUpWindow::destroyAll(); }

    void numbers_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("typedName");
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<bool>("direct");

        // Without a typed name the display name is what stands before the first @ or #:
        // "12@host#3" gives "12" and "#5" gives nothing. A number counts as direct when it begins
        // with 9 and has no extension, so "9123" is and "9123#4" is not. A typed name replaces the
        // display name but does not change this.
        QTest::newRow("extension") << "1234#5" << "" << "1234" << false;
        QTest::newRow("plain") << "1234" << "" << "1234" << false;
        QTest::newRow("only an extension") << "#5" << "" << "" << false;
        QTest::newRow("address") << "7001@10.0.0.9" << "" << "7001" << false;
        QTest::newRow("@ before #") << "12@host#3" << "" << "12" << false;
        QTest::newRow("outside line") << "913800138000" << "" << "913800138000" << true;
        QTest::newRow("outside line with #") << "9123#4" << "" << "9123" << false;
        QTest::newRow("typed name wins") << "9123" << "Desk" << "Desk" << true;
    }

    void numbers()
    {
        QFETCH(QString, number);
        QFETCH(QString, typedName);
        QFETCH(QString, displayName);
        QFETCH(bool, direct);
        QCOMPARE(TelNumber::displayName(number, typedName), displayName);
        QCOMPARE(TelNumber::isDirect(number), direct);
    }

    void digitsAndBack()
    {
        // Going back in an empty field must leave it empty. Afterwards 9, 0 and 1 are appended in
        // order, and back takes off the last one, leaving "90".
        QTest::mouseClick(keypad()->backButton(), Qt::LeftButton);
        QCOMPARE(keypad()->numberField()->text(), QString());
        for (int digit : {9, 0, 1})
            QTest::mouseClick(keypad()->digitButton(digit), Qt::LeftButton);
        QCOMPARE(keypad()->numberField()->text(), QStringLiteral("901"));
        QTest::mouseClick(keypad()->backButton(), Qt::LeftButton);
        QCOMPARE(keypad()->numberField()->text(), QStringLiteral("90"));
    }

    void outsideLineIsCalledAtOnceAndHungUp()
    {
        // The recorded call holds number, name and a flag: 0 dials and 1 hangs up, the latter with
        // an empty name. The status reads "calling" right after the click, before any answer of
        // the engine.
        type(QStringLiteral("9123"));
        QTest::mouseClick(keypad()->callButton(), Qt::LeftButton);
        QCOMPARE(telCalls(), QStringList{"CallTel(9123,9123,0)"});
        QVERIFY(!keypad()->pickList());
        QCOMPARE(keypad()->statusLabel()->text(), LngTexts::lng_ixomeeting_calling);
        QCOMPARE(keypad()->callButton()->text(), LngTexts::lng_ixomeeting_btn_handuptip);
        QTest::mouseClick(keypad()->callButton(), Qt::LeftButton);
        QCOMPARE(telCalls().last(), QStringLiteral("CallTel(9123,,1)"));
        QCOMPARE(keypad()->calledNumber(), QString());
        QCOMPARE(keypad()->callButton()->text(), LngTexts::lng_ixomeeting_btn_calltip);
    }

    void refusedNumbersSendNothing_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("bubble");
        QTest::newRow("empty") << "" << LngTexts::lng_ixomeeting_emptynumber;
        QTest::newRow("already connected") << "9555" << LngTexts::lng_ixomeeting_recall;
    }

    void refusedNumbersSendNothing()
    {
        QFETCH(QString, number);
        QFETCH(QString, bubble);
        // Both rows run with this number connected. 9555 is a direct number that would otherwise
        // be dialled at once, so the empty log shows that the check comes before the call.
        f.session()->AddTelCall(QStringLiteral("9555"));
        type(number);
        QTest::mouseClick(keypad()->callButton(), Qt::LeftButton);
        QVERIFY(telCalls().isEmpty());
        QCOMPARE(keypad()->calledNumber(), QString());
        QCOMPARE(BubbleWidget::instance()->label().text(), bubble);
    }

    // A dial address needs a video to send: the pick list asks for one.
    void addressOpensThePickList()
    {
        // Watches the request to open the picked user's video, which must come once, for user 2,
        // although user 3 was tried first.
        QSignalSpy opened(f.window.data(), &IxoMeeting::signal_controlVideo);
        type(QStringLiteral("7001@10.0.0.9"), QStringLiteral("Room A"));
        QTest::mouseClick(keypad()->callButton(), Qt::LeftButton);
        QVERIFY(telCalls().isEmpty());
        QVERIFY(keypad()->pickList());
        PopUpWindow* window = PopUpWindow::findFor(keypad()->pickList());
        QVERIFY(window);

        // A user without camera keeps the list open with a red hint.
        keypad()->onPickerUserSelected(3, 0);
        QVERIFY(keypad()->pickList());
        QCOMPARE(window->hintText(), LngTexts::lng_camera_tip);
        QVERIFY(telCalls().isEmpty());

        keypad()->onPickerUserSelected(2, 0);
        QVERIFY(!keypad()->pickList());
        QCOMPARE(telCalls(), QStringList{"CallTel(7001@10.0.0.9,Room A,0)"});
        QCOMPARE(f.window->getSipVideoUserId(), 2);
        QCOMPARE(opened.size(), 1);
        // The parentheses are needed because QCOMPARE is a macro and would split the list at its
        // commas.
        QCOMPARE(opened[0], (QList<QVariant>{2, 0, true}));

        // With the video chosen the next address is called at once.
        QTest::mouseClick(keypad()->callButton(), Qt::LeftButton); // hang up
        // By itself this number would open the pick list, as the next test shows. Here user 2's
        // video is still chosen, so it is dialled directly, and the empty name field gives "1234"
        // as the name.
        type(QStringLiteral("1234#5"));
        QTest::mouseClick(keypad()->callButton(), Qt::LeftButton);
        QVERIFY(!keypad()->pickList());
        QCOMPARE(telCalls().last(), QStringLiteral("CallTel(1234#5,1234,0)"));
    }

    void closingThePickListReturnsToIdle()
    {
        type(QStringLiteral("1234#5"));
        QTest::mouseClick(keypad()->callButton(), Qt::LeftButton);
        QVERIFY(keypad()->pickList());
        // The number is held as soon as the list opens, before anything is dialled. Closing the
        // list has to drop it, or the keypad would seem to be in a call.
        QCOMPARE(keypad()->calledNumber(), QStringLiteral("1234#5"));
        keypad()->closePicker();
        QVERIFY(!keypad()->pickList());
        QCOMPARE(keypad()->calledNumber(), QString());
        QVERIFY(telCalls().isEmpty());
    }

    void callStates_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("listed");
        // Status 0 keeps the number held and 1 and 2 release it, but just 1 enters it in the
        // session's list of connected numbers.
        QTest::newRow("calling") << 0 << LngTexts::lng_ixomeeting_calling << false;
        QTest::newRow("connected") << 1 << LngTexts::lng_ixomeeting_connected << true;
        QTest::newRow("ended") << 2 << LngTexts::lng_ixomeeting_handup << false;
    }

    void callStates()
    {
        QFETCH(int, status);
        QFETCH(QString, text);
        QFETCH(bool, listed);
        // A direct number, so the click dials without the pick list and the keypad is waiting for
        // a status.
        type(QStringLiteral("9777"));
        QTest::mouseClick(keypad()->callButton(), Qt::LeftButton);
        // The window passes the engine's answer on through the panel.
        emit f.window->signal_OnTelStatus(QStringLiteral("ignored"), status);
        QCOMPARE(keypad()->statusLabel()->text(), text);
        // The signal carried the text "ignored", yet 9777 is what gets listed: the keypad goes by
        // the number it holds itself.
        QCOMPARE(f.session()->IsTelCalling(QStringLiteral("9777")), listed);
        QCOMPARE(keypad()->calledNumber().isEmpty(), status != 0);
    }
};

int main(int argc, char** argv)
{
    return runCollabTest<TestTelephoneKey>(argc, argv);
}

#include "tst_telephonekey.moc"
