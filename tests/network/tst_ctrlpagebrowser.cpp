// The control page in a real browser (Chromium's headless shell), as a phone
// would open it from the control code's address: it connects, a layout
// button switches the meeting window's layout, and the same page without
// the pairing token is refused. The browser is driven over its DevTools
// protocol on a WebSocket.

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebSocket>

#include <functional>
#include <memory>

#include "MeetingFixture.h"
#include "MeetingTestMain.h"
#include "meeting/IxoMeeting.h"
#include "network/WebSocketManger.h"

namespace {

// The browser itself: /usr/bin/chromium-headless-shell is a script that runs
// it as a child, which would outlive the script when the test ends it.
const QString kBrowser = QStringLiteral("/usr/lib/chromium/chromium-headless-shell");

// Runs the event loop until done() or the time is up.
bool waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    // The condition is asked before the first wait, so one that already holds costs no delay, and
    // again after the loop, so one that came true in the last 20 ms slice still counts. It runs
    // several times and should have no side effects.
    QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired())
        QTest::qWait(20);
    return done();
}

// One headless browser with a fresh profile, and its first page's DevTools
// connection.
class Browser
{
public:
    // Ends the browser in steps: the socket closes first, then the process gets 10 seconds to
    // leave by itself before it is killed. The last wait lets a killed process really end before
    // the members go.
    ~Browser()
    {
        m_devtools.close();
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(10000))
                m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    // Each step needs the one before it: the process writes the port file, the port gives the
    // target list, the list gives the socket address. On false, *error tells which step failed,
    // and a browser already running is left to the destructor.
    bool start(QString* error)
    {
        if (!m_profile.isValid()) {
            *error = QStringLiteral("no profile folder");
            return false;
        }
        // Its helper processes inherit these: never the test runner's own.
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.setStandardErrorFile(QProcess::nullDevice());
        // Port 0 lets the system pick a free DevTools port, so parallel runs do not collide; the
        // number must then be read back from the profile. The about:blank argument gives the
        // browser a page to list as a target.
        m_process.start(kBrowser, {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"),
                                   QStringLiteral("--disable-gpu"), QStringLiteral("--no-first-run"),
                                   QStringLiteral("--disable-background-networking"),
                                   QStringLiteral("--disable-component-update"), QStringLiteral("--disable-sync"),
                                   QStringLiteral("--remote-debugging-address=127.0.0.1"),
                                   QStringLiteral("--remote-debugging-port=0"),
                                   QStringLiteral("--user-data-dir=") + m_profile.path(),
                                   QStringLiteral("about:blank")});
        if (!m_process.waitForStarted(10000)) {
            *error = m_process.errorString();
            return false;
        }
        // The browser names its DevTools port in the profile once it listens.
        QFile portFile(m_profile.filePath(QStringLiteral("DevToolsActivePort")));
        // An existing file may still be empty, so its size is checked too. The result of the wait
        // is not needed: if the file never appeared, opening it fails below and reports the error.
        waitUntil([&portFile] { return portFile.exists() && portFile.size() > 0; }, 60000);
        if (!portFile.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("the browser named no DevTools port");
            return false;
        }
        // The port is on the first line of the file; what follows it is not read.
        const int port = portFile.readLine().trimmed().toInt();
        QNetworkAccessManager network;
        QNetworkReply* reply = network.get(QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/json/list").arg(port))));
        QSignalSpy finished(reply, &QNetworkReply::finished);
        // The reply belongs to the local manager, so the early return on a timeout does not leak
        // it.
        if (!reply->isFinished() && !finished.wait(20000)) {
            *error = QStringLiteral("no DevTools target list");
            return false;
        }
        QString address;
        // The list can hold targets that are not pages, so the type is checked. An answer that is
        // no JSON array gives an empty loop, and the empty address is reported below.
        for (const QJsonValue& target : QJsonDocument::fromJson(reply->readAll()).array())
            if (target.toObject().value(QLatin1String("type")).toString() == QLatin1String("page"))
                address = target.toObject().value(QLatin1String("webSocketDebuggerUrl")).toString();
        delete reply;
        if (address.isEmpty()) {
            *error = QStringLiteral("no page to drive");
            return false;
        }
        // Answers carry the id of their command and are kept until call() takes them; messages
        // without an id are events and are dropped.
        QObject::connect(&m_devtools, &QWebSocket::textMessageReceived, [this](const QString& text) {
            const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
            if (message.contains(QLatin1String("id")))
                m_answers.insert(message.value(QLatin1String("id")).toInt(), message);
        });
        // The spy is set up before open(), so the signal cannot be missed.
        QSignalSpy connected(&m_devtools, &QWebSocket::connected);
        m_devtools.open(QUrl(address));
        if (!connected.wait(20000)) {
            *error = QStringLiteral("the DevTools socket did not open");
            return false;
        }
        return true;
    }

    // Sends one command and waits for its answer's "result".
    QJsonObject call(const QString& method, const QJsonObject& params)
    {
        // Ids count up from 1 and are not reused, so a late answer to a command that timed out
        // cannot be taken for the answer to a newer one.
        const int id = ++m_lastId;
        m_devtools.sendTextMessage(QString::fromUtf8(
            QJsonDocument(QJsonObject{{"id", id}, {"method", method}, {"params", params}}).toJson(QJsonDocument::Compact)));
        waitUntil([this, id] { return m_answers.contains(id); }, 30000);
        // After a timeout, or for an answer that carries an error instead of a result, this is an
        // empty object. Taking the answer also removes it from the table.
        return m_answers.take(id).value(QLatin1String("result")).toObject();
    }

    // The value of a script in the page, as JSON.
    QJsonValue evaluate(const QString& script)
    {
        // With returnByValue the browser sends the value itself, not a handle to it. Two layers
        // are called "result": call() strips the outer one, the inner one describes the value. For
        // the script 1+1 the answer holds {"result":{"result":{"type":"number","value":2}}}, and 2
        // is returned. Without an answer the value is undefined, which toString() turns into an
        // empty string and toInt() into 0.
        const QJsonObject result = call(QStringLiteral("Runtime.evaluate"),
                                        {{"expression", script}, {"returnByValue", true}});
        return result.value(QLatin1String("result")).toObject().value(QLatin1String("value"));
    }

    // Returns once the command is answered, which is not the end of loading; callers poll the page
    // for the state they need.
    void navigate(const QString& url) { call(QStringLiteral("Page.navigate"), {{"url", url}}); }

private:
    // Declared before the process, so it is destroyed after it: the folder is removed when the
    // browser no longer uses it.
    QTemporaryDir m_profile;
    QProcess m_process;
    QWebSocket m_devtools;
    // Answers received but not yet fetched, by command id.
    QHash<int, QJsonObject> m_answers;
    int m_lastId = 0;
};

} // namespace

// Each test gets its own meeting window, page server and browser, built in init(), so no page or
// connection carries over from one test to the next.
class TestCtrlPageBrowser : public QObject
{
    Q_OBJECT

private:
    MeetingFixture f;
    std::unique_ptr<WebSocketManger> server;
    std::unique_ptr<Browser> browser;

    // A page without the state element gives an empty text instead of a script error, so this can
    // be polled while the page is still loading.
    QString stateText() const
    {
        return browser->evaluate(QStringLiteral("(document.getElementById('state') || {}).textContent || ''")).toString();
    }

private slots:
    void init()
    {
        QVERIFY2(QFile::exists(kBrowser), "chromium-headless-shell is not installed (scripts/packages.txt)");
        f.reset();
        f.open();
        f.connect(1, 1);
        f.completePresence();
        server.reset(new WebSocketManger());
        // Port 0 for both the page and the socket keeps the test independent of fixed ports; the
        // address to open must therefore come from pageAddress().
        server->setPagePort(0);
        server->startServer(0);
        QVERIFY(server->openAddresses({QStringLiteral("127.0.0.1")}));
        browser.reset(new Browser());
        QString error;
        QVERIFY2(browser->start(&error), qPrintable(error));
    }

    void cleanup()
    {
        // The browser goes first, so its page is gone before the server it talks to is destroyed.
        browser.reset();
        server.reset();
    }

    void layoutButtonSwitchesTheLayout()
    {
        browser->navigate(server->pageAddress(QStringLiteral("127.0.0.1")));
        QTRY_COMPARE_WITH_TIMEOUT(stateText(), QString::fromUtf8("已连接"), 20000);
        QVERIFY(server->hasPeer());
        // Clicks the first button with exactly this caption and returns false if there is none, so
        // a renamed button fails at the press and not later at the layout. The caption is pasted
        // into a quoted script string and must not contain a single quote or a backslash.
        const auto press = [this](const char* caption) {
            return browser
                ->evaluate(QStringLiteral("(function (t) { var all = document.querySelectorAll('button');"
                                          " for (var i = 0; i < all.length; ++i) if (all[i].textContent === t) {"
                                          " all[i].click(); return true; } return false; })('%1')")
                               .arg(QString::fromUtf8(caption)))
                .toBool();
        };
        // If layout 3 were already set, the press below would prove nothing.
        QVERIFY(f.window->getLayout() != 3);
        QVERIFY(press("仅数据"));
        // The click reaches the window through the page's socket, after evaluate() has returned,
        // so the layout is polled.
        QTRY_COMPARE(f.window->getLayout(), 3);
        QVERIFY(press("数据与视频"));
        QTRY_COMPARE(f.window->getLayout(), 1);
    }

    void pageWithoutTheTokenIsRefused()
    {
        const QString address = server->pageAddress(QStringLiteral("127.0.0.1"));
        const QString withoutToken = address.left(address.indexOf(QLatin1String("&token=")));
        // If the address had no "&token=", indexOf() would give -1 and left(-1) the whole address;
        // this check catches that, as the test would otherwise open the valid page.
        QVERIFY(withoutToken != address);
        browser->navigate(withoutToken);
        QTRY_COMPARE_WITH_TIMEOUT(browser->evaluate(QStringLiteral("document.readyState")).toString(),
                                  QStringLiteral("complete"), 20000);
        // The blank start page also reports "complete", so the location shows that the document
        // examined is the one asked for.
        QVERIFY(browser->evaluate(QStringLiteral("location.href")).toString().startsWith(withoutToken));
        // No control page: no buttons, no connection to the meeting.
        QCOMPARE(browser->evaluate(QStringLiteral("document.querySelectorAll('button').length")).toInt(), 0);
        QVERIFY(!server->hasPeer());
    }
};

TALVO_MEETING_TEST_MAIN(TestCtrlPageBrowser)

#include "tst_ctrlpagebrowser.moc"
