// Web page sharing against the stand-in server's demo pages: the sharer's
// top-level pages are published, followers navigate to them and cannot
// leave by clicking, and only web addresses are ever shared.

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QWebFrame>
#include <QWebPage>
#include <QWebView>

#include "AppAccessors.h"
#include "Application.h"
#include "LaunchParams.h"
#include "MeetingFixture.h"
#include "MeetingTestMain.h"
#include "ServerProcess.h"
#include "UserProperties.h"
#include "Utilities.h"
#include "gui/BubbleWidget.h"
#include "gui/LanguageLoader.h"
#include "gui/LngTexts.h"
#include "meeting/DataAreaRules.h"
#include "meeting/DataBtnWidget.h"
#include "meeting/IxoMeeting.h"
#include "meeting/ShareWebWidget.h"
#include "meeting/dataareawidget.h"
#include "platform/WebBrowser.h"
#include "tlui/tlbutton.h"
#include "tlui/tllineedit.h"

namespace {

// Tests web page sharing by driving one meeting window through its fixture while a local server
// process serves the demo pages. Room messages go in through f.publish, as if sent by a given
// user, and what the window sends out is read back as text from f.engine->calls. Pages load while
// the event loop runs, so a test first waits in loaded() or clickInPage() and then compares the
// browser's address and the published pages. The server is started once and shared, while the
// fixture is reset before each test.
TLVariant text(const QString& s)
{
    const QByteArray bytes = s.toUtf8();
    return TLVariant(TLString(bytes.constData(), bytes.size()));
}

} // namespace

class TestWebShare : public QObject
{
    Q_OBJECT

private:
    MeetingFixture f;
    ServerProcess server;

    ShareWebWidget* web() const { return f.window->getDataAreaWidget()->webView(); }
    WebBrowser* browser() const { return web()->browser(); }
    QString page(const char* name) const
    {
        return QStringLiteral("http://%1:%2/demo/%3").arg(server.host()).arg(server.port()).arg(QLatin1String(name));
    }

    // The pages published to the room, in order.
    QStringList published() const
    {
        QStringList pages;
        for (QString call : f.engine->calls) {
            if (!call.startsWith(QLatin1String("PubMsg(ShowWebPage")))
                continue;
            call.replace(QLatin1String("\\/"), QLatin1String("/"));
            pages << call;
        }
        return pages;
    }

    // Builds the expected record of one publication. %1 occurs twice, so sharer 1 gives
    // PubMsg(ShowWebPage,0,1,ShowWebPage,StartWebShare1,...). The address goes in last, so percent
    // signs in it are not taken for placeholders.
    QString publication(int sharer, const QString& address) const
    {
        return QStringLiteral("PubMsg(ShowWebPage,0,%1,ShowWebPage,StartWebShare%1,\"%2\")").arg(sharer).arg(address);
    }

    void joined(int role = 0) { f.join(role); }

    // Waits until the browser shows the address and the page's own
    // requests (its frame) have settled.
    bool loaded(const QString& address)
    {
        QElapsedTimer clock;
        clock.start();
        // qWait keeps the event loop running, without which the page could not load. After ten
        // seconds the loop gives up and the comparison at the end returns false.
        while (browser()->url().toString() != address && clock.elapsed() < 10000)
            QTest::qWait(20);
        QTest::qWait(200);
        return browser()->url().toString() == address;
    }

    void clickInPage(const char* id)
    {
        // The click runs as a script inside the page, so a page must be loaded first: before the
        // first navigation browser()->view() is null.
        browser()->view()->findChild<QWebView*>()->page()->mainFrame()->evaluateJavaScript(
            QStringLiteral("document.getElementById('%1').click()").arg(QLatin1String(id)));
        // A fixed wait, because some callers expect the click to change nothing, and that gives no
        // event to wait for.
        QTest::qWait(300);
    }

private slots:
    void initTestCase()
    {
        // page() reads the host and port, so the server has to be up first. A failure here makes
        // QTest skip the test functions.
        QVERIFY2(server.start({QStringLiteral("--meeting"), QStringLiteral("1001")}), qPrintable(server.error()));
    }

    void init() { f.reset(); }

    void sharerPublishesItsTopLevelPages()
    {
        joined(1);
        // The web engine is made when the share is first shown, not with the window.
        QVERIFY(!web()->findChild<WebBrowser*>());
        f.publish("StartWebShare", 1, TLVariant(), "StartWebShare1");
        QVERIFY(web()->findChild<WebBrowser*>());
        // Its library is loaded on the first navigation.
        QVERIFY(!browser()->view());
        QVERIFY(f.window->isOwnWebShare());
        DataBtnWidget* strip = f.window->getDataAreaWidget()->getDataBtnWidget();
        QCOMPARE(strip->currentView(), int(DataAreaRules::WebView));
        web()->addressField()->setText(page("index.html"));
        web()->onBtnGoDownLoadWeb(false);
        QVERIFY(loaded(page("index.html")));
        // The frame inside the page loaded too, unpublished.
        QCOMPARE(published(), QStringList{publication(1, page("index.html"))});

        clickInPage("next");
        QVERIFY(loaded(page("page2.html")));
        QCOMPARE(published().last(), publication(1, page("page2.html")));
        QCOMPARE(web()->addressField()->text(), page("page2.html"));

        // A local file is not shared, whatever its path contains.
        web()->addressField()->setText(QStringLiteral("file:///home/u/http/x"));
        web()->onDownLoadWeb();
        QTest::qWait(300);
        QCOMPARE(browser()->url().toString(), page("page2.html"));
        QCOMPARE(published().size(), 2);

        // A refresh publishes the page again.
        web()->addressField()->setText(page("page2.html"));
        web()->onRefreshWeb(false);
        // The refresh takes the count from two to four. QTRY_COMPARE polls because the entries
        // need not be there when the call returns.
        QTRY_COMPARE(published().size(), 4);
    }

    void followerFollowsAndCannotLeave()
    {
        joined();
        f.userIn(new MeetingUser(2, "Bob"));
        // User 2 has to be known as the sharer before the page message: a ShowWebPage from
        // somebody else is ignored, as user 3 shows below.
        f.publish("StartWebShare", 2, TLVariant(), "StartWebShare2");
        f.publish("ShowWebPage", 2, text(page("index.html")), "ShowWebPage");
        QVERIFY(loaded(page("index.html")));
        QVERIFY(!web()->goButton()->isEnabled());
        QVERIFY(!web()->addressField()->isEnabled());

        clickInPage("next");
        QCOMPARE(browser()->url().toString(), page("index.html"));
        // The bubble is one shared instance, so it is hidden first; otherwise its visibility below
        // would not prove that the popup click raised it.
        BubbleWidget::instance()->hide();
        clickInPage("popup");
        QCOMPARE(browser()->url().toString(), page("index.html"));
        QVERIFY(BubbleWidget::instance()->isVisible());
        QCOMPARE(BubbleWidget::instance()->label().text(), LngTexts::lng_bottonmarea_chairmancontroltip);
        QVERIFY(published().isEmpty());

        // Only the sharer steers the followers.
        f.publish("ShowWebPage", 3, text(page("page2.html")), "ShowWebPage");
        QTest::qWait(300);
        QCOMPARE(browser()->url().toString(), page("index.html"));
        f.publish("ShowWebPage", 2, text(page("page2.html")), "ShowWebPage");
        QVERIFY(loaded(page("page2.html")));

        f.unpublish("StartWebShare", 2, "StartWebShare2");
        QVERIFY(f.window->getDataAreaWidget()->getDataBtnWidget()->tab(DataAreaRules::WebView)->isHidden());
        QVERIFY(web()->goButton()->isEnabled());
        QCOMPARE(web()->addressField()->text(), QString());
    }

    void chairmanOpensPopupsInPlace()
    {
        joined(1);
        f.userIn(new MeetingUser(2, "Bob"));
        f.publish("StartWebShare", 2, TLVariant(), "StartWebShare2");
        f.publish("ShowWebPage", 2, text(page("index.html")), "ShowWebPage");
        QVERIFY(loaded(page("index.html")));
        clickInPage("next");
        QCOMPARE(browser()->url().toString(), page("index.html"));
        // The ordinary link was refused for role 1 as well, but the popup loads in the same
        // browser. Nothing is published, user 2 still being the sharer.
        clickInPage("popup");
        QVERIFY(loaded(page("page2.html")));
        QVERIFY(published().isEmpty());
    }

    void navigationRules_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("topLevel");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("own") << WebBrowser::NavigateOwn << true << true;
        QTest::newRow("redirect") << WebBrowser::NavigateByPage << true << true;
        QTest::newRow("link click") << WebBrowser::NavigateByUser << true << false;
        QTest::newRow("link in a frame") << WebBrowser::NavigateByUser << false << false;
    }

    // Asks the navigation hook directly, without loading anything. In these rows the flag decides:
    // a user's click is refused both at top level and in a frame, while own and page-made
    // navigations pass.
    void navigationRules()
    {
        QFETCH(int, flags);
        QFETCH(bool, topLevel);
        QFETCH(bool, accepted);
        joined();
        QCOMPARE(web()->onBeforeNavigate(QUrl(page("page2.html")), flags, topLevel), accepted);
    }
};

TALVO_MEETING_TEST_MAIN(TestWebShare)

#include "tst_webshare.moc"
