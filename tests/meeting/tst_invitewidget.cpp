// The invitation pop-up: the join address for each role with and without
// passwords, the long name's ellipsis, and the copy button following the
// clipboard.

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include "LaunchParams.h"
#include "MeetingFixture.h"
#include "MeetingInfo.h"
#include "MeetingTestMain.h"
#include "gui/LngTexts.h"
#include "meeting/IxoMeeting.h"
#include "meeting/TitleWidget.h"
#include "meeting/inviteWidget.h"

// Each case joins afresh through joinWith() with its own name and passwords, then reads the pop-up
// that belongs to the window's title bar.
class TestInviteWidget : public QObject
{
    Q_OBJECT

private:
    MeetingFixture f;

    inviteWidget* invite() const { return f.window->getTitleWidget()->getInviteWidget(); }

    // The user, the own id and the meeting information are in place before the connect result is
    // sent, because the window reads them while it handles that result.
    void joinWith(int role, const char* name, const char* pwd, const char* sidelinePwd)
    {
        f.reset();
        f.open();
        f.engine->myId = 1;
        TLVariant info;
        // The length is counted in bytes, so a name in UTF-8 is passed whole.
        info["meetingname"] = TLString(name, int(strlen(name)));
        info["confuserpwd"] = TLString(pwd, int(strlen(pwd)));
        info["sidelineuserpwd"] = TLString(sidelinePwd, int(strlen(sidelinePwd)));
        f.engine->users.add(new MeetingUser(1, "Alice", 100, role));
        f.engine->meetingInfo = info;
        f.result("NetConnection.Connect.Success");
    }

private slots:
    void joinAddress_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("pwd");
        QTest::addColumn<QString>("address");
        const QString base = QStringLiteral("http://127.0.0.1:8080/123456");
        QTest::newRow("no password") << 0 << "" << base;
        QTest::newRow("attendee") << 0 << "p1" << base + "/p1";
        QTest::newRow("chairman") << 1 << "p1" << base + "/p1";
        // An observer's address carries the sideline password "s2"; the other roles get the
        // ordinary one.
        QTest::newRow("observer") << 2 << "p1" << base + "/s2";
        // The sideline password is still "s2" here, but without an ordinary password the address
        // stays bare.
        QTest::newRow("observer, no password") << 2 << "" << base;
    }

    void joinAddress()
    {
        QFETCH(int, role);
        QFETCH(QString, pwd);
        QFETCH(QString, address);
        joinWith(role, "Weekly", pwd.toUtf8().constData(), "s2");
        QCOMPARE(invite()->joinAddress(), address);
        // The label shows the address without the password; only joinAddress() and the copied text
        // append it.
        QCOMPARE(invite()->addressLabel().text(), LngTexts::lng_ixomeeting_url + ": http://127.0.0.1:8080/123456");
        QCOMPARE(invite()->numberLabel().text(), LngTexts::lng_ixomeeting_id + ": 123456");
        QCOMPARE(invite()->titleLabel().text(), QStringLiteral("Weekly"));
    }

    void longNameEndsWithAnEllipsis()
    {
        // 25 characters repeated 8 times make 200, too many for the label.
        const QByteArray name = QByteArray("A very long meeting name ").repeated(8);
        joinWith(0, name.constData(), "", "");
        const QString shown = invite()->titleLabel().text();
        QVERIFY(shown.endsWith(QChar(0x2026)));
        QVERIFY(shown.size() < name.size());
    }

    void copyButtonFollowsTheClipboard()
    {
        joinWith(0, "Weekly", "p1", "");
        QClipboard* clipboard = QApplication::clipboard();
        // Starts from foreign text, so the unchecked state does not depend on what the clipboard
        // held before.
        clipboard->setText(QStringLiteral("something else"));
        QVERIFY(!invite()->copyButton().isChecked());
        invite()->copyMeetingInfo();
        QCOMPARE(clipboard->text(), QStringLiteral("http://127.0.0.1:8080/123456/p1"));
        // The button follows the clipboard's change notice, which may arrive in a later turn of
        // the event loop, so the check is repeated until it holds.
        QTRY_VERIFY(invite()->copyButton().isChecked());
        QCOMPARE(invite()->copyButton().text(), LngTexts::lng_ixomeeting_copymeetinginfobtn);
        clipboard->setText(QStringLiteral("other text"));
        QTRY_VERIFY(!invite()->copyButton().isChecked());
        QCOMPARE(invite()->copyButton().text(), LngTexts::lng_ixomeeting_copymeetinginformation);
    }
};

TALVO_MEETING_TEST_MAIN(TestInviteWidget)
#include "tst_invitewidget.moc"
