#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <functional>

#include "LaunchParams.h"
#include "ServerConfig.h"
#include "Utilities.h"
#include "WebApiTestSupport.h"
#include "network/FormBody.h"
#include "network/HttpRequestMgr.h"
#include "network/NetWorker.h"

using Action = std::function<void(HttpRequestMgr*)>;
// Lets the function object travel inside a QVariant, which is how addColumn, newRow and QFETCH
// carry a data row's values.
Q_DECLARE_METATYPE(Action)

namespace {

// Gives a braced list of pairs a type, because a bare braced list cannot stand to the right of the
// << that fills a data row. The pairs keep the order in which they are written.
WebApiFields fields(std::initializer_list<QPair<QString, QString>> list)
{
    return WebApiFields(list);
}

// Sets the process-wide launch parameters from which the requests take their address and common
// fields. The expected values in the data rows repeat these constants, such as serial 1001 and
// userid 42, so change both together.
void pointAt(const QString& host, quint16 port)
{
    LaunchParams& params = launchParams();
    params.ip = host;
    // Port 0 means "no port" and is stored as an empty string, not as "0"; 8080 would be stored as
    // "8080". The test for addresses without a colon depends on this.
    params.port = port ? QString::number(port) : QString();
    params.meetingid = QStringLiteral("1001");
    params.thirdid = 42;
    // The space and the plus are deliberate: the mark requests send this text as meetingname, so
    // it has to survive form encoding.
    params.courseid = QStringLiteral("math 1+1");
}

// Holds what form encoding can damage: a plus, a space, both delimiters, non-ASCII letters and a
// literal "%2B". The last must arrive as the three characters "%2B" and not as "+", so the percent
// sign itself has to be encoded.
const QString kTricky = QString::fromUtf8("a+b %2B c&d=e 你好");

} // namespace

// Qt Test runs the private slots in the order of their declaration. Keep that order: the wrong-key
// translation uses the service set up by the test before it, and the meeting records include a
// mark made by an earlier test.
class WebApiClientTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void formBodyEncodesEveryReservedByte_data();
    void formBodyEncodesEveryReservedByte();
    void standInDecodesFormsStrictly_data();
    void standInDecodesFormsStrictly();
    void requestsPostTheirFieldsInOrder_data();
    void requestsPostTheirFieldsInOrder();
    void resultsComeFromTheWorkerIntoTheGuiThread();
    void answersFromTheMeetingRecords();
    void translationIsSignedAndAcceptedByTheService();
    void translationWithWrongKeyEmitsNothing();
    void getConfigStoresTheServerConfiguration();
    void unusableAnswersGiveTheInitialValues_data();
    void unusableAnswersGiveTheInitialValues();
    void networkErrorsLogAndReportAsTheRequestSays();
    void noPortGivesAddressesWithoutColon();
    void timeoutClosesARunningTransfer();

private:
    // Stands in for the application's folder during the run and is deleted with the test object.
    QTemporaryDir m_dir;
    // One server for the whole run. Between tests only its list of requests is emptied; meeting
    // marks and translation options stay.
    StandInServer m_server;
    // Points to the singleton. It is released through destroyInstance() and must not be deleted
    // here.
    HttpRequestMgr* m_mgr = nullptr;
};

void WebApiClientTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Set before the manager is created, with the closing slash, so that nothing is looked up in
    // the real application folder first.
    appDirPath = m_dir.path() + QLatin1Char('/');
    // The list of student ids is emitted in the worker thread and received in this one. A queued
    // connection can copy an argument only if its type is registered.
    qRegisterMetaType<QList<int>>("QList<int>");
    QVERIFY(m_server.start());
    m_mgr = HttpRequestMgr::getInstance();
    // The tests rely on the manager living in another thread: signals emitted here are queued to
    // it, and its answers are queued back.
    QVERIFY(m_mgr->thread() != QThread::currentThread());
}

void WebApiClientTest::cleanupTestCase()
{
    // Fetched first, because m_mgr no longer points to a live object after destroyInstance().
    // Below, the thread pointer is just compared, not followed.
    QThread* worker = m_mgr->thread();
    HttpRequestMgr::destroyInstance();
    QVERIFY(worker != QThread::currentThread());
}

// Runs before each data row as well as each plain test. This undoes redirections to other servers
// and lets a row expect exactly one recorded request.
void WebApiClientTest::init()
{
    pointAt(QStringLiteral("127.0.0.1"), m_server.port());
    // Two tests clear this address, so it has to be restored here.
    setDocConvertServerAddr(m_server.base());
    m_server.requests.clear();
}

// The encoded column holds the bytes expected for the value alone. A space has to become %20 and
// not a plus.
void WebApiClientTest::formBodyEncodesEveryReservedByte_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("encoded");
    QTest::newRow("unreserved stay") << QStringLiteral("Az09-._~") << QByteArray("Az09-._~");
    QTest::newRow("plus and percent") << QStringLiteral("1+1=2 %") << QByteArray("1%2B1%3D2%20%25");
    QTest::newRow("delimiters") << QStringLiteral("a&b=c") << QByteArray("a%26b%3Dc");
    // One character, but three UTF-8 bytes, each written as its own percent escape.
    QTest::newRow("utf-8") << QString::fromUtf8("你") << QByteArray("%E4%BD%A0");
}

void WebApiClientTest::formBodyEncodesEveryReservedByte()
{
    QFETCH(QString, value);
    QFETCH(QByteArray, encoded);
    // Uses the value once as a value and once as a name, so both positions are encoded by the same
    // rule. For "a&b=c" the body is "k=a%26b%3Dc&a%26b%3Dc=7", in which just the separators
    // written by FormBody stay bare.
    QCOMPARE(FormBody().add(QStringLiteral("k"), value).add(value, 7).toByteArray(),
             QByteArray("k=") + encoded + '&' + encoded + "=7");
}

// The bodies are raw bytes, so a row can hold what a correct encoder would not produce. The
// password column has a meaning for status 200 only.
void WebApiClientTest::standInDecodesFormsStrictly_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("password");
    // What a client that sends "+", "%" or spaces raw would cause.
    QTest::newRow("raw plus reads as a space") << QByteArray("serial=1001&password=a+b") << 200 << "a b";
    QTest::newRow("raw space refused") << QByteArray("serial=1001&password=a b") << 400 << QString();
    QTest::newRow("raw percent refused") << QByteArray("serial=1001&password=100%") << 400 << QString();
    // The byte FF cannot occur anywhere in UTF-8.
    QTest::newRow("not utf-8 refused") << QByteArray("serial=1001&password=%FF") << 400 << QString();
    // D4 opens a two-byte sequence, and the body ends before its second byte.
    QTest::newRow("cut-off utf-8 refused") << QByteArray("serial=1001&password=a%D4") << 400 << QString();
    // The counterpart to the raw rows: the same kinds of characters pass when FormBody has encoded
    // them.
    QTest::newRow("encoded") << FormBody().add("serial", "1001").add("password", "a+b %").toByteArray() << 200
                             << "a+b %";
}

// Shows that the server is strict enough for the other tests to mean something: if it quietly
// accepted badly encoded bodies, a client fault could go unnoticed. It posts through its own
// NetWorker, because the manager's requests take field values and not a finished body.
void WebApiClientTest::standInDecodesFormsStrictly()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QString, password);
    // QSignalSpy can record the pointer argument of finished() only if its type is registered.
    qRegisterMetaType<QNetworkReply*>();
    NetWorker worker;
    QSignalSpy finished(&worker, &NetWorker::finished);
    QNetworkReply* reply = worker.post(m_server.base() + "/ClientAPI/checkmeeting", body);
    QVERIFY(finished.wait(5000));
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), status);
    // A decoded form is recorded with its fields; a refused one must leave no record. The list
    // starts empty because init() has cleared it.
    if (status == 200)
        QCOMPARE(WebApiForm::value(m_server.requests.last().second, "password"), password);
    else
        QVERIFY(m_server.requests.isEmpty());
    reply->deleteLater();
}

// Each row pairs a way of sending with the path and the fields the server must see. Some rows emit
// a signal with its arguments, some call it by name with fewer, and the mark requests are plain
// method calls.
void WebApiClientTest::requestsPostTheirFieldsInOrder_data()
{
    QTest::addColumn<Action>("send");
    QTest::addColumn<QString>("path");
    QTest::addColumn<WebApiFields>("expected");

    QTest::newRow("checkmeeting") << Action([](HttpRequestMgr* m) { emit m->checkMeeting(kTricky, 2, "ts1", "a=b"); })
                                  << "/ClientAPI/checkmeeting"
                                  << fields({{"serial", "1001"}, {"password", kTricky}, {"userrole", "2"},
                                             {"userid", "42"}, {"ts", "ts1"}, {"auth", "a=b"}});
    // Calls by name with a single argument. This finds the shortened form that moc generates for
    // default arguments, so the row also fixes the defaults: role 0, empty ts and empty auth. Both
    // empty fields must still be sent.
    QTest::newRow("checkmeeting short signature")
        << Action([](HttpRequestMgr* m) { QMetaObject::invokeMethod(m, "checkMeeting", Q_ARG(QString, "pw")); })
        << "/ClientAPI/checkmeeting"
        << fields({{"serial", "1001"}, {"password", "pw"}, {"userrole", "0"}, {"userid", "42"}, {"ts", ""}, {"auth", ""}});
    // The same path as checkmeeting, told apart by its fields: instflag takes its default of 1,
    // and no password or user is sent.
    QTest::newRow("checkinstmeeting default flag")
        << Action([](HttpRequestMgr* m) { QMetaObject::invokeMethod(m, "checkInstMeeting", Q_ARG(QString, "1001")); })
        << "/ClientAPI/checkmeeting" << fields({{"serial", "1001"}, {"instflag", "1"}});
    QTest::newRow("getconfig") << Action([](HttpRequestMgr* m) { emit m->getConfig(); }) << "/ClientAPI/getconfig"
                               << WebApiFields();
    QTest::newRow("getmeetingfile") << Action([](HttpRequestMgr* m) { emit m->getMeetingFiles(); })
                                    << "/ClientAPI/getmeetingfile" << fields({{"serial", "1001"}});
    QTest::newRow("getmeetinguser") << Action([](HttpRequestMgr* m) { emit m->getInviteUsers(); })
                                    << "/ClientAPI/getmeetinguser" << fields({{"serial", "1001"}});
    QTest::newRow("getstream") << Action([](HttpRequestMgr* m) { emit m->getStreamUsers(); }) << "/ClientAPI/getstream"
                               << fields({{"serial", "1001"}});
    QTest::newRow("getonlinenum") << Action([](HttpRequestMgr* m) { emit m->getOnlineNumber(); })
                                  << "/ClientAPI/getonlinenum" << fields({{"serial", "1001"}});
    QTest::newRow("meetingconclusion") << Action([](HttpRequestMgr* m) { emit m->updateMeetingConclusion(kTricky, 1); })
                                       << "/ClientAPI/meetingconclusion"
                                       << fields({{"serial", "1001"}, {"conclusion", kTricky}, {"approval", "1"}});
    QTest::newRow("getmeetingconclusion") << Action([](HttpRequestMgr* m) { emit m->getMeetingConclusion(); })
                                          << "/ClientAPI/getmeetingconclusion" << fields({{"serial", "1001"}});
    QTest::newRow("getstoragesize") << Action([](HttpRequestMgr* m) { emit m->getStorageSize(); })
                                    << "/ClientAPI/getstoragesize" << fields({{"serial", "1001"}});
    QTest::newRow("getmeetingmark") << Action([](HttpRequestMgr* m) { m->GetReplyStudents(); })
                                    << "/ClientAPI/getmeetingmark" << fields({{"meetingname", "math 1+1"}});
    // The boolean is sent as a digit, so false has to arrive as "0".
    QTest::newRow("setmeetingmark") << Action([](HttpRequestMgr* m) { m->UpdateStudentReply(7, false); })
                                    << "/ClientAPI/setmeetingmark"
                                    << fields({{"meetingname", "math 1+1"}, {"thirdid", "7"}, {"state", "0"}});
}

// Sends one request and polls until the server has it, since the sending happens in the worker
// thread. The fields are compared as a list, so a changed order fails just as a wrong value does.
void WebApiClientTest::requestsPostTheirFieldsInOrder()
{
    QFETCH(Action, send);
    QFETCH(QString, path);
    QFETCH(WebApiFields, expected);
    send(m_mgr);
    QTRY_COMPARE(m_server.requests.size(), 1);
    QCOMPARE(m_server.requests.first().first, path);
    QCOMPARE(m_server.requests.first().second, expected);
}

void WebApiClientTest::resultsComeFromTheWorkerIntoTheGuiThread()
{
    // Requests by signal and by direct call alike are answered in the
    // worker thread and reach GUI receivers queued.
    QList<QThread*> emittedIn;
    QList<QThread*> receivedIn;
    auto inWorker = [&] { emittedIn << QThread::currentThread(); };
    auto inReceiver = [&] { receivedIn << QThread::currentThread(); };
    // A direct connection runs in the emitting thread and so shows where the signal was emitted.
    // These two are connected before the receivers below because slots are called in the order of
    // connection: once both queued deliveries have arrived, emittedIn is complete and the worker
    // is done writing to it.
    connect(m_mgr, &HttpRequestMgr::sig_UpdateStudentReply, m_mgr, inWorker, Qt::DirectConnection);
    connect(m_mgr, &HttpRequestMgr::getStorageSizeResult, m_mgr, inWorker, Qt::DirectConnection);
    // With this object as context the automatic connection becomes a queued one, and the lambda
    // runs in the GUI thread.
    connect(m_mgr, &HttpRequestMgr::sig_UpdateStudentReply, this, inReceiver);
    connect(m_mgr, &HttpRequestMgr::getStorageSizeResult, this, inReceiver);
    m_mgr->UpdateStudentReply(42, true);
    emit m_mgr->getStorageSize();
    QTRY_COMPARE(receivedIn.size(), 2);
    QCOMPARE(emittedIn, (QList<QThread*>{m_mgr->thread(), m_mgr->thread()}));
    QCOMPARE(receivedIn, (QList<QThread*>{QThread::currentThread(), QThread::currentThread()}));
    // The lambdas hold references to local lists, so they must be gone before this function
    // returns; the manager outlives it and emits these signals again in later tests.
    disconnect(m_mgr, &HttpRequestMgr::sig_UpdateStudentReply, nullptr, nullptr);
    disconnect(m_mgr, &HttpRequestMgr::getStorageSizeResult, nullptr, nullptr);
}

void WebApiClientTest::answersFromTheMeetingRecords()
{
    // The spies have to exist before the first request, or an early answer would be missed.
    QueuedSpy storage(m_mgr, &HttpRequestMgr::getStorageSizeResult);
    QueuedSpy inst(m_mgr, &HttpRequestMgr::checkInstMeetingResult);
    QueuedSpy check(m_mgr, &HttpRequestMgr::checkMeetingResult);
    QueuedSpy conclusion(m_mgr, &HttpRequestMgr::getMeetingConclusionResult);
    QueuedSpy updated(m_mgr, &HttpRequestMgr::updateMeetingConclusionResult);
    QueuedSpy marks(m_mgr, &HttpRequestMgr::sig_GetReplyStudents);
    LogCapture log;

    emit m_mgr->getStorageSize();
    emit m_mgr->checkInstMeeting(QStringLiteral("1001"));
    emit m_mgr->checkMeeting(QStringLiteral("wrong"));
    emit m_mgr->updateMeetingConclusion(kTricky, 1);
    // Requests may overtake each other, so the conclusion is read back only after its update has
    // been confirmed.
    QTRY_COMPARE(updated.size(), 1);
    emit m_mgr->getMeetingConclusion();
    m_mgr->UpdateStudentReply(77, true);
    // Five requests emitted as signals and one student reply make six. Waiting until the server
    // has recorded them all ensures that the mark for 77 is there before the marks are read.
    QTRY_COMPARE(m_server.requests.size(), 6);
    m_mgr->GetReplyStudents();

    QTRY_COMPARE(marks.size(), 1);
    QTRY_COMPARE(storage.size(), 1);
    QTRY_COMPARE(inst.size(), 1);
    QTRY_COMPARE(check.size(), 1);
    QTRY_COMPARE(conclusion.size(), 1);
    // The values are the result, the used size and the total size.
    QCOMPARE(storage.first(), (QVariantList{0, qlonglong(5000), qlonglong(10000)}));
    QCOMPARE(inst.first(), (QVariantList{0, 1001}));
    // The wrong password gives result 2, which reaches the receiver unchanged and is also logged.
    QCOMPARE(check.first(), (QVariantList{2}));
    QVERIFY(log.contains(QStringLiteral("checkmeeting result = 2")));
    QCOMPARE(updated.first(), (QVariantList{0}));
    QCOMPARE(conclusion.first(), (QVariantList{0, 1, kTricky}));
    // This test marks only 77. The mark for 42 was made by the thread test, which runs earlier
    // against the same server; the reply for 7 was sent as false and must not appear.
    QCOMPARE(marks.first().first().value<QList<int>>(), (QList<int>{42, 77}));
}

// Gives the service and the client the same app id and secret, then checks that a signed request
// is answered. The awkward text matters, as the signature has to match what the service decodes.
void WebApiClientTest::translationIsSignedAndAcceptedByTheService()
{
    QTemporaryDir dir;
    QString error;
    WebApiService::Options options;
    options.translateAppId = QStringLiteral("20190801000012345");
    options.translateSecret = QStringLiteral("s3iv2cCrqQiQskogqXKV");
    QVERIFY(m_server.api()->configure(options, &error));

    Utilities::SetConfigValue("translate", "url", m_server.base() + "/api/trans/vip/translate");
    Utilities::SetConfigValue("translate", "appid", options.translateAppId);
    Utilities::SetConfigValue("translate", "secretkey", options.translateSecret);
    // The six permission bits of group and others. None may be set, because the settings file now
    // holds the secret key.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    QCOMPARE(QFile::permissions(Utilities::SettingsFilePath()) & others, QFileDevice::Permissions());
    QVERIFY(QFile::permissions(Utilities::SettingsFilePath()) & QFileDevice::ReadOwner);

    // Starts capturing before the request, so that the check for the secret at the end sees what
    // is logged while signing and sending.
    LogCapture log;
    QueuedSpy result(m_mgr, &HttpRequestMgr::translateResult);
    emit m_mgr->translate(kTricky, QStringLiteral("zh"), QStringLiteral("en"));
    QTRY_COMPARE(result.size(), 1);
    // The service answers with the target language in brackets before the text, so the result
    // proves that the text survived the way there and back.
    QCOMPARE(result.first(), (QVariantList{kTricky, QStringLiteral("[en] ") + kTricky, "zh", "en"}));

    const WebApiFields sent = m_server.requests.last().second;
    QStringList keys;
    for (const auto& field : sent)
        keys << field.first;
    QCOMPARE(keys, (QStringList{"q", "from", "to", "appid", "salt", "sign"}));
    const int salt = WebApiForm::value(sent, "salt").toInt();
    // The salt is different from run to run, so only its range can be checked, both ends included.
    QVERIFY(salt >= 0 && salt <= 32767);
    for (const QString& line : log.lines())
        QVERIFY2(!line.contains(options.translateSecret), qPrintable(line));
}

// Changes only the client's key; the app id and the service's options are those left by the test
// before.
void WebApiClientTest::translationWithWrongKeyEmitsNothing()
{
    Utilities::SetConfigValue("translate", "url", m_server.base() + "/api/trans/vip/translate");
    Utilities::SetConfigValue("translate", "secretkey", "not-the-key");
    QueuedSpy result(m_mgr, &HttpRequestMgr::translateResult);
    emit m_mgr->translate(QStringLiteral("hello"), QStringLiteral("en"), QStringLiteral("zh"));
    QTRY_COMPARE(m_server.requests.size(), 1);
    // A second, answered request proves the first answer was handled.
    QueuedSpy storage(m_mgr, &HttpRequestMgr::getStorageSizeResult);
    emit m_mgr->getStorageSize();
    QTRY_COMPARE(storage.size(), 1);
    // A refused translation is silent: no result signal is emitted, not even one with an empty
    // text.
    QCOMPARE(result.size(), 0);
}

void WebApiClientTest::getConfigStoresTheServerConfiguration()
{
    // Removes the address set by init(), so that the value found at the end can only have come
    // from the server's answer.
    setDocConvertServerAddr(QString());
    QueuedSpy result(m_mgr, &HttpRequestMgr::getConfigResult);
    emit m_mgr->getConfig();
    QTRY_COMPARE(result.size(), 1);
    QCOMPARE(result.first().first().toInt(), 0);
    QCOMPARE(getDocConvertServerAddr(), m_server.base());
}

// The expected list is the signal's arguments: result and two sizes for storage, result and
// meeting number for checkinstmeeting. Unusable answers give -1 and zeros. An empty logLine means
// that the log is not checked; otherwise a whole line must match, including its trailing space.
void WebApiClientTest::unusableAnswersGiveTheInitialValues_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QVariantList>("expected");
    QTest::addColumn<QString>("logLine");

    const QString storage = QStringLiteral("/ClientAPI/getstoragesize");
    QTest::newRow("proxy error page") << storage << 200 << QByteArray("<html>gateway</html>")
                                      << QVariantList{-1, qlonglong(0), qlonglong(0)}
                                      << "getstoragesize data = null ";
    QTest::newRow("array") << storage << 200 << QByteArray("[1,2]") << QVariantList{-1, qlonglong(0), qlonglong(0)}
                           << "getstoragesize data = null ";
    QTest::newRow("empty body") << storage << 200 << QByteArray() << QVariantList{-1, qlonglong(0), qlonglong(0)}
                                << QString();
    // The body alone would read as success, but the HTTP status decides and the body is not used.
    QTest::newRow("http 500") << storage << 500 << QByteArray("{\"result\":0}")
                              << QVariantList{-1, qlonglong(0), qlonglong(0)} << QString();
    // A well-formed refusal passes its own code on, here 2, while the sizes in the answer are
    // ignored.
    QTest::newRow("refusal keeps sizes 0") << storage << 200
                                           << QByteArray("{\"result\":2,\"storagesize\":9,\"totalsize\":9}")
                                           << QVariantList{2, qlonglong(0), qlonglong(0)} << QString();
    // Numbers may come as text or with an exponent. 5e9 is beyond 32 bits, so the sizes have to be
    // read as 64-bit values.
    QTest::newRow("result as text, sizes as text")
        << storage << 200 << QByteArray("{\"result\":\"0\",\"storagesize\":\"123\",\"totalsize\":5e9}")
        << QVariantList{0, qlonglong(123), qlonglong(5000000000)} << QString();
    // An empty object is still a usable answer, so the result is 0 here and not the -1 of a body
    // that cannot be parsed.
    QTest::newRow("missing result reads 0") << storage << 200 << QByteArray("{}")
                                            << QVariantList{0, qlonglong(0), qlonglong(0)} << QString();
    // Levels counted with the answer's own object.
    const auto nested = [](int levels) {
        // For 3 levels this gives an "x" of [["]}"]]: two arrays plus the outer object. The
        // innermost string holds closing brackets, which must not be counted as structure.
        return "{\"result\":0,\"storagesize\":9,\"x\":" + QByteArray(levels - 1, '[') + "\"]}\"" +
               QByteArray(levels - 1, ']') + "}";
    };
    // 31 arrays within the object make 32 levels, the deepest still accepted; one more and the
    // whole answer is dropped, including the storagesize before it. The absent totalsize reads 0.
    QTest::newRow("nested 32 levels") << storage << 200 << nested(32)
                                      << QVariantList{0, qlonglong(9), qlonglong(0)} << QString();
    QTest::newRow("nested 33 levels") << storage << 200 << nested(33)
                                      << QVariantList{-1, qlonglong(0), qlonglong(0)}
                                      << "getstoragesize data = null ";
    QTest::newRow("checkinstmeeting without meeting")
        << "/ClientAPI/checkmeeting" << 200 << QByteArray("{\"result\":0}") << QVariantList{0, 0} << QString();
    QTest::newRow("checkinstmeeting not json")
        << "/ClientAPI/checkmeeting" << 200 << QByteArray("oops") << QVariantList{-1, 0}
        << "checkinstmeeting data = null ";
    // Here an empty body has to be logged like any other unreadable one; the storage row for an
    // empty body makes no claim about the log.
    QTest::newRow("checkinstmeeting empty")
        << "/ClientAPI/checkmeeting" << 200 << QByteArray() << QVariantList{-1, 0} << "checkinstmeeting data = null ";
}

void WebApiClientTest::unusableAnswersGiveTheInitialValues()
{
    QFETCH(QString, path);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QVariantList, expected);
    QFETCH(QString, logLine);

    CannedHttpServer canned;
    canned.set(path, {status, body, false});
    const QUrl base(canned.base());
    // Sends the manager to the canned server for this row; init() points it back before the next.
    pointAt(base.host(), static_cast<quint16>(base.port()));
    LogCapture log;
    QueuedSpy storage(m_mgr, &HttpRequestMgr::getStorageSizeResult);
    QueuedSpy inst(m_mgr, &HttpRequestMgr::checkInstMeetingResult);
    if (path.endsWith(QLatin1String("checkmeeting")))
        emit m_mgr->checkInstMeeting(QStringLiteral("1001"));
    else
        emit m_mgr->getStorageSize();
    // Only the signal belonging to the row's path is waited for.
    QueuedSpy& spy = path.endsWith(QLatin1String("checkmeeting")) ? inst : storage;
    QTRY_COMPARE(spy.size(), 1);
    QCOMPARE(spy.first(), expected);
    if (!logLine.isEmpty())
        QVERIFY(log.lines().contains(logLine));
}

void WebApiClientTest::networkErrorsLogAndReportAsTheRequestSays()
{
    // Nothing listens on this port, so the requests below fail when connecting.
    pointAt(QStringLiteral("127.0.0.1"), closedPort());
    LogCapture log;
    QueuedSpy storage(m_mgr, &HttpRequestMgr::getStorageSizeResult);
    QueuedSpy check(m_mgr, &HttpRequestMgr::checkMeetingResult);
    QueuedSpy stream(m_mgr, &HttpRequestMgr::getStreamUsersResult);
    QueuedSpy reply(m_mgr, &HttpRequestMgr::sig_UpdateStudentReply);
    QueuedSpy marks(m_mgr, &HttpRequestMgr::sig_GetReplyStudents);

    emit m_mgr->getStreamUsers();
    emit m_mgr->getStorageSize();
    emit m_mgr->checkMeeting(QStringLiteral("pw"));
    // Both calls fail, but just one report is expected: the one for 43, sent as true.
    m_mgr->UpdateStudentReply(42, false);
    m_mgr->UpdateStudentReply(43, true);
    m_mgr->GetReplyStudents();

    QTRY_COMPARE(storage.size(), 1);
    QTRY_COMPARE(check.size(), 1);
    QTRY_COMPARE(reply.size(), 1);
    QTRY_COMPARE(marks.size(), 1);
    // A failed getstream emits no result, so its log line is the only sign that it has been
    // handled. Waiting for it makes the check for zero stream results below meaningful.
    QTRY_VERIFY(log.contains(QStringLiteral("getstream error = ")));
    QCOMPARE(storage.first(), (QVariantList{-1, qlonglong(0), qlonglong(0)}));
    QCOMPARE(check.first(), (QVariantList{-1}));
    QCOMPARE(reply.first(), (QVariantList{43}));
    QVERIFY(marks.first().first().value<QList<int>>().isEmpty());
    QCOMPARE(stream.size(), 0);
    // The number is Qt's code for a refused connection. Storage is the opposite case: it reports
    // its initial values and writes nothing to the log.
    QVERIFY(log.lines().contains(QStringLiteral("checkmeeting error = 1")));
    QVERIFY(!log.contains(QStringLiteral("getstoragesize")));
}

void WebApiClientTest::noPortGivesAddressesWithoutColon()
{
    pointAt(QStringLiteral("127.0.0.1"), 0);
    QCOMPARE(getWebBaseUrl(), QStringLiteral("http://127.0.0.1"));
    // Before any configuration the document server address is empty: the
    // request goes to a bare path and fails as a network error.
    setDocConvertServerAddr(QString());
    // No result is awaited for this request; the error line in the log shows that it ended.
    LogCapture log;
    emit m_mgr->getMeetingFiles();
    QTRY_VERIFY(log.contains(QStringLiteral("getmeetingfile error = ")));
}

void WebApiClientTest::timeoutClosesARunningTransfer()
{
    CannedHttpServer canned;
    // The last member keeps the answer from completing, so the transfer is still running when the
    // 50 ms are over. In the data-driven test it is false.
    canned.set(QStringLiteral("/slow"), {200, QByteArray(), true});
    qRegisterMetaType<QNetworkReply*>();
    NetWorker worker;
    QSignalSpy finished(&worker, &NetWorker::finished);
    QNetworkReply* reply = worker.postWithTimeout(canned.base() + "/slow", "a=1", 50);
    QVERIFY(finished.wait(5000));
    // A timeout ends through the same finished() signal as a normal answer, with the same reply
    // object. The error code, which Qt sets for an aborted transfer, tells the two apart.
    QCOMPARE(finished.first().first().value<QNetworkReply*>(), reply);
    QCOMPARE(reply->error(), QNetworkReply::OperationCanceledError);
    reply->deleteLater();
}

QTEST_MAIN(WebApiClientTest)
#include "tst_webapiclient.moc"
