/*
 * Plays the summary's edit lock, its confirmation and the invitees' list from one client's side. A
 * click on the edit button asks the room for the lock, and feedBack() delivers the room's answer,
 * with status 1 for an editor and 2 for a confirmed summary. Commits and confirmations appear as
 * text in the web requests, and their answers are emitted by the tests. Tip boxes are answered by
 * a catcher that has to be armed before the step that raises the box.
 */
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include "CollabFixture.h"
#include "collab/SummaryWidget.h"
#include "gui/LngTexts.h"
#include "gui/QMessageBoxEx.h"
#include "meeting/TitleWidget.h"
#include "tlui/tlbutton.h"

namespace {

// Answers the next tip box with its sure button and keeps its text.
struct TipCatcher
{
    // Compared as a whole list, so it is emptied before each test.
    QStringList texts;
    // Arm it before the step that opens the box: the timer also fires inside a box's own event
    // loop, where the test function itself cannot go on. It polls until it has caught one box, so
    // arm it only where a tip is expected, or it would answer a later one.
    void armOnce()
    {
        auto* poll = new QTimer();
        QObject::connect(poll, &QTimer::timeout, poll, [this, poll] {
            // The cast gives null when no modal widget is open or it is of another kind; the next
            // tick then tries again.
            auto* box = qobject_cast<QMessageBoxEx*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            // The timer is stopped before the button is pressed, so one arming answers one box.
            // The text is read first because the press ends the box, and deleteLater() is used
            // because this code runs from the timer's own signal.
            poll->stop();
            poll->deleteLater();
            texts << box->text();
            box->onClickSure(false);
        });
        poll->start(5);
    }
};

} // namespace

class TestSummary : public QObject
{
    Q_OBJECT

    CollabFixture f;
    TipCatcher tips;

    SummaryWidget* summary() const { return f.window->getTitleWidget()->getSummaryWidget(); }
    // Holds the messages since the log was last emptied, so a test after one step's message looks
    // at the last entry or at the growth in number.
    QStringList feedBacks() const { return f.calls(QStringLiteral("PubMsg(FeedBack")); }
    // The room message as every client, this one too, receives it.
    void feedBack(int status, int uid) { emit f.window->sig_feedBack(status, uid); }

    void startEditing()
    {
        // The click alone is a request. Edit mode begins when the room's message names this
        // client, user 1, as the editor.
        QTest::mouseClick(summary()->editButton(), Qt::LeftButton);
        feedBack(1, 1);
    }

private slots:
    void init()
    {
        f.reset();
        f.join(1);
        tips.texts.clear();
    }
    void cleanup() { summary()->hide(); }

    // Follows one edit from request to release: click, answer of the room, text, commit, and the
    // message that gives the lock back.
    void lockProtocol()
    {
        QTest::mouseClick(summary()->editButton(), Qt::LeftButton);
        QCOMPARE(feedBacks().size(), 1);
        QVERIFY(feedBacks().first().startsWith(QLatin1String("PubMsg(FeedBack,-1,1,FeedBack,")));
        QVERIFY(summary()->isRequested());
        QVERIFY(!summary()->isEditing()); // only once the room answers
        feedBack(1, 1);
        QVERIFY(summary()->isEditing());
        QVERIFY(!summary()->conclusion()->isReadOnly());
        QCOMPARE(summary()->editButton()->text(), LngTexts::lng_summary_commit);

        // The same button now commits. The blanks at both ends are cut, so "  agreed: ship it  "
        // is sent as "agreed: ship it", followed by 0 for a commit that does not confirm.
        summary()->conclusion()->setPlainText(QStringLiteral("  agreed: ship it  "));
        f.webApi->requests.clear();
        QTest::mouseClick(summary()->editButton(), Qt::LeftButton);
        QCOMPARE(f.webApi->requests, QStringList{"updateMeetingConclusion(agreed: ship it,0)"});
        // Edit mode ends with the click, without waiting for the server's answer, and the last
        // message carries 0 where the request had 1.
        QVERIFY(!summary()->isEditing());
        QVERIFY(summary()->conclusion()->isReadOnly());
        QVERIFY(feedBacks().last().startsWith(QLatin1String("PubMsg(FeedBack,-1,0,")));
    }

    void anotherEditorHoldsTheLock_data()
    {
        QTest::addColumn<bool>("race"); // both asked; the other's request came first
        QTest::newRow("already editing") << false;
        QTest::newRow("race") << true;
    }

    void anotherEditorHoldsTheLock()
    {
        // In the race the button is pressed before the other's message arrives, and our own
        // message comes second. The first editor in the room's order keeps the lock, so editorId()
        // stays 2 and the late message must not start editing here.
        QFETCH(bool, race);
        if (race)
            QTest::mouseClick(summary()->editButton(), Qt::LeftButton);
        tips.armOnce();
        feedBack(1, 2);
        if (race)
            feedBack(1, 1); // our own request, second in the room's order
        else
            QTest::mouseClick(summary()->editButton(), Qt::LeftButton);
        QTRY_COMPARE(tips.texts, QStringList{LngTexts::lng_summary_editing_tip});
        QVERIFY(!summary()->isEditing());
        QCOMPARE(summary()->editorId(), 2);
        // The editor leaves: the lock is free again.
        emit f.window->sig_OnUserOut(2);
        QVERIFY(!summary()->isOtherEditing());
    }

    // Confirmation is final everywhere: an editor here leaves edit mode and
    // takes the server's text, and a commit is refused from then on.
    void confirmationWhileEditing()
    {
        startEditing();
        summary()->conclusion()->setPlainText(QStringLiteral("my draft"));
        f.webApi->requests.clear();
        feedBack(2, 0);
        QVERIFY(summary()->isConfirmed());
        QVERIFY(!summary()->isEditing());
        QVERIFY(summary()->conclusion()->isReadOnly());
        // The local draft is not saved: the one request asks for the server's text, which then
        // replaces "my draft".
        QCOMPARE(f.webApi->requests, QStringList{"getMeetingConclusion"});
        emit f.webApi->getMeetingConclusionResult(0, 1, QStringLiteral("the final text"));
        QCOMPARE(summary()->conclusion()->toPlainText(), QStringLiteral("the final text"));

        f.webApi->requests.clear();
        tips.armOnce();
        QTest::mouseClick(summary()->editButton(), Qt::LeftButton);
        QTRY_COMPARE(tips.texts, QStringList{LngTexts::lng_summary_confirmed_tip});
        QVERIFY(f.webApi->requests.isEmpty());
        QVERIFY(!summary()->isEditing());
    }

    void chairmanConfirms()
    {
        startEditing();
        summary()->conclusion()->setPlainText(QStringLiteral("decided"));
        f.webApi->requests.clear();
        QTest::mouseClick(summary()->confirmButton(), Qt::LeftButton);
        // The 1 marks a confirming commit, where a plain one sends 0.
        QCOMPARE(f.webApi->requests, QStringList{"updateMeetingConclusion(decided,1)"});
        QVERIFY(!summary()->isEditing());
        // Counted after the click, so the difference shows what the server's answer alone adds.
        // The room hears of the confirmation only once the server has accepted it with 0.
        const int before = feedBacks().size();
        emit f.webApi->updateMeetingConclusionResult(0);
        QCOMPARE(feedBacks().size(), before + 1);
        QVERIFY(feedBacks().last().startsWith(QLatin1String("PubMsg(FeedBack,-1,0,")));
        QVERIFY(feedBacks().last().contains(QLatin1String("status")));
    }

    void failedCommitKeepsTheText()
    {
        startEditing();
        summary()->conclusion()->setPlainText(QStringLiteral("keep me"));
        QTest::mouseClick(summary()->editButton(), Qt::LeftButton);
        // Armed after the click because the tip comes with the failed answer, not with the commit.
        // The text must survive, since the server did not take it.
        tips.armOnce();
        emit f.webApi->updateMeetingConclusionResult(-1);
        QTRY_COMPARE(tips.texts, QStringList{LngTexts::lng_summary_commitfailed_tip});
        QCOMPARE(summary()->conclusion()->toPlainText(), QStringLiteral("keep me"));
        QVERIFY(!summary()->isConfirmed());
    }

    // Server texts stay text.
    void inviteesArePlainText()
    {
        summary()->resize(summary()->size());
        emit f.webApi->getInviteUsersResult(
            R"({"result":0,"meetinguser":[{"firstname":"<b>Ann</b>"},{"firstname":"Bo"}]})");
        QCOMPARE(summary()->participantsText(), QStringLiteral("<b>Ann</b>、Bo"));
        QCOMPARE(summary()->participantsValue()->textFormat(), Qt::PlainText);
        // The label can be set to plain text, but a tool tip has no such setting and Qt shows it
        // as rich text when it looks like markup. The tags must therefore not reach it unescaped.
        QVERIFY(!summary()->participantsValue()->toolTip().contains(QLatin1String("<b>")));
        emit f.webApi->getInviteUsersResult("not json");
        QCOMPARE(summary()->participantsText(), QStringLiteral("<b>Ann</b>、Bo"));
    }

    // A JSON object is an answer, its "result" read leniently and 0 when
    // missing; anything else keeps the invitees shown.
    void inviteesAnswers_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("shown");
        QTest::newRow("result 0") << QByteArray(R"({"result":0,"meetinguser":[{"firstname":"Cy"}]})") << "Cy";
        QTest::newRow("no result") << QByteArray(R"({"meetinguser":[{"firstname":"Cy"}]})") << "Cy";
        QTest::newRow("result as text") << QByteArray(R"({"result":"0","meetinguser":[{"firstname":"Cy"}]})")
                                        << "Cy";
        QTest::newRow("refused") << QByteArray(R"({"result":3,"meetinguser":[{"firstname":"Cy"}]})") << "Ann";
        QTest::newRow("array") << QByteArray(R"([{"firstname":"Cy"}])") << "Ann";
        QTest::newRow("not json") << QByteArray("{meetinguser") << "Ann";
        // Well-formed JSON with 40 arrays inside the invitee's entry: it is turned down for its
        // depth alone, although result and name would do.
        QTest::newRow("nested too deep") << QByteArray(R"({"result":0,"meetinguser":[{"firstname":"Cy","pad":)")
                                                + QByteArray(40, '[') + QByteArray(40, ']') + "}]}"
                                         << "Ann";
    }

    void inviteesAnswers()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, shown);
        // Sets a known name first, so "Ann" afterwards means the answer was ignored and "Cy" that
        // it was taken.
        emit f.webApi->getInviteUsersResult(R"({"result":0,"meetinguser":[{"firstname":"Ann"}]})");
        emit f.webApi->getInviteUsersResult(answer);
        QCOMPARE(summary()->participantsText(), shown);
    }
};

int main(int argc, char** argv)
{
    return runCollabTest<TestSummary>(argc, argv);
}

#include "tst_summary.moc"
