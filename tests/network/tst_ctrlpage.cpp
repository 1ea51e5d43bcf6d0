#include <QSignalSpy>
#include <QTcpServer>
#include <QUrlQuery>
#include <QTest>
#include <QWebFrame>
#include <QWebPage>
#include <QWebView>

#include <memory>

#include "AppAccessors.h"
#include "Application.h"
#include "MeetingFixture.h"
#include "MeetingTestMain.h"
#include "Utilities.h"
#include "collab/moderatorCtlWidget.h"
#include "gui/LanguageLoader.h"
#include "meeting/HideActionWidget.h"
#include "meeting/IxoMeeting.h"
#include "network/WebSocketManger.h"

namespace {

// Keeps what the page writes to its console (script errors, refused
// connections, policy reports).
class ConsolePage : public QWebPage
{
public:
    QStringList console;

protected:
    void javaScriptConsoleMessage(const QString& message, int line, const QString&) override
    {
        // This engine predates the policy's frame-ancestors, which the page
        // sends for newer browsers (X-Frame-Options covers this one).
        if (!message.contains(QLatin1String("directive 'frame-ancestors'")))
            console << QStringLiteral("%1: %2").arg(line).arg(message);
    }
};

// Holds the port on the loopback address, as another program would; a port
// that another program (another test run on this machine) holds already
// serves as well.
bool hold(QTcpServer& holder, quint16 port)
{
    return holder.listen(QHostAddress::LocalHost, port) || holder.serverError() == QAbstractSocket::AddressInUseError;
}

} // namespace

// The control page in a browser engine, as a phone would show it: loaded
// from the page server with the token, talking to the meeting over its
// WebSocket with its own Origin.
class TestCtrlPage : public QObject
{
    Q_OBJECT

private:
    MeetingFixture f;
    std::unique_ptr<WebSocketManger> server;
    std::unique_ptr<QTcpServer> heldPage;
    std::unique_ptr<QTcpServer> heldSocket;
    std::unique_ptr<QWebView> view;
    ConsolePage* page = nullptr;

    QVariant js(const QString& script) { return page->mainFrame()->evaluateJavaScript(script); }

    // Clicks the first button whose caption is `text` inside the element `scope`.
    bool press(const QString& text, const QString& scope = QStringLiteral("document"))
    {
        return js(QStringLiteral("(function (t) { var all = %1.querySelectorAll('button');"
                                 " for (var i = 0; i < all.length; ++i) if (all[i].textContent === t) {"
                                 " all[i].click(); return true; } return false; })('%2')")
                      .arg(scope, text))
            .toBool();
    }

    QString stateText() { return js(QStringLiteral("document.getElementById('state').textContent")).toString(); }

private slots:
    void init()
    {
        f.reset();
        f.open();
        f.connect(1, 1);
        f.completePresence();
        f.userIn(new MeetingUser(2, "<img src=x onerror=document.title='owned'>"));
        server.reset(new WebSocketManger());
        if (QByteArray(QTest::currentTestFunction()) == "heldPortsGiveWayToFreeOnes") {
            // Another program holds both ports of the control code.
            heldPage.reset(new QTcpServer());
            heldSocket.reset(new QTcpServer());
            QVERIFY(hold(*heldPage, WebSocketManger::kDefaultPagePort));
            QVERIFY(hold(*heldSocket, 8118));
            server->startServer(8118);
        } else {
            server->setPagePort(0);
            server->startServer(0);
        }
        QVERIFY(server->openAddresses({QStringLiteral("127.0.0.1")}));
        view.reset(new QWebView());
        page = new ConsolePage();
        view->setPage(page);
        QSignalSpy loaded(view.get(), &QWebView::loadFinished);
        view->load(QUrl(server->pageAddress(QStringLiteral("127.0.0.1"))));
        QVERIFY(loaded.wait(kPatienceMs));
        QVERIFY(loaded.first().first().toBool());
        QTRY_VERIFY2_WITH_TIMEOUT(stateText() == QString::fromUtf8("已连接"),
                                  qPrintable(stateText() + QLatin1Char(' ') + page->console.join(QLatin1Char('|'))),
                                  kPatienceMs);
        QVERIFY(server->hasPeer());
        QTRY_COMPARE(js(QStringLiteral("document.querySelectorAll('.user').length")).toInt(), 2);
    }

    void cleanup()
    {
        view.reset();
        server.reset();
        heldPage.reset();
        heldSocket.reset();
    }

    void heldPortsGiveWayToFreeOnes()
    {
        // init() loaded the page from the code's address and it connected:
        // the address names the ports bound, not the held ones.
        const QString loopback = QStringLiteral("127.0.0.1");
        const QUrl address(server->pageAddress(loopback));
        QVERIFY(address.port() != WebSocketManger::kDefaultPagePort);
        QCOMPARE(address.port(), int(server->pagePort(loopback)));
        const QString socketPort = QUrlQuery(address).queryItemValue(QStringLiteral("port"));
        QVERIFY(socketPort != QLatin1String("8118"));
        QCOMPARE(socketPort, QString::number(server->socketPort(loopback)));
        // The page drives the meeting through them.
        QVERIFY(press(QString::fromUtf8("仅数据")));
        QTRY_COMPARE(f.window->getLayout(), 3);
        QVERIFY2(page->console.isEmpty(), qPrintable(page->console.join(QLatin1Char('|'))));
    }

    void namesAreText()
    {
        const QString html = js(QStringLiteral("document.getElementById('users').innerHTML")).toString();
        QVERIFY(html.contains(QLatin1String("&lt;img src=x")));
        QVERIFY(js(QStringLiteral("document.querySelectorAll('#users img').length")).toInt() == 0);
        QVERIFY(js(QStringLiteral("document.title")).toString() != QLatin1String("owned"));
        QVERIFY2(page->console.isEmpty(), qPrintable(page->console.join(QLatin1Char('|'))));
    }

    void buttonsDriveTheMeeting()
    {
        QVERIFY(press(QString::fromUtf8("仅数据")));
        QTRY_COMPARE(f.window->getLayout(), 3);
        QVERIFY(press(QString::fromUtf8("数据与视频")));
        QTRY_COMPARE(f.window->getLayout(), 1);

        QVERIFY(press(QString::fromUtf8("锁定会议室")));
        QTRY_VERIFY([this] {
            QList<bool> states;
            f.window->getMenuArea()->getModeratorCtlWidget()->getStates(states);
            return states.value(0);
        }());
        // The pushed window state marks the switch on the page.
        QTRY_VERIFY(js(QStringLiteral("[].some.call(document.querySelectorAll('#flags button.on'),"
                                      " function (b) { return b.textContent === '锁定会议室'; })"))
                        .toBool());

        QVERIFY(press(QString::fromUtf8("隐藏参会者列表")));
        QTRY_VERIFY(f.window->getHideActionWidget()->isUserListHidden());

        const int before = f.engine->calls.size();
        QVERIFY(press(QString::fromUtf8("发言"), QStringLiteral("document.querySelectorAll('.user')[1]")));
        QTRY_VERIFY(!f.engine->calls.mid(before).filter(QStringLiteral("PubMsg(RequestSpeak,-1,2,")).isEmpty());
        QVERIFY(press(QString::fromUtf8("请出会议"), QStringLiteral("document.querySelectorAll('.user')[1]")));
        QTRY_VERIFY(!f.engine->calls.mid(before).filter(QStringLiteral("ClientFunc_ChairmanKickOut,2,")).isEmpty());
        QVERIFY2(page->console.isEmpty(), qPrintable(page->console.join(QLatin1Char('|'))));
    }

    void pushesReachThePage()
    {
        f.userIn(new MeetingUser(3, "Carol"));
        QTRY_COMPARE(js(QStringLiteral("document.querySelectorAll('.user').length")).toInt(), 3);
        f.userOut(2);
        QTRY_COMPARE(js(QStringLiteral("document.querySelectorAll('.user').length")).toInt(), 2);
    }

    void anotherPageTakesOver()
    {
        QWebView second;
        QSignalSpy loaded(&second, &QWebView::loadFinished);
        second.load(QUrl(server->pageAddress(QStringLiteral("127.0.0.1"))));
        QVERIFY(loaded.wait(kPatienceMs));
        QTRY_COMPARE(stateText(), QString::fromUtf8("已断开"));
        QVERIFY(js(QStringLiteral("document.getElementById('error').textContent")).toString().contains(
            QString::fromUtf8("其他设备")));
    }
};

TALVO_MEETING_TEST_MAIN(TestCtrlPage)

#include "tst_ctrlpage.moc"
