/*
 * Tests the sign-in code panel and two web page dialogs against HTTP servers run by the test
 * itself. Every test first calls pointAt(), because the widgets learn the server and meeting from
 * the shared launchParams(), which keep their values from one test to the next. The panel tests
 * click through TitleWidget and then look at the label or the log. The dialog tests wait with
 * loaded() and then question or operate the page through evaluate().
 */
#include <QApplication>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebFrame>
#include <QWebPage>
#include <QWebView>

#include "Application.h"
#include "LaunchParams.h"
#include "MeetingTestMain.h"
#include "Utilities.h"
#include "collab/moderatorCtlWidget.h"
#include "gui/LanguageLoader.h"
#include "gui/LngTexts.h"
#include "gui/QMessageBoxEx.h"
#include "meeting/SignInCodeWidget.h"
#include "meeting/TitleWidget.h"
#include "network/CreateSignDlg.h"
#include "network/QueryLiveParamDlg.h"
#include "platform/WebPageView.h"
#include "WebApiTestSupport.h"

namespace {

void pointAt(const QString& base, const QString& meetingId)
{
    const QUrl url(base);
    launchParams().ip = url.host();
    launchParams().port = QString::number(url.port());
    launchParams().meetingid = meetingId;
}

QString zbarText(const QPixmap& picture)
{
    // zbarimg is a separate program and needs a file, so the picture goes through a temporary
    // directory that is removed on return, after the wait. --raw prints the decoded text without
    // its type prefix. If the program cannot run, the result is empty and the caller's comparison
    // fails.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("sign.png"));
    picture.save(file);
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), file});
    zbar.waitForFinished(20000);
    return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
}

QVariant evaluate(WebServerPageDialog& dialog, const QString& script)
{
    // Runs synchronously in the main frame: a script that opens a modal box returns only once that
    // box is closed, which messageBoxWaitsForTheUser() relies on.
    return dialog.webView()->findChild<QWebView*>()->page()->mainFrame()->evaluateJavaScript(script);
}

// The wait ends with the page; its limit only ends a load that never
// finishes, and leaves room for the web engine's first start on a busy
// machine.
bool loaded(WebServerPageDialog& dialog)
{
    // The spy sees only signals emitted after this line. Call loaded() right after creating the
    // dialog or starting a navigation, before the event loop has a chance to run. A load that ends
    // with false counts as a failure too.
    QSignalSpy done(dialog.webView(), &WebPageView::loadFinished);
    return done.wait(120000) && done.first().first().toBool();
}

} // namespace

// The sign-in code under the title bar, the sign-in activity dialog and the
// live stream dialog's page, against the stand-in web server.
class TestSignIn : public QObject
{
    Q_OBJECT

private:
    // Shared by all tests and started once; tests that need a special answer set up their own
    // CannedHttpServer.
    StandInServer web;
    const QString kNoCodeText = QString::fromUtf8("此会议暂无签到信息");

private slots:
    void initTestCase()
    {
        QVERIFY(web.addMeeting(QJsonObject{{"meetingid", "2002"}, {"signin", true}}));
        QVERIFY(web.start());
    }

    // --- sign-in code -----------------------------------------------------

    void codeOfAMeetingWithSignIn()
    {
        pointAt(web.base(), QStringLiteral("2002"));
        TitleWidget title(nullptr);
        title.onBtnClickSign(false);
        SignInCodeWidget* panel = title.getSignInCodeWidget();
        // The answer and the picture arrive through the event loop, so the panel is not there
        // directly after the click.
        QTRY_VERIFY_WITH_TIMEOUT(panel->isVisible(), 5000);
        const QPixmap picture = panel->codeLabel().pixmap(Qt::ReturnByValue);
        QCOMPARE(picture.size(), QSize(230, 230));
        QCOMPARE(zbarText(picture), web.base() + QStringLiteral("/Sign/signin?meetingid=2002"));
        // Another window becoming active hides it.
        QWidget other;
        other.show();
        QApplication::setActiveWindow(&other);
        QTRY_VERIFY(panel->isHidden());
    }

    void answers_data()
    {
        // "answer" is the body the server returns, "shown" tells whether the panel opens, and
        // "logged" is text that must appear in the log, with an empty string meaning that the log
        // is not checked.
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("logged");
        QTest::newRow("no sign-in") << QByteArray(R"({"result":"1"})") << true << QString();
        // The number 0 is not taken for the string "0": the panel shows the text for no sign-in,
        // and the picture address is not used.
        QTest::newRow("result as the number 0") << QByteArray("{\"result\":0,\"qrCode\":\"http://127.0.0.1:1/x.png\"}")
                                                << true << QString();
        QTest::newRow("not json") << QByteArray("<html>") << false << QString();
        QTest::newRow("json array") << QByteArray(R"(["0"])") << false << QString();
        // Valid JSON, but 40 arrays inside the object make 41 levels, and such an answer must show
        // nothing.
        QTest::newRow("nested too deep")
            << QByteArray(R"({"result":"1","pad":)") + QByteArray(40, '[') + QByteArray(40, ']') + "}" << false
            << QString();
        QTest::newRow("empty body") << QByteArray() << false << QStringLiteral("translate data = null ");
        QTest::newRow("picture not reachable")
            << QByteArray("{\"result\":\"0\",\"qrCode\":\"http://127.0.0.1:%1/none.png\"}") << false
            << QStringLiteral("translate error = 1");  // the number of ConnectionRefusedError
        // A picture address with the file scheme must be turned down, so that a server's answer
        // cannot make the client show a local file.
        QTest::newRow("picture from a file") << QByteArray("{\"result\":\"0\",\"qrCode\":\"file:///etc/passwd\"}") << false
                                             << QStringLiteral("not a web address");
    }

    void answers()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, shown);
        QFETCH(QString, logged);
        CannedHttpServer canned;
        // Fills in a port nobody listens on for the "picture not reachable" row. Rows without %1
        // pass through unchanged.
        answer.replace("%1", QByteArray::number(closedPort()));
        canned.set(QStringLiteral("/Sign/getQRCode?meetingid=3003"), {200, answer, false});
        pointAt(canned.base(), QStringLiteral("3003"));
        LogCapture log;
        TitleWidget title(nullptr);
        title.onBtnClickSign(false);
        SignInCodeWidget* panel = title.getSignInCodeWidget();
        QTRY_VERIFY_WITH_TIMEOUT(canned.requestedPaths.size() == 1, 5000);
        if (shown)
            QTRY_VERIFY(panel->isVisible());
        // Gives a wrongly opened panel time to appear. Without the pause the rows that expect
        // nothing would pass simply because the answer had not been handled yet.
        QTest::qWait(300);
        QCOMPARE(panel->isVisible(), shown);
        if (shown) {
            QCOMPARE(panel->codeLabel().text(), kNoCodeText);
            QVERIFY(panel->codeLabel().pixmap(Qt::ReturnByValue).isNull());
        }
        if (!logged.isEmpty())
            QTRY_VERIFY(log.contains(logged));
    }

    void networkErrorShowsNothing()
    {
        pointAt(QStringLiteral("http://127.0.0.1:%1").arg(closedPort()), QStringLiteral("2002"));
        LogCapture log;
        TitleWidget title(nullptr);
        title.onBtnClickSign(false);
        // Waiting for the log first ensures that the error has been handled before the panel is
        // checked for being hidden. The log must carry the number of the error and not its name.
        QTRY_VERIFY(log.contains(QStringLiteral("translate error = 1")));
        QVERIFY(!log.contains(QStringLiteral("ConnectionRefused")));
        QVERIFY(title.getSignInCodeWidget()->isHidden());
    }

    void twoClicksShowOnePanel()
    {
        pointAt(web.base(), QStringLiteral("1001"));
        TitleWidget title(nullptr);
        title.onBtnClickSign(false);
        // No event loop runs between the two calls, so this click comes before the first one's
        // answer. The panel must still end up visible, not toggled away, and the pause below
        // leaves time for a late second answer.
        title.onBtnClickSign(false);
        QTRY_VERIFY(title.getSignInCodeWidget()->isVisible());
        QTest::qWait(200);
        QCOMPARE(title.getSignInCodeWidget()->codeLabel().text(), kNoCodeText);
    }

    // --- sign-in activity dialog ------------------------------------------

    void pageSeesTheScriptObject()
    {
        pointAt(web.base(), QStringLiteral("2002"));
        CreateSignDlg dialog;
        QVERIFY(loaded(dialog));
        QCOMPARE(evaluate(dialog, QStringLiteral("document.getElementById('bridge').textContent")).toString(),
                 QStringLiteral("signobj ready"));
        // QObject's own deleteLater is reachable from the page too; calling
        // it must not free the dialog's member object.
        evaluate(dialog, QStringLiteral("signobj.deleteLater()"));
        // deleteLater() only posts an event. Sending it here forces any pending deletion to happen
        // now, so the next check would notice a lost object.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::qWait(50);
        QCOMPARE(evaluate(dialog, QStringLiteral("typeof signobj.closeWindow")).toString(), QStringLiteral("function"));
        // A reload gets it again.
        dialog.webView()->reload();
        // The reload finishes later through the event loop, so a spy created now still catches its
        // signal.
        QVERIFY(loaded(dialog));
        QCOMPARE(evaluate(dialog, QStringLiteral("document.getElementById('bridge').textContent")).toString(),
                 QStringLiteral("signobj ready"));
    }

    void liveDialogPageSeesLiveobj()
    {
        pointAt(web.base(), QStringLiteral("2002"));
        QueryLiveParamDlg dialog;
        QVERIFY(loaded(dialog));
        // typeof shows that the method can be reached without calling it and starting a stream.
        QCOMPARE(evaluate(dialog, QStringLiteral("typeof liveobj.startPublish")).toString(), QStringLiteral("function"));
    }

    void linksDoNotNavigate()
    {
        pointAt(web.base(), QStringLiteral("2002"));
        CreateSignDlg dialog;
        QVERIFY(loaded(dialog));
        const QUrl before = dialog.webView()->url();
        evaluate(dialog, QStringLiteral("document.getElementById('help').click()"));
        // Leaves time for a navigation to begin, since comparing at once would pass even if the
        // link were followed.
        QTest::qWait(300);
        QCOMPARE(dialog.webView()->url(), before);
    }

    void anotherOriginGetsNoScriptObject()
    {
        CannedHttpServer other;
        // This page records typeof signobj while it loads, and the test asks again afterwards, so
        // an object added during or after loading is noticed. A different port is enough to make
        // it another origin.
        other.set(QStringLiteral("/page"), {200, "<html><body><p id=\"o\"></p><script>document.getElementById('o')"
                                                 ".textContent = typeof signobj;</script></body></html>", false});
        pointAt(web.base(), QStringLiteral("2002"));
        CreateSignDlg dialog;
        QVERIFY(loaded(dialog));
        evaluate(dialog, QStringLiteral("location.href = '%1/page'").arg(other.base()));
        QVERIFY(loaded(dialog));
        QCOMPARE(dialog.webView()->url().port(), QUrl(other.base()).port());
        QCOMPARE(evaluate(dialog, QStringLiteral("document.getElementById('o').textContent")).toString(),
                 QStringLiteral("undefined"));
        QCOMPARE(evaluate(dialog, QStringLiteral("typeof signobj")).toString(), QStringLiteral("undefined"));
    }

    void closeWindowAndTheCloseButtonEndTheDialog_data()
    {
        QTest::addColumn<bool>("fromPage");
        QTest::newRow("page calls closeWindow") << true;
        QTest::newRow("title bar close button") << false;
    }

    void closeWindowAndTheCloseButtonEndTheDialog()
    {
        QFETCH(bool, fromPage);
        pointAt(web.base(), QStringLiteral("2002"));
        moderatorCtlWidget panel(nullptr);
        panel.OnClickSignCode();
        // The panel does not hand out the dialog it opens, so it is searched for among the
        // top-level widgets. QPointer turns null when the dialog is destroyed, so the last check
        // proves deletion and not mere hiding.
        QPointer<CreateSignDlg> dialog;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<CreateSignDlg*>(widget))
                dialog = found;
        }
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QVERIFY(loaded(*dialog));
        if (fromPage)
            evaluate(*dialog, QStringLiteral("document.getElementById('close').click()"));
        else
            emit dialog->close(false); // what the close button's click emits
        QTRY_VERIFY(dialog.isNull());
    }

    void messageBoxWaitsForTheUser()
    {
        pointAt(web.base(), QStringLiteral("2002"));
        CreateSignDlg dialog;
        QVERIFY(loaded(dialog));
        QString title, text;
        bool cancelHidden = false;
        // Has to be armed before evaluate(), which does not return while the message box is open.
        // The timer fires inside the box's own event loop and plays the user.
        QTimer::singleShot(200, [&] {
            auto* box = qobject_cast<QMessageBoxEx*>(QApplication::activeModalWidget());
            if (!box) {
                for (QWidget* widget : QApplication::topLevelWidgets())
                    if (auto* found = qobject_cast<QMessageBoxEx*>(widget))
                        box = found->isVisible() ? found : box;
            }
            // On failure this leaves only the lambda; the title then stays empty and the
            // comparison after evaluate() fails as well.
            QVERIFY(box);
            title = box->windowTitle();
            text = box->text();
            // The cancel button is recognised by its text. If no button has that text,
            // cancelHidden stays false and the test fails.
            for (TLButton* button : box->findChildren<TLButton*>()) {
                if (button->text() == LngTexts::lng_ixomeeting_msgbox_canncelbtn)
                    cancelHidden = button->isHidden();
            }
            // Closes the box and lets evaluate() return, so everything needed from the box must be
            // copied before this call.
            box->onClickSure(false);
        });
        evaluate(dialog, QStringLiteral("document.getElementById('create').click(); 'back'"));
        QCOMPARE(title, QString::fromUtf8("签到"));
        QVERIFY(text.startsWith(QString::fromUtf8("签到活动已创建：")));
        QVERIFY(cancelHidden);
    }
};

// The test class is declared in a .cpp file, so the moc output has to be included at the end for
// its slots to be found.
TALVO_MEETING_TEST_MAIN(TestSignIn)

#include "tst_signin.moc"
