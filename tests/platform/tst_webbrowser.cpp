// The web view without the web engine's library: a copy of this program in
// a folder of its own, where the library is not, shows a notice in place of
// the page and keeps working.

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "MeetingTestMain.h"
#include "gui/LngTexts.h"
#include "network/CreateSignDlg.h"
#include "platform/PluginLibrary.h"
#include "platform/WebBrowser.h"
#include "platform/WebPageNotice.h"

class TestWebBrowser : public QObject
{
    Q_OBJECT

private slots:
    void missingEngineLibrary()
    {
        QTemporaryDir folder;
        const QString copy = folder.filePath(QStringLiteral("tst_webbrowser"));
        QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), copy));
        QProcess run;
        run.setProcessChannelMode(QProcess::MergedChannels);
        // Naming a single test function keeps the copy from running this one and starting yet
        // another copy.
        run.start(copy, {QStringLiteral("-platform"), QGuiApplication::platformName(),
                         QStringLiteral("noticeInPlaceOfThePage")});
        QVERIFY(run.waitForFinished(120000));
        const QByteArray output = run.readAll();
        QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0, output.constData());
        // A skipped test also exits with 0, so the PASS line is needed to show that the notice was
        // really tested.
        QVERIFY2(output.contains("PASS   : TestWebBrowser::noticeInPlaceOfThePage()"), output.constData());
    }

    // What the copy runs.
    void noticeInPlaceOfThePage()
    {
        // In the normal program folder the library is present, so the test only does its work
        // inside the copy.
        if (QFile::exists(PluginLibrary::pathOf("talvowebkit")))
            QSKIP("run by missingEngineLibrary from a folder without the web engine");
        // Keeps the later text comparison from passing on two empty strings.
        QVERIFY(!LngTexts::lng_webview_unavailable.isEmpty());
        const QRegularExpression logged(QStringLiteral("^cannot load talvowebkit "));

        WebBrowser browser(nullptr);
        browser.resize(400, 300);
        browser.show();
        // No view exists until the first navigation, which is also when the missing library is
        // noticed and logged.
        QVERIFY(!browser.view());
        QSignalSpy finished(&browser, &WebBrowser::loadFinished);
        QTest::ignoreMessage(QtWarningMsg, logged);
        browser.navigate(QStringLiteral("http://127.0.0.1:9/page.html"));
        // wait only counts signals emitted while it runs, so loadFinished must arrive from the
        // event loop after navigate has returned.
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.first().first().toBool(), false);
        auto* notice = qobject_cast<WebPageNotice*>(browser.view());
        QVERIFY(notice);
        QVERIFY(notice->isVisible());
        QCOMPARE(notice->geometry(), browser.rect());
        QCOMPARE(notice->text(), LngTexts::lng_webview_unavailable);
        // With only a notice in place, these calls must do nothing harmful and leave the address
        // empty.
        browser.goBack();
        browser.goForward();
        browser.refresh();
        browser.clear();
        QCOMPARE(browser.url(), QUrl());

        // An ignored message is used up by one match, so the dialog's own warning needs a second
        // entry. The dialog must show the notice straight after construction.
        QTest::ignoreMessage(QtWarningMsg, logged);
        CreateSignDlg dialog;
        QVERIFY(qobject_cast<WebPageNotice*>(dialog.webView()));
    }
};

TALVO_MEETING_TEST_MAIN(TestWebBrowser)

#include "tst_webbrowser.moc"
