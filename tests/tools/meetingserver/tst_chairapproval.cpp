// The chairman application on the meeting server's side: the web API method
// "requestchairmannew" checks the chairman password of the meeting and
// approves one claim of the chair from the asking address for a minute.

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QtTest>

#include <memory>

#include "ChairApprovals.h"
#include "HttpGateway.h"
#include "MeetingCatalog.h"
#include "MeetingServer.h"
#include "WebApiService.h"

namespace {

// The lower-case word "boss" in it is also what answers() searches the replies for.
const char kPassword[] = "boss pw+%\xc3\xa9"; // a blank, "+", "%" and a non-ASCII letter

// The form value as the chairman application builds it: compact JSON whose
// "pwd" is percent-encoded, and the whole value percent-encoded once more.
QByteArray param(const QJsonValue& meetingId, const QByteArray& pwd)
{
    // The meeting id goes in as a JSON number or string, as given. The percent-encoded password is
    // pure ASCII, so fromLatin1 loses nothing: the blank becomes %20, "+" %2B, "%" %25 and the
    // letter %C3%A9.
    const QJsonObject object {{"meetingid", meetingId}, {"pwd", QString::fromLatin1(pwd.toPercentEncoding())}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

// All rows of answers() share one live server, so each row has to leave its chair approvals as
// empty as it found them.
class tst_ChairApproval : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void answers_data();
    void answers();
    void approvalsLastAMinuteAndServeOneClaim();

private:
    QPair<int, QByteArray> post(const QByteArray& body);

    // Declared before m_server and so destroyed after it: the server is built on this catalog.
    MeetingCatalog m_catalog;
    std::unique_ptr<MeetingServer> m_server;
    QNetworkAccessManager m_network;
};

void tst_ChairApproval::initTestCase()
{
    QString error;
    QVERIFY(m_catalog.addMeeting({{"meetingid", "2002"}, {"chairmanpwd", QString::fromUtf8(kPassword)}}, &error));
    QVERIFY(m_catalog.addMeeting({{"meetingid", "2003"}, {"chairmanpwd", "other"}}, &error));
    QVERIFY(m_catalog.addMeeting({{"meetingid", "1001"}}, &error));
    m_server = std::make_unique<MeetingServer>(m_catalog);
    // Port 0 lets the system pick a free port; post() asks the server which one it got.
    QVERIFY(m_server->listen(QHostAddress::LocalHost, 0));
    auto* api = new WebApiService(m_catalog, m_server.get());
    MeetingServer* server = m_server.get();
    // Ties the web API to the approvals that answers() reads: without this sink an accepted
    // password would leave nothing to take.
    api->setChairApprovalSink([server](const QString& meetingId, const QHostAddress& from) {
        server->chairApprovals().approve(meetingId, from);
    });
    m_server->httpGateway()->setWebApi(api);
}

QPair<int, QByteArray> tst_ChairApproval::post(const QByteArray& body)
{
    QNetworkRequest request(
        QUrl(QStringLiteral("http://127.0.0.1:%1/ClientAPI/requestchairmannew").arg(m_server->port())));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    std::unique_ptr<QNetworkReply> reply(m_network.post(request, body));
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    // wait() runs the event loop, which the network traffic needs to move at all. A timeout gives
    // status -1, which no row expects.
    if (!finished.wait(10000))
        return {-1, QByteArray()};
    return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll()};
}

void tst_ChairApproval::answers_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("approved"); // a claim in meeting 2002 is approved afterwards

    // Encodes the whole value a second time, so a blank in the password, already %20, travels as
    // %2520.
    auto form = [](const QByteArray& value) { return "param=" + value.toPercentEncoding(); };
    QTest::newRow("right password") << form(param(2002, kPassword)) << 200 << 0 << true;
    QTest::newRow("meeting id as text") << form(param("2002", kPassword)) << 200 << 0 << true;
    QTest::newRow("wrong password") << form(param(2002, "boss pw")) << 200 << 1 << false;
    // The password is right for 2002 but is sent for 2003, whose own is "other".
    QTest::newRow("password of another meeting") << form(param(2003, kPassword)) << 200 << 1 << false;
    // An empty password must not count as equal to one that was never set.
    QTest::newRow("meeting without chairman password") << form(param(1001, "")) << 200 << 1 << false;
    QTest::newRow("unknown meeting") << form(param(9999, kPassword)) << 200 << 1 << false;
    QTest::newRow("no meeting id") << form("{\"pwd\":\"boss\"}") << 200 << 1 << false;
    QTest::newRow("param not JSON") << form("pwd=boss") << 400 << -1 << false;
    QTest::newRow("param a JSON array") << form("[2002]") << 400 << -1 << false;
    QTest::newRow("no param") << QByteArray("pwd=boss") << 400 << -1 << false;
    QTest::newRow("empty body") << QByteArray() << 400 << -1 << false;
    // Here the password has its inner encoding, but the braces and quotes of the JSON stand raw in
    // the body.
    QTest::newRow("param not form-encoded") << "param=" + param(2002, kPassword) << 400 << -1 << false;
}

void tst_ChairApproval::answers()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(int, result);
    QFETCH(bool, approved);

    const QPair<int, QByteArray> answer = post(body);
    QCOMPARE(answer.first, status);
    const QJsonObject json = QJsonDocument::fromJson(answer.second).object();
    // The default -2 keeps a reply without a "result" apart from one that says -1.
    QCOMPARE(json.value(QLatin1String("result")).toInt(-2), result);
    QVERIFY(!answer.second.contains("boss")); // the password never comes back
    QCOMPARE(m_server->chairApprovals().take(QStringLiteral("2002"), QHostAddress::LocalHost), approved);
    // The first take uses the approval up, so a second must fail; this also clears the way for the
    // next row.
    QVERIFY(!m_server->chairApprovals().take(QStringLiteral("2002"), QHostAddress::LocalHost));
}

void tst_ChairApproval::approvalsLastAMinuteAndServeOneClaim()
{
    qint64 now = 1000;
    // The clock reads now by reference, so adding to now moves time on without waiting.
    ChairApprovals approvals([&now] { return now; });
    const QHostAddress phone(QStringLiteral("192.168.1.20"));

    approvals.approve(QStringLiteral("2002"), phone);
    // A claim for another meeting or from another address fails and leaves the approval in place
    // for the right one below.
    QVERIFY(!approvals.take(QStringLiteral("2003"), phone));
    QVERIFY(!approvals.take(QStringLiteral("2002"), QHostAddress(QStringLiteral("192.168.1.21"))));
    now += ChairApprovals::kLifetimeMs - 1;
    // One millisecond before the end the approval still holds, and the IPv4-mapped IPv6 form
    // counts as the same address.
    QVERIFY(approvals.take(QStringLiteral("2002"), QHostAddress(QStringLiteral("::ffff:192.168.1.20"))));
    QVERIFY(!approvals.take(QStringLiteral("2002"), phone));

    approvals.approve(QStringLiteral("2002"), phone);
    approvals.approve(QStringLiteral("2002"), phone);
    QVERIFY(approvals.take(QStringLiteral("2002"), phone));
    now += ChairApprovals::kLifetimeMs;
    // The approvals are now exactly kLifetimeMs old, one millisecond more than the age accepted
    // above, and that is too late.
    QVERIFY(!approvals.take(QStringLiteral("2002"), phone));
}

QTEST_GUILESS_MAIN(tst_ChairApproval)
#include "tst_chairapproval.moc"
