// NotifyWindow: its messages by progress, the timer of passing messages, its
// layout, and the cancel confirmation box.

#include "ScaleFactor.h"
#include "gui/LngTexts.h"
#include "gui/NotifyWindow.h"
#include "gui/QMessageBoxEx.h"

#include <QtTest>

// Each test builds its own NotifyWindow. What they share is the set of texts put into LngTexts
// before the first of them, which the expected strings below repeat word for word.
class TestNotifyWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void progressMessages_data();
    void progressMessages();
    void passingMessagesStartTimer();
    void layout();
    void cancelAsksForConfirmation();
};

void TestNotifyWindow::initTestCase()
{
    LngTexts::lng_ixomeeting_initdocprogress = "Preparing";
    LngTexts::lng_ixomeeting_upload = "Uploaded";
    // Just %1 is a placeholder. The last percent sign is literal, so a progress of 7 is expected
    // to read "Sent 7%".
    LngTexts::lng_ixomeeting_docprogress = "Sent %1%";
    LngTexts::lng_ixomeeting_changed = "Changed";
    LngTexts::lng_ixomeeting_senddoc_failed = "Sending failed";
    LngTexts::lng_ixomeeting_cancel = "Cancel";
    LngTexts::lng_ixomeeting_cancelinfo = "Stop sending %1?";
    LngTexts::lng_ixomeeting_cancelinfo_title = "Stop";
}

void TestNotifyWindow::progressMessages_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<QString>("message");

    QTest::newRow("start") << 0 << "Sent 0%";
    QTest::newRow("middle") << 7 << "Sent 7%";
    QTest::newRow("almost") << 99 << "Sent 99%";
    // The wording switches at exactly 100: 99 still reads "Sent 99%", but 100 gives the upload
    // text and not "Sent 100%". At the other end, 0 already replaces the initial "Preparing".
    QTest::newRow("done") << 100 << "Uploaded";
}

void TestNotifyWindow::progressMessages()
{
    QFETCH(int, percent);
    QFETCH(QString, message);

    NotifyWindow window(1, "report.pdf");
    QCOMPARE(window.text(), QString("Preparing"));
    window.setProgress(percent);
    QCOMPARE(window.text(), message);
    // Holds for 100 as well: even the final progress message stays up without a timeout.
    QVERIFY(!window.timer()->isActive());
}

void TestNotifyWindow::passingMessagesStartTimer()
{
    NotifyWindow window(1, "report.pdf");
    window.showChanged();
    QCOMPARE(window.text(), QString("Changed"));
    QVERIFY(window.timer()->isActive());
    QVERIFY(window.timer()->isSingleShot());
    // The interval is in milliseconds. The test checks the armed timer and does not wait the three
    // seconds for it to fire.
    QCOMPARE(window.timer()->interval(), 3000);
    // Called while the first message's timer is still running, so a new message must replace the
    // old one at once.
    window.showSendFailed();
    QCOMPARE(window.text(), QString("Sending failed"));
}

void TestNotifyWindow::layout()
{
    NotifyWindow window(1, "report.pdf");
    window.resize(400, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const int t = window.titleHeight();
    // The button is as wide as its text in the default font, with no padding. With a text width of
    // 40 its left edge is at 400 - 40 - 10 = 350, leaving 10 pixels to the right; its top is 65
    // pixels below the title.
    const int cw = QFontMetrics(QFont()).horizontalAdvance("Cancel");
    QCOMPARE(window.cancelButton().geometry(), QRect(400 - cw - 10, t + 100 - 35, cw, 30));
    // The label keeps 5 pixels free on both sides, 400 - 10 = 390, and reaches from the title to
    // the bottom of the window.
    QCOMPARE(window.messageLabel().geometry(), QRect(5, t, 390, 200 - t));
    QCOMPARE(window.cancelButton().focusPolicy(), Qt::NoFocus);
}

void TestNotifyWindow::cancelAsksForConfirmation()
{
    NotifyWindow window(1, "report.pdf");
    window.show();
    QString asked;
    bool modal = false;
    // Must be queued before the click, because click() does not return while the box waits for its
    // answer. The timer fires inside the box's own event loop, and the findings are stored for
    // checking afterwards. If no box opened, asked would stay empty and the first check would
    // fail.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBoxEx*>(w);
            if (box && box->isVisible()) {
                asked = box->text();
                modal = box->testAttribute(Qt::WA_ShowModal);
                // Answers no, which ends the wait in click() and must leave the notification
                // window open.
                box->onClickSure(false);
            }
        }
    });
    window.cancelButton().click();
    QVERIFY(asked.contains("report.pdf"));
    QVERIFY(modal);
    QVERIFY(window.isVisible());
    // topLevelWidgets() lists hidden windows too, so this shows that the box was destroyed and not
    // merely hidden.
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<QMessageBoxEx*>(w));
}

QTEST_MAIN(TestNotifyWindow)
#include "tst_notifywindow.moc"
