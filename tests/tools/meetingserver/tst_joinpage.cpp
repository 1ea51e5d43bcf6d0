// The stand-in web server's join pages: an invitation's address ("/ID" or
// "/ID/PASSWORD") gives a page that names the meeting and links to the
// client's start address, which the client's own launch parser reads back
// into that meeting and password; a real browser reaches the same link.

#include "LaunchParams.h"
#include "ServerProcess.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The browser itself: /usr/bin/chromium-headless-shell is a script that runs
// it as a child, which would outlive the script when the test ends it.
const QString kBrowser = QStringLiteral("/usr/lib/chromium/chromium-headless-shell");

// A default status of 0 is what a request without an HTTP answer leaves, so comparing it with 200
// or 404 fails instead of passing by chance.
struct Fetched
{
    int status = 0;
    QByteArray body;
    QByteArray cacheControl;
};

// The link of the page's join button, with its HTML escapes undone.
QString joinLink(const QByteArray& html)
{
    // The pattern needs id before href within the same tag; in any other order there is no match
    // and the link comes back empty.
    static const QRegularExpression link(QStringLiteral("<a [^>]*id=\"join\"[^>]*href=\"([^\"]*)\""));
    const QRegularExpressionMatch m = link.match(QString::fromUtf8(html));
    if (!m.hasMatch())
        return QString();
    QString text = m.captured(1);
    // The ampersand must be undone last: "&amp;lt;" then ends as the text "&lt;", while undoing it
    // first would turn it into "<".
    text.replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&#39;"), QLatin1String("'"))
        .replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text;
}

} // namespace

// The tests share one server, started by initTestCase with the single meeting 1001. Each one gets
// a page from it, takes the join link out with joinLink and, where there is one, hands it to
// parseLaunchParams, whose getters then show what the client would start with.
class TestJoinPage : public QObject
{
    Q_OBJECT

private:
    // Members are destroyed in reverse order, so the server object goes before the folder that
    // holds its meeting file.
    QTemporaryDir m_folder;
    ServerProcess m_server;
    QNetworkAccessManager m_network;

    // Usable only once initTestCase has started the server, because the port is read from it on
    // each call.
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.port()); }

    Fetched fetch(const QString& path)
    {
        // The paths come already percent-encoded, as in a typed address.
        QNetworkReply* reply = m_network.get(QNetworkRequest(QUrl(base() + path)));
        // If the reply has already finished, its signal will not come again, so waiting for it
        // would cost the full ten seconds.
        QSignalSpy finished(reply, &QNetworkReply::finished);
        if (!reply->isFinished())
            finished.wait(10000);
        Fetched f;
        // After a timeout the attribute is missing and toInt gives 0.
        f.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        f.body = reply->readAll();
        f.cacheControl = reply->rawHeader("Cache-Control");
        // The caller owns a reply from the manager; it is released only after its values have been
        // copied out.
        reply->deleteLater();
        return f;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        // The title carries tags, an ampersand and quotes to exercise the page's escaping. One
        // password has a space, so it must survive percent-encoding on the way in and again in the
        // link.
        const QJsonObject meeting{{"meetingid", "1001"},
                                  {"meetingtitle", "Plans <b>& \"budget\"</b>"},
                                  {"confuserpwd", "open sesame"},
                                  {"sidelineuserpwd", "watch-only"}};
        QFile file(m_folder.filePath(QStringLiteral("meetings.json")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(QJsonObject{{"meetings", QJsonArray{meeting}}}).toJson());
        // Closing flushes the text to disk before the server process is started on it.
        file.close();
        QVERIFY2(m_server.start({QStringLiteral("--meetings"), file.fileName()}), qPrintable(m_server.error()));
    }

    void pageLinksTheClientToTheMeeting_data()
    {
        // The path is in encoded form, the other two columns are what the client must end up with:
        // "/1001/open%20sesame" gives "open sesame".
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("nickname");
        QTest::newRow("no password") << "/1001" << "" << "";
        QTest::newRow("attendee password") << "/1001/open%20sesame" << "open sesame" << "";
        QTest::newRow("observer password") << "/1001/watch-only" << "watch-only" << "";
        QTest::newRow("name given") << "/1001?nickname=Ann%20Lee" << "" << "Ann Lee";
        // The name decodes to <b>"x", whose quote would end the href attribute early if it were
        // not escaped.
        QTest::newRow("markup in the name") << "/1001/open%20sesame?nickname=%3Cb%3E%22x%22" << "open sesame"
                                            << "<b>\"x\"";
    }

    void pageLinksTheClientToTheMeeting()
    {
        QFETCH(QString, path);
        QFETCH(QString, password);
        QFETCH(QString, nickname);
        const Fetched page = fetch(path);
        QCOMPARE(page.status, 200);
        QCOMPARE(page.cacheControl, QByteArray("no-store"));
        // The name is shown, as text and never as markup.
        QVERIFY2(page.body.contains("Plans &lt;b&gt;&amp; &quot;budget&quot;&lt;/b&gt;"), page.body.constData());
        // This covers both the title and the nickname of the last row.
        QVERIFY(!page.body.contains("<b>"));
        QVERIFY(!page.body.contains("<script"));

        const QString link = joinLink(page.body);
        QVERIFY2(link.startsWith(QLatin1String("talvo://start?")), qPrintable(link));
        // The getters take no argument and report the latest parse, so it must come first. "name
        // given" runs after "observer password" and expects no password, so a value kept from the
        // earlier row would fail.
        QVERIFY(parseLaunchParams(link));
        QCOMPARE(getServerHost(), QStringLiteral("127.0.0.1"));
        QCOMPARE(getServerPort(), int(m_server.port()));
        QCOMPARE(getMeetingId(), QStringLiteral("1001"));
        QCOMPARE(getPassword(), password);
        QCOMPARE(getNickName(), nickname);
        // The password travels in the link only; the page does not show it.
        if (!password.isEmpty()) {
            QString shown = QString::fromUtf8(page.body);
            // With the href values cut out, the rest is searched for the password both plain
            // ("open sesame") and encoded ("open%20sesame").
            shown.remove(QRegularExpression(QStringLiteral("href=\"[^\"]*\"")));
            QVERIFY2(!shown.contains(password), qPrintable(shown));
            QVERIFY(!shown.contains(QString::fromLatin1(QUrl::toPercentEncoding(password))));
        }
    }

    void otherAddressesAreNoJoinPages_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("unknown meeting") << "/1002";
        // The trailing slash makes an empty second segment, which is not the same address as
        // "/1001".
        QTest::newRow("empty password") << "/1001/";
        QTest::newRow("one segment too many") << "/1001/open%20sesame/more";
        QTest::newRow("root") << "/";
    }

    void otherAddressesAreNoJoinPages()
    {
        QFETCH(QString, path);
        const Fetched page = fetch(path);
        QCOMPARE(page.status, 404);
        QVERIFY(joinLink(page.body).isEmpty());
    }

    // The copied invitation opened in a real browser: the page it reaches
    // links to the client's start address of that meeting.
    void browserReachesTheClientAddress()
    {
        QVERIFY2(QFile::exists(kBrowser), "chromium-headless-shell is not installed (scripts/packages.txt)");
        // Declared before the browser process, so the process object, which kills a browser still
        // running, goes before its profile folder is removed.
        QTemporaryDir profile;
        QVERIFY(profile.isValid());
        QProcess browser;
        // Standard output must hold the page alone; the browser's own messages stay on standard
        // error for the failure text.
        browser.setProcessChannelMode(QProcess::SeparateChannels);
        browser.start(kBrowser, {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"),
                                 QStringLiteral("--disable-gpu"), QStringLiteral("--no-first-run"),
                                 QStringLiteral("--disable-background-networking"),
                                 QStringLiteral("--disable-component-update"), QStringLiteral("--disable-sync"),
                                 QStringLiteral("--user-data-dir=") + profile.path(), QStringLiteral("--dump-dom"),
                                 base() + QStringLiteral("/1001/open%20sesame")});
        QVERIFY(browser.waitForStarted(10000));
        // This blocks the test's event loop, which is possible because the server answers from a
        // process of its own.
        QVERIFY(browser.waitForFinished(120000));
        const QByteArray dom = browser.readAllStandardOutput();
        QVERIFY2(dom.contains("id=\"meeting\""), browser.readAllStandardError().constData());
        // The link is now read from the document as the browser writes it out, not from the
        // server's bytes.
        const QString link = joinLink(dom);
        QVERIFY2(parseLaunchParams(link), qPrintable(link));
        QCOMPARE(getMeetingId(), QStringLiteral("1001"));
        QCOMPARE(getPassword(), QStringLiteral("open sesame"));
        QCOMPARE(getServerPort(), int(m_server.port()));
    }
};

QTEST_GUILESS_MAIN(TestJoinPage)
#include "tst_joinpage.moc"
