// The application object's proxy handling and the process-wide accessors,
// with the application and session as the client builds them.

#include "AppAccessors.h"
#include "Application.h"
#include "CMeetingSession.h"
#include "CUserEx.h"
#include "CUserMgrEx.h"
#include "ScriptedEngine.h"
#include "Utilities.h"
#include "platform/SecretStore.h"

#include <QNetworkProxy>
#include <QTemporaryDir>
#include <QtTest>

// Runs against one engine, registered once in initTestCase and shared by the tests. The user id
// list, the client's user registry and the engine's call record outlive a single test, so init
// empties them before each test and each data row.
class tst_Application : public QObject
{
    Q_OBJECT

private:
    ScriptedEngine* m_engine = nullptr;
    QTemporaryDir m_dir;

    // Registers a client-side user of type 20 whose id is the negated third id: 500 gives user id
    // -500. Such an entry stands for an invitee until an engine user with that third id arrives.
    static void addPlaceholder(int thirdId)
    {
        auto* user = new CUserEx();
        user->SetType(20);
        user->SetThirdId(thirdId);
        user->SetUserId(-thirdId);
        CUserMgrEx::instance()->addUser(user);
    }

private slots:
    void initTestCase()
    {
        // The key file goes into the temporary directory before a test first protects a password,
        // so the run works with its own key.
        SecretStore::setKeyFilePath(m_dir.path() + "/secret.key");
        m_engine = new ScriptedEngine();
        m_engine->myId = 7;
        m_engine->users.add(new ScriptedUser(7, 0));
        // Third id 500 ties engine user 42 to the placeholder that addPlaceholder(500) creates.
        m_engine->users.add(new ScriptedUser(42, 500));
        getApplication()->setClient(m_engine);
    }

    void init()
    {
        clearUserIds();
        CUserMgrEx::instance()->clear();
        m_engine->calls.clear();
    }

    void accessorsReachTheApplicationsObjects()
    {
        QVERIFY(getApplication());
        QVERIFY(getMeetingSession());
        QCOMPARE(getMainWindow(), nullptr);
        QCOMPARE(getWebSocketManager(), nullptr);
        QCOMPARE(getMyUserId(), 7);
        QVERIFY(getSelfUser());
        QCOMPARE(getSelfUser()->GetUserId(), 7);
    }

    void ignoredProxyTypesChangeNothing_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("none") << 0;
        QTest::newRow("unknown") << 3;
    }

    void ignoredProxyTypesChangeNothing()
    {
        QFETCH(int, type);
        // Another test may have set a proxy already, so the check is against the current one, not
        // against no proxy.
        const QNetworkProxy before = QNetworkProxy::applicationProxy();
        applyNetworkProxy(type, "proxy.example", 3128, "u", "p");
        QCOMPARE(QNetworkProxy::applicationProxy(), before);
        QVERIFY(m_engine->calls.filter("SetProxy").isEmpty());
    }

    void proxyReachesQtAndEngine_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("engineCode");
        // The engine numbers the kinds differently from the setting: type 1 reaches it as 5 and
        // type 2 as 4.
        QTest::newRow("http") << 1 << int(QNetworkProxy::HttpProxy) << 5;
        QTest::newRow("socks5") << 2 << int(QNetworkProxy::Socks5Proxy) << 4;
    }

    void proxyReachesQtAndEngine()
    {
        QFETCH(int, type);
        QFETCH(int, kind);
        QFETCH(int, engineCode);
        applyNetworkProxy(type, "proxy.example", 3128, "user", "pw");
        const QNetworkProxy proxy = QNetworkProxy::applicationProxy();
        QCOMPARE(int(proxy.type()), kind);
        QCOMPARE(proxy.hostName(), QString("proxy.example"));
        QCOMPARE(proxy.port(), quint16(3128));
        QCOMPARE(proxy.user(), QString("user"));
        QVERIFY(proxyApplied);
        const QStringList calls = m_engine->calls.filter("SetProxy");
        QCOMPARE(calls.size(), 1);
        QVERIFY2(calls.first().contains(QString::number(engineCode)), qPrintable(calls.first()));
        QVERIFY(calls.first().contains("proxy.example"));
    }

    void proxyPasswordIsStoredProtected()
    {
        writeProxyPassword("s3cret+pw");
        const QString stored =
            Utilities::GetConfigValue("networkSettingInfo", "password", QVariant()).toString();
        QVERIFY(!stored.contains("s3cret"));
        QCOMPARE(readProxyPassword(), QString("s3cret+pw"));

        // An older clear-text value is read once and stored protected.
        Utilities::SetConfigValue("networkSettingInfo", "password", "legacy");
        // The first read returns the clear text and rewrites the stored value, which is what
        // isProtected then sees; the second read goes through the protected form.
        QCOMPARE(readProxyPassword(), QString("legacy"));
        QVERIFY(SecretStore::isProtected(
            Utilities::GetConfigValue("networkSettingInfo", "password", QVariant()).toString()));
        QCOMPARE(readProxyPassword(), QString("legacy"));
        Utilities::RemoveConfigValue("networkSettingInfo", "password");
    }

    void userIdListKeepsArrivalOrderAndCount()
    {
        addUserId(7);
        addUserId(7);
        addUserId(-500);
        addUserId(42);
        // The second 7 adds nothing, and -500 is listed but not counted as online, which gives
        // three ids and a count of 2.
        QCOMPARE(getUserIdList(), (std::vector<int>{7, -500, 42}));
        QCOMPARE(getOnlineUserCount(), 2);
        QVERIFY(getUserAvatar(-500).isNull());
        QCOMPARE(getUserAvatar(42).size(), QSize(30, 30));

        // 99 was never added and must change nothing; taking out -500 leaves the count at 2
        // because it was not part of it.
        removeUserId(99);
        removeUserId(-500);
        QCOMPARE(getUserIdList(), (std::vector<int>{7, 42}));
        QCOMPARE(getOnlineUserCount(), 2);
        removeUserId(42);
        QCOMPARE(getOnlineUserCount(), 1);
        QVERIFY(getUserAvatar(42).isNull());
    }

    void placeholderFollowsTheInvitee()
    {
        addPlaceholder(500);
        QVERIFY(getUserById(-500));
        // The arrival of 42 rewrites the placeholder's user id but not its registry key, so key
        // -500 leads to 42 until 42 leaves and the id goes back to -500.
        addUserId(42);
        QCOMPARE(CUserMgrEx::instance()->getUserByKey(-500)->GetUserId(), 42);
        QVERIFY(!getUserById(-500));
        QCOMPARE(findUserByThirdId(500)->GetUserId(), 42);
        removeUserId(42);
        QCOMPARE(CUserMgrEx::instance()->getUserByKey(-500)->GetUserId(), -500);
        QVERIFY(getUserById(-500));
    }

    void lookupsChooseTheRegistry_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("fromClientRegistry");
        // Ids from 2000000000 to 2099999999 are looked up among the client's own users; the rows
        // take both ends, the first id past them and an ordinary engine id.
        QTest::newRow("first stream id") << 2000000000 << true;
        QTest::newRow("last stream id") << 2099999999 << true;
        QTest::newRow("past stream range") << 2100000000 << false;
        QTest::newRow("engine user") << 42 << false;
    }

    void lookupsChooseTheRegistry()
    {
        QFETCH(int, id);
        QFETCH(bool, fromClientRegistry);
        auto* stream = new CUserEx();
        stream->SetType(21);
        stream->SetUserId(id);
        CUserMgrEx::instance()->addUser(stream);
        SharedRef<CUser> user = getUserById(id);
        if (fromClientRegistry) {
            QVERIFY(user);
            QCOMPARE(user->GetType(), 21);
        } else {
            // A type 21 user is registered under the id in these rows too, so finding one would
            // mean the wrong registry was asked.
            QVERIFY(!user || user->GetType() != 21);
        }
    }

    void indexOutsideTheListIsEmpty()
    {
        addUserId(7);
        QVERIFY(!getUserByIndex(-1));
        // With one id listed the count is 1, and index 1 is the first one past the end.
        QVERIFY(!getUserByIndex(getUserIdCount()));
        QVERIFY(getUserByIndex(0));
    }

    void docIconByExtension_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("icon");
        QTest::newRow("upper-case pdf") << "Report.PDF" << "#Doc_icon_05";
        QTest::newRow("no dot") << "README" << "#Doc_icon_01";
        // An extension with no icon of its own shares the icon of a name without a dot.
        QTest::newRow("zip") << "a.b.zip" << "#Doc_icon_01";
        QTest::newRow("mixed-case docx") << "plan.DocX" << "#Doc_icon_02";
        QTest::newRow("xlsx") << "t.xlsx" << "#Doc_icon_03";
        QTest::newRow("pptx") << "s.pptx" << "#Doc_icon_04";
        QTest::newRow("rtf") << "n.rtf" << "#Doc_icon_06";
        QTest::newRow("jpeg") << "p.jpeg" << "#Doc_icon_07";
        QTest::newRow("mp4") << "v.mp4" << "#Doc_icon_08";
    }

    void docIconByExtension()
    {
        QFETCH(QString, file);
        QFETCH(QString, icon);
        QCOMPARE(docIconName(file), icon);
    }
};

int main(int argc, char** argv)
{
    // The application comes before the test object and qExec, since initTestCase already calls
    // getApplication().
    Application app(argc, argv);
    tst_Application test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_application.moc"
