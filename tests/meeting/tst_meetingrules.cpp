#include <QTest>

#include "Utilities.h"
#include "gui/LanguageFile.h"
#include "gui/LngTexts.h"
#include "meeting/DataAreaRules.h"
#include "meeting/MeetingRules.h"

using namespace MeetingRules;

class TestMeetingRules : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { loadLanguage(QStringLiteral("language_EN.ini"), QStringLiteral(TALVO_TEST_DATA_DIR "/../")); }

    void refusalCodes_data()
    {
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("password");
        QTest::addColumn<bool>("retry");
        QTest::newRow("4008") << "4008" << LngTexts::lng_connect_meetingpassword_wrong << true << false;
        QTest::newRow("4110") << "4110" << LngTexts::lng_connect_meetingpassword_needed << true << false;
        QTest::newRow("4111") << "4111" << LngTexts::lng_mask_registrationrequired << false << false;
        QTest::newRow("unknown") << "17" << LngTexts::lng_connect_getmeetinginfo_failed << false << true;
        QTest::newRow("text") << "abc" << LngTexts::lng_connect_getmeetinginfo_failed << false << true;
        QTest::newRow("empty") << "" << LngTexts::lng_connect_getmeetinginfo_failed << false << true;
    }

    void refusalCodes()
    {
        QFETCH(QString, result);
        QFETCH(QString, text);
        QFETCH(bool, password);
        QFETCH(bool, retry);
        const Refusal r = refusal(result);
        QVERIFY(!text.isEmpty());
        QCOMPARE(r.text, text);
        QCOMPARE(r.askPassword, password);
        QCOMPARE(r.retryLine, retry);
    }

    void onlineCountInterval_data()
    {
        QTest::addColumn<int>("num");
        QTest::addColumn<int>("interval");
        QTest::newRow("0") << 0 << 5000;
        QTest::newRow("49") << 49 << 5000;
        QTest::newRow("50") << 50 << 5000;
        QTest::newRow("60") << 60 << 6000;
        QTest::newRow("2999") << 2999 << 299000;
        QTest::newRow("3000") << 3000 << 300000;
        QTest::newRow("huge") << 1000000 << 300000;
        QTest::newRow("negative") << -40 << 5000;
    }

    void onlineCountInterval()
    {
        QFETCH(int, num);
        QFETCH(int, interval);
        QCOMPARE(MeetingRules::onlineCountInterval(num), interval);
    }

    void storageRules()
    {
        QVERIFY(mustStopServerRecord(true, true, 20971520));
        QVERIFY(mustStopServerRecord(true, true, -5));
        QVERIFY(!mustStopServerRecord(true, true, 20971521));
        QVERIFY(!mustStopServerRecord(true, false, 0));
        QVERIFY(!mustStopServerRecord(false, true, 0));
        QCOMPARE(reduceRemaining(1000, 400), 600);
        QCOMPARE(reduceRemaining(1000, 1000), 0);
        QCOMPARE(reduceRemaining(1000, 5000), 0);
    }

    void jumpAddress_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("expected");
        QTest::newRow("query") << "http://a/b?c=1" << "http://a/b?c=1&fileid=3&pageid=4&usertype=1&thirdid=77";
        QTest::newRow("ends with &") << "http://a/b?c=1&" << "http://a/b?c=1&fileid=3&pageid=4&usertype=1&thirdid=77";
        QTest::newRow("no query") << "http://a/b" << "http://a/b";
        QTest::newRow("ends with ?") << "http://a/b?" << "http://a/b?";
    }

    void jumpAddress()
    {
        QFETCH(QString, url);
        QFETCH(QString, expected);
        QCOMPARE(MeetingRules::jumpAddress(url, 3, 4, 1, 77), expected);
    }

    void webAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("web");
        QTest::newRow("http") << "http://example.org/x" << true;
        QTest::newRow("HTTPS") << "HTTPS://example.org" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("plain path") << "/usr/bin/xterm" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("no host") << "http://" << false;
        QTest::newRow("smb") << "smb://host/share" << false;
    }

    void webAddress()
    {
        QFETCH(QString, address);
        QFETCH(bool, web);
        QCOMPARE(isWebAddress(address), web);
    }

    void meetingTimeTips()
    {
        QCOMPARE(meetingTimeTip(900), LngTexts::sys_tip_meetingtime1);
        QCOMPARE(meetingTimeTip(300), LngTexts::sys_tip_meetingtime2);
        QCOMPARE(meetingTimeTip(60), LngTexts::sys_tip_meetingtime3);
        QCOMPARE(meetingTimeTip(15), LngTexts::sys_tip_meetingtime4);
        QVERIFY(meetingTimeTip(301).isEmpty());
        QVERIFY(meetingTimeTip(0).isEmpty());
    }

    void cameraList_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("defaultSetting");
        QTest::addColumn<QStringList>("names");
        // per camera: name, enabled, default
        QTest::addColumn<QString>("expected");
        QTest::newRow("no default stored") << 2 << "" << QStringList{"", ""} << "";
        QTest::newRow("default -1") << 2 << "-1" << QStringList{"A", ""} << "";
        QTest::newRow("default 1, unnamed") << 2 << "1" << QStringList{"", ""}
                                            << "Al_0,false,false;Al_1,true,true";
        QTest::newRow("default beyond count") << 2 << "5" << QStringList{"", "Side"}
                                              << "Al_0,true,true;Side,true,false";
        QTest::newRow("negative default") << 2 << "-3" << QStringList{"Front", ""}
                                          << "Front,true,false;Al_1,false,false";
        QTest::newRow("not a number") << 1 << "x" << QStringList{""} << "Al_0,true,true";
    }

    void cameraList()
    {
        QFETCH(int, count);
        QFETCH(QString, defaultSetting);
        QFETCH(QStringList, names);
        QFETCH(QString, expected);
        TLVariant list = MeetingRules::cameraList(count, defaultSetting, [&](int i) { return names.value(i); },
                                                  QStringLiteral("Al"));
        QStringList described;
        for (unsigned i = 0; i < list.Size(); ++i) {
            TLVariant& camera = list[i];
            QCOMPARE(Utilities::VariantToInt(camera["m_CameraIndex"]), int(i));
            described << QStringLiteral("%1,%2,%3")
                             .arg(Utilities::VariantToQString(camera["m_CameraName"]))
                             .arg(bool(camera["m_CameraEnable"]) ? "true" : "false")
                             .arg(bool(camera["m_DefaultCamera"]) ? "true" : "false");
        }
        QCOMPARE(described.join(QLatin1Char(';')), expected);
    }

    // The media share plays a file only on the sharer's client when its
    // suffix is one of the function panel's audio patterns, whole and
    // without case; anything else is published.
    void playsLocally_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("local");
        QTest::newRow("wma") << "/m/a.wma" << true;
        QTest::newRow("WMA upper case") << "/m/a.WMA" << true;
        QTest::newRow("rmi, last of its piece") << "/m/a.rmi" << true;
        QTest::newRow("mpa, first of its piece") << "/m/a.mpa" << true;
        QTest::newRow("mp3") << "/m/a.mp3" << true;
        QTest::newRow("cda, before the closing ;") << "/m/a.cda" << true;
        QTest::newRow("wm: a video inside *.wma") << "/m/a.wm" << false;
        QTest::newRow("m2: inside *.m2a") << "/m/a.m2" << false;
        QTest::newRow("mp: inside *.mp2") << "/m/a.mp" << false;
        QTest::newRow("a: inside every suffix") << "/m/a.a" << false;
        QTest::newRow("wmv video") << "/m/a.wmv" << false;
        QTest::newRow("no suffix") << "/m/noise" << true;
    }

    void playsLocally()
    {
        QFETCH(QString, path);
        QFETCH(bool, local);
        QCOMPARE(DataAreaRules::isAudioOnly(path, DataAreaRules::localAudioPatterns()), local);
    }
};

QTEST_GUILESS_MAIN(TestMeetingRules)
#include "tst_meetingrules.moc"
